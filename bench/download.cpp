// Download speed of the engine's download loop (two servers, so two HTTP streams, over the
// client's kept connections) against curl, from the local nginx:
//   BigFile     one 256 MB file            goal: at least 1.0 of curl's speed
//   SmallFiles  2,000 files of 16 KB each  goal: at least 1.0 (curl also keeps two connections)
// Each benchmark times the loop and then curl on the same files in the same iteration and
// reports `speed_vs_curl` (curl's time / the loop's time) and `best_vs_curl` (the same for the
// fastest iteration of each), so one run gives both ratios. The loop runs with case repair on,
// as the program does on Linux.
// Files are published unpacked (under "Global Scenery"), so no unpacking is measured, only the
// transfer and the move into place that the loop does for every file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/download.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "files/paths.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/test_servers.h"

namespace {

const char* const kHosts[2] = {"bench-a.test", "bench-b.test"};
const std::string kFolder = "/set/";
const std::string kSub = "Global Scenery/bench/";

struct Rig {
  TestServers servers;
  std::string work;  // private folder: copy, temp, curl output, log
  bool ok = false;

  Rig() {
    work = make_temp_dir("bench-download");
    if (!servers.start()) return;
    // One document tree, reached under both host names.
    std::string docs = servers.docroot(kHosts[0]) + "set/" + kSub;
    run_command("mkdir -p '" + docs + "'");
    run_command("head -c 268435456 /dev/urandom > '" + docs + "big.bin'");
    run_command("cd '" + docs + "' && for i in $(seq -w 0 1999); do head -c 16384 /dev/urandom "
                "> small$i.bin; done");
    std::string other = servers.docroot(kHosts[1]);
    run_command("rmdir '" + other + "' && ln -s '" + servers.docroot(kHosts[0]) + "' '" +
                other.substr(0, other.size() - 1) + "'");
    xer.open(work + "/log.txt", std::ios::trunc);
    ok = true;
  }
  ~Rig() {
    servers.stop();
    run_command("rm -rf '" + work + "'");
  }
};

Rig& rig() {
  static Rig r;
  return r;
}

std::vector<std::string> small_names() {
  std::vector<std::string> v;
  char buf[32];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(buf, sizeof buf, "small%04d.bin", i);
    v.push_back(buf);
  }
  return v;
}

// Runs the engine's download loop over `names` into a fresh copy; seconds taken, -1 on failure.
double run_loop(const std::vector<std::string>& names) {
  Rig& r = rig();
  run_command("rm -rf '" + r.work + "/copy' '" + r.work + "/tmp' && mkdir -p '" + r.work +
              "/copy/" + kSub + "' '" + r.work + "/tmp'");
  g_case_sensitive = 1;  // as the program runs on every Linux volume
  stg = stg_class();
  sim_info.clear();
  for (const std::string& n : names) {
    file_version_struct v;
    v.path = kSub + n;
    v.version = 100301;
    v.transfer = 1;
    v.zip_kb = v.raw_kb = 16;
    v.sig_want = "";  // no checksum pass: only the transfer is measured
    sim_info.push_back({v});
  }
  dest_dir_path = r.work + "/copy/";
  temp_path = r.work + "/tmp/";
  servers = {{kHosts[0], kFolder, "A"}, {kHosts[1], kFolder, "B"}};
  http.proxy_host = "127.0.0.1";
  http.proxy_port_int = r.servers.http_port;

  auto t0 = std::chrono::steady_clock::now();
  next.reset_all_streams();
  int res = 0;
  while (!res) res = grab_files();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  next.reset_all_streams();
  return res == 1 && stg.install_error == 0 ? s : -1;
}

// curl over the same files: one process per host, each keeping its connection for its half.
double run_curl(const std::vector<std::string>& names) {
  Rig& r = rig();
  run_command("rm -rf '" + r.work + "/curl' && mkdir -p '" + r.work + "/curl'");
  std::string cfg[2];
  for (size_t i = 0; i < names.size(); ++i) {
    std::string url = "http://" + std::string(kHosts[i % 2]) + kFolder + "Global%20Scenery/bench/" +
                      names[i];
    cfg[i % 2] += "url = \"" + url + "\"\noutput = \"" + r.work + "/curl/" + names[i] + "\"\n";
  }
  std::string cmd;
  for (int k = 0; k < 2; ++k) {
    if (cfg[k].empty()) continue;
    std::string f = r.work + "/curl" + std::to_string(k) + ".cfg";
    write_text_file(f, cfg[k]);
    cmd += "curl -s -S --fail --proxy 127.0.0.1:" + std::to_string(r.servers.http_port) + " -K '" +
           f + "' & ";
  }
  cmd += "wait";
  auto t0 = std::chrono::steady_clock::now();
  int rc = run_command("bash -c '" + cmd + "' 2>&1");
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

void measure(benchmark::State& state, const std::vector<std::string>& names, int64_t bytes) {
  if (!rig().ok) {
    state.SkipWithError("test servers did not start");
    return;
  }
  double loop_total = 0, curl_total = 0, loop_best = 1e9, curl_best = 1e9;
  for (auto _ : state) {
    double l = run_loop(names);
    double c = run_curl(names);
    if (l < 0 || c < 0) {
      state.SkipWithError(l < 0 ? "download loop failed" : "curl failed");
      return;
    }
    state.SetIterationTime(l);
    loop_total += l;
    curl_total += c;
    loop_best = std::min(loop_best, l);
    curl_best = std::min(curl_best, c);
  }
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["curl_s"] = curl_total / state.iterations();
  state.counters["speed_vs_curl"] = curl_total / loop_total;
  // Best against best: on a machine busy with other work the fastest run of each is the one
  // least disturbed.
  state.counters["best_vs_curl"] = curl_best / loop_best;
}

void BigFile(benchmark::State& state) {
  measure(state, {"big.bin"}, 268435456LL);
}

void SmallFiles(benchmark::State& state) {
  static const std::vector<std::string> names = small_names();
  measure(state, names, 2000LL * 16384);
}

BENCHMARK(BigFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SmallFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
