// The real program, end to end: a copy of release one becomes release two through the wizard's
// screens, driven only by X input, against nginx behind tinyproxy; the ways the update can fail
// on the way; and the ways it is stopped: by the user, and by a termination signal.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include <signal.h>

#include "support/e2e_rig.h"
#include "wizard/wizard.h"

namespace {

using namespace e2e;

// Every file of the published master that a Linux copy holds but `except` is in `got` (the
// copy's files) with the same bytes, and `got` holds nothing else (but `except`); what is left
// over is reported as `left_over`.
void expect_files_are_release_two(Rig& r, const std::map<std::string, tree_entry>& got,
                                  const std::string& except,
                                  const char* left_over = "left over in the copy") {
  const auto want = linux_view(snapshot_tree(r.master));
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
      EXPECT_TRUE(want.count(g.first)) << left_over << ": " << g.first;
}
void expect_copy_is_release_two(Rig& r, const std::string& except) {
  expect_files_are_release_two(r, snapshot_tree(r.copy), except);
}

int count_requests(Rig& r, const std::string& what) {
  std::string log = r.srv.access_log();
  int n = 0;
  for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
  return n;
}

// Closes the program's window as a window manager does (WM_DELETE_WINDOW).
bool close_window(Rig& r) {
  return run_command("python3 " + q(std::string(VELORN_SOURCE_DIR) + "/tests/support/wm_close.py") +
                     " " + r.window) == 0;
}

// Puts back release one's settings file in the copy: nothing the user changed, nothing asked.
void use_release_one_settings(Rig& r) {
  write_text_file(r.copy + "Resources/settings.txt", "volume 5\njoystick on\n");
}

// With -path: Welcome -> Search for Updates -> Check Disk Space -> Install Updates.
void walk_to_the_install(Rig& r) {
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90)) << read_text_file(r.log);
  click_continue(r);
}

// Sends `sig` and checks that the program ended at once, without waiting for anyone, and
// cleanly: status 0, the threads stopped in order. A signal's stop takes a frame or two; the
// bound leaves room for a loaded machine, while a program that waits for input never ends.
void expect_prompt_clean_stop(Rig& r, int sig) {
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(r.pid, sig), 0);
  bool ended = false;
  while (!(ended = r.exited()) && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(ended) << "still running 20 s after signal " << sig << "\n" << read_text_file(r.log);
  std::printf("signal %d: the program ended %.2f s after it\n", sig, took);
  EXPECT_LT(took, 5.0) << "signal " << sig;
  EXPECT_EQ(r.status, 0) << "signal " << sig;
  const std::string log = read_text_file(r.log);
  EXPECT_NE(log.find("Signal " + std::to_string(sig) + " received: stopping."), std::string::npos)
      << log;
  EXPECT_NE(log.find("Clean exit from threads."), std::string::npos) << log;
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
  // A Linux copy: the Mac and Windows programs are not there, nor installed by the update.
  ASSERT_FALSE(file_exists_in(r.copy, "Velorn.app"));
  ASSERT_FALSE(file_exists_in(r.copy, "Velorn.exe"));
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

  // "Fly Velorn Now" starts the copy's Linux program in the copy's folder, with no arguments,
  // on its own, and ends the updater with status 1.
  r.click("Fly Velorn Now");
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 1);
  expect_sim_started_in(r, r.copy);
  EXPECT_TRUE(file_has(r.log, "Launching: " + r.copy + "Velorn-i686 with \n")) << read_text_file(r.log);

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

