// The real program updating a copy under Xvfb while something breaks underneath it: the server
// stopped in the middle of a large file, the program killed in the middle of unpacking, the disk
// full, and peers that answer 407, send a head without end or close after the head. Each case
// ends by comparing the copy with the published release, or, where the update cannot finish, by
// checking that no file of the copy was damaged and that the peer was not flooded.
#include <sys/inotify.h>
#include <sys/resource.h>

#include "faults/fault_rig.h"
#include "support/release_rig.h"

namespace {

using namespace e2e;

// A file that release two changes and that the set lists after the big file, so that the
// install is well under way when it comes.
const char* const kLateFile = "Instructions/Manual.pdf";

// The installer-maker's sample master, whose release two carries a 4 MB file that does not
// compress ("the middle of a large file" lasts a while behind a rate limit) and, when asked, a
// flat file that compresses to almost nothing but takes its whole size on disk when unpacked.
class FaultRig : public ReleaseRig {
 public:
  explicit FaultRig(const std::string& tag) : ReleaseRig("faults-" + tag) {
    run_command("mkdir -p " + q(dir + "/tmp"));
  }

  // Publishes both releases of the installer-maker's sample master (v2 served by
  // mirror-a.test), makes the copy from release one and starts the servers with the extra
  // nginx rules `conf`.
  bool publish_sets(const std::string& conf = "", size_t flat_mb = 0) {
    return publish_releases(
        conf, "faults",
        [&] {
          if (flat_mb) put_file(master + "/" + kFlatFile, flat_bytes("one\n", flat_mb << 20));
        },
        [&] {
          put_file(master + "/" + kBigFile, noise(kBigBytes, 99));
          put_file(master + "/" + kLateFile, noise(12000, 40));
          if (flat_mb) put_file(master + "/" + kFlatFile, flat_bytes("two\n", flat_mb << 20));
        });
  }

