// The real program, end to end: a copy of release one becomes release two through the wizard's
// screens, driven only by X input, against nginx behind tinyproxy; and the ways the update can
// fail on the way.
#include <gtest/gtest.h>

#include <regex>

#include <signal.h>

#include "wizard/e2e_rig.h"
#include "wizard/wizard.h"

namespace {

using namespace e2e;

// Every file of the published master but `except` is in the copy with the same bytes, and the
// copy holds nothing the master does not (but `except`).
void expect_copy_is_release_two(Rig& r, const std::string& except) {
  auto want = snapshot_tree(r.master), got = snapshot_tree(r.copy);
  for (const auto& w : want) {
    if (w.first == except || w.first.rfind("Output/", 0) == 0) continue;
    auto g = got.find(w.first);
    if (g == got.end())
      ADD_FAILURE() << "missing in the copy: " << w.first;
    else
      EXPECT_TRUE(g->second.bytes == w.second.bytes) << "differs: " << w.first;
  }
  for (const auto& g : got)
    if (g.first != except && g.first.rfind("Output/", 0) != 0)
      EXPECT_TRUE(want.count(g.first)) << "left over in the copy: " << g.first;
}

int count_requests(Rig& r, const std::string& what) {
  std::string log = r.srv.access_log();
  int n = 0;
  for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
  return n;
}

// Welcome -> Pick Destination -> Search -> Check Disk Space -> Install Updates (the changed-file
// question) for the one registered copy.
void walk_to_the_question(Rig& r, const std::string& tag) {
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  r.shot(tag + "-1-welcome");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Pick Destination"));
  r.shot(tag + "-2-pick-destination");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Search for Updates"));
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90)) << read_text_file(r.log);
  r.shot(tag + "-4-check-disk-space");
  click_continue(r);
  // choose_files asks before the Install screen's first frame is over.
  ASSERT_TRUE(r.wait_log("Resources/settings.txt", 30)) << read_text_file(r.log);
  r.shot(tag + "-5-changed-file-question");
}

TEST(WebUpdateE2E, CopyOfReleaseOneBecomesReleaseTwoThroughTheScreens) {
  Rig r("main");
  ASSERT_TRUE(r.publish({"mirror-a.test", "mirror-b.test"}));
  r.register_copy();
  const std::string mine = read_text_file(r.copy + "Resources/settings.txt");

  // First run: keep the file the user changed.
  ASSERT_TRUE(r.start({"--lang=en"})) << read_text_file(r.log);
  walk_to_the_question(r, "en");
  answer_keep(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Finish", 120)) << read_text_file(r.log);
  EXPECT_TRUE(r.wait_log("Finish: I have finished updating " + r.copy));
  r.shot("en-7-finish");
  expect_copy_is_release_two(r, "Resources/settings.txt");
  EXPECT_EQ(read_text_file(r.copy + "Resources/settings.txt"), mine);
  EXPECT_FALSE(file_exists_in(r.copy, "Weapons/missile.wpn"));
  const std::string log = read_text_file(r.log);
  for (const char* line : {" Start of MD5 at ", " End of MD5 at ", "os_dir_prefs\t\t\t="})
    EXPECT_NE(log.find(line), std::string::npos) << line;

  // "Fly Velorn Now" starts the copy's simulator and ends the updater with status 1.
  r.click("Fly Velorn Now");
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(file_has(r.dir + "/sim-started.txt", "started")) << read_text_file(r.log);
  EXPECT_TRUE(file_has(r.log, "Launching: "));

  // Second run: the copy is release two but for the file the user kept, so nothing is fetched
  // and the wizard goes straight to Finish without asking again.
  r.window.clear();
  ASSERT_TRUE(r.start({"--lang=en"})) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Pick Destination"));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Finish: This copy of Velorn (" + r.copy + ") is already up to date.", 90))
      << read_text_file(r.log);
  r.shot("en-8-already-up-to-date");
  EXPECT_EQ(read_text_file(r.copy + "Resources/settings.txt"), mine);
  EXPECT_EQ(read_text_file(r.log).find("File: "), std::string::npos);
  click_continue(r);  // Quit in Continue's place
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

