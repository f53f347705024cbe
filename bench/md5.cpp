// File signatures are the hot path of every update: the whole installed copy is checksummed.
// Peer: the system's md5sum over the very same files. One benchmark run times both, one after the
// other, and reports our throughput as a ratio to md5sum's, by the wall clock (`ratio`) and by
// processor time (`cpu_ratio`, steadier on a busy machine); goal: at least 1.0.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/md5.h"
#include "platform/os_folders.h"

namespace {

// A copy's mix: a few large files, some medium ones and many small ones (about 212 MB).
struct FileSet {
  std::string dir;
  std::vector<std::string> files;
  double bytes = 0;

  FileSet() {
    std::string templ = "/tmp/velorn-bench-md5-XXXXXX";
    if (const char* t = getenv("TMPDIR")) templ = std::string(t) + "/velorn-bench-md5-XXXXXX";
    dir = mkdtemp(&templ[0]) ? templ : std::string();
    std::vector<size_t> sizes;
    sizes.push_back(size_t(128) << 20);
    for (int i = 0; i < 16; ++i) sizes.push_back(size_t(4) << 20);
    for (int i = 0; i < 256; ++i) sizes.push_back(size_t(64) << 10);
    for (int i = 0; i < 1000; ++i) sizes.push_back(4096 + size_t(i) * 7);
    uint32_t x = 2463534242u;
    std::vector<char> buf;
    for (size_t i = 0; i < sizes.size(); ++i) {
      buf.resize(sizes[i]);
      for (char& c : buf) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
      }
      std::string f = dir + "/file" + std::to_string(i) + ".bin";
      std::ofstream(f, std::ios::binary).write(buf.data(), std::streamsize(buf.size()));
      files.push_back(f);
      bytes += double(sizes[i]);
    }
  }
  ~FileSet() {
    if (!dir.empty()) platform_remove_tree(dir);
  }
};

FileSet& file_set() {
  static FileSet set;
  return set;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double cpu_seconds(const struct rusage& r) {
  return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// md5sum over all files in one process, output discarded. Its processor time (user + system)
// goes to *cpu: on a loaded machine that figure is steadier than the wall clock.
double time_md5sum(const std::vector<std::string>& files, double* cpu) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("md5sum"));
  for (const std::string& f : files) argv.push_back(const_cast<char*>(f.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execvp("md5sum", argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  *cpu = cpu_seconds(usage);
  return seconds_since(t0);
}

double time_ours(const std::vector<std::string>& files, double* cpu) {
  struct rusage before {}, after {};
  getrusage(RUSAGE_THREAD, &before);
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string& f : files) {
    std::string sig = "NONE";
    calc_file_md5(f, sig);
    benchmark::DoNotOptimize(sig);
  }
  double wall = seconds_since(t0);
  getrusage(RUSAGE_THREAD, &after);
  *cpu = cpu_seconds(after) - cpu_seconds(before);
  return wall;
}

void BM_calc_file_md5_vs_md5sum(benchmark::State& state) {
  FileSet& set = file_set();
  double cpu_a = 0, cpu_b = 0;
  time_ours(set.files, &cpu_a);  // both read from the page cache, as after a first pass
  time_md5sum(set.files, &cpu_b);
  double ours = 0, theirs = 0, ours_cpu = 0, theirs_cpu = 0;
  for (auto _ : state) {
    double a = time_ours(set.files, &cpu_a);
    double b = time_md5sum(set.files, &cpu_b);
    ours += a;
    theirs += b;
    ours_cpu += cpu_a;
    theirs_cpu += cpu_b;
    state.SetIterationTime(a);
  }
  state.SetBytesProcessed(int64_t(set.bytes) * state.iterations());
  state.counters["ours_MBps"] = set.bytes * double(state.iterations()) / ours / 1e6;
  state.counters["md5sum_MBps"] = set.bytes * double(state.iterations()) / theirs / 1e6;
  state.counters["ratio"] = theirs / ours;  // above 1: faster than md5sum
  state.counters["cpu_ratio"] = theirs_cpu / ours_cpu;  // the same in processor time
}
BENCHMARK(BM_calc_file_md5_vs_md5sum)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The digest alone, from memory: the ceiling for the file path above.
void BM_md5_memory(benchmark::State& state) {
  std::vector<unsigned char> data(size_t(8) << 20, 0x5a);
  for (auto _ : state) {
    MD5Context ctx;
    MD5Init(&ctx);
    MD5UpdateWide(&ctx, data.data(), data.size());
    MD5Final(&ctx);
    benchmark::DoNotOptimize(ctx.digest);
  }
  state.SetBytesProcessed(int64_t(data.size()) * state.iterations());
}
BENCHMARK(BM_md5_memory)->Unit(benchmark::kMillisecond);

}  // namespace
