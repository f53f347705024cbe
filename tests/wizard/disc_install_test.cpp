// The Installing screen of the disc install on a real disc set: a file that cannot be unpacked
// asks the install-error question; Continue goes on and Finish reports the error, Cancel goes
// back to Select Scenery with the pass still running.
#include <gtest/gtest.h>

#include "disc_fixture.h"
#include "engine/sizes.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/registry.h"
#include "support/scoped_env.h"

namespace {

struct DiscInstallPass : DiscFixture {
  std::string broken;     // the set's path of the file whose archive on the disc is damaged
  std::string question;   // the last question asked
  ScopedEnv env_;
  void prepare(int answer) {
    // The new copy is registered: in this test's own preferences folder.
    env_.set("XDG_CONFIG_HOME", tmp.path + "/config");
    UTIL_scan_dvd();
    ASSERT_EQ(stg.dir_state, 3);
    for (const file_history_struct& h : sim_info)
      if (h.back().path.find("Global Scenery") == std::string::npos &&
          h.back().path.find("Resources/") == 0) {
        broken = h.back().path;
        break;
      }
    ASSERT_FALSE(broken.empty());
    put_file(disc + "/" + install_name + "/" + broken + ".zip", "this is not a zip archive");
    dest_dir_path = tmp.path + "/new/";
    int counter = 0;
    float progress = 0;
    while (!checksum_directory(counter, 0, progress)) {
    }
    set_install_filter(1, 1);
    scenery_take_none();
    abort_alert_source = [this, answer](const std::string& q, auto&&...) {
      question = q;
      return answer;
    };
    select_alert_source = [](const std::string&, int) { return (int)sel_replace; };
    dvd_install_is_running = 0;
  }
  void TearDown() override {
    dvd_install_is_running = 0;
    DiscFixture::TearDown();
  }
};

TEST_F(DiscInstallPass, ContinueAfterAnErrorFinishesWithTheErrorText) {
  prepare(0);
  wizard_screen s;
  ASSERT_GT(run_until_moved(dvd_run_install, s), 0);
  EXPECT_EQ(s.next_screen, dvd_done_install);
  EXPECT_EQ(num_install_errors, 1);
  EXPECT_EQ(dvd_install_is_running, 0);
  EXPECT_EQ(question.rfind("An error occurred during installation:\n\n", 0), 0u) << question;
  // The pass's own message, then the error number's text in brackets.
  EXPECT_NE(question.find("I was unable to unzip the file "), std::string::npos) << question;
  EXPECT_NE(question.find(" (We were unable to open a zip file"), std::string::npos) << question;
  EXPECT_NE(question.find(")\n\nYou can continue with the installation and attempt to repair"),
            std::string::npos)
      << question;
  EXPECT_FALSE(exists(dest_dir_path + broken));
  // The other files arrived.
  int installed = 0;
  for (const file_history_struct& h : sim_info)
    if (h.back().transfer && h.back().path != broken) installed += exists(dest_dir_path + h.back().path);
  EXPECT_GT(installed, 10);
  wizard_screen f;
  dvd_done_install(0, f);
  EXPECT_EQ(f.text.rfind("There were errors during the install", 0), 0u);
  EXPECT_TRUE(f.choice_labels.empty());
  // The new copy is registered: the menu lists it when the user goes back there.
  EXPECT_EQ(read_text_file(registry_file_path()), dest_dir_path + "\n");
}

TEST_F(DiscInstallPass, CancelInTheErrorQuestionGoesBackWithThePassRunning) {
  prepare(1);
  wizard_screen s;
  ASSERT_GT(run_until_moved(dvd_run_install, s), 0);
  EXPECT_EQ(s.next_screen, dvd_scenery_install);
  EXPECT_EQ(dvd_install_is_running, 1);
  EXPECT_TRUE(dvd_dest_created_by_run);
  EXPECT_EQ(num_install_errors, 1);
}

}  // namespace
