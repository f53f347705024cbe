// The disc check and switch rules: which disc holds the wanted file, and when the disc in the
// drive is ejected.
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
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/test_hooks.h"

namespace {

// ---------------------------------------------------------------- discs
// Two disc folders named VELORN10 as the finder's volumes, a set whose files lie on discs 0
// and 1, and a recorder in place of the eject.
struct Discs : ::testing::Test {
  TempDir tmp{"discs"};
  std::vector<std::string> mounted;
  std::vector<std::string> ejected;
  std::string disc(int n) { return tmp / ("d" + std::to_string(n) + "/VELORN10"); }

  void SetUp() override {
    UTL_translate_clear();
    install_name = "Set 1";
    for (int n : {1, 2}) {
      const std::string root = disc(n) + "/";
      put_file(root + "dvd_version.txt", "I\n1000\nDVD\nVERSION Set 1\n");
      run_command("mkdir -p '" + root + "Set 1'");
    }
    put_file(disc(1) + "/Set 1/a.txt.zip", "");
    put_file(disc(2) + "/Set 1/b.txt.zip", "");
    put_file(disc(2) + "/Set 1/Global Scenery/t/+30-120.dsf", "");
    sim_info = {one_file("a.txt", 0, 1), one_file("b.txt", 1, 1),
                one_file("Global Scenery/t/+30-120.dsf", 1, 1), one_file("c.txt", 2, 1)};
    PLAT_volume_source = [this] {
      std::vector<PLAT_volume> v;
      for (const std::string& m : mounted) v.push_back({"VELORN10", m, "udf", "/dev/sr0"});
      return v;
    };
    disc_eject_source = [this](const std::string& p) {
      ejected.push_back(p);
      return 0;
    };
    disc_switch_new_pass();
    dvd_path.clear();
    current_disk = 0;
  }
  void TearDown() override {
    PLAT_volume_source = nullptr;
    disc_eject_source = nullptr;
    dvd_path.clear();
    sim_info.clear();
    install_name = "Not Yet Scanned";
    current_disk = want_file_disk = 0;
  }
  // The first disc is in the drive and the pass reads from it.
  void first_disc_in_use() {
    mounted = {disc(1)};
    demo.check_any(0, 1);
    ASSERT_EQ(dvd_path, disc(1) + "/");
  }
};

TEST_F(Discs, TheWantedFileDecidesWhichDiscIsRight) {
  first_disc_in_use();
  want_file_disk = 1;
  EXPECT_EQ(UTIL_verify_disk(), 0);
  EXPECT_EQ(dvd_path, disc(1) + "/");  // unchanged: no volume holds the file
  EXPECT_EQ(current_disk, 0);
  // The second disc mounted beside the first is found without asking.
  mounted = {disc(1), disc(2)};
  EXPECT_EQ(UTIL_verify_disk(), 1);
  EXPECT_EQ(dvd_path, disc(2) + "/");
  EXPECT_EQ(current_disk, 1);
  // Global scenery lies on the disc as it is; other files with ".zip".
  want_file_disk = 2;
  EXPECT_EQ(UTIL_verify_disk(), 1);
  run_command("mv '" + disc(2) + "/Set 1/b.txt.zip' '" + disc(2) + "/Set 1/b.txt'");
  want_file_disk = 1;
  EXPECT_EQ(UTIL_verify_disk(), 0);
  // With the key file gone, the finder is back to the identity file.
  mounted = {disc(1)};
  EXPECT_EQ(demo.check_any(0, 1), 1);
}

TEST_F(Discs, NoDiscKnownMeansNotFoundEvenIfTheWorkingFolderHoldsTheFile) {
  mounted.clear();
  const std::string here = tmp / "work";
  put_file(here + "/Set 1/b.txt.zip", "");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(here.c_str()), 0);
  want_file_disk = 1;
  EXPECT_EQ(UTIL_verify_disk(), 0);
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(Discs, TheDiscInUseIsEjectedOnceAndAWrongDiscNever) {
  first_disc_in_use();
  want_file_disk = 3;  // on disc index 2: shown as "3"
  wizard_screen s;
  EXPECT_EQ(dvd_verify_disk_install(1, s), 1);
  EXPECT_EQ(s.next_screen, dvd_switch_disk_install);
  wizard_screen sw;
  EXPECT_EQ(dvd_switch_disk_install(1, sw), 0);
  EXPECT_EQ(sw.text, "Please insert DVD number 3 and click continue.");
  EXPECT_EQ(sw.title, "Installing Velorn - Please Change DVDs");
  EXPECT_EQ(sw.next_screen, dvd_verify_disk_install);
  EXPECT_EQ(sw.back_screen, dvd_scenery_install);
  ASSERT_EQ(ejected, std::vector<std::string>{disc(1) + "/"});
  EXPECT_EQ(dvd_path, "");
  // The user inserts the wrong disc; the check fails and the request is shown again.
  mounted = {disc(2)};
  wizard_screen s2;
  dvd_verify_disk_install(1, s2);
  EXPECT_EQ(s2.next_screen, dvd_switch_disk_install);
  // Even when something found that disc meanwhile, it is not ejected.
  demo.check_any(0, 1);
  EXPECT_EQ(dvd_path, disc(2) + "/");
  wizard_screen sw2;
  UTIL_switch_disk(1);
  EXPECT_EQ(ejected.size(), 1u);
  // The right disc: found, and the next request may eject again.
  want_file_disk = 1;
  wizard_screen s3;
  dvd_verify_disk_install(1, s3);
  EXPECT_EQ(s3.next_screen, dvd_run_install);
  EXPECT_EQ(current_disk, 1);
  want_file_disk = 3;
  UTIL_switch_disk(1);
  EXPECT_EQ(ejected.size(), 2u);
}

// A copy task that still reads the disc keeps it in the drive until it is done.
TEST_F(Discs, NoEjectWhileACopyTaskReadsTheDisc) {
  struct slow_copy : UTL_work_task {
    std::atomic<bool>* go;
    explicit slow_copy(std::atomic<bool>* g) : go(g) {}
    void do_it() override {
      while (!*go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int check_error(std::string&) override { return 0; }
  };
  first_disc_in_use();
  std::atomic<bool> go{false};
  copy_pool = new UTL_worker_threads(1, 30);
  copy_pool->enqueue_task(new slow_copy(&go));
  want_file_disk = 1;
  EXPECT_EQ(UTIL_switch_disk(1), 1);
  EXPECT_TRUE(ejected.empty());
  EXPECT_EQ(dvd_path, disc(1) + "/");
  go = true;
  UTL_work_task* t = copy_pool->wait_retired_tasks();
  delete t;
  UTIL_switch_disk(0);  // a later frame of the same screen
  EXPECT_EQ(ejected, std::vector<std::string>{disc(1) + "/"});
  delete copy_pool;
  copy_pool = nullptr;
}

TEST_F(Discs, EachFlowHasItsOwnTitlesAndTargets) {
  mounted = {disc(1), disc(2)};
  want_file_disk = 1;
  struct {
    wizard_func sw, verify;
    const char *sw_title, *verify_title;
    wizard_func back, found;
  } flows[] = {
      {dvd_switch_disk_install, dvd_verify_disk_install, "Installing Velorn - Please Change DVDs",
       "Installing Velorn - Checking DVD...", dvd_scenery_install, dvd_run_install},
      {dvd_switch_disk_repair, dvd_verify_disk_repair, "Repairing Velorn - Please Change DVDs",
       "Repairing Velorn - Checking DVD", dvd_confirm_repair, dvd_install_repair},
      {dvd_switch_disk_scenery, dvd_verify_disk_scenery, "Installing Scenery - Please change DVDs",
       "Installing Scenery - Verifying DVD", dvd_edit_scenery, dvd_install_scenery},
  };
  for (auto& f : flows) {
    wizard_screen v;
    EXPECT_EQ(f.verify(1, v), 1);
    EXPECT_EQ(v.title, f.verify_title);
    EXPECT_EQ(v.next_screen, f.found);
    wizard_screen s;
    f.sw(0, s);
    EXPECT_EQ(s.title, f.sw_title);
    EXPECT_EQ(s.back_screen, f.back);
    EXPECT_EQ(s.next_screen, f.verify);
    EXPECT_EQ(s.text, "Please insert DVD number 2 and click continue.");
  }
}

TEST(DiscFinish, SuccessOffersTheRunErrorsSendBackToTheMenu) {
  UTL_translate_clear();
  for (int errors : {0, 2}) {
    num_install_errors = errors;
    wizard_screen s;
    EXPECT_EQ(dvd_done_install(0, s), 0);
    EXPECT_EQ(s.title, "Finished Installing Velorn");
    EXPECT_EQ(s.next_screen, wizard_quit);
    EXPECT_NE(s.back_screen, nullptr);
    EXPECT_EQ(s.choice_labels.size(), errors ? 0u : 1u);
    EXPECT_EQ(s.text.rfind(errors ? "There were errors during the install" : "Installation was successful.", 0), 0u);
  }
  num_install_errors = 0;
}

}  // namespace