TEST(WebUpdateE2E, OneServerFailingHalfItsRequestsStillGivesReleaseTwo) {
  Rig r("flaky");
  ASSERT_TRUE(r.publish({"mirror-a.test", "mirror-b.test"},
                        // Mirror A fails the first request of every connection, so at
                        // least one fails however few files the update needs, and half of
                        // the others by the request's random id.
                        "set $velorn_fail \"$host:$connection_requests:$request_id\";\n"
                        "if ($velorn_fail ~ \"^mirror-a\\.test:(1:.*|.*[0-7])$\") { return 500; }\n"));
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);  // with -path straight to Search for Updates
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90)) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Resources/settings.txt", 30));
  answer_replace(r);
  ASSERT_TRUE(r.wait_log("Finish: I have finished updating", 240)) << read_text_file(r.log);
  r.shot("en-flaky-finish");
  expect_copy_is_release_two(r, "");
  EXPECT_GT(count_requests(r, "\" 500 "), 0);
}

TEST(WebUpdateE2E, LookupServerDownBacksOffAndSaysSo) {
  Rig r("lookup-down");
  ASSERT_TRUE(r.publish({"mirror-a.test"}));
  run_command("rm -f " + q(r.srv.docroot("lookup.test") + "/_lookup_10_/server_list_10.txt"));
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("(3 in a row)", 40)) << read_text_file(r.log);
  r.shot("en-lookup-down");
  // The program's own back-off is under test: three more seconds of it may bring at most one
  // more try. 2 + 4 + 8 seconds of waiting between the first four tries: a handful of requests, never one
  // per frame.
  const int n = count_requests(r, "server_list_10.txt");
  EXPECT_GE(n, 3);
  EXPECT_LE(n, 5);
  click_quit(r);
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

TEST(WebUpdateE2E, NewerUpdaterOpensTheConfiguredPage) {
  Rig r("newer");
  ASSERT_TRUE(r.publish({"mirror-a.test"}));
  r.set_server_list("I\n1000 version\nSERVERS\nINS_VERSION 40000 http://elsewhere.test/x y\n"
                    "FINAL Velorn 10.03 Beta 1\nSERVER mirror-a.test\n/\nA\n");
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en", "--qa_script",
                       "--pref:_download_page=http://download.test/velorn/"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_exit(30)) << read_text_file(r.log);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_text_file(r.dir + "/opened.txt"), "http://download.test/velorn/\n");
  EXPECT_TRUE(file_has(r.log, "There is a newer version of the Velorn web updater available."));
}

TEST(WebUpdateE2E, DirectoryOfANewerFormatStopsWithTheDownloadPage) {
  Rig r("bad-header");
  ASSERT_TRUE(r.publish({"mirror-a.test"}));
  const std::string d = r.dir + "/bad";
  run_command("mkdir -p " + q(d));
  write_text_file(d + "/directory.txt", "I\n1100 version\nINSTALLER\n\nDIR \n");
  const std::string zip = r.srv.docroot("mirror-a.test") + "/" + kSet + "/directory.txt.zip";
  ASSERT_EQ(run_command("cd " + q(d) + " && rm -f " + q(zip) + " && zip -q " + q(zip) + " directory.txt"), 0);
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en", "--qa_script",
                       "--pref:_download_page=http://download.test/velorn/"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_exit(30)) << read_text_file(r.log);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_text_file(r.dir + "/opened.txt"), "http://download.test/velorn/\n");
  EXPECT_TRUE(file_has(r.log, "newer than I can understand"));
}

