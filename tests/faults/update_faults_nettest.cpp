// Web updates with something breaking underneath: the server stopped in the middle of a large
// file, the process killed in the middle of unpacking, the disk full, and peers that answer 407,
// send a head without end or close after the head. Each case ends by comparing the copy with
// the published release (or, where the update cannot finish, by checking that no file of the
// copy was damaged and that the peer was not flooded with requests).
#include <sys/inotify.h>

#include "faults/fault_rig.h"
#include "files/prefs.h"
#include "support/file_size_limit.h"
#include "wizard/server_list.h"

namespace {

using faults::UpdateRig;

TEST(UpdateFaults, ServerStoppedInTheMiddleOfALargeFileAndStartedAgain) {
  UpdateRig rig("restart");
  // A slow server, so that the big file is in the middle for a few seconds.
  ASSERT_TRUE(rig.publish({"mirror-a.test"}, "limit_rate 1m;\n"));
  ASSERT_EQ(rig.prepare(), "");

  bool stopped = false;
  long long at = -1;
  const int r = rig.run_loop(90, 10, [&] {
    if (stopped || crnt_file_name.find("big terrain") == std::string::npos) return;
    const long long got = faults::file_bytes(download_temp_file(0, ".zip"));
    if (got < 1000000 || got > (long long)kBigBytes / 2) return;
    at = got;
    stopped = true;
    ASSERT_TRUE(rig.stop_nginx());
    // The server stays away for a second of the client's own time-outs, which are under test.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(rig.start_nginx());
  });
  ASSERT_TRUE(stopped) << "never saw the big file in the middle\n" << rig.log();
  EXPECT_EQ(r, 1) << rig.log();
  EXPECT_EQ(stg.install_error, 0);
  EXPECT_EQ(rig.differences_from_v2(), "") << "stopped at " << at << " bytes";
  EXPECT_NE(rig.log().find("big terrain.dat"), std::string::npos);
  EXPECT_EQ(rig.log().find("FAULTS: asked about"), std::string::npos) << rig.log();
}

TEST(UpdateFaults, KilledInTheMiddleOfUnpackingThenRunAgain) {
  UpdateRig rig("kill");
  ASSERT_TRUE(rig.publish({"mirror-a.test"}, "", 24));
  const std::string folder = rig.copy + "Resources";

  // Watch the file's folder: the moment the unpacker creates its temporary file there, the
  // update is killed.
  const int in = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(in, 0);
  ASSERT_GE(inotify_add_watch(in, folder.c_str(), IN_CREATE), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!rig.prepare().empty()) _exit(2);
    _exit(rig.run_loop(120, 10) == 1 ? 0 : 3);
  }
  const std::string seen =
      faults::wait_created(in, ".velorn-", 120, [&] { kill(child, SIGKILL); });
  if (seen.empty()) kill(child, SIGKILL);
  int st = 0;
  waitpid(child, &st, 0);
  close(in);
  ASSERT_FALSE(seen.empty()) << "the unpacker never started on the flat file";
  ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "the update ended before the kill";

  // Whatever the kill interrupted, every file of the copy is one release's or the other's.
  std::string neither = rig.files_of_neither_release();
  for (size_t p = 0; (p = neither.find("Resources/.velorn-")) != std::string::npos;)
    neither.erase(p, neither.find('\n', p) + 1 - p);
  EXPECT_EQ(neither, "");

  // The second run finishes and leaves nothing of the first behind.
  ASSERT_EQ(rig.prepare(), "");
  EXPECT_EQ(rig.run_loop(120, 10), 1) << rig.log();
  EXPECT_EQ(stg.install_error, 0);
  EXPECT_EQ(rig.differences_from_v2(), "");
  EXPECT_EQ(rig.log().find("FAULTS: asked about"), std::string::npos) << rig.log();
}

