// The repair flow: its counted and finish texts, and a repair of a damaged copy from a disc
// written by the installer-maker, driven through the flow's own screens.
#include <gtest/gtest.h>

#include "disc_fixture.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/repair.h"

namespace {

TEST(RepairTexts, OneFileIsSingularEveryOtherCountPlural) {
  UTL_translate_clear();
  EXPECT_EQ(repair_count_text(0, "/v/"), "I need to install approximately 0 files to repair /v/.");
  EXPECT_EQ(repair_count_text(1, "/v/"), "I need to install approximately 1 file to repair /v/.");
  EXPECT_EQ(repair_count_text(2, "/v/"), "I need to install approximately 2 files to repair /v/.");
}

// The loop covers 0, -1, 1 and 3 errors: the finish text and the "Run Velorn Now" choice appear
// whenever the count is zero or below, so a negative count reads as a clean repair, while 1 and 3
// give the error text and no choices.
TEST(RepairTexts, FinishOffersTheRunChoiceOnlyWithoutErrors) {
  UTL_translate_clear();
  dest_dir_path = "/home/u/Velorn 10/";
  for (int errors : {0, -1, 1, 3}) {
    SCOPED_TRACE(errors);
    num_install_errors = errors;
    wizard_screen s;
    EXPECT_EQ(dvd_done_repair(1, s), 0);
    EXPECT_EQ(s.title, "Finished Repairing Velorn.");
    EXPECT_EQ(s.back_screen, dvd_start);
    EXPECT_EQ(s.next_screen, wizard_quit);
    if (errors <= 0) {
      EXPECT_EQ(s.text, "I have finished repairing /home/u/Velorn 10/ - click Go Back to return "
                        "to the main menu.");
      EXPECT_EQ(s.choice_screens, std::vector<wizard_func>{dvd_do_run_sim});
      EXPECT_EQ(s.choice_labels, std::vector<std::string>{"Run Velorn Now"});
    } else {
      EXPECT_EQ(s.text.rfind("There were errors during the repair; your copy of Velorn may not be "
                             "usable.\n\nYou can click Go Back",
                             0),
                0u);
      EXPECT_TRUE(s.choice_labels.empty());
    }
  }
  // The error count and destination are globals read by the finish screen; they are reset so later
  // tests start from a clean repair with no destination.
  num_install_errors = 0;
  dest_dir_path.clear();
}

// Each test starts from a fresh copy made by make_copy and from a disc that dvd_start has found
// and read (dir_state 3, set "Velorn 10"), with that copy as the only registered install.
class RepairFlow : public DiscFixture {
 protected:
  void SetUp() override {
    DiscFixture::SetUp();
    make_copy();
    wizard_screen s;
    dvd_start(1, s);  // finds the disc and reads the set
    ASSERT_EQ(stg.dir_state, 3);
    ASSERT_EQ(install_name, "Velorn 10");
    all_vsystems = {copy};
  }
  // The scan, then the pass, as the wizard runs them; returns the pass's last screen record.
  wizard_screen scan_and_repair() {
    wizard_screen s;
    // The scan must move on to the confirmation screen with no back screen.
    EXPECT_GT(run_until_moved(dvd_scan_repair, s), 0);
    EXPECT_EQ(s.next_screen, dvd_confirm_repair);
    EXPECT_EQ(s.back_screen, nullptr);
    // Read between scan and pass, so it counts what the scan marked for transfer rather than what
    // is left afterwards.
    found = count_files_to_install();
    EXPECT_GT(run_until_moved(dvd_install_repair, s), 0);
    return s;
  }
  int found = -1;
};

// One file is overwritten, one removed and one scenery tile removed; the alert hook records each
// path it is asked about and answers "replace".
TEST_F(RepairFlow, ReinstallsDamagedAndMissingFilesButNoScenery) {
  const std::string damaged = "Resources/readme.txt", missing = "Weapons/missile.wpn";
  const std::string tile = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf";
  write_text_file(copy + damaged, "scribbled over");
  ASSERT_EQ(unlink((copy + missing).c_str()), 0);
  ASSERT_EQ(unlink((copy + tile).c_str()), 0);
  std::vector<std::string> asked;
  select_alert_source = [&asked](const std::string& path, int) {
    asked.push_back(path);
    return (int)sel_replace;
  };

  wizard_screen s = scan_and_repair();
  EXPECT_EQ(found, 2);  // the scenery tile is not examined by a repair
  EXPECT_EQ(s.next_screen, dvd_done_repair);
  EXPECT_EQ(repair_is_running, 0);
  EXPECT_EQ(num_install_errors, 0);
  // The damaged file matches no version: the user is asked before it is replaced.
  EXPECT_EQ(asked, std::vector<std::string>{copy + damaged});
  // A replaced or restored file must equal the master's copy byte for byte.
  EXPECT_EQ(read_text_file(copy + damaged), read_text_file(master + "/" + damaged));
  EXPECT_EQ(read_text_file(copy + missing), read_text_file(master + "/" + missing));
  EXPECT_FALSE(exists(copy + tile));
}

// An untouched copy gives a count of 0, and the pass reaches the finish screen leaving the tree
// identical to the master.
TEST_F(RepairFlow, NothingToRepairFinishesAtOnce) {
  wizard_screen s = scan_and_repair();
  EXPECT_EQ(found, 0);
  EXPECT_EQ(s.next_screen, dvd_done_repair);
  EXPECT_EQ(snapshot_tree(copy), snapshot_tree(master));
}

// Answering "cancel" to the changed-file question stops the pass after one move and returns to the
// confirmation screen, with the running flag cleared and the file left as the user wrote it.
TEST_F(RepairFlow, CancelledChangedFileQuestionLeadsBackToTheConfirmation) {
  write_text_file(copy + "Resources/readme.txt", "scribbled over");
  select_alert_source = [](const std::string&, int) { return (int)sel_cancel; };
  wizard_screen s;
  ASSERT_GT(run_until_moved(dvd_scan_repair, s), 0);
  ASSERT_EQ(run_until_moved(dvd_install_repair, s), 1);
  EXPECT_EQ(s.next_screen, dvd_confirm_repair);
  EXPECT_EQ(repair_is_running, 0);
  EXPECT_EQ(read_text_file(copy + "Resources/readme.txt"), "scribbled over");
}

// The disc's archive for the missing file is replaced by junk, so its install fails; the hook
// records the question and answers 1, Stop.
TEST_F(RepairFlow, FailedFileAsksAndStopEndsTheRepairWithErrors) {
  unlink((copy + "Weapons/missile.wpn").c_str());
  write_text_file(disc + "/Velorn 10/Weapons/missile.wpn.zip", "not an archive");
  std::vector<std::string> questions;
  abort_alert_source = [&questions](const std::string& q, auto&&...) {
    questions.push_back(q);
    return 1;  // Stop
  };
  wizard_screen s = scan_and_repair();
  EXPECT_EQ(s.next_screen, dvd_done_repair);
  EXPECT_EQ(repair_is_running, 0);
  EXPECT_EQ(num_install_errors, 1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind("An error occurred during the repair:\n\n", 0), 0u) << questions[0];
  EXPECT_NE(questions[0].find("Velorn may not be usable until you are able to repair the sim "
                              "without errors."),
            std::string::npos);
  wizard_screen done;
  // After a failed repair the finish screen offers no run choice.
  dvd_done_repair(1, done);
  EXPECT_TRUE(done.choice_labels.empty());
  num_install_errors = 0;
}

TEST_F(RepairFlow, ContinueAfterAFailedFileRepairsTheRest) {
  // The airfoil comes before the weapon in the set: the pass must go on past its failure.
  unlink((copy + "Weapons/missile.wpn").c_str());
  unlink((copy + "Airfoils/naca 0012.afl").c_str());
  write_text_file(disc + "/Velorn 10/Airfoils/naca 0012.afl.zip", "not an archive");
  // Answering 0, Continue, lets the pass go on to the next file.
  abort_alert_source = [](const std::string&, auto&&...) { return 0; };  // Continue
  wizard_screen s = scan_and_repair();
  // Both removed files are counted; the airfoil's bad archive leaves one error and the airfoil
  // missing, while the weapon after it is still restored from the master.
  EXPECT_EQ(found, 2);
  EXPECT_EQ(s.next_screen, dvd_done_repair);
  EXPECT_EQ(num_install_errors, 1);
  EXPECT_FALSE(exists(copy + "Airfoils/naca 0012.afl"));
  EXPECT_EQ(read_text_file(copy + "Weapons/missile.wpn"),
            read_text_file(master + "/Weapons/missile.wpn"));
  num_install_errors = 0;
}

}  // namespace
