// The server list reader, the server options and the directory step with its retry waits.
#include <gtest/gtest.h>

#include "support/scripted_transport.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/prefs.h"
#include "files/zip.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/url.h"
#include "runtime/xtim.h"
#include "shell/app.h"
#include "support/temp_dir.h"
#include "wizard/server_list.h"

namespace {

// The header lines a list must open with to be read in this format; a header with another version
// (1100) or another kind is reported as slist_newer_format instead.
const char* kHead = "I\n1000 version\nSERVERS\n";

// Each body is written to list.txt in a fresh temp directory and parsed from there. TearDown
// clears cmdline.opts so that server options set by one test cannot reach the next.
struct ServerListTest : ::testing::Test {
  TempDir tmp{"slist"};
  std::string list_path() { return tmp / "list.txt"; }
  int parse(const std::string& body, int beta, server_list_t* out) {
    write_text_file(list_path(), body);
    return parse_server_list(list_path(), beta, "Not Yet Scanned", out);
  }
  void TearDown() override { cmdline.opts.clear(); }
};

// Traced: FINAL S1 (and the indented BETA S2) name the folder that is appended to each later
// server's folder. "/updates/" + "S1" + "/" gives "/updates/S1/". Tabs, blank lines and leading
// blanks between a record's lines are skipped. "SERVERS are not…" adds no server, and nothing
// after ENDOFLIST is read, so three.test is dropped.
TEST_F(ServerListTest, BetaAndFinalChooseTheFoldersOfLaterServers) {
  const std::string body = std::string(kHead) +
                           "FINAL S1\n  BETA S2\n\nSERVERS are not a SERVER record\n"
                           "SERVER one.test\n/updates/\nFirst\n"
                           "SERVER\ttwo.test\n\n   /pub/\nSecond\nENDOFLIST\nSERVER three.test\n/x/\nT\n";
  server_list_t l;
  ASSERT_EQ(parse(body, 0, &l), slist_parsed);
  ASSERT_EQ(l.servers.size(), 2u);
  EXPECT_EQ(l.install_name, "S1");
  EXPECT_EQ(l.servers[0].host, "one.test");
  EXPECT_EQ(l.servers[0].folder, "/updates/S1/");
  EXPECT_EQ(l.servers[0].label, "First");
  EXPECT_EQ(l.servers[1].host, "two.test");
  EXPECT_EQ(l.servers[1].folder, "/pub/S1/");
  EXPECT_EQ(l.servers[1].label, "Second");

  // Parsing into the same object with beta set picks the BETA name, and install_name and the
  // folders take the new value.
  ASSERT_EQ(parse(body, 1, &l), slist_parsed);
  EXPECT_EQ(l.install_name, "S2");
  EXPECT_EQ(l.servers[0].folder, "/updates/S2/");
}

TEST_F(ServerListTest, InstallerVersionIsReadAsDigitsAndSaturates) {
  // A value above 30201 reports slist_newer_installer, though the list is still filled. Reading
  // stops at the first non-digit ("3020x9" gives 3020), and an overflowing number is held at
  // 2147483647.
  struct { const char* number; int result; int value; } cases[] = {
      {"30201", slist_parsed, 30201},
      {"30202", slist_newer_installer, 30202},
      {"-+30300", slist_newer_installer, 30300},
      {"-30300", slist_parsed, -30300},
      {"99999999999999999999", slist_newer_installer, 2147483647},
      {"3020x9", slist_parsed, 3020},
  };
  for (auto& c : cases) {
    server_list_t l;
    EXPECT_EQ(parse(std::string(kHead) + "INS_VERSION " + c.number +
                        " http://page.test/new x\nSERVER a.test\n/f/\nA\n",
                    0, &l),
              c.result)
        << c.number;
    EXPECT_EQ(l.ins_version, c.value) << c.number;
    // Only the first word after the number becomes the page; the trailing "x" is dropped.
    EXPECT_EQ(l.ins_page, "http://page.test/new");
  }
}

// An empty host, a host holding "/" and one holding a control character are each left out while
// the records after them are still read.
TEST_F(ServerListTest, UnusableServerNamesAreLeftOutWithALogLine) {
  server_list_t l;
  ASSERT_EQ(parse(std::string(kHead) + "SERVER \nempty/\nE\nSERVER bad/\n/f/\nB\n"
                                       "SERVER ctl\x01x\n/f/\nC\nSERVER good.test\n/f/\nG\n",
                  0, &l),
            slist_parsed);
  ASSERT_EQ(l.servers.size(), 1u);
  EXPECT_EQ(l.servers[0].host, "good.test");
}

// A body that does not open with a list header, an empty one or a missing file all give
// slist_not_a_list, which the directory step treats as a failed fetch to retry.
TEST_F(ServerListTest, ErrorPagesAreTransferProblemsAndOtherVersionsAreNewerFormats) {
  server_list_t l;
  EXPECT_EQ(parse("<html><body>502 Bad Gateway</body></html>\n", 0, &l), slist_not_a_list);
  EXPECT_EQ(parse("", 0, &l), slist_not_a_list);
  EXPECT_EQ(parse_server_list(tmp / "missing.txt", 0, "", &l), slist_not_a_list);
  EXPECT_EQ(parse("I\n1100 version\nSERVERS\nSERVER a\n/\nA\n", 0, &l), slist_newer_format);
  EXPECT_EQ(parse("\xEF\xBB\xBF" "A\n1000 version\nDIRECTORY\n", 0, &l), slist_newer_format);
}

TEST_F(ServerListTest, CommandLineServerOptions) {
  std::vector<server_t> list = {{"a.test", "/f/S1/", "A"}, {"b.test", "/f/S1/", "B"}};
  std::string name = "S1";
  // Cloning twice turns the two servers into four.
  cmdline.opts["--server_clone"] = "2";
  apply_server_options(list, name);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3].host, "a.test");

  cmdline.opts.clear();
  // --server replaces the whole list (four entries become two) and --add_server appends. The part
  // after the host becomes the folder, with the install name added: "mirror.test/pub/" gives
  // "/pub/S1/".
  cmdline.opts["--server"] = "mirror.test/pub/";
  cmdline.opts["--add_server"] = "plain.test";
  apply_server_options(list, name);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].host, "mirror.test");
  EXPECT_EQ(list[0].folder, "/pub/S1/");
  EXPECT_EQ(list[0].label, "mirror.test/pub/");
  EXPECT_EQ(list[1].host, "plain.test");  // no "/": the host's root folder
  EXPECT_EQ(list[1].folder, "/S1/");

  // Cloning nothing is no error.
  cmdline.opts.clear();
  // With an empty list there is nothing to repeat, and the list stays empty.
  cmdline.opts["--server_clone"] = "3";
  std::vector<server_t> none;
  apply_server_options(none, name);
  EXPECT_TRUE(none.empty());
}