// The disk fills (every file of the update's process may grow only so far) while the update
// writes: the update stops and says why, no file of the copy is damaged, and a run with space
// finishes.
TEST(UpdateFaults, DiskFullInTheMiddleOfTheUpdate) {
  struct Case {
    const char* name;
    rlim_t limit;           // bytes any one file may hold
    const char* expect;     // in the log or the stream's status
  } cases[] = {
      // Every archive fits, but the flat file does not unpack.
      {"unpacking", 8u << 20, "The installer cannot extract a file."},
      // The big file's archive does not fit in the temporary folder: the server is not to
      // blame, so the loop stops at once instead of trying again every 30 seconds.
      {"downloading", 2u << 20, "The installer cannot save a downloaded file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateRig rig(std::string("full-") + c.name);
    ASSERT_TRUE(rig.publish({"mirror-a.test"}, "", 16));
    const std::string report = rig.dir + "/report.txt";
    const int code = exit_status_under_file_size_limit(c.limit, [&] {
      if (!rig.prepare().empty()) return 2;
      const int r = rig.run_loop(10, 20);
      std::string text = "result " + std::to_string(r) + " error " +
                         std::to_string(stg.install_error) + "\n";
      for (const std::string& s : rig.statuses) text += "status " + s + "\n";
      write_text_file(report, text);
      return 0;
    });
    ASSERT_EQ(code, 0) << rig.log();
    const std::string said = read_text_file(report) + rig.log();
    // The loop ended by itself, long before the 10 s (= 200 clock seconds) were up, with the
    // problem for the finish screen, the alert's text and the disk's own error in the log.
    EXPECT_NE(said.find("result 1 error 1\n"), std::string::npos) << said;
    EXPECT_NE(said.find(c.expect), std::string::npos) << said;
    EXPECT_NE(said.find("Error: File too large"), std::string::npos) << said;
    EXPECT_EQ(said.find("Server is not responding normally."), std::string::npos) << said;
    EXPECT_EQ(faults::count_lines(rig.srv.access_log(), "big%20terrain.dat"), 1);
    EXPECT_EQ(rig.files_of_neither_release(), "");

    ASSERT_EQ(rig.prepare(), "");
    EXPECT_EQ(rig.run_loop(120, 10), 1) << rig.log();
    EXPECT_EQ(rig.differences_from_v2(), "");
  }
}

// Peers that never give a usable reply: the update does not finish, fails each try with a text
// for the screen, and rests between tries instead of flooding the peer.
TEST(UpdateFaults, BrokenPeersFailWithATextAndWithoutARequestStorm) {
  UpdateRig rig("peers");
  ASSERT_TRUE(rig.publish({"mirror-a.test"}));
  const std::string reply_407 =
      "HTTP/1.1 407 Proxy Authentication Required\r\n"
      "Proxy-Authenticate: Basic realm=\"office\"\r\nContent-Length: 0\r\n\r\n";
  ScriptedResponder proxy_407([&](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, reply_407);
    return ScriptedResponder::After::keep;
  });
  ScriptedResponder close_after_head([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    return ScriptedResponder::After::close;
  });
  EndlessHeadPeer endless_fast(false), endless_slow(true);
  struct Case {
    const char* name;
    int port;
    std::function<int()> requests;
  } cases[] = {
      {"407", proxy_407.port(), [&] { return (int)proxy_407.requests().size(); }},
      {"close after head", close_after_head.port(),
       [&] { return (int)close_after_head.requests().size(); }},
      {"endless head", endless_fast.port(), [&] { return endless_fast.requests(); }},
      {"endless slow head", endless_slow.port(), [&] { return endless_slow.requests(); }},
  };
  const float speed = 40;     // clock seconds per real second
  const double seconds = 12;  // real seconds of each run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(rig.prepare(), "");  // the directory comes from nginx
    http.streams.clear();
    http.proxy_port_int = c.port;
    const int before = c.requests();
    EXPECT_EQ(rig.run_loop(seconds, speed), 0);
    const int made = c.requests() - before;
    EXPECT_GE(made, 1);
    // One try, then one every 30 clock seconds at the most (a try on a kept connection may be
    // sent once more on a fresh one).
    EXPECT_LE(made, 2 * (1 + int(seconds * speed / 30))) << made;
    ASSERT_EQ(rig.statuses.size(), 1u);
    EXPECT_EQ(rig.statuses[0], "Server is not responding normally.");
    EXPECT_EQ(rig.files_of_neither_release(), "");
    EXPECT_NE(rig.differences_from_v2(), "");  // nothing arrived, so nothing is finished
  }

  // The first thing the program fetches, the server list, through the same peers: a text for
  // the screen after a few tries, and tries further and further apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("server list, ") + c.name);
    http.streams.clear();
    http.proxy_port_int = c.port;
    servers.clear();
    dir_fetch_state = dir_fetch_state_t();
    stg.dir_state = 0;
    site_lookup_host = "lookup.test";
    const auto t0 = std::chrono::steady_clock::now();
    auto clock = [t0, speed] {
      return 100.0f +
             speed * std::chrono::duration<float>(std::chrono::steady_clock::now() - t0).count();
    };
    wizard_clock = clock;
    const int before = c.requests();
    // Until the screen has its text (three failures; a head that trickles fails only when the
    // client's time-out ends it), and then a few seconds more.
    double ran = 0;
    for (double until = 60; ran < until;
         ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()) {
      xtim.real_time = clock();
      UTL_download_directory();
      if (dir_fetch_state.failures >= 3 && until == 60) until = ran + 3;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    wizard_clock = [] { return xtim.real_time; };
    const int made = c.requests() - before;
    EXPECT_GE(made, 3);
    // Tries after 2, 4, 8, 16, then every 30 seconds.
    EXPECT_LE(made, 2 * (6 + int(ran * speed / 30))) << made;
    EXPECT_TRUE(servers.empty());
    const std::string text = dir_fetch_problem_text();
    EXPECT_NE(text.find("lookup.test did not answer as it should: the server is not responding "
                        "normally."),
              std::string::npos)
        << text;
  }
}

}  // namespace
