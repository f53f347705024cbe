// Unpacking a zip of many small files and a few large ones: zip_to_file against the `unzip`
// command on the same archive, both measured in each iteration, so the ratio comes from one run
// on one machine state. "unzip_over_ours" above 1.0 means zip_to_file is faster.
// zip_to_file does more per entry than unzip (a temporary name, a rename, a confinement check),
// which is the price of never leaving a half-written installed file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "files/archive_fixture.h"
#include "files/zip.h"

namespace {

using archive_fixture::zentry;

int run(const std::string& cmd) { return std::system(cmd.c_str()); }

std::string temp_dir() {
  const char* base = std::getenv("TMPDIR");
  std::string t = std::string(base && *base ? base : "/tmp") + "/velorn-benchzip-XXXXXX";
  return mkdtemp(&t[0]) ? t : std::string();
}

struct bench_archive {
  std::string root, zip;
  bench_archive() {
    root = temp_dir();
    zip = root + "/set.zip";
    std::vector<zentry> es;
    for (int d = 0; d < 20; ++d) {
      std::string folder = "folder" + std::to_string(d) + "/";
      es.push_back({folder, "", (S_IFDIR | 0755) << 16, 0});
      for (int f = 0; f < 100; ++f) {
        std::string text;
        int lines = 20 + (d * 100 + f) % 200;
        for (int i = 0; i < lines; ++i)
          text += "object " + std::to_string(i * 31 + f) + " at " + std::to_string(d * 7.5) + "\n";
        es.push_back({folder + "file" + std::to_string(f) + ".txt", text,
                      archive_fixture::file_attr(0644)});
      }
    }
    for (int b = 0; b < 3; ++b) {
      std::string big = archive_fixture::filler_bytes(4 << 20, (uint32_t)b + 1);
      for (size_t i = 0; i < big.size(); i += 3) big[i] = 'a';  // partly compressible
      es.push_back({"large" + std::to_string(b) + ".bin", big, archive_fixture::file_attr(0755)});
    }
    archive_fixture::write_zip(zip, es);
  }
  ~bench_archive() { run("rm -rf '" + root + "'"); }
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_zip_to_file_vs_unzip(benchmark::State& state) {
  static bench_archive arc;
  double ours = 0, theirs = 0;
  int n = 0;
  for (auto _ : state) {
    std::string a = arc.root + "/ours/", b = arc.root + "/theirs/";
    run("rm -rf '" + a + "' '" + b + "' && mkdir '" + a + "' '" + b + "'");
    auto t0 = std::chrono::steady_clock::now();
    int r = zip_to_file(arc.zip, a, nullptr, 0);
    double t_ours = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    int u = run("unzip -qq -o '" + arc.zip + "' -d '" + b + "'");
    double t_theirs = seconds_since(t0);
    if (r != 0 || u != 0) {
      state.SkipWithError("extraction failed");
      break;
    }
    state.SetIterationTime(t_ours);
    ours += t_ours;
    theirs += t_theirs;
    ++n;
  }
  if (n) {
    state.counters["ours_s"] = ours / n;
    state.counters["unzip_s"] = theirs / n;
    state.counters["unzip_over_ours"] = theirs / ours;
  }
}
BENCHMARK(BM_zip_to_file_vs_unzip)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
