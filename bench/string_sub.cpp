// Placeholder substitution runs for every translated text the interface draws, every frame.
// Measured against the plain std::string::replace a hand-written substitution would do.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/string_sub.h"

namespace {
const std::string kText =
    "Downloading and installing %1:file%, currently %2:progress%% done with that file.";
const std::string kFile = "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
const std::string kPct = "42";

void BM_string_sub_two_args(benchmark::State& state) {
  for (auto _ : state) {
    std::string r = UTL_string_sub(kText, kFile, kPct);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_string_sub_two_args);

void BM_string_sub_no_placeholder(benchmark::State& state) {
  const std::string plain = "Checking the installed files. This can take a few minutes.";
  for (auto _ : state) {
    std::string r = UTL_string_sub(plain, kFile);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_string_sub_no_placeholder);

// Peer: the two replaces at known positions, the least any substitution has to do.
void BM_plain_replace_peer(benchmark::State& state) {
  const std::string::size_type p1 = kText.find("%1:file%");
  for (auto _ : state) {
    std::string r(kText);
    r.replace(p1, 8, kFile);
    const std::string::size_type p2 = r.find("%2:progress%");
    r.replace(p2, 12, kPct);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_plain_replace_peer);

// A long text with many placeholders: the scan must stay linear in the text.
void BM_string_sub_long_text(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "word %1:a% and %2:b% then 100% of it; ";
  const std::string a = "alpha", b = "beta";
  for (auto _ : state) {
    std::string r = UTL_string_sub(text, a, b);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_string_sub_long_text)->Arg(10)->Arg(100)->Arg(1000);
}  // namespace
