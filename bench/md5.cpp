// File signatures are the hot path of every update: the whole installed copy is checksummed.
// Peer: the system's md5sum over the very same files. One benchmark run times both on one core
// and reports our throughput as a ratio to md5sum's (goal: at least 0.9).
#include <benchmark/benchmark.h>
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

// md5sum over all files in one process, output discarded.
double time_md5sum(const std::vector<std::string>& files) {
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
  waitpid(pid, &status, 0);
  return seconds_since(t0);
}

double time_ours(const std::vector<std::string>& files) {
  auto t0 = std::chrono::steady_clock::now();
  for (const std::string& f : files) {
    std::string sig = "NONE";
    calc_file_md5(f, sig);
    benchmark::DoNotOptimize(sig);
  }
  return seconds_since(t0);
}

void BM_calc_file_md5_vs_md5sum(benchmark::State& state) {
  FileSet& set = file_set();
  time_ours(set.files);  // both read from the page cache, as after a first pass
  time_md5sum(set.files);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    double a = time_ours(set.files);
    double b = time_md5sum(set.files);
    ours += a;
    theirs += b;
    state.SetIterationTime(a);
  }
  state.SetBytesProcessed(int64_t(set.bytes) * state.iterations());
  state.counters["ours_MBps"] = set.bytes * double(state.iterations()) / ours / 1e6;
  state.counters["md5sum_MBps"] = set.bytes * double(state.iterations()) / theirs / 1e6;
  state.counters["ratio"] = theirs / ours;  // above 1: faster than md5sum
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
