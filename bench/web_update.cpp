// A whole web update against the tools a person would use by hand, in one run:
//   WholeUpdate  a copy of about 5,000 files and 500 MB in which 10% of the files changed,
//                from the local nginx (two mirrors): from the first request of the server list
//                to the last file installed (server list, directory, checksum pass of the copy,
//                choice of files, the download loop unpacking into place).
//   The peer:    the same changed files fetched with curl (two processes, one per mirror, each
//                keeping its connection) and unpacked with unzip.
// Reports `speed_vs_curl_unzip` (the peer's time / the update's time); the goal is at least 1.0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/prefs.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "support/maker_master.h"
#include "support/test_servers.h"
#include "wizard/server_list.h"

namespace {

const char* const kHosts[2] = {"bench-a.test", "bench-b.test"};
const char* const kSet = "Velorn 10.03 Beta 1";
const int kFiles = 5000;
const size_t kFileBytes = 100000;  // 5,000 x 100 kB = 500 MB

std::string bulk_name(int i) {
  char b[64];
  std::snprintf(b, sizeof b, "Resources/bulk/d%02d/file%04d.dat", i / 100, i);
  return b;
}

struct Rig {
  TestServers servers;
  std::string work;
  std::vector<std::string> changed;  // paths that release two changed
  bool ok = false;

  Rig() {
    work = make_temp_dir("bench-update");
    const std::string master = work + "/master";
    const std::string sm = std::string("bash '") + VELORN_SOURCE_DIR + "/scripts/sample_master.sh' '" + master + "'";
    if (run_command(sm + " v1 1") != 0) return;
    for (int i = 0; i < kFiles; ++i) put_file(master + "/" + bulk_name(i), noise(kFileBytes, 1000 + i));
    std::string err;
    if (run_make_install_set({"--release=100300", master + "/", "-", work + "/v1"}, &err) != 0) return;
    run_command("cp -a '" + master + "' '" + work + "/copy'");
    for (int i = 0; i < kFiles; i += 10) {
      put_file(master + "/" + bulk_name(i), noise(kFileBytes, 900000 + i));
      changed.push_back(bulk_name(i));
    }
    if (run_make_install_set({master + "/", work + "/v1/" + kSet + "/directory.txt.zip", work + "/v2"}, &err) != 0)
      return;
    if (!servers.start()) return;
    for (const char* h : kHosts)
      run_command("mkdir -p '" + servers.docroot(h) + "' && cp -al '" + work + "/v2/.' '" + servers.docroot(h) + "'");
    run_command("mkdir -p '" + servers.docroot("lookup.test") + "_lookup_10_'");
    write_text_file(servers.docroot("lookup.test") + "_lookup_10_/server_list_10.txt",
                    std::string("I\n1000 version\nSERVERS\nFINAL ") + kSet + "\nSERVER " + kHosts[0] +
                        "\n/\nA\nSERVER " + kHosts[1] + "\n/\nB\n");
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

// The update of a fresh copy of release one; seconds from the first request to the last file.
double run_update() {
  Rig& r = rig();
  run_command("rm -rf '" + r.work + "/copy2' '" + r.work + "/tmp' && cp -al '" + r.work +
              "/copy' '" + r.work + "/copy2' && mkdir -p '" + r.work + "/tmp'");
  // Hard links would be written through: the files the update replaces become private first.
  for (const std::string& c : r.changed)
    run_command("cp '" + r.work + "/copy2/" + c + "' '" + r.work + "/x' && mv '" + r.work + "/x' '" +
                r.work + "/copy2/" + c + "'");
  stg = stg_class();
  stg.os = 3;
  servers.clear();
  sim_info.clear();
  dest_dir_path = r.work + "/copy2/";
  temp_path = r.work + "/tmp/";
  install_name = "Not Yet Scanned";
  site_lookup_host = "lookup.test";
  http.proxy_host = "127.0.0.1";
  http.proxy_port_int = r.servers.http_port;
  dir_fetch_state = dir_fetch_state_t();
  select_alert_source = [](const std::string&, int) { return 1; };

  auto t0 = std::chrono::steady_clock::now();
  while (stg.dir_state != 3) {
    UTL_download_directory();
    if (stg.dir_state == 2 || dir_fetch_state.failures > 0) return -1;
  }
  set_install_filter(1, 1);
  int ctr = 0;
  float progress = 0;
  while (!checksum_directory(ctr, 0, progress)) {
  }
  scenery_from_install(0);
  recalc_disk_sizes();
  if (!choose_files() || make_dirs() != 0) return -1;
  next.reset_all_streams();
  int res = 0;
  while (!res) res = grab_files();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  next.reset_all_streams();
  return res == 1 && stg.install_error == 0 ? s : -1;
}

// curl over the changed files' archives (one process per mirror), then unzip of each.
double run_peer() {
  Rig& r = rig();
  const std::string out = r.work + "/peer";
  run_command("rm -rf '" + out + "' && mkdir -p '" + out + "/zips' '" + out + "/files'");
  std::string cfg[2];
  for (size_t i = 0; i < r.changed.size(); ++i) {
    std::string url = "http://" + std::string(kHosts[i % 2]) + "/Velorn%2010.03%20Beta%201/" + r.changed[i] + ".zip";
    cfg[i % 2] += "url = \"" + url + "\"\noutput = \"" + out + "/zips/" + std::to_string(i) + ".zip\"\n";
  }
  std::string cmd;
  for (int k = 0; k < 2; ++k) {
    write_text_file(out + "/c" + std::to_string(k) + ".cfg", cfg[k]);
    cmd += "curl -s -S --fail --proxy 127.0.0.1:" + std::to_string(r.servers.http_port) + " -K '" +
           out + "/c" + std::to_string(k) + ".cfg' & ";
  }
  cmd += "wait; for z in '" + out + "'/zips/*.zip; do unzip -q -o \"$z\" -d '" + out + "/files' || exit 1; done";
  auto t0 = std::chrono::steady_clock::now();
  int rc = run_command("bash -c '" + cmd + "' 2>&1");
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

void WholeUpdate(benchmark::State& state) {
  if (!rig().ok) {
    state.SkipWithError("the sets or the test servers could not be made");
    return;
  }
  double ours = 0, peer = 0;
  for (auto _ : state) {
    double u = run_update(), p = run_peer();
    if (u < 0 || p < 0) {
      state.SkipWithError(u < 0 ? "the update failed" : "curl or unzip failed");
      return;
    }
    state.SetIterationTime(u);
    ours += u;
    peer += p;
  }
  state.counters["curl_unzip_s"] = peer / state.iterations();
  state.counters["speed_vs_curl_unzip"] = peer / ours;
}

BENCHMARK(WholeUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
