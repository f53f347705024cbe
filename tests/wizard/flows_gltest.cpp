// The licence screen drawn for real through the wizard's frame (offscreen GL), kept in the
// build folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "../widgets/gl_rig.h"
#include "runtime/xtim.h"
#include "wizard/demo.h"
#include "wizard/eula.h"
#include "wizard/wizard.h"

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

}  // namespace
