// Making a path full on a case-sensitive volume, as a fresh install does it: one call for a name
// that is not there yet, then the file is made, then the next name, in a folder that already holds
// N files. One run reports the time per call at N = 500, 5,000 and 50,000 and the ratio of the
// largest to the smallest (goal: at most 1.5, the cost must not grow with the folder). The first
// call into each folder, which reads the folder once for the run, is reported apart.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/paths.h"
#include "platform/os_folders.h"

namespace {

const int kSizes[3] = {500, 5000, 50000};
const int kCallsPerRound = 300;

std::string make_folder(int files) {
  std::string templ = "/tmp/velorn-bench-paths-XXXXXX";
  if (const char* t = getenv("TMPDIR")) templ = std::string(t) + "/velorn-bench-paths-XXXXXX";
  if (!mkdtemp(&templ[0])) return std::string();
  std::string dir = templ + "/Scenery";
  mkdir(dir.c_str(), 0755);
  for (int i = 0; i < files; ++i) {
    std::string f = dir + "/Tile" + std::to_string(i) + ".dsf";
    int fd = open(f.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
  return templ;
}

// Seconds per call over one round: kCallsPerRound missing names, each made after its call.
double one_round(const std::string& root, int round) {
  double spent = 0;
  std::vector<std::string> made;
  for (int i = 0; i < kCallsPerRound; ++i) {
    const std::string name = "New" + std::to_string(round) + "_" + std::to_string(i) + ".dsf";
    std::string p = root + "/scenery/" + name;  // the folder's case is repaired on every call
    auto t0 = std::chrono::steady_clock::now();
    set_path_to_full(p);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(p);
    int fd = open(p.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
    made.push_back(p);
  }
  for (const std::string& f : made) unlink(f.c_str());
  return spent / kCallsPerRound;
}

void BM_set_path_to_full_missing_names(benchmark::State& state) {
  g_case_sensitive = 1;  // as on every Linux volume
  std::string roots[3];
  for (int k = 0; k < 3; ++k) {
    roots[k] = make_folder(kSizes[k]);
    if (roots[k].empty()) {
      state.SkipWithError("cannot make the folders");
      return;
    }
  }
  // The first call into a folder reads it once for the whole run; that read is timed apart.
  double first_call[3];
  for (int k = 0; k < 3; ++k) {
    std::string p = roots[k] + "/scenery/First.dsf";
    auto t0 = std::chrono::steady_clock::now();
    set_path_to_full(p);
    first_call[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double per_call[3] = {0, 0, 0};
  int round = 0;
  for (auto _ : state) {
    double total = 0;
    for (int k = 0; k < 3; ++k) {
      double s = one_round(roots[k], round);
      per_call[k] += s;
      total += s;
    }
    ++round;
    state.SetIterationTime(total * kCallsPerRound);
  }
  for (int k = 0; k < 3; ++k) per_call[k] /= double(state.iterations());
  state.counters["us_per_call_500"] = per_call[0] * 1e6;
  state.counters["us_per_call_5000"] = per_call[1] * 1e6;
  state.counters["us_per_call_50000"] = per_call[2] * 1e6;
  state.counters["ratio_50000_to_500"] = per_call[2] / per_call[0];
  state.counters["first_call_ms_50000"] = first_call[2] * 1e3;
  for (const std::string& r : roots) platform_remove_tree(r);
}
BENCHMARK(BM_set_path_to_full_missing_names)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