TEST(WebUpdateE2E, TooLittleDiskSpaceKeepsContinueDisabled) {
  Rig r("disk-full");
  ASSERT_TRUE(r.publish({"mirror-a.test"}));
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}, {"VELORN_TEST_FREE_BYTES=1000"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90));
  ASSERT_TRUE(r.wait_log("Check Disk Space: not enough room"));
  ASSERT_TRUE(r.ui.wait_for([](const UiState& s) { return s.shows("Continue"); }));
  r.shot("en-disk-full");
  // Continue is shown disabled, and a press on it is taken by the program and does nothing.
  const UiState before = r.ui.state();
  ASSERT_FALSE(before.enabled("Continue")) << before.summary();
  const UiControl next = *before.find("Continue");
  r.ui.press(next.centre_x(), next.centre_y());
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.presses > before.presses; }));
  // Quit acts in a frame after the one that took the press on Continue.
  ASSERT_TRUE(click_quit(r));
  EXPECT_FALSE(file_has(r.log, "Wizard screen: Install Updates"));
  ASSERT_TRUE(r.wait_exit(20));
}

TEST(WebUpdateE2E, QuitDuringTheInstallAsksContinueThenStop) {
  Rig r("quit");
  // A slow server, so that the install lasts.
  ASSERT_TRUE(r.publish({"mirror-a.test"}, "limit_rate 150k;\n", 6));
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Resources/settings.txt", 30));
  answer_keep(r);
  ASSERT_TRUE(r.wait_screen("Install Updates", 30));
  r.shot("en-6-install-updates");
  click_quit(r);
  ASSERT_TRUE(r.ui.wait_view(997)) << r.ui.error;
  r.shot("en-stop-question");
  answer_continue(r);
  ASSERT_TRUE(r.ui.wait_view(0)) << r.ui.error;
  EXPECT_FALSE(r.exited());
  // Closing the window from outside (a termination signal arrives as the same quit event) asks
  // the same question instead of ending the update there and then.
  kill(r.pid, SIGTERM);
  ASSERT_TRUE(r.ui.wait_view(997)) << r.ui.error;
  EXPECT_FALSE(r.exited());
  r.shot("en-stop-question-on-close");
  answer_continue(r);
  ASSERT_TRUE(r.ui.wait_view(0)) << r.ui.error;
  EXPECT_FALSE(r.exited());
  click_quit(r);
  answer_stop(r);
  ASSERT_TRUE(r.wait_exit(30));
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(file_has(r.log, "Wizard screen: Finish"));
}

// Every screen in each language, with untranslated texts logged: none may be missing.
class ScreensInEveryLanguage : public ::testing::TestWithParam<int> {};

TEST_P(ScreensInEveryLanguage, ShowsEveryScreenWithNoMissingText) {
  static const char* const codes[6] = {"en", "fr", "de", "ru", "it", "es"};
  const int lang = GetParam();
  const std::string tag = std::string("lang-") + codes[lang];
  Rig r(tag);
  ASSERT_TRUE(r.publish({"mirror-a.test", "mirror-b.test"}, "limit_rate 300k;\n"));
  r.register_copy();
  ASSERT_TRUE(r.start({std::string("--lang=") + codes[lang], "--missing_strings"}));
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  r.shot(tag + "-1-welcome");
  // The preferences window (sub-window 2), closed again with Escape.
  r.click("Preferences");
  ASSERT_TRUE(r.ui.wait_view(2)) << r.ui.error;
  r.shot(tag + "-1b-preferences");
  r.key("Escape");
  ASSERT_TRUE(r.ui.wait_view(0)) << r.ui.error;
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Pick Destination"));
  r.shot(tag + "-2-pick-destination");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Search for Updates"));
  r.shot(tag + "-3-search-for-updates");
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90));
  r.shot(tag + "-4-check-disk-space");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Resources/settings.txt", 30));
  r.shot(tag + "-5-changed-file-question");
  answer_keep(r);
  ASSERT_TRUE(r.wait_screen("Install Updates", 30));
  r.shot(tag + "-6-install-updates");
  ASSERT_TRUE(r.wait_log("Wizard screen: Finish", 120)) << read_text_file(r.log);
  r.shot(tag + "-7-finish");
  click_continue(r);
  ASSERT_TRUE(r.wait_exit(20));
  // A missing text is logged as a ready-made entry: "STRING <text>====<text>".
  std::string log = read_text_file(r.log), missing;
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("STRING ", 0) == 0) missing += l + "\n";
  EXPECT_EQ(missing, "") << tag;
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensInEveryLanguage, ::testing::Range(0, 6));

}  // namespace