// A copy as users keep them: the terrain folder moved to another place behind a link, and an
// aircraft folder in other letter case than the set's (carried over from a case-blind disk).
// Read through the link and the case repair, the copy ends as release two; the files behind the
// link are exactly the release's; no folder in the set's case appears beside the user's.
TEST(WebUpdateE2E, CopyWithAFolderLinkAndAFolderOfOtherCaseBecomesReleaseTwo) {
  Rig r("links");
  ASSERT_TRUE(r.publish({"mirror-a.test", "mirror-b.test"}));
  const std::string moved = r.dir + "/other disk/";
  ASSERT_EQ(run_command("mkdir -p " + q(moved) + " && mv " + q(r.copy + "Resources/terrain") + " " +
                        q(moved) + " && ln -s " + q(moved + "terrain") + " " +
                        q(r.copy + "Resources/terrain") + " && mv " +
                        q(r.copy + "Aircraft/General Aviation") + " " +
                        q(r.copy + "Aircraft/general aviation")),
            0);
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"})) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome"));
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90)) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Resources/settings.txt", 30));
  answer_replace(r);
  ASSERT_TRUE(r.wait_log("Finish: I have finished updating", 120)) << read_text_file(r.log);
  EXPECT_FALSE(file_has(r.log, "Unpacking failed")) << read_text_file(r.log);

  // The copy as the simulator reads it: through the link, in the disk's case.
  std::map<std::string, tree_entry> got;
  for (const auto& e : snapshot_tree(r.copy)) {
    std::string p = e.first;
    if (p == "Resources/terrain") {
      EXPECT_TRUE(e.second.link);  // still the user's link
      continue;
    }
    if (p.rfind("Aircraft/general aviation/", 0) == 0)
      p = "Aircraft/General Aviation/" + p.substr(26);
    got[p] = e.second;
  }
  for (const auto& e : snapshot_tree(moved)) got["Resources/" + e.first] = e.second;
  expect_files_are_release_two(r, got, "", "left over or written elsewhere");
  // Nothing beside the moved folder, and no second folder in the set's case.
  EXPECT_EQ(run_command("test \"$(ls -A " + q(moved) + ")\" = terrain"), 0);
  EXPECT_FALSE(file_exists_in(r.copy, "Aircraft/General Aviation"));
  EXPECT_TRUE(file_exists_in(r.copy, "Aircraft/general aviation/Cirrus/c_vision.acf"));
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
  // A slow server and enough to fetch, so that the install outlasts every step below on a
  // loaded machine.
  ASSERT_TRUE(r.publish({"mirror-a.test"}, "limit_rate 150k;\n", 12));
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
  // Closing the window as the window manager does is the Quit button: the same question.
  ASSERT_TRUE(close_window(r));
  ASSERT_TRUE(r.ui.wait_view(997)) << r.ui.error;
  EXPECT_FALSE(r.exited());
  r.shot("en-stop-question-on-close");
  answer_continue(r);
  ASSERT_TRUE(r.ui.wait_view(0)) << r.ui.error;
  EXPECT_FALSE(r.exited());
  // A termination signal is not a person at the window: it stops the update without an
  // answer, even while the question waits for one.
  click_quit(r);
  ASSERT_TRUE(r.ui.wait_view(997)) << r.ui.error;
  ASSERT_FALSE(r.exited());
  expect_prompt_clean_stop(r, SIGTERM);
  EXPECT_FALSE(file_has(r.log, "Wizard screen: Finish"));
}

