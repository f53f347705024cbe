// Every widget style drawn for real in each of the six languages; the screens are kept in the
// build folder for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/gallery.h"
#include "support/gl_rig.h"
#include "runtime/xtim.h"

namespace {

TEST(WidgetScreensTest, EveryStyleInEveryLanguage) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/widget_screens";
  std::filesystem::create_directories(dir);
  for (int lang = 0; lang < 6; ++lang) {
    widget_set_language(lang);
    wins.start_win(0);
    BTN_begin_focus_ring();
    xtim.real_time = 100;
    widget_gallery();
    const std::string path = dir + "/gallery_" + widget_lang_file(lang) + ".png";
    ASSERT_TRUE(widget_save_screen(path)) << path;
    // The skin is drawn: the window frame's panel (type 14) is not the background colour.
    unsigned char bg[3], panel[3];
    widget_read_pixel(2, 2, bg);
    widget_read_pixel(50, int(wins.win_dy) - 80, panel);
    EXPECT_NE(std::vector<int>(bg, bg + 3), std::vector<int>(panel, panel + 3)) << lang;
    OGL_sbuff();
  }
  widget_set_language(0);
}

}  // namespace
