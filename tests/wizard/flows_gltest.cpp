// The licence screen drawn for real through the wizard's frame (offscreen GL), kept in the
// build folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/gl_rig.h"
#include "disc_fixture.h"
#include "engine/sizes.h"
#include "runtime/xtim.h"
#include "wizard/demo.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/eula.h"
#include "wizard/wizard.h"
#include "support/scoped_env.h"

namespace {

TEST(FlowScreens, LicenceScreen) {
  ASSERT_TRUE(widget_gl_start(800, 600));
  tman.load_texture(tex_fail_alert, 1025, 590401, tex_load_time_2, "RESOURCE:background.png");
  tman.load_texture(tex_fail_alert, 1023, 590402, tex_load_time_2, "RESOURCE:elements_English.png");
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/flow_screens";
  std::filesystem::create_directories(dir);
  wizard_screen s0;
  demo_start(1, s0);
  g_wizard = see_eula;
  for (int accepted : {0, 1}) {
    accept_eula = accepted;
    for (int i = 0; i < 2; ++i) {
      wins.start_win(0);
      BTN_begin_focus_ring();
      APP_update();
    }
    ASSERT_TRUE(widget_save_screen(dir + "/license_" + std::to_string(accepted) + ".png"));
    OGL_sbuff();
  }
  // The wheel over the box scrolls to the licence's end, and no further.
  mnw.mouse_x = 400;
  mnw.mouse_y = 300;
  for (int i = 0; i < 3; ++i) {
    wins.start_win(0);
    BTN_begin_focus_ring();
    mnw.wheel_clicks = -40;
    APP_update();
  }
  EXPECT_EQ(mnw.wheel_clicks, 0);  // taken by the box
  ASSERT_TRUE(widget_save_screen(dir + "/license_end.png"));
  OGL_sbuff();
  g_wizard = net_start;
}

// An enabled bottom-row button drawn after disabled ones is opaque: the disabled ones' half
// alpha does not stay behind in GL's current colour.
TEST(FlowScreens, EnabledButtonAfterDisabledOnesIsOpaque) {
  ASSERT_TRUE(widget_gl_start(800, 600));
  tman.load_texture(tex_fail_alert, 1023, 590402, tex_load_time_2, "RESOURCE:elements_English.png");
  for (int style : {0, 2, 2, 0}) {
    interface_rect(300, 300, 1, -1, nullptr, 1, style);
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_FLOAT_EQ(c[3], style == 2 ? 0.5f : 1.0f) << style;
  }
}

// Going back from a running disc install to Select Scenery asks whether to cancel it: no answer
// resumes the install and deletes nothing; Cancel takes back what the install wrote.
struct SelectSceneryWhileInstalling : DiscFixture {
  ScopedEnv env_;
  void SetUp() override {
    DiscFixture::SetUp();
    ASSERT_TRUE(widget_gl_start(800, 600));
    tman.load_texture(tex_fail_alert, 1024, 590402, tex_load_time_2, "RESOURCE:map.png");
    env_.set("XDG_CONFIG_HOME", tmp.path + "/config");
  }
  void TearDown() override {
    dvd_install_is_running = 0;
    DiscFixture::TearDown();
  }
};

TEST_F(SelectSceneryWhileInstalling, OnlyCancelDeletesAndOnlyWhatWasWritten) {
  UTIL_scan_dvd();
  ASSERT_EQ(stg.dir_state, 3);
  dest_dir_path = tmp.path + "/new/";
  int counter = 0;
  float progress = 0;
  while (!checksum_directory(counter, 0, progress)) {
  }
  scenery_take_none();
  select_alert_source = [](const std::string&, int) { return (int)sel_replace; };
  // One frame of Installing starts the pass and writes the first files.
  wizard_screen s;
  dvd_run_install(1, s);
  ASSERT_EQ(dvd_install_is_running, 1);
  // The pass writes on its own threads. Its files are looked for before each further frame:
  // the frame that sees the last file done ends the pass.
  auto count_written = [] {
    int n = 0;
    for (const file_history_struct& h : sim_info)
      if (h.back().transfer) n += exists(dest_dir_path + h.back().path);
    return n;
  };
  int written = 0;
  for (int i = 0; i < 400 && dvd_install_is_running; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if ((written = count_written()) > 0) break;
    dvd_run_install(0, s);
  }
  ASSERT_EQ(dvd_install_is_running, 1);
  put_file(dest_dir_path + "Resources/my notes.txt", "the user's own file");
  ASSERT_GT(written, 0);

  int asked = 0;
  for (int answer : {3, 0}) {
    abort_alert_source = [&](const std::string&, auto&&...) {
      ++asked;
      return answer;
    };
    wizard_screen q;
    EXPECT_EQ(dvd_scenery_install(1, q), 1) << answer;
    EXPECT_EQ(q.next_screen, dvd_run_install) << answer;
    EXPECT_EQ(dvd_install_is_running, 1);
    EXPECT_TRUE(exists(dest_dir_path + "Resources/my notes.txt"));
  }
  abort_alert_source = [&](const std::string&, auto&&...) {
    ++asked;
    return 1;
  };
  wizard_screen c;
  EXPECT_EQ(dvd_scenery_install(1, c), 0);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(dvd_install_is_running, 0);
  EXPECT_EQ(c.next_screen, dvd_run_install);  // the scenery choice is shown again
  // The install's files are gone; the user's file and the folders holding it stay.
  int left = 0;
  for (const file_history_struct& h : sim_info)
    if (h.back().transfer) left += exists(dest_dir_path + h.back().path);
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(exists(dest_dir_path + "Resources/my notes.txt"));
  EXPECT_FALSE(exists(dest_dir_path + "Aircraft"));
}

}  // namespace
