// The screens of the demo and disc flows drawn through the wizard's frame in every language
// (offscreen GL). Each is kept as build/flow_screens/<language>-<screen>.png for a person to look
// at (longer translations must still fit their buttons and boxes), and none of them may ask for a
// text that the language's file lacks.
#include <gtest/gtest.h>

#include <filesystem>

#include "language_screens.h"
#include "engine/sizes.h"
#include "wizard/demo.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/eula.h"
#include "wizard/registry.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/wizard.h"

namespace {

struct FlowScreensInEveryLanguage : LanguageScreens {
  void SetUp() override {
    DiscFixture::SetUp();
    start_screens(tmp.path);
  }
  void TearDown() override {
    stop_screens();
    DiscFixture::TearDown();
  }

  // Two frames of a screen (its first and a later one) into the back buffer, as the program
  // draws them; a screen that moves on at once is left after its first frame.
  void draw(wizard_func screen) {
    g_wizard = screen;
    for (int i = 0; i < 2 && g_wizard == screen; ++i) {
      wins.start_win(0);
      BTN_begin_focus_ring();
      APP_update();
    }
  }
};

TEST_F(FlowScreensInEveryLanguage, EachScreenShowsOnlyTranslatedTexts) {
  static const char* const codes[6] = {"en", "fr", "de", "ru", "it", "es"};
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/flow_screens";
  std::filesystem::create_directories(dir);
  // An installed copy, registered, so that the disc menu offers its choices.
  make_copy();
  register_new_velorn();
  UTIL_scan_dvd();
  ASSERT_EQ(stg.dir_state, 3);

  struct shot {
    const char* name;
    wizard_func screen;
    int errors;  // num_install_errors while it is drawn
  };
  static const shot shots[] = {
      {"demo-welcome", demo_start, 0},
      {"demo-license", see_eula, 0},
      {"demo-destination", demo_pick_dest, 0},
      {"demo-finish", demo_done, 0},
      {"disc-menu", dvd_start, 0},
      {"disc-destination", dvd_pick_install, 0},
      {"disc-scenery", dvd_scenery_install, 0},
      {"disc-switch", dvd_switch_disk_install, 0},
      {"disc-finish", dvd_done_install, 0},
      {"disc-finish-errors", dvd_done_install, 1},
      {"repair-pick", dvd_pick_repair, 0},
      {"repair-confirm", dvd_confirm_repair, 0},
      {"repair-finish", dvd_done_repair, 0},
      {"scenery-pick", dvd_pick_scenery, 0},
      {"scenery-map", dvd_edit_scenery, 0},
      {"scenery-finish", dvd_done_scenery, 1},
  };
  for (int lang = 0; lang < 6; ++lang) {
    widget_set_language(lang);
    log_missing = 1;
    for (const shot& sh : shots) {
      num_install_errors = sh.errors;
      dest_dir_path = copy;
      draw(sh.screen);
      const std::string png = dir + "/" + codes[lang] + "-" + sh.name + ".png";
      ASSERT_TRUE(widget_save_screen(png)) << png;
      OGL_sbuff();
    }
    num_install_errors = 0;
    if (lang > 0) {
      std::string missing;
      for (const std::string& t : logged) missing += "\"" + t + "\"\n";
      EXPECT_EQ(missing, "") << kLangInfo[lang].file;
    }
  }
}

}  // namespace
