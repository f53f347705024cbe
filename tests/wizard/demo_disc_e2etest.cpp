// The real program through the other flows, entered the way tests enter them (the test-only
// first screen): a web demo installed from nginx into a fresh folder on the Desktop after the
// licence is accepted, and a first install from two disc folders with the switch between them.
// Each copy is compared file by file with the master it was published from.
#include <gtest/gtest.h>

#include "support/e2e_rig.h"

namespace {

using namespace e2e;

// Every file of the master (but those `skip` refuses) is in the copy with the same bytes and
// mode, and the copy holds nothing else (but what `skip` refuses).
template <class Skip>
void expect_copy_equals_master(const std::string& master, const std::string& copy, Skip skip) {
  auto want = snapshot_tree(master), got = snapshot_tree(copy);
  int compared = 0;
  for (const auto& w : want) {
    if (skip(w.first)) continue;
    auto g = got.find(w.first);
    if (g == got.end()) {
      ADD_FAILURE() << "missing in the copy: " << w.first;
      continue;
    }
    EXPECT_TRUE(g->second.bytes == w.second.bytes) << "differs: " << w.first;
    EXPECT_EQ(g->second.mode & 0111, w.second.mode & 0111) << "executable bit: " << w.first;
    ++compared;
  }
  for (const auto& g : got)
    if (!skip(g.first)) EXPECT_TRUE(want.count(g.first)) << "not in the master: " << g.first;
  EXPECT_GT(compared, 20);
}

bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Files for the Mac or Windows only: a copy installed for Linux has none of them.
bool other_platform(const std::string& p) { return !on_linux_copy(p); }

// The licence screen: Continue stays off until the box is ticked.
void accept_the_licence(Rig& r, const std::string& tag, const std::string& after) {
  const std::string box = "I have read and I accept the terms of this license agreement.";
  ASSERT_TRUE(r.wait_screen("End User License Agreement")) << read_text_file(r.log);
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.shows(box); })) << r.ui.error;
  r.shot(tag + "-license");
  // Continue is shown disabled; a press on it is taken and leads nowhere.
  const UiState before = r.ui.state();
  ASSERT_FALSE(before.enabled("Continue")) << before.summary();
  const UiControl next = *before.find("Continue");
  r.ui.press(next.centre_x(), next.centre_y());
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.releases > before.releases; }));
  EXPECT_FALSE(file_has(r.log, "Wizard screen: " + after)) << "Continue before the box was ticked";
  // The wheel over the box scrolls the licence (away from the start); the picture changes.
  const std::string top = r.shot(tag + "-license-top");
  const long wheels = r.ui.state().wheels;
  run_command("xdotool mousemove --window " + r.window + " 490 " + std::to_string(r.win_h - 300) +
              " click --repeat 12 --delay 60 5");
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.wheels >= wheels + 12; }))
      << r.ui.error;
  const std::string scrolled = r.shot(tag + "-license-scrolled");
  EXPECT_NE(read_text_file(top), read_text_file(scrolled)) << "the wheel did not scroll the licence";
  ASSERT_TRUE(r.click(box));
  ASSERT_EQ(r.ui.state().find(box)->value, 1);
  r.shot(tag + "-license-accepted");
  click_continue(r);
}

TEST(WebDemoE2E, FreshDemoCopyFromTheServersAfterTheLicence) {
  Rig r("demo");
  ASSERT_TRUE(r.publish({"mirror-a.test", "mirror-b.test"}));
  const std::string desktop = r.dir + "/home/Desktop/";
  run_command("mkdir -p " + q(desktop));
  ASSERT_TRUE(r.start({"--lang=en"}, {"VELORN_TEST_FIRST_SCREEN=demo_start"}))
      << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  r.shot("demo-1-welcome");
  click_continue(r);
  accept_the_licence(r, "demo-2", "Check Servers");

  ASSERT_TRUE(r.wait_log("Wizard screen: Check Servers")) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log(std::string("Wizard screen: Pick Install Destination for ") + kSet + ".", 90))
      << read_text_file(r.log);
  r.shot("demo-4-pick-destination");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Installing")) << read_text_file(r.log);
  r.shot("demo-5-installing");
  const std::string copy = desktop + "Velorn 10 Demo/";
  ASSERT_TRUE(r.wait_log("Finish: I have finished installing the Velorn 10 web demo at: " + copy + ".", 180))
      << read_text_file(r.log);
  r.shot("demo-6-finish");

  // The demo is the current release without global scenery; the copy's own Output folder is
  // made by the installer and not part of the comparison.
  expect_copy_equals_master(r.master, copy, [](const std::string& p) {
    return starts(p, "Output/") || starts(p, "Global Scenery/") || other_platform(p);
  });
  EXPECT_TRUE(file_has(r.dir + "/config/velorn_install_10.txt", copy));

  EXPECT_FALSE(file_exists_in(copy, "Velorn.app"));

  // "Fly Velorn 10 Now" starts the new copy's Linux program and ends the updater.
  r.click("Fly Velorn 10 Now");
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 1);
  expect_sim_started_in(r, copy);
}