// The step function against a scripted transport and a clock the test moves.
struct DirectoryStepTest : ServerListTest {
  ScriptedTransport net;
  // Stands in for the clock: SetUp points wizard_clock at it, so a test moves time by assigning.
  float now = 100;
  // Addresses the step asked to open, collected instead of being opened.
  std::vector<std::string> opened;

  void SetUp() override {
    net.root = tmp / "www";
    net.install();
    wizard_clock = [this] { return now; };
    go_to_URL_opener = [this](const std::string& a) { opened.push_back(a); };
    servers.clear();
    stg = stg_class();
    dir_fetch_state = dir_fetch_state_t();
    temp_path = tmp / "t/";
    run_command("mkdir -p '" + temp_path + "' '" + net.root + "'");
    site_lookup_host = "lookup.test";
    install_name = "Not Yet Scanned";
    app_done = 0;
  }
  // Puts the real clock back and drops the opener, since both are globals used by later tests.
  void TearDown() override {
    net.uninstall();
    wizard_clock = [] { return xtim.real_time; };
    go_to_URL_opener = nullptr;
    servers.clear();
    app_done = 0;
    ServerListTest::TearDown();
  }
  // Places the list where the transport serves the lookup request for site_lookup_host.
  void publish_list(const std::string& body) {
    run_command("mkdir -p '" + net.root + "/lookup.test/_lookup_10_'");
    write_text_file(net.root + "/lookup.test/_lookup_10_/server_list_10.txt", body);
  }
  // Stream 0 carries the list fetches and stream 1 the directory fetch, as the tests below count
  // them.
  int calls_on(int stream) {
    int n = 0;
    for (auto& c : net.calls) n += c.stream == stream;
    return n;
  }
};

