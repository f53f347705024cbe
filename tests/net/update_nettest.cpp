// A web update for real: the installer-maker publishes set v2 (with v1's history), nginx serves
// it from two virtual hosts, and the engine's download loop, over the HTTP client, brings a copy
// of v1 up to v2 while one server fails every second request on each of its connections.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/zip.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/maker_master.h"
#include "support/test_servers.h"
#include "support/log_capture.h"
#include "wizard/questions.h"

namespace {

struct LogLine {
  std::string host, request;
  int status;
};

std::vector<LogLine> parse_access_log(const std::string& text) {
  std::vector<LogLine> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // $host $connection $connection_requests "$request" $status "$remote_user"
    size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1);
    if (q1 == std::string::npos || q2 == std::string::npos) continue;
    LogLine l;
    l.host = line.substr(0, line.find(' '));
    l.request = line.substr(q1 + 1, q2 - q1 - 1);
    l.status = std::atoi(line.c_str() + q2 + 2);
    out.push_back(l);
  }
  return out;
}

TEST(WebUpdate, CopyOfV1BecomesV2WhileOneServerFailsHalfItsRequests) {
  const std::string d = make_temp_dir("update");
  const std::string master = d + "/master", copy = d + "/copy/";

  // Sets v1 and v2 from the maker; the copy is v1 as published.
  write_master_v1(master);
  std::string err;
  ASSERT_EQ(run_make_install_set({"--release=100300", master, "-", d + "/v1"}, &err), 0) << err;
  ASSERT_EQ(run_command("mkdir -p '" + copy + "' && cp -a '" + master + "/.' '" + copy + "'"), 0);
  change_master_to_v2(master);
  // More of the set changes than the shared v2 changes, so that both servers have work for a
  // while.
  for (const char* f : {"Aircraft/General Aviation/Cirrus/c_vision.acf",
                        "Aircraft/General Aviation/Cirrus/panel.png", "Airfoils/naca 0012.afl",
                        "Weapons/missile.wpn", "Instructions/Manual.pdf",
                        "Resources/big terrain.dat", "Resources/plugins/Commands.txt",
                        "Resources/plugins/DataRefs.txt"})
    ASSERT_EQ(run_command("printf 'release two\\n' >> '" + master + "/" + f + "'"), 0) << f;
  ASSERT_EQ(run_make_install_set({master, d + "/v1/" + kWebSetName + "/directory.txt.zip",
                                  d + "/v2"}, &err),
            0)
      << err;

  TestServers srv;
  run_command("mkdir -p '" + srv.run_dir + "/loc.d'");
  // mirror-a answers 500 to every second request of a connection; the client drops a connection
  // after a failure, so half of what mirror-a is asked for fails.
  write_text_file(srv.run_dir + "/loc.d/fail.conf",
                  "set $velorn_fail \"$host:$connection_requests\";\n"
                  "if ($velorn_fail ~ \"^mirror-a\\.test:[0-9]*[02468]$\") { return 500; }\n");
  ASSERT_TRUE(srv.start());
  for (const char* host : {"mirror-a.test", "mirror-b.test"})
    ASSERT_EQ(run_command("cp -a '" + d + "/v2/.' '" + srv.docroot(host) + "'"), 0);

  // The program's state as the wizard leaves it before the download loop.
  LogCapture log(d + "/log.txt");
  stg = stg_class();
  stg.target_os = 3;
  dest_dir_path = copy;
  temp_path = d + "/tmp/";
  run_command("mkdir -p '" + temp_path + "'");
  http.proxy_host = "127.0.0.1";
  http.proxy_port_int = srv.http_port;
  xtim.real_time = 5.0f;
  const std::string folder = std::string("/") + kWebSetName + "/";
  servers = {{"mirror-a.test", folder, "A"}, {"mirror-b.test", folder, "B"}};

  // The directory file, as the wizard fetches it on stream 1.
  int r = 0;
  auto t0 = std::chrono::steady_clock::now();
  while (!(r = http.net_check(1, "mirror-b.test", folder + "directory.txt.zip",
                              temp_path + "directory.txt.zip")))
    ASSERT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  ASSERT_EQ(r, 1);
  ASSERT_EQ(zip_to_file(temp_path + "directory.txt.zip", temp_path, nullptr, 0), 0);
  ASSERT_EQ(read_directory(temp_path + "directory.txt", ""), 3);

  set_install_filter(1, 1);
  int counter = 0;
  float progress = 0;
  while (!checksum_directory(counter, 0, progress)) {
  }
  scenery_from_install(0);
  recalc_disk_sizes();
  EXPECT_GT(stg.files_to_add, 0);
  select_alert_source = [](const std::string& p, int) {
    ADD_FAILURE() << "asked about " << p;
    return 1;
  };
  ASSERT_EQ(choose_files(), 1);
  ASSERT_EQ(make_dirs(), 0);

  // The loop, on a clock ten times faster than real time: a failed server rests 3 real seconds,
  // which is long against the few milliseconds a file takes here, so the other server, while it
  // still has work, takes the failed file first.
  t0 = std::chrono::steady_clock::now();
  engine_clock = [t0] {
    return 100.0f +
           10.0f * std::chrono::duration<float>(std::chrono::steady_clock::now() - t0).count();
  };
  next.reset_all_streams();
  r = 0;
  while (!r && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(120)) r = grab_files();
  next.reset_all_streams();
  engine_clock = [] { return xtim.real_time; };
  wiz_install_questions();
  ASSERT_EQ(r, 1);
  EXPECT_EQ(stg.install_error, 0);

  // The copy now holds exactly what v2's master holds.
  auto want = snapshot_tree(master), got = snapshot_tree(copy);
  for (const auto& w : want) {
    auto g = got.find(w.first);
    if (g == got.end())
      ADD_FAILURE() << "missing in the copy: " << w.first;
    else
      EXPECT_TRUE(g->second == w.second) << "differs: " << w.first;
  }
  for (const auto& g : got)
    EXPECT_TRUE(want.count(g.first)) << "left over in the copy: " << g.first;

  // Every file mirror-a failed arrived afterwards; mirror-b took over the ones that failed while
  // it still had work (a stream that has run past the last file takes no retries, so a file
  // failed at the very end comes from mirror-a after its rest).
  auto lines = parse_access_log(srv.settled_access_log());
  int failed = 0, served_a = 0, taken_over = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LogLine& l = lines[i];
    if (l.host != "mirror-a.test") continue;
    if (l.status == 200) ++served_a;
    if (l.status != 500) continue;
    ++failed;
    std::string later_from;
    for (size_t j = i + 1; j < lines.size() && later_from.empty(); ++j)
      if (lines[j].status == 200 &&
          lines[j].request.substr(lines[j].request.find(".test/")) ==
              l.request.substr(l.request.find(".test/")))
        later_from = lines[j].host;
    EXPECT_FALSE(later_from.empty()) << "never fetched after failing: " << l.request;
    if (later_from == "mirror-b.test") ++taken_over;
  }
  EXPECT_GT(failed, 0) << srv.access_log();
  EXPECT_GT(taken_over, 0) << srv.access_log();
  EXPECT_GT(served_a, 0);
  if (!::testing::Test::HasFailure()) run_command("rm -rf '" + d + "'");
}

}  // namespace