// A disc set whose files lie on two discs: the first holds everything up to the scenery tile
// the maker ends disc one with, the second the tiles after it.
TEST(DiscInstallE2E, TwoDiscsWithTheSwitchScreen) {
  Rig r("disc");
  const std::string sm = "bash " + q(std::string(VELORN_SOURCE_DIR) + "/scripts/sample_master.sh");
  ASSERT_EQ(run_command(sm + " " + q(r.master) + " v1 1"), 0);
  put_file(r.master +
               "/Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/+10+025.dsf",
           "the last tile of disc one\n");
  std::string err;
  ASSERT_EQ(run_make_install_set({"--disc", r.master + "/", "-", r.dir + "/discs"}, &err), 0) << err;
  // Each disc folder is a volume called VELORN10.
  for (int k : {0, 1})
    ASSERT_EQ(run_command("mkdir -p " + q(r.dir + "/vol" + std::to_string(k)) + " && mv " +
                          q(r.dir + "/discs/disk_" + std::to_string(k)) + " " +
                          q(r.dir + "/vol" + std::to_string(k) + "/VELORN10")),
              0);
  const std::string disc1 = r.dir + "/vol0/VELORN10", disc2 = r.dir + "/vol1/VELORN10";
  // The set's name, as the first disc's identity file gives it.
  const std::string id = read_text_file(disc1 + "/dvd_version.txt");
  const size_t at = id.find("VERSION ");
  ASSERT_NE(at, std::string::npos) << id;
  const std::string set = id.substr(at + 8, id.find('\n', at) - at - 8);
  ASSERT_TRUE(file_exists_in(disc2 + "/", set +
                                              "/Global Scenery/Velorn 10 Global Scenery/Earth "
                                              "nav data/+40-120/+40-120.dsf"))
      << "the set does not reach the second disc";
  const std::string volumes = r.dir + "/volumes.txt", ejects = r.dir + "/ejected.txt";
  write_text_file(volumes, disc1 + "\n");
  const std::string desktop = r.dir + "/home/Desktop/";
  run_command("mkdir -p " + q(desktop));

  ASSERT_TRUE(r.start({"--lang=en"}, {"VELORN_TEST_FIRST_SCREEN=dvd_start",
                                      "VELORN_TEST_VOLUMES=" + volumes,
                                      "VELORN_TEST_EJECT_LOG=" + ejects}))
      << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Disc menu")) << read_text_file(r.log);
  r.shot("disc-1-welcome");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Pick Install Destination for " + set + "."))
      << read_text_file(r.log);
  r.shot("disc-2-pick-destination");
  click_continue(r);
  accept_the_licence(r, "disc-3", "Select Scenery");
  ASSERT_TRUE(r.wait_log("Wizard screen: Select Scenery")) << read_text_file(r.log);
  r.shot("disc-4-select-scenery");
  click_continue(r);

  // Disc one is done: the check finds no disc with the next file, the switch screen ejects disc
  // one and asks for disc two.
  ASSERT_TRUE(r.wait_log("Wizard screen: Installing Velorn - Please Change DVDs", 120))
      << read_text_file(r.log);
  r.shot("disc-5-change-discs");
  EXPECT_EQ(read_text_file(ejects), disc1 + "/\n");
  // Continue with no disc: the disc is checked and asked for again, nothing more ejected.
  click_continue(r);
  ASSERT_TRUE(r.wait_screen("Installing Velorn - Please Change DVDs"));
  EXPECT_EQ(read_text_file(ejects), disc1 + "/\n");
  // Disc two goes in.
  write_text_file(volumes, disc2 + "\n");
  click_continue(r);
  const std::string copy = desktop + set + "/";
  ASSERT_TRUE(r.wait_log("Finish: Installation was successful.", 120)) << read_text_file(r.log);
  r.shot("disc-6-finish");
  EXPECT_EQ(read_text_file(ejects), disc1 + "/\n");

  // The whole master but the files the installer leaves out: the user's Output folder and the
  // scenery tile nobody picked (the map's presets do not cover it).
  expect_copy_equals_master(r.master, copy, [](const std::string& p) {
    return starts(p, "Output/") || p.find("+10+025.dsf") != std::string::npos ||
           other_platform(p);
  });
  EXPECT_TRUE(file_has(r.dir + "/config/velorn_install_10.txt", copy));
  click_continue(r);  // Quit
  ASSERT_TRUE(r.wait_exit(20));
}

}  // namespace