// Fifty frames run within each wait, yet only one request goes out per wait. Each wait doubles
// from 2 seconds and is held at 30: 2, 4, 8, 16, then 32 capped to 30.
TEST_F(DirectoryStepTest, FailedListFetchesWaitLongerEachTimeAndThenSaySo) {
  // No list published: every fetch fails.
  std::vector<float> waits;
  for (int i = 0; i < 6; ++i) {
    for (int frame = 0; frame < 50; ++frame) UTL_download_directory();  // frames within one wait
    waits.push_back(dir_fetch_state.retry_at - now);
    now = dir_fetch_state.retry_at;
  }
  EXPECT_EQ(calls_on(0), 6);  // one request per wait, never one per frame
  EXPECT_EQ(waits, (std::vector<float>{2, 4, 8, 16, 30, 30}));
  // With 29.5 seconds still to go, the problem text names the 30-second wait.
  now = dir_fetch_state.retry_at - 29.5f;
  std::string text = dir_fetch_problem_text();
  EXPECT_NE(text.find("lookup.test"), std::string::npos) << text;
  EXPECT_NE(text.find("not responding normally"), std::string::npos) << text;
  EXPECT_NE(text.find("30 seconds"), std::string::npos) << text;

  // Once the list arrives the servers are known and the count starts afresh.
  publish_list(std::string(kHead) + "FINAL S1\nSERVER a.test\n/u/\nA\n");
  now = dir_fetch_state.retry_at;
  UTL_download_directory();
  ASSERT_EQ(servers.size(), 1u);
  EXPECT_EQ(install_name, "S1");
  EXPECT_EQ(dir_fetch_state.failures, 0);
  EXPECT_EQ(dir_fetch_problem_text(), "");
}

// An error page counts as one failed fetch: the updater neither quits nor opens a page.
TEST_F(DirectoryStepTest, AnErrorPageIsRetriedNotANewerFormat) {
  publish_list("<html>Service Unavailable</html>\n");
  UTL_download_directory();
  EXPECT_TRUE(servers.empty());
  EXPECT_EQ(app_done, 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(dir_fetch_state.failures, 1);
}

// 40000 is above 30201, so the updater quits and opens engine_download_page, never the address
// given in the list.
TEST_F(DirectoryStepTest, NewerInstallerOpensTheConfiguredPageNotTheListedOne) {
  publish_list(std::string(kHead) + "INS_VERSION 40000 http://evil.test/x y\nSERVER a.test\n/u/\nA\n");
  UTL_download_directory();
  EXPECT_EQ(app_done, 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], engine_download_page);
}

// The first call fetches the list. The second finds a.test's archive unreadable, counts a failure
// and moves server_index to b.test. Its request waits out the first 2-second delay: the call at
// the same time sends nothing on stream 1.
TEST_F(DirectoryStepTest, DirectoryThatDoesNotUnpackMovesToTheNextServerAfterAWait) {
  publish_list(std::string(kHead) + "FINAL S1\nSERVER a.test\n/u/\nA\nSERVER b.test\n/u/\nB\n");
  UTL_download_directory();
  ASSERT_EQ(servers.size(), 2u);
  // a.test serves something that is not a zip archive; b.test a good one.
  run_command("mkdir -p '" + net.root + "/a.test/u/S1' '" + net.root + "/b.test/u/S1'");
  write_text_file(net.root + "/a.test/u/S1/directory.txt.zip", "<html>not found</html>");
  write_text_file(tmp / "directory.txt", "I\n1000 version\nINSTALLER\n\n");
  file_to_zip(tmp / "directory.txt", net.root + "/b.test/u/S1/directory.txt.zip");
  UTL_download_directory();
  EXPECT_EQ(stg.dir_state, 0);
  EXPECT_EQ(stg.server_index, 1);
  EXPECT_EQ(dir_fetch_state.failures, 1);
  EXPECT_EQ(app_done, 0);
  UTL_download_directory();  // still waiting
  EXPECT_EQ(calls_on(1), 1);
  now += 2;
  UTL_download_directory();
  EXPECT_EQ(stg.dir_state, 1);
  UTL_download_directory();
  EXPECT_EQ(stg.dir_state, 3);
}

}  // namespace
