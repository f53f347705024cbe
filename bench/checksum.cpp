// The checksum pass against the usual shell pipeline on the same copy:
//   checksum_directory (one worker per core)  vs  find . -type f -print0 | xargs -0 -P <cores> md5sum
// (xargs given batches of files/(4 x cores), its fastest setting here)
// on a generated copy of a few thousand files, about 1 GB in all, with a warm cache. Reports both
// rates and their ratio (md5sum time / our time; above 1 means we are faster) in one run.
// VELORN_BENCH_CHECKSUM_MB scales the copy (default 1024).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/checksum.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "runtime/threads.h"

namespace {

int run_command(const std::string& cmd) {
  int st = std::system(cmd.c_str());
  return st == 0 ? 0 : 1;
}

std::string make_temp_dir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/velorn-" + tag + "-XXXXXX";
  return mkdtemp(&templ[0]) ? templ : std::string();
}

struct Copy {
  std::string root;  // ends in "/"
  std::vector<std::string> paths;
  uint64_t bytes = 0;
};

// Writes a copy whose file sizes spread like an installed simulator's: many small files, some
// large ones. Content is pseudo-random so nothing compresses or dedups underneath.
Copy make_copy(uint64_t total_bytes) {
  Copy c;
  c.root = make_temp_dir("bench-checksum") + "/";
  uint64_t x = 0x9E3779B97F4A7C15ULL;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  std::vector<uint64_t> buf;
  for (int i = 0; c.bytes < total_bytes; ++i) {
    const uint64_t r = next() % 100;
    uint64_t size = r < 70 ? 4096 + next() % 60000 : r < 95 ? 200000 + next() % 800000
                                                            : 2000000 + next() % 8000000;
    if (size > total_bytes - c.bytes) size = total_bytes - c.bytes;
    std::string folder = "d" + std::to_string(i % 37) + "/";
    mkdir((c.root + folder).c_str(), 0755);
    std::string rel = folder + "f" + std::to_string(i) + ".dat";
    buf.resize(size / 8 + 1);
    for (uint64_t& w : buf) w = next();
    std::ofstream f(c.root + rel, std::ios::binary);
    f.write(reinterpret_cast<const char*>(buf.data()), std::streamsize(size));
    c.paths.push_back(rel);
    c.bytes += size;
  }
  return c;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double time_ours(const Copy& c) {
  dest_dir_path = c.root;
  sim_info.clear();
  for (const std::string& p : c.paths) {
    file_version_struct v;
    v.path = p;
    v.sig_want = std::string(32, '0');
    sim_info.push_back({v});
  }
  auto t0 = std::chrono::steady_clock::now();
  int counter = 0;
  float progress = 0;
  while (!checksum_directory(counter, 0, progress)) usleep(1000);  // the wizard polls per frame
  return seconds_since(t0);
}

double time_md5sum(const Copy& c, int cores) {
  auto t0 = std::chrono::steady_clock::now();
  // Batches of files per md5sum process: enough to hide the process start-up, small enough to
  // keep every core busy to the end (four batches per core, as our pool keeps four tasks each).
  const size_t batch = std::max<size_t>(1, c.paths.size() / (size_t(cores) * 4));
  std::string cmd = "cd '" + c.root + "' && find . -type f -print0 | xargs -0 -n " +
                    std::to_string(batch) + " -P " + std::to_string(cores) + " md5sum > /dev/null";
  if (run_command(cmd) != 0) std::fprintf(stderr, "md5sum pipeline failed\n");
  return seconds_since(t0);
}

void BM_ChecksumPassVsMd5sum(benchmark::State& state) {
  const char* env = std::getenv("VELORN_BENCH_CHECKSUM_MB");
  const uint64_t mb = env && *env ? std::strtoull(env, nullptr, 10) : 1024;
  Copy c = make_copy(mb * 1000000ULL);
  const int cores = UTL_count_processors();
  time_ours(c);  // warm the cache
  time_md5sum(c, cores);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double a = time_ours(c);
    const double b = time_md5sum(c, cores);
    state.SetIterationTime(a);
    ours += a;
    theirs += b;
  }
  state.counters["files"] = double(c.paths.size());
  state.counters["MB"] = double(c.bytes) / 1e6;
  state.counters["ours_MB/s"] = double(c.bytes) * state.iterations() / ours / 1e6;
  state.counters["md5sum_MB/s"] = double(c.bytes) * state.iterations() / theirs / 1e6;
  state.counters["ratio"] = theirs / ours;
  state.counters["cores"] = cores;
  sim_info.clear();
  run_command("rm -rf '" + c.root + "'");
}
BENCHMARK(BM_ChecksumPassVsMd5sum)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
