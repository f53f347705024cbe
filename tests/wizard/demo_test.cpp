// The web demo and the licence screen without a window: the destination texts and the name
// check (shared with the disc install), taking back a cancelled install, the demo's quit question
// and finish texts, the licence screen's neighbours and language files, the test hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/disc_install.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/dvd_finder.h"
#include "files/translate.h"
#include "platform/volumes.h"
#include "runtime/globals.h"
#include "runtime/resource.h"
#include "support/maker_master.h"
#include "support/temp_dir.h"
#include "wizard/demo.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_files.h"
#include "wizard/disc_switch.h"
#include "wizard/eula.h"
#include "wizard/questions.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/test_hooks.h"

namespace {

// Each case passes a parent folder, a name and the desktop folder. The "appear on your desktop"
// sentence follows only when the parent is that desktop folder: the third case gets it, while the
// "/" and "Taken/" parents do not. An empty name keeps dest at the parent, and an empty parent
// leaves dest empty. An existing folder still yields parent + name + "/" as dest, but with ok
// false.
TEST(InstallDestination, TextsAndWhetherContinueLeadsOn) {
  UTL_translate_clear();
  TempDir tmp("dest");
  // Makes the folder that the "Taken" case must find already there.
  run_command("mkdir -p '" + (tmp / "Taken") + "'");
  // tmp / "" ends in a slash, so the desktop folder and every parent built from it compare as
  // written with a trailing "/".
  const std::string desk = tmp / "";
  struct {
    std::string parent, name;
    bool ok;
    std::string dest, text;
  } cases[] = {
      {desk, "", false, desk, "Please pick a name for your Velorn 10 installation..."},
      {desk, "Taken", false, desk + "Taken/",
       "The folder 'Taken' already exists inside the folder '" + desk +
           "'.\n\nPlease change the install name or destination."},
      {desk, "New", true, desk + "New/",
       "I will create the folder 'New' inside the folder '" + desk +
           "'.\n\n(The folder New will appear on your desktop.)"},
      {"/", "New", true, "/New/", "I will create the folder 'New' inside the folder '/'."},
      {"", "New", false, "", "Please pick the folder to install into with Change Destination."},
      {desk + "Taken/", "Velorn 10 Demo", true, desk + "Taken/Velorn 10 Demo/",
       "I will create the folder 'Velorn 10 Demo' inside the folder '" + desk + "Taken/'."},
  };
  for (auto& c : cases) {
    install_dest_t d = install_dest_for(c.parent, c.name, desk);
    // The case's name follows each failure message to tell the cases apart.
    EXPECT_EQ(d.ok, c.ok) << c.name;
    EXPECT_EQ(d.dest, c.dest) << c.name;
    EXPECT_EQ(d.text, c.text) << c.name;
  }
}

// The refused names hold a slash, a tab, a newline or DEL (0x7f), are "." or "..", or begin with a
// dot. The accepted ones show that spaces, an inner dot, non-ASCII letters, "-" and "_" pass.
TEST(InstallDestination, NamesThatWouldLeaveTheParentOrHideAreRefused) {
  UTL_translate_clear();
  for (const char* bad : {"a/b", "/", "..", ".hidden", ".", "tab\there", "line\nbreak",
                          "del\x7f", "../../etc"}) {
    EXPECT_FALSE(install_folder_name_ok(bad)) << bad;
    install_dest_t d = install_dest_for("/parent/", bad, "/desk/");
    EXPECT_FALSE(d.ok) << bad;
    EXPECT_EQ(d.dest, "/parent/") << bad;  // never a folder outside the parent
    // Every refusal uses the same wording, whichever rule the name broke.
    EXPECT_NE(d.text.find("cannot be used for a folder"), std::string::npos) << bad;
  }
  for (const char* good : {"Velorn 10", "Velorn 10 Demo", "copy.2", "Ünïcode ✈", "a-b_c"})
    EXPECT_TRUE(install_folder_name_ok(good)) << good;
}

// A cancelled install takes back what it wrote and leaves everything else.
TEST(CancelledInstall, DeletesOnlyWhatThisRunWrote) {
  TempDir tmp("partial");
  const std::string dest = tmp / "Copy/";
  // The last argument is the transfer: the first three files belong to transfer 1, and
  // Kept/not-sent.txt has transfer 0, so this run never sent it.
  sim_info = {one_file("Resources/a.txt", 0, 1), one_file("Resources/deep/b.txt", 0, 1),
              one_file("Aircraft/c.acf", 0, 1), one_file("Kept/not-sent.txt", 0, 0)};
  for (const char* f : {"Resources/a.txt", "Resources/deep/b.txt", "Kept/not-sent.txt"})
    put_file(dest + f, "x");  // c.acf never arrived
  // Output/empty and the empty Aircraft folder hold nothing, and both must be gone after the
  // cleanup, although Output is not in the file list.
  run_command("mkdir -p '" + dest + "Output/empty' '" + dest + "Aircraft'");
  put_file(dest + "Resources/mine.txt", "the user's own");

  // Not made by this run: nothing goes.
  EXPECT_EQ(delete_partial_copy(dest, false), 0);
  EXPECT_TRUE(exists(dest + "Resources/a.txt"));

  EXPECT_GT(delete_partial_copy(dest, true), 0);
  EXPECT_FALSE(exists(dest + "Resources/a.txt"));
  // Once b.txt is removed, its emptied folder deep is removed with it.
  EXPECT_FALSE(exists(dest + "Resources/deep"));
  EXPECT_FALSE(exists(dest + "Aircraft"));
  EXPECT_FALSE(exists(dest + "Output"));
  EXPECT_TRUE(exists(dest + "Resources/mine.txt"));   // not written by the install
  EXPECT_TRUE(exists(dest + "Kept/not-sent.txt"));    // not transferred by this run
  // The copy's folder stays while mine.txt and Kept remain inside it.
  EXPECT_TRUE(exists(dest));

  // With nothing foreign left, the copy's folder goes too.
  run_command("rm -rf '" + dest + "Resources/mine.txt' '" + dest + "Kept'");
  // Only the copy's own leftovers remain now, so this call empties dest and removes it.
  delete_partial_copy(dest, true);
  EXPECT_FALSE(exists(dest));
  sim_info.clear();
}

// Quit during the demo install: only an explicit Cancel deletes, and only what was written.
TEST(DemoInstallQuit, OnlyCancelDeletesThePartialCopy) {
  UTL_translate_clear();
  TempDir tmp("demoquit");
  struct {
    int answer;
    bool quits, deleted;
  } cases[] = {{0, false, false}, {3, true, false}, {1, true, true}};
  for (auto& c : cases) {
    // Each case rebuilds the folder, the file list and both flags, because the deleting case
    // removes the file and clears the running flag.
    dest_dir_path = tmp / "Velorn 10 Demo/";
    sim_info = {one_file("Resources/a.txt", 0, 1)};
    put_file(dest_dir_path + "Resources/a.txt", "x");
    demo_install_is_running = 1;
    demo_dest_created_by_run = true;
    std::string asked;
    // Records the question and gives the case's answer. The trailing auto&&... takes whatever
    // further arguments the caller passes.
    abort_alert_source = [&](const std::string& q, auto&&...) {
      asked = q;
      return c.answer;
    };
    EXPECT_EQ(demo_run_quit_func(), c.quits) << c.answer;
    EXPECT_NE(asked.find("partially installed copy of the Velorn 10 demo"), std::string::npos);
    EXPECT_EQ(exists(dest_dir_path + "Resources/a.txt"), !c.deleted) << c.answer;
    // The running flag drops to 0 only in the case that deleted the copy.
    EXPECT_EQ(demo_install_is_running, c.deleted ? 0 : 1) << c.answer;
  }
  // Called once the cases are done, as the disc fixture's SetUp and TearDown also do, before the
  // globals are cleared.
  wiz_install_questions();
  demo_install_is_running = 0;
  sim_info.clear();
  dest_dir_path.clear();
}

TEST(DemoFinish, TextsAndTheStartChoice) {
  UTL_translate_clear();
  dest_dir_path = "/home/u/Desktop/Velorn 10 Demo/";
  // stg is reset on each pass, so only its error field differs between the two screens.
  for (int error : {0, 1}) {
    stg = stg_class();
    stg.error = error;
    wizard_screen s;
    EXPECT_EQ(demo_done(0, s), 0);
    EXPECT_EQ(s.title, "Finshed Web Demo Install");
    EXPECT_EQ(s.next_screen, wizard_quit);
    EXPECT_EQ(s.back_screen, nullptr);
    // Only a clean install offers a choice: one button that runs the sim through dvd_do_run_sim.
    // With an error there is no choice.
    if (error) {
      EXPECT_EQ(s.text, "There were problem installing the Velorn 10 web demo - it may not be usable.");
      EXPECT_TRUE(s.choice_labels.empty());
    } else {
      EXPECT_EQ(s.text, "I have finished installing the Velorn 10 web demo at: " + dest_dir_path + ".");
      ASSERT_EQ(s.choice_labels.size(), 1u);
      EXPECT_EQ(s.choice_labels[0], "Fly Velorn 10 Now");
      EXPECT_EQ(s.choice_screens[0], dvd_do_run_sim);
    }
  }
  stg = stg_class();
  dest_dir_path.clear();
}

// eula_neighbours looks for see_eula in the step list. It writes the step before it to back and
// the step after it to next, or nullptr at either end or when see_eula is not in the list.
TEST(LicenseScreen, GoBackAndContinueFollowTheStepList) {
  auto other1 = [](int, wizard_screen&) { return 0; };
  // The two lambdas return different values, so a and b are distinct steps.
  auto other2 = [](int, wizard_screen&) { return 1; };
  wizard_func a = other1, b = other2, back, next;
  struct {
    std::vector<wizard_func> steps;
    wizard_func back, next;
  } cases[] = {
      {{a, see_eula, b}, a, b},
      {{demo_start, see_eula, demo_get_updates, demo_pick_dest}, demo_start, demo_get_updates},
      {{a, dvd_pick_install, see_eula, dvd_scenery_install}, dvd_pick_install, dvd_scenery_install},
      {{see_eula, b}, nullptr, b},
      {{a, see_eula}, a, nullptr},
      {{a, b}, nullptr, nullptr},  // not a step of this flow: no way on
  };
  for (auto& c : cases) {
    eula_neighbours(c.steps, &back, &next);
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(next, c.next);
  }
}

// Language 2 has its own file, while languages 1 and 9 have none and fall back to license.txt.
// With license.txt removed, language 0 reads as an empty string.
TEST(LicenseScreen, TheLanguagesOwnFileElseEnglish) {
  TempDir tmp("eula");
  put_file(tmp / "license.txt", "\xEF\xBB\xBF" "English terms");
  put_file(tmp / "license_German.txt", "Deutsche Bedingungen");
  UTL_resource_set_folder(tmp / "");
  EXPECT_EQ(eula_license_text(0), "English terms");  // the byte-order mark is dropped
  EXPECT_EQ(eula_license_text(2), "Deutsche Bedingungen");
  EXPECT_EQ(eula_license_text(1), "English terms");
  EXPECT_EQ(eula_license_text(9), "English terms");
  run_command("rm '" + (tmp / "license.txt") + "'");
  EXPECT_EQ(eula_license_text(0), "");
  // An empty folder goes back to the program's own resources, which the next check reads.
  UTL_resource_set_folder("");
  // The shipped licence is there and reads as a licence.
  EXPECT_NE(eula_license_text(0).find("LICENSE AGREEMENT"), std::string::npos);
}

TEST(TestHooks, VolumeListFileAndScreenNames) {
  // The text's five lines are an absolute path with a trailing slash, an empty line, a relative
  // path, a path ending in CR LF, and "/". The empty and relative lines are dropped. The root
  // loses its trailing slash and CR, the name is the last path part, and "/" gives an empty name.
  auto v = wiz_test_volumes_from_text("/tmp/a/VELORN10/\n\nrelative/x\n/tmp/b/VELORN10\r\n/\n");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].root, "/tmp/a/VELORN10");
  EXPECT_EQ(v[0].name, "VELORN10");
  EXPECT_EQ(v[1].root, "/tmp/b/VELORN10");
  EXPECT_EQ(v[2].root, "/");
  EXPECT_EQ(v[2].name, "");
  // Screens are found by their function's name, and an unknown name gives nullptr.
  EXPECT_EQ(wiz_test_screen_named("demo_start"), demo_start);
  EXPECT_EQ(wiz_test_screen_named("dvd_pick_install"), dvd_pick_install);
  EXPECT_EQ(wiz_test_screen_named("no_such_screen"), nullptr);
}

}  // namespace
