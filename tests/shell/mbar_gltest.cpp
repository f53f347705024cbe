// The menu bar and a choice list's pop-up drawn for real; the screens are kept in the build
// folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl/draw.h"
#include "runtime/xtim.h"
#include "shell/keys.h"
#include "shell/mbar.h"
#include "support/gl_rig.h"

namespace {
std::vector<int> pixel(int x, int y) {
  unsigned char rgb[3];
  widget_read_pixel(x, y, rgb);
  return std::vector<int>(rgb, rgb + 3);
}

TEST(MenuBarScreens, BarMenuSubmenuAndPopup) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/menu_screens";
  std::filesystem::create_directories(dir);
  widget_set_language(0);
  wins.start_win(0);
  xtim.real_time = 100;

  mbar.mbar_nuke_menus(1);
  mbar.mbar_create_menu(0, 0, "File");
  mbar.mbar_append_menu_item(0, 0, 100, "Open Copy...");
  mbar.mbar_append_menu_item(0, 1, 101, "Recent Copies");
  mbar.mbar_append_menu_item(0, 2, 0, "-");
  mbar.mbar_append_menu_item(0, 3, 0, "=Updates");
  mbar.mbar_append_menu_item(0, 4, 102, "Check Now");
  mbar.mbar_append_menu_item(0, 5, 103, "Quit");
  mbar.mbar_create_menu(1, 0, "Edit");
  mbar.mbar_append_menu_item(1, 0, 200, "Copy");
  mbar.mbar_create_menu(2, 1, "Recent");
  mbar.mbar_append_menu_item(2, 0, 300, "Velorn 10");
  mbar.open_menu = 0;
  const auto& hovered = mbar.menus[0].items[4];
  mnw.mouse_x = float(hovered.left + 20);
  mnw.mouse_y = float(hovered.bottom + 5);

  OGL_plot_back_col();
  mbar.mbar_draw_menu_bar();
  mbar.mbar_draw_menus();
  ASSERT_TRUE(widget_save_screen(dir + "/menu_bar.png"));
  // The bar runs across the top, and the open menu's panel stands out from the background.
  EXPECT_NE(pixel(600, 768 - 9), pixel(600, 700));
  EXPECT_NE(pixel(hovered.left + 100, hovered.bottom + 1), pixel(400, 400));
  OGL_sbuff();

  // A choice list's pop-up in the preferences window, its third entry on the list's line.
  wins.start_win(2);
  OGL_plot_back_col();
  BTN_fillwin(1, 24);
  mbar.popup_owner = 1;
  int choice = 2;
  const std::vector<std::string> entries = {"1 stream", "2 streams", "4 streams", "8 streams",
                                            "16 streams"};
  mnw.mouse_x = 300;
  mnw.mouse_y = 180 - 12 + 2;  // over the fourth entry
  mbar.mbar_fill_popup(300, 180, 120, entries, &choice);
  EXPECT_EQ(choice, 2);
  mbar.mbar_draw_menu_bar();  // the pop-up has no bar
  mbar.mbar_draw_menus();
  ASSERT_TRUE(widget_save_screen(dir + "/popup.png"));
  OGL_sbuff();
  mbar.open_menu = -1;
  mbar.popup_owner = 0;
}
TEST(MenuBarScreens, KeyBindingEditor) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/menu_screens";
  std::filesystem::create_directories(dir);
  widget_set_language(0);
  wins.start_win(0);
  keys_class k;
  k.keys_io(0);
  mnw.mouse_x = mnw.mouse_y = -100;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass uses the first one's layout
    OGL_plot_back_col();
    BTN_begin_focus_ring();
    k.keys_wind(0);
    if (pass == 0) OGL_sbuff();
  }
  ASSERT_TRUE(widget_save_screen(dir + "/key_editor.png"));
  OGL_sbuff();

  // Clicking a row selects its binding; the editor then shows its command and group.
  for (int pass = 0; pass < 2; ++pass) {
    mnw.mouse_x = 78;
    mnw.mouse_y = 689 - 20 * 2;
    mnw.click_now = pass == 0;
    OGL_plot_back_col();
    BTN_begin_focus_ring();
    k.keys_wind(0);
    if (pass == 0) OGL_sbuff();
  }
  ASSERT_TRUE(widget_save_screen(dir + "/key_editor_selected.png"));
  OGL_sbuff();
  mnw.click_now = 0;
}
}  // namespace

namespace {
// The key editor in every language, a binding selected: each picture is kept as
// menu_screens/key_editor_<language>.png. The translated texts must sit where the English ones
// do: the help above the two actions, each action inside its 184-unit column, the command
// picker's label no wider than the English one that ends at the window's edge.
TEST(MenuBarScreens, KeyBindingEditorInEveryLanguage) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/menu_screens";
  std::filesystem::create_directories(dir);
  const std::string help =
      "Select the key you'd like to program from the list on the left of this screen and hit any "
      "key you like! Then select the group above and the item at right to assign some funtion to "
      "that keypress!";
  widget_set_language(0);
  const float english_picker_label = OGL_measure_string("custom cmnds from plugins");
  const float english_help_end = OGL_string(52, 500, 121, help, 164, 0, 1);
  OGL_sbuff();
  for (int lang = 1; lang < 6; ++lang) {
    widget_set_language(lang);
    wins.start_win(0);
    keys_class k;
    k.keys_io(0);
    for (int pass = 0; pass < 2; ++pass) {  // select the third binding; the layout settles
      mnw.mouse_x = 78;
      mnw.mouse_y = 689 - 20 * 2;
      mnw.click_now = pass == 0;
      OGL_plot_back_col();
      BTN_begin_focus_ring();
      k.keys_wind(0);
      if (pass == 0) OGL_sbuff();
    }
    mnw.click_now = 0;
    const std::string png = dir + "/key_editor_" + widget_lang_file(lang) + ".png";
    ASSERT_TRUE(widget_save_screen(png)) << png;
    OGL_sbuff();

    for (const char* action : {"Add New Key Assignment", "Delete Selected Key Assignment"})
      EXPECT_LE(OGL_measure_string(UTL_translate_string(action)) + 21, 184) << png << ": " << action;
    const std::string label = UTL_translate_string("|-custom cmnds from plugins");
    EXPECT_LE(OGL_measure_string(label.substr(2)), english_picker_label) << png;
    EXPECT_GE(OGL_string(52, 500, 121, UTL_translate_string(help), 164, 0, 1), english_help_end)
        << png;
    OGL_sbuff();
  }
  widget_set_language(0);
  mnw.mouse_x = mnw.mouse_y = -100;
}
}  // namespace
