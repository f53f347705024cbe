// A whole web update at two sizes, in one run, to show that the cost per file does not grow
// with the size of a folder:
//   Bulk     about 5,000 files of 100 kB (500 MB) spread over 50 folders, 10% changed
//   Scenery  50,000 files of 1 kB in one scenery folder, 10% changed
// Each update runs from the first request of the server list to the last file installed (server
// list, directory, checksum pass of the copy, choice of files, the download loop unpacking into
// place), with case repair on as on every Linux volume. Reported: microseconds per file of the
// copy for each, and `ratio_per_file` (Scenery / Bulk; goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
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
#include "files/paths.h"
#include "files/prefs.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "support/maker_master.h"
#include "support/test_servers.h"
#include "wizard/server_list.h"

namespace {

const char* const kHosts[2] = {"bench-a.test", "bench-b.test"};
const char* const kSet = "Velorn 10.03 Beta 1";

struct Shape {
  const char* tag;
  int files;
  size_t bytes;
  std::function<std::string(int)> name;
};

std::string bulk_name(int i) {
  char b[64];
  std::snprintf(b, sizeof b, "Resources/bulk/d%02d/file%04d.dat", i / 100, i);
  return b;
}

std::string scenery_name(int i) {
  char b[96];
  std::snprintf(b, sizeof b, "Custom Scenery/Scale Test/Earth nav data/+40-120/tile%05d.dsf", i);
  return b;
}

// Release one as the copy, release two (every tenth file changed) on two mirrors.
struct Rig {
  Shape shape;
  TestServers servers;
  std::string work;
  std::vector<std::string> changed;
  int copy_files = 0;  // every file of the copy, the sample's own included
  bool ok = false;

  explicit Rig(const Shape& s) : shape(s) {
    work = make_temp_dir(std::string("bench-scale-") + s.tag);
    const std::string master = work + "/master";
    const std::string sm =
        std::string("bash '") + VELORN_SOURCE_DIR + "/scripts/sample_master.sh' '" + master + "'";
    if (run_command(sm + " v1 1") != 0) return;
    for (int i = 0; i < s.files; ++i)
      put_file(master + "/" + s.name(i), noise(s.bytes, 1000 + unsigned(i)));
    std::string err;
    if (run_make_install_set({"--release=100300", master + "/", "-", work + "/v1"}, &err) != 0)
      return;
    run_command("cp -a '" + master + "' '" + work + "/copy'");
    for (int i = 0; i < s.files; i += 10) {
      put_file(master + "/" + s.name(i), noise(s.bytes, 900000 + unsigned(i)));
      changed.push_back(s.name(i));
    }
    if (run_make_install_set(
            {master + "/", work + "/v1/" + kSet + "/directory.txt.zip", work + "/v2"}, &err) != 0)
      return;
    copy_files = std::stoi(read_text_file_or(work, "copy"));
    if (!servers.start()) return;
    for (const char* h : kHosts)
      run_command("mkdir -p '" + servers.docroot(h) + "' && cp -al '" + work + "/v2/.' '" +
                  servers.docroot(h) + "'");
    run_command("mkdir -p '" + servers.docroot("lookup.test") + "_lookup_10_'");
    write_text_file(servers.docroot("lookup.test") + "_lookup_10_/server_list_10.txt",
                    std::string("I\n1000 version\nSERVERS\nFINAL ") + kSet + "\nSERVER " +
                        kHosts[0] + "\n/\nA\nSERVER " + kHosts[1] + "\n/\nB\n");
    ok = true;
  }
  ~Rig() {
    servers.stop();
    run_command("rm -rf '" + work + "'");
  }

  // The number of files below work/sub, as text.
  static std::string read_text_file_or(const std::string& work, const std::string& sub) {
    run_command("find '" + work + "/" + sub + "' -type f | wc -l > '" + work + "/count.txt'");
    std::string t = read_text_file(work + "/count.txt");
    return t.empty() ? "0" : t;
  }
};

// The update of a fresh copy of release one; seconds from the first request to the last file.
double run_update(Rig& r) {
  run_command("rm -rf '" + r.work + "/copy2' '" + r.work + "/tmp' && cp -al '" + r.work +
              "/copy' '" + r.work + "/copy2' && mkdir -p '" + r.work + "/tmp'");
  // Hard links would be written through: the files the update replaces become private first.
  for (const std::string& c : r.changed) {
    const std::string f = r.work + "/copy2/" + c, x = r.work + "/x";
    {
      std::ifstream in(f, std::ios::binary);
      std::ofstream out(x, std::ios::binary | std::ios::trunc);
      out << in.rdbuf();
    }
    std::rename(x.c_str(), f.c_str());
  }
  xer.close();
  xer.clear();
  xer.open(r.work + "/log.txt", std::ios::trunc);
  g_case_sensitive = 1;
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
  int transfers = 0;
  for (const auto& h : sim_info)
    if (!h.empty() && h.back().transfer) ++transfers;
  next.reset_all_streams();
  int res = 0;
  while (!res) res = grab_files();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  next.reset_all_streams();
  // Every changed file must have been fetched, and nothing more than a handful besides.
  if (transfers < int(r.changed.size()) || transfers > int(r.changed.size()) + 20) return -2;
  return res == 1 && stg.install_error == 0 ? s : -1;
}

void WholeUpdateAtScale(benchmark::State& state) {
  static Rig bulk({"bulk", 5000, 100000, bulk_name});
  static Rig scenery({"scenery", 50000, 1000, scenery_name});
  if (!bulk.ok || !scenery.ok) {
    state.SkipWithError("the sets or the test servers could not be made");
    return;
  }
  double t_bulk = 0, t_scenery = 0;
  for (auto _ : state) {
    double a = run_update(bulk);
    double b = run_update(scenery);
    if (a < 0 || b < 0) {
      state.SkipWithError((a == -2 || b == -2) ? "the update chose other files than the changed"
                                               : "an update failed");
      return;
    }
    state.SetIterationTime(a + b);
    t_bulk += a;
    t_scenery += b;
  }
  const double n = double(state.iterations());
  const double per_bulk = t_bulk / n / bulk.copy_files, per_scenery = t_scenery / n / scenery.copy_files;
  state.counters["files_bulk"] = bulk.copy_files;
  state.counters["files_scenery"] = scenery.copy_files;
  state.counters["s_bulk"] = t_bulk / n;
  state.counters["s_scenery"] = t_scenery / n;
  state.counters["us_per_file_bulk"] = per_bulk * 1e6;
  state.counters["us_per_file_scenery"] = per_scenery * 1e6;
  state.counters["ratio_per_file"] = per_scenery / per_bulk;
}

BENCHMARK(WholeUpdateAtScale)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