  // Starts the program on the copy (its temporary folder under <dir>/tmp) and goes through the
  // screens to Install Updates; the copy has no file of the user's, so nothing is asked.
  // `clock_scale` runs the client's clock that much faster (its 240-second time-out, the
  // download loop's 30-second rest).
  bool start_update(int clock_scale = 1) {
    if (!start({"-path", copy, "--lang=en"},
               {"TMPDIR=" + dir + "/tmp", "VELORN_TEST_CLOCK_SCALE=" + std::to_string(clock_scale)}))
      return false;
    if (!wait_log("Wizard screen: Welcome")) return false;
    click_continue(*this);
    if (!wait_log("Wizard screen: Check Disk Space", 90)) return false;
    click_continue(*this);
    // The install screen is logged once its first frame is done, and that frame may already ask
    // a question (every mirror gave a wrong copy of the first file): either line says it began.
    for (int i = 0; i < 30; ++i) {
      if (wait_log("Wizard screen: Install Updates", 1) || file_has(log, "Unpacking failed: "))
        return true;
    }
    return false;
  }
  // A run of the program with nothing in its way: it finishes, and the copy is release two.
  void run_to_the_end(const std::string& tag) {
    window.clear();
    ASSERT_TRUE(start_update()) << read_text_file(log);
    ASSERT_TRUE(wait_log("Finish: I have finished updating", 120)) << read_text_file(log);
    shot(tag + "-finish");
    click_continue(*this);  // Quit in Continue's place
    ASSERT_TRUE(wait_exit(20));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(differences_from_v2(), "");
  }
};

TEST(UpdateFaultsE2E, ServerStoppedInTheMiddleOfALargeFileAndStartedAgain) {
  FaultRig r("restart");
  ASSERT_TRUE(r.publish_sets("limit_rate 1m;\n"));
  // Straight to nginx: nothing in between holds the connection when the server goes.
  r.srv.proxy_port = r.srv.http_port;
  // A server that goes away closes the connection without a reset: the client sees no error,
  // only no more data, and gives up at its time-out (240 clock seconds, 12 real ones here).
  ASSERT_TRUE(r.start_update(20)) << read_text_file(r.log);

  long long at = -1;
  for (int i = 0; i < 3000 && at < 0 && !r.exited(); ++i) {
    const long long got = r.temp_download_bytes();
    if (got >= 1000000 && got <= (long long)kBigBytes / 2) at = got;
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(at, 0) << "never saw the big file in the middle\n" << read_text_file(r.log);
  ASSERT_TRUE(faults::stop_nginx(r.srv));
  // The server stays away for a second of the program's own time-outs, which are under test.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_TRUE(faults::start_nginx(r.srv));
  r.shot("faults-restart-resting");

  // The broken transfer times out, its server rests, and the file is tried again.
  ASSERT_TRUE(r.wait_log("Finish: I have finished updating", 120)) << read_text_file(r.log);
  r.shot("faults-restart-finish");
  EXPECT_TRUE(file_has(r.log, "Timeout for ") || file_has(r.log, "HTTP Error for "))
      << "the stop did not break a transfer";
  EXPECT_EQ(r.differences_from_v2(), "") << "stopped at " << at << " bytes";
  click_continue(r);
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

TEST(UpdateFaultsE2E, KilledInTheMiddleOfUnpackingThenRunAgain) {
  FaultRig r("kill");
  // A slow server, so that the watch below is running when the unpacking starts.
  ASSERT_TRUE(r.publish_sets("limit_rate 2m;\n", 24));
  // The moment the unpacker creates its temporary file beside the flat file, the program dies.
  const int in = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(in, 0);
  ASSERT_GE(inotify_add_watch(in, (r.copy + "Resources").c_str(), IN_CREATE), 0);
  ASSERT_TRUE(r.start_update()) << read_text_file(r.log);
  const std::string seen = faults::wait_created(
      in, ".velorn-", 120, [&] { kill(r.pid, SIGKILL); }, [&] { return r.exited(); });
  close(in);
  ASSERT_FALSE(seen.empty()) << "the unpacker never started on the flat file\n"
                             << read_text_file(r.log);
  ASSERT_TRUE(r.wait_exit(10));
  ASSERT_EQ(r.status, 128 + SIGKILL) << "the update ended before the kill";

  // Whatever the kill interrupted, every file of the copy is one release's or the other's (the
  // unpacker's own temporary file and the run's download folder aside: the next run clears
  // them).
  std::string neither = r.files_of_neither_release();
  EXPECT_EQ(neither, "Resources/" + seen + "\n");
  EXPECT_NE(r.differences_from_v2().find("left over: .velorn-download-"), std::string::npos)
      << "the killed run left no download folder";

  // The second run finishes and leaves nothing of the first behind.
  r.run_to_the_end("faults-kill-second-run");
  EXPECT_TRUE(file_has(r.log, "unfinished file(s) of an earlier run"))
      << "the leftover was not swept by the second run\n" << read_text_file(r.log);
  EXPECT_TRUE(file_has(r.log, "Removed 1 download folder(s) of an earlier run."))
      << read_text_file(r.log);
}

// The disk fills while the update writes (every file of the program may grow only so far):
// the screen says what stopped it, no file of the copy is damaged, and a run with space
// finishes.
TEST(UpdateFaultsE2E, DiskFullInTheMiddleOfTheUpdate) {
  struct Case {
    const char* name;
    rlim_t limit;        // bytes any one file of the program may hold
    size_t flat_mb;      // size of the flat file in release two (0: none)
    const char* logged;  // written to the log before the alert goes up
  } cases[] = {
      // Every archive fits in the download folder, but the flat file does not unpack.
      {"unpacking", 8u << 20, 16, "Unpacking failed: "},
      // The big file's archive does not fit in the download folder.
      {"downloading", 2u << 20, 0, "Download failed: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::string("faults-full-") + c.name;
    FaultRig r(std::string("full-") + c.name);
    ASSERT_TRUE(r.publish_sets("", c.flat_mb));

    // The program inherits the limit, and writes past it fail with EFBIG instead of killing it.
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit lim = was;
    lim.rlim_cur = c.limit;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lim);
    const bool started = r.start_update();
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, old_handler);
    ASSERT_TRUE(started) << read_text_file(r.log);

    ASSERT_TRUE(r.wait_log(c.logged, 60)) << read_text_file(r.log);
    EXPECT_TRUE(file_has(r.log, "(File too large)")) << read_text_file(r.log);
    ASSERT_TRUE(r.ui.wait_view(994)) << r.ui.error;  // the alert
    r.shot(tag + "-alert");
    r.key("Return");  // "Understood"
    ASSERT_TRUE(r.wait_log("Finish: There were problems updating Velorn.", 20))
        << read_text_file(r.log);
    r.shot(tag + "-finish");
    // Stopped at once: no retry of the download, nothing said about the server.
    EXPECT_FALSE(file_has(r.log, "Server is not responding normally"));
    EXPECT_EQ(faults::count_lines(r.srv.access_log(), "big%20terrain.dat"), 1);
    EXPECT_EQ(r.files_of_neither_release(), "");
    click_continue(r);
    ASSERT_TRUE(r.wait_exit(20));
    EXPECT_EQ(r.status, 0);

    r.run_to_the_end(tag + "-second-run");
  }
}

// The place where release two's set lists `path`, or -1. Each free stream takes one listed file
// per step, so when nothing listed before `path` needs a transfer, stream (place mod 2) is the
// one asked for it first.
int listed_at(const FaultRig& r, const std::string& path) {
  const std::string folder = r.dir + "/listing/";
  run_command("mkdir -p " + q(folder));
  if (zip_to_file(r.dir + "/v2/" + kWebSetName + "/directory.txt.zip", folder, nullptr, 0) != 0 ||
      read_directory(folder + "directory.txt", "") != 3)
    return -1;
  for (size_t i = 0; i < sim_info.size(); ++i)
    if (sim_info[i].back().path == path) return int(i);
  return -1;
}

// Two mirrors, and a copy that is release two but for one file, which it holds as release one
// had it. The mirror asked for that file first may serve a wrong archive of it, or fail every
// request but the directory's; by the time its answer is in, the other mirror has run past the
// last file, and may serve a wrong archive too. A wrong copy never replaces the old file, the
// other mirror serves the file the first could not, and only when both gave a wrong copy does
// the update end in a problem.
TEST(UpdateFaultsE2E, AWrongOrDeadMirrorCostsNeitherAFileNorTheEnd) {
  struct Case {
    const char* name;
    bool first_wrong, second_wrong;  // the mirror serves other bytes as the file
    bool first_dead;                 // the mirror answers 503 to all but the directory file
  } cases[] = {
      {"first-wrong", true, false, false},
      {"both-wrong", true, true, false},
      {"first-dead", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::string("faults-mirror-") + c.name;
    FaultRig r(std::string("mirror-") + c.name);
    const std::string hosts[2] = {"mirror-a.test", "mirror-b.test"};
    // A mirror whose documents hold "down-for-good" answers 503 to all but the directory file.
    const std::string dead_rule =
        "set $velorn_dead \"\";\n"
        "if (-f $document_root/down-for-good) { set $velorn_dead a; }\n"
        "if ($uri !~ \"directory\\.txt\\.zip$\") { set $velorn_dead \"${velorn_dead}b\"; }\n"
        "if ($velorn_dead = ab) { return 503; }\n";
    ASSERT_TRUE(r.publish_sets(c.first_dead ? dead_rule : ""));
    const int place = listed_at(r, kLateFile);
    ASSERT_GE(place, 0);
    const std::string first = hosts[place % 2], second = hosts[1 - place % 2];
    const std::string release_one = read_text_file(r.copy + kLateFile);
    run_command("rm -rf " + q(r.copy));
    ASSERT_TRUE(copy_for_linux(r.master, r.copy));
    write_text_file(r.copy + kLateFile, release_one);
    for (const std::string& h : hosts)
      run_command("mkdir -p " + q(r.srv.docroot(h)) + " && cp -a " + q(r.dir + "/v2/.") + " " +
                  q(r.srv.docroot(h)));
    r.set_server_list("I\n1000 version\nSERVERS\nFINAL " + std::string(kWebSetName) +
                      "\nSERVER " + hosts[0] + "\n/\n" + hosts[0] + "\nSERVER " + hosts[1] +
                      "\n/\n" + hosts[1] + "\nENDOFLIST\n");
    // The wrong archive holds the file under its own name, with other bytes.
    const std::string other = r.dir + "/other/Manual.pdf";
    run_command("mkdir -p " + q(r.dir + "/other"));
    write_text_file(other, noise(12000, 41));
    const std::string archive = std::string(kWebSetName) + "/" + kLateFile + ".zip";
    if (c.first_dead) write_text_file(r.srv.docroot(first) + "down-for-good", "");
    if (c.first_wrong) ASSERT_EQ(file_to_zip(other, r.srv.docroot(first) + archive), 0);
    if (c.second_wrong) ASSERT_EQ(file_to_zip(other, r.srv.docroot(second) + archive), 0);

    ASSERT_TRUE(r.start_update()) << read_text_file(r.log);
    if (c.second_wrong) {
      ASSERT_TRUE(r.wait_log("Unpacking failed: ", 60)) << read_text_file(r.log);
      r.shot(tag + "-alert");
      r.key("Return");  // "Understood"
      ASSERT_TRUE(r.wait_log("Finish: There were problems updating Velorn.", 20))
          << read_text_file(r.log);
      EXPECT_EQ(read_text_file(r.copy + kLateFile), release_one);
      EXPECT_EQ(r.files_of_neither_release(), "");
    } else {
      ASSERT_TRUE(r.wait_log("Finish: I have finished updating", 60)) << read_text_file(r.log);
      EXPECT_EQ(r.differences_from_v2(), "");
    }
    r.shot(tag + "-finish");
    const std::string log = read_text_file(r.log);
    if (c.first_wrong)
      EXPECT_NE(log.find("The copy of " + std::string(kLateFile) + " from " + first +
                         " does not match its published checksum"),
                std::string::npos)
          << log;
    // Each mirror was asked for the file once: the first one's failure sent it to the second.
    int asked[2] = {0, 0};
    std::istringstream access(r.srv.access_log());
    for (std::string line; std::getline(access, line);)
      if (line.find("Manual.pdf.zip") != std::string::npos)
        for (int i = 0; i < 2; ++i)
          if (line.rfind(hosts[i] + " ", 0) == 0) ++asked[i];
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 1);
    click_continue(r);
    ASSERT_TRUE(r.wait_exit(20));
    EXPECT_EQ(r.status, 0);
  }
}

// The program's temporary folder is a 256 kB RAM disk (a tmpfs mounted in a mount namespace of
// the program's own, which needs no root through a user namespace): release two's 4 MB file
// arrives all the same, since downloads land in the copy, and when the program has ended
// neither the copy nor the temporary folder holds anything of the run.
TEST(UpdateFaultsE2E, ASmallTemporaryFolderDoesNotStopTheUpdate) {
  if (run_command("unshare -rm true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "this system mounts no tmpfs without root (no user namespaces)";
  FaultRig r("small-tmp");
  ASSERT_TRUE(r.publish_sets());
  ASSERT_GE(faults::file_bytes(r.master + "/" + kBigFile), 4000000LL);
  const std::string left = r.dir + "/tmp-after-exit.txt", size = r.dir + "/tmp-size.txt";
  r.launcher = {"unshare", "-rm", "sh", "-c",
                "mount -t tmpfs -o size=256k velorn-small-tmp \"$TMPDIR\" || exit 97\n"
                "df -k --output=size \"$TMPDIR\" | tail -1 > " + q(size) + "\n"
                "\"$@\"\nrc=$?\nls -A \"$TMPDIR\" > " + q(left) + "\nexit $rc",
                "sh"};
  r.run_to_the_end("faults-small-tmp");
  EXPECT_EQ(std::atoi(read_text_file(size).c_str()), 256);
  EXPECT_EQ(access(left.c_str(), F_OK), 0) << "the launcher did not list the temporary folder";
  EXPECT_EQ(read_text_file(left), "") << "left in the temporary folder";
  // An empty folder is no file of the tree that differences_from compares.
  std::string top;
  run_command("ls -A " + q(r.copy) + " | grep -c '^\\.velorn-download-'", &top);
  EXPECT_EQ(std::atoi(top.c_str()), 0) << "a download folder stayed in the copy";
}

// Peers in the way of one file's download (the other requests get through to nginx): a proxy
// that asks for credentials, a server whose reply head never ends, a server that closes right
// after the head. The program keeps running, the file is tried again only after its server's
// rest, not once per frame, and the install screen says the server is not answering normally.
// A peer that closes without a reset leaves the transfer waiting for the client's 240-second
// time-out (the connection stays open for reading and merely empty), so that case runs on a
// clock ten times as fast: 24 seconds to the time-out, then 3 of rest.
struct BrokenPeer {
  const char* name;
  // Answers the one broken request; returns what to do with the connection.
  ScriptedResponder::After (*answer)(int fd);
  const char* logged;  // the client's log block for the failure
  int clock_scale;     // how much faster the client's clock runs
};
void PrintTo(const BrokenPeer& p, std::ostream* os) { *os << p.name; }

ScriptedResponder::After answer_407(int fd) {
  ScriptedResponder::send_all(fd,
                              "HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"office\"\r\n"
                              "Content-Length: 0\r\n\r\n");
  return ScriptedResponder::After::keep;
}
ScriptedResponder::After answer_endless_head(int fd) {
  // Far more head than the client takes (it gives up at 1 MB); the send fails when it goes.
  std::string out = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; out.size() < (8u << 20); ++i)
    out += "X-Filler-" + std::to_string(i) + ": the head goes on and on\r\n";
  ScriptedResponder::send_all(fd, out);
  return ScriptedResponder::After::close;
}
ScriptedResponder::After answer_close_after_head(int fd) {
  ScriptedResponder::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
  return ScriptedResponder::After::close;
}

class BrokenPeers : public ::testing::TestWithParam<BrokenPeer> {};

// Sends `request` to nginx and relays its whole reply; the connection ends with it.
ScriptedResponder::After relay_to(int port, int fd, const std::string& request) {
  const int up = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons((uint16_t)port);
  if (::connect(up, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
    ScriptedResponder::send_all(up, request.substr(0, request.size() - 2) +
                                        "Connection: close\r\n\r\n");
    char buf[65536];
    for (ssize_t n; (n = ::recv(up, buf, sizeof buf, 0)) > 0;)
      ScriptedResponder::send_all(fd, std::string(buf, (size_t)n));
  }
  ::close(up);
  return ScriptedResponder::After::close;
}

const char* const kBrokenFile = "Manual.pdf.zip";  // kLateFile's archive

TEST_P(BrokenPeers, TheFileFailsWithATextOnTheScreenAndWithoutARequestStorm) {
  const BrokenPeer& peer = GetParam();
  const std::string tag = std::string("faults-peer-") + peer.name;
  FaultRig r(std::string("peer-") + peer.name);
  ASSERT_TRUE(r.publish_sets());
  const int nginx = r.srv.http_port;
  ScriptedResponder proxy([&](int fd, const std::string& request, int, int) {
    if (request.substr(0, request.find("\r\n")).find(kBrokenFile) != std::string::npos)
      return peer.answer(fd);
    return relay_to(nginx, fd, request);
  });
  r.srv.proxy_port = proxy.port();
  ASSERT_TRUE(r.start_update(peer.clock_scale)) << read_text_file(r.log);

  // Every other file arrives first; then the broken one is asked for, and fails.
  auto tries = [&] { return faults::count_requests(proxy.requests(), kBrokenFile); };
  for (int i = 0; i < 600 && tries() == 0 && !r.exited(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_GE(tries(), 1) << read_text_file(r.log);
  const auto first_try = std::chrono::steady_clock::now();
  ASSERT_TRUE(r.wait_log(peer.logged, 40)) << read_text_file(r.log);
  r.shot(tag + "-install");  // "mirror-a.test: Server is not responding normally..  Will retry"
  // Two seconds of the program's own retry timing, which is under test: it must not try again
  // once per frame.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_FALSE(r.exited()) << read_text_file(r.log);
  EXPECT_FALSE(file_has(r.log, "Wizard screen: Finish"));
  // A try, then one per 30 clock seconds of rest at the most (a try on a kept connection may go
  // out once more on a fresh one); once per frame would be hundreds.
  const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - first_try).count();
  EXPECT_LE(tries(), 2 * (1 + int(ran * peer.clock_scale / 30))) << ran << " s";
  EXPECT_EQ(r.files_of_neither_release(), "");

  click_quit(r);
  answer_stop(r);
  ASSERT_TRUE(r.wait_exit(30)) << read_text_file(r.log);
  EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, BrokenPeers,
    ::testing::Values(BrokenPeer{"proxy_407", answer_407, "HTTP Error for ", 1},
                      BrokenPeer{"endless_head", answer_endless_head, "HTTP Error for ", 1},
                      BrokenPeer{"close_after_head", answer_close_after_head, "Timeout for ", 10}),
    [](const ::testing::TestParamInfo<BrokenPeer>& i) { return std::string(i.param.name); });

}  // namespace