// SIGTERM in the middle of the install stops it as the stop question's Stop does: the process
// ends at once with status 0, its temporary files gone and every file of the copy whole (one
// release's or the other's); the next run finishes the update.
TEST(WebUpdateE2E, TerminationSignalMidInstallStopsAndTheNextRunFinishes) {
  Rig r("signal-install");
  ASSERT_TRUE(r.publish({"mirror-a.test"}, "limit_rate 150k;\n", 6));
  use_release_one_settings(r);
  const auto release_one = snapshot_tree(r.copy);
  const auto release_two = snapshot_tree(r.master);
  const std::string tmp = r.dir + "/tmp";
  run_command("mkdir -p " + q(tmp));
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}, {"TMPDIR=" + tmp}));
  walk_to_the_install(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Install Updates", 30));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_FALSE(r.exited());
  r.shot("en-install-before-signal");
  expect_prompt_clean_stop(r, SIGTERM);
  EXPECT_FALSE(file_has(r.log, "Wizard screen: Finish"));
  std::string left;
  run_command("ls -A " + q(tmp), &left);
  EXPECT_EQ(left, "") << "temporary files left behind";
  int whole = 0, updated = 0;
  for (const auto& g : snapshot_tree(r.copy)) {
    auto a = release_one.find(g.first), b = release_two.find(g.first);
    const bool as_one = a != release_one.end() && a->second == g.second;
    const bool as_two = b != release_two.end() && b->second == g.second;
    EXPECT_TRUE(as_one || as_two) << "neither release's: " << g.first;
    whole += as_one || as_two;
    updated += as_two && !as_one;
  }
  EXPECT_GT(whole, 0);
  EXPECT_LT(updated, (int)release_two.size()) << "the update had finished before the signal";

  // The next run resumes and finishes.
  r.window.clear();
  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}));
  walk_to_the_install(r);
  ASSERT_TRUE(r.wait_log("Finish: I have finished updating " + r.copy, 180))
      << read_text_file(r.log);
  expect_copy_is_release_two(r, "");
  click_continue(r);  // Quit in Continue's place
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

// A termination signal ends the program promptly and cleanly while a modal window waits for an
// answer: the first-run language chooser, the alert of a failed extraction, the changed-file
// question.
enum class Modal { language_chooser, extraction_alert, changed_file_question };
struct SignalCase {
  const char* name;
  Modal modal;
  int sig;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminationSignalE2E : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignalE2E, EndsTheProgramPromptlyAndCleanly) {
  const SignalCase& c = GetParam();
  Rig r(std::string("signal-") + c.name);
  if (c.modal == Modal::language_chooser) {
    // No --lang, and a system language the program does not have: it asks at start-up.
    ASSERT_TRUE(r.start()) << read_text_file(r.log);
    ASSERT_TRUE(r.wait_log("CPU count")) << read_text_file(r.log);
    ASSERT_TRUE(r.ui.wait_view(994)) << r.ui.error;  // the chooser is the alert's view
    ASSERT_FALSE(file_has(r.log, "Wizard screen:")) << "no language chooser came up";
  } else {
    ASSERT_TRUE(r.publish({"mirror-a.test"}));
    if (c.modal == Modal::extraction_alert) {
      // The changed file put back, so that nothing is asked; one archive of the update broken.
      use_release_one_settings(r);
      std::string found;
      run_command("find " + q(r.srv.docroot("mirror-a.test")) +
                      " -path '*/Resources/readme.txt*' -type f",
                  &found);
      while (!found.empty() && found.back() == '\n') found.pop_back();
      ASSERT_FALSE(found.empty());
      write_text_file(found, "this is no archive");
    }
    ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"}));
    walk_to_the_install(r);
    ASSERT_TRUE(r.wait_log(c.modal == Modal::extraction_alert ? "Unpacking failed: "
                                                              : "Resources/settings.txt",
                           60))
        << read_text_file(r.log);
    ASSERT_TRUE(r.ui.wait_view(c.modal == Modal::extraction_alert ? 994 : 996)) << r.ui.error;
  }
  ASSERT_FALSE(r.exited()) << "the window did not wait for an answer";
  r.shot(std::string("signal-") + c.name);
  expect_prompt_clean_stop(r, c.sig);
}

INSTANTIATE_TEST_SUITE_P(
    Modals, TerminationSignalE2E,
    ::testing::Values(SignalCase{"chooser_term", Modal::language_chooser, SIGTERM},
                      SignalCase{"chooser_int", Modal::language_chooser, SIGINT},
                      SignalCase{"alert_term", Modal::extraction_alert, SIGTERM},
                      SignalCase{"question_term", Modal::changed_file_question, SIGTERM},
                      SignalCase{"question_hup", Modal::changed_file_question, SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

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
