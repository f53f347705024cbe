// The disc main menu: how the disc's identity file names the set, what the menu offers for each
// kind of set and registry, and the scan of a real disc written by the installer-maker.
#include <gtest/gtest.h>

#include <cstring>

#include "disc_fixture.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "files/translate.h"
#include "platform/volumes.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "support/maker_master.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"

namespace {

// The word must be exactly VERSION, case included, and be the first word after leading blanks or
// tabs. The name runs from after the separating blank or tab to the line's end, LF or CR, with
// trailing blanks kept. Every later match replaces the earlier one, so the last wins.
TEST(DiscIdentity, WhichLineNamesTheSet) {
  struct Case {
    const char* what;
    const char* body;  // the text after the header
    bool named;
    const char* name;
  } cases[] = {
      {"one line", "VERSION Velorn 10.03\n", true, "Velorn 10.03"},
      {"the last of two wins", "VERSION First\nVERSION Second\n", true, "Second"},
      {"leading blanks and a tab", "  \tVERSION\tTabbed Set\n", true, "Tabbed Set"},
      {"trailing blanks stay", "VERSION Padded  \n", true, "Padded  "},
      {"CR line ends", "VERSION Old Mac\rOTHER\r", true, "Old Mac"},
      {"word alone at the end of the file", "VERSION", true, ""},
      {"a longer word is not the word", "VERSIONS Wrong\n", false, ""},
      {"not the first word", "THE VERSION Wrong\n", false, ""},
      {"letter case counts", "version lower\n", false, ""},
      {"other lines are skipped", "COMMENT x\n\nVERSION Kept\nNOTE y\n", true, "Kept"},
      {"nothing", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preset so the test can show the name is written only when the call returns true.
    std::string name = "untouched";
    // The end pointer bounds the scan, so "VERSION" at the very end of the body yields an empty
    // name.
    const bool named = dvd_identity_name(c.body, c.body + std::strlen(c.body), &name);
    EXPECT_EQ(named, c.named);
    if (c.named) EXPECT_EQ(name, c.name);
    else EXPECT_EQ(name, "untouched");
  }
}

class DiscMenu : public ::testing::Test {
 protected:
  // dvd_path and install_name are set here, so dvd_start's frames find a disc and a set already
  // named and read nothing.
  void SetUp() override {
    UTL_translate_clear();
    stg = stg_class();
    dvd_path = "/media/VELORN10/";
    install_name = "Velorn 10";
    all_vsystems.clear();
  }
  void TearDown() override {
    dvd_path.clear();
    install_name = no_install_name;
    all_vsystems.clear();
    stg = stg_class();
  }
};

// What the menu says and offers, by the set read and the copies registered. The disc and the
// set are already known, so the frames read nothing.
TEST_F(DiscMenu, TextAndWayOnBySetContentsAndRegisteredCopies) {
  struct Case {
    const char* what;
    // Per the case names, only dir_state 3 leads to the welcome text or the menu, 2 gives the
    // not-our-disc text, and 1 leaves the text empty. Run is offered whenever a copy is
    // registered, scenery only with has_scenery, and repair and a second install only with
    // has_sim. With no copy, a full disc goes to dvd_pick_install, and a scenery-only disc has no
    // way on.
    int dir_state, has_sim, has_scenery, copies;
    const char* text;
    wizard_func next;
    std::vector<wizard_func> choices;
  } cases[] = {
      {"unreadable directory", 2, 1, 1, 1, "This DVD does not appear to be an Velorn 10 DVD.",
       nullptr, {}},
      {"first install", 3, 1, 1, 0,
       "Welcome to the Velorn 10 Installer.  I will guide you through the process of installing "
       "Velorn 10.",
       dvd_pick_install, {}},
      {"scenery-only disc, no copy", 3, 0, 1, 0,
       "This DVD (Velorn 10) contains global scenery.  You must install the sim before you "
       "install the global scenery.",
       nullptr, {}},
      {"scenery-only disc, one copy", 3, 0, 1, 1,
       "You already have Velorn 10 installed on this computer.  What would you like to do?",
       nullptr, {dvd_pick_run_sim, dvd_pick_scenery}},
      {"simulator without tiles, two copies", 3, 1, 0, 2,
       "You already have Velorn 10 installed on this computer.  What would you like to do?",
       nullptr, {dvd_pick_run_sim, dvd_pick_repair, dvd_pick_install}},
      {"everything", 3, 1, 1, 1,
       "You already have Velorn 10 installed on this computer.  What would you like to do?",
       nullptr, {dvd_pick_run_sim, dvd_pick_scenery, dvd_pick_repair, dvd_pick_install}},
      {"directory not read yet", 1, 1, 1, 1, "", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stg.dir_state = c.dir_state;
    stg.has_sim_files = c.has_sim;
    stg.has_scenery = c.has_scenery;
    // Only the count of registered copies matters, so every entry is the same path.
    all_vsystems.assign(c.copies, "/home/u/Velorn 10/");
    wizard_screen s;
    EXPECT_EQ(dvd_start(0, s), 0);
    EXPECT_EQ(s.title, "Velorn 10 Installer");
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.next_screen, c.next);
    EXPECT_EQ(s.back_screen, nullptr);
    EXPECT_EQ(s.choice_screens, c.choices);
    ASSERT_EQ(s.choice_labels.size(), c.choices.size());
    const char* labels[] = {"Run Velorn Now", "Add Or Remove Scenery", "Repair Velorn",
                            "Install A Second Copy of Velorn"};
    // Each expected choice's label is looked up through the fixed order table, so labels are
    // checked at whatever position the choice appears.
    for (size_t i = 0; i < c.choices.size(); ++i) {
      wizard_func order[] = {dvd_pick_run_sim, dvd_pick_scenery, dvd_pick_repair,
                             dvd_pick_install};
      for (int k = 0; k < 4; ++k)
        if (order[k] == c.choices[i]) EXPECT_EQ(s.choice_labels[i], labels[k]);
    }
  }
}

TEST_F(DiscMenu, RunChoiceTakesTheOnlyCopyAtOnce) {
  all_vsystems = {"/home/u/Velorn 10/"};
  dest_dir_path.clear();
  wizard_screen s;
  // On its first frame, with exactly one registered copy, the choice takes that copy as
  // dest_dir_path and moves on at once.
  EXPECT_NE(dvd_pick_run_sim(1, s), 0);
  EXPECT_EQ(dest_dir_path, "/home/u/Velorn 10/");
  EXPECT_EQ(s.next_screen, dvd_do_run_sim);
  EXPECT_EQ(s.back_screen, dvd_start);
}

using DiscScan = DiscFixture;

TEST_F(DiscScan, FindsTheDiscNamesTheSetAndReadsItsDirectoryOnce) {
  // With the volume list empty, the screen asks for disc one and leaves the set unnamed.
  mounted = false;
  wizard_screen s;
  dvd_start(0, s);
  EXPECT_EQ(s.text, "Please insert Velorn 10 DVD number one to begin.");
  EXPECT_EQ(s.next_screen, nullptr);
  EXPECT_EQ(install_name, no_install_name);

  mounted = true;
  s = wizard_screen();
  dvd_start(0, s);
  EXPECT_EQ(dvd_path, disc + "/");
  EXPECT_EQ(install_name, "Velorn 10");
  EXPECT_TRUE(servers.empty());  // a disc set comes from the disc, not from servers
  EXPECT_EQ(stg.dir_state, 3);
  EXPECT_EQ(stg.has_sim_files, 1);
  EXPECT_EQ(stg.has_scenery, 1);
  EXPECT_FALSE(sim_info.empty());
  EXPECT_EQ(s.next_screen, dvd_pick_install);  // no copy registered: a first install

  // Taking the disc out changes nothing once the set is read: the directory is not read again.
  mounted = false;
  // Once the disc is taken out and the file list cleared, an unchanged dvd_path and an empty
  // sim_info show that the directory was not read again.
  sim_info.clear();
  s = wizard_screen();
  dvd_start(0, s);
  EXPECT_EQ(dvd_path, disc + "/");
  EXPECT_TRUE(sim_info.empty());
  EXPECT_EQ(s.next_screen, dvd_pick_install);
}

TEST_F(DiscScan, IdentityFileWithoutASetNameIsNotOurDisc) {
  // The file has a NAME line but no VERSION line, so no set is named and dir_state stays 0.
  write_text_file(disc + "/dvd_version.txt", "I\n1000 version\nDVD\n\nNAME Velorn 10\n");
  mounted = true;
  wizard_screen s;
  dvd_start(0, s);
  EXPECT_EQ(dvd_path, disc + "/");
  EXPECT_EQ(install_name, no_install_name);
  EXPECT_EQ(stg.dir_state, 0);
  EXPECT_EQ(s.text, "This DVD does not appear to be an Velorn 10 DVD.");
  EXPECT_TRUE(servers.empty());  // the identity file was accepted, only it names no set
}

TEST_F(DiscScan, ArchiveThatCannotBeUnpackedIsFatal) {
  // Writing over the set's zipped directory makes the scan end the process with code 1.
  // EXPECT_EXIT runs the call in a child process, so the test run itself goes on.
  write_text_file(disc + "/Velorn 10/directory.txt.zip", "not an archive");
  mounted = true;
  EXPECT_EXIT(
      {
        wizard_screen s;
        dvd_start(0, s);
      },
      ::testing::ExitedWithCode(1), "DVD scan: The installer cannot extract a file.");
}

}  // namespace
