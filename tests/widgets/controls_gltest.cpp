// Sliders, the list with search, the number and character fields, a path picker and both forms
// of the open/save browser drawn for real with the skin; the screens are kept in the build
// folder for looking at.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/gl_rig.h"
#include "gl/background.h"
#include "runtime/xtim.h"
#include "shell/keys.h"
#include "support/temp_dir.h"
#include "widgets/widgets.h"

namespace {

std::string screens_dir() {
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/widget_screens";
  std::filesystem::create_directories(dir);
  return dir;
}

void controls_screen() {
  OGL_plot_back_col();
  BTN_fillwin(1, 24);
  const float H = wins.win_dy;

  // A list with icons, a selected row and the focus outline, scrolled by its slider.
  static std::vector<std::string> names;
  static std::vector<int> types;
  if (names.empty()) {
    const char* n[] = {"Aircraft",       "Airfoils",        "Custom Scenery", "Output",
                       "Resources",      "Weapons",         "Cessna 172.acf", "Glider.acf",
                       "NACA 2412.afl",  "bomb.wpn",        "flight 1.sit",   "landing.rep",
                       "KSEA-KPDX.fms",  "hangar.obj",      "readme.txt",     "Baron 58.acf",
                       "Bell 206.acf",   "Piper Cub.acf",   "King Air.acf",   "Stinson.acf",
                       "Tiger Moth.acf", "Zlin.acf",        "zeppelin.acf",   "notes.txt"};
    int t[] = {1, 1, 1, 1, 1, 1, 3, 3, 4, 5, 9, 10, 11, 7, 0, 3, 3, 3, 3, 3, 3, 3, 3, 0};
    for (size_t i = 0; i < sizeof t / sizeof t[0]; ++i) {
      names.push_back(n[i]);
      types.push_back(t[i]);
    }
  }
  static int centre = 12, selection = 7;
  static std::string field = "Glider";
  mnw.mouse_x = mnw.mouse_y = -1000;
  focus_id = 10 * 8192 + int(H - 200);
  BTN_list_and_search(0, 10, H - 200, 0, 0, &centre, &selection, 0, int(names.size()) - 1, &field,
                      "File:", BTN_name_from_vector, &names, nullptr, nullptr,
                      BTN_type_from_vector, &types);

  // A grabbed vertical slider beside an idle one.
  static int v1 = 30, v2 = 70;
  BTN_vert_slider(1, 360, H - 310, H - 90, 0, 100, &v1);
  BTN_vert_slider(2, 400, H - 310, H - 90, 0, 100, &v2);

  // Horizontal sliders: a volume with fill and knob, a gauge without knob.
  static float vol = 0.65f, gauge = 0.3f;
  BTN_horz_slider(520, H - 100, 200, 66, 0, 1, &vol, 1, "quiet|loud{how loud", "Volume");
  BTN_horz_slider(520, H - 160, 200, 56, 0, 1, &gauge, 0, "empty|full", "Fuel");
  BTN_horz_slider(520, H - 220, 200, 85, -1, 1, &vol, 1, "left|right", "No fill");

  // Number fields: a focused one with its hot cell, an int, signed, and displays.
  static float weight = 1234.5f, neg = -42.25f;
  static int count = 42;
  BTN_number_hot_digit() = 2;
  focus_id = 560 * 8192 + int(H - 300);
  BTN_flt_range(560, H - 300, &weight, 6, 1, 0, 99999, "Weight:|lb{empty weight");
  BTN_int(560, H - 360, &count, 3, 0, "Seats:|");
  BTN_flt(560, H - 420, &neg, 5, 2, 1, "Trim:|deg");
  BTN_display_number(560, H - 470, 1234.5f, 6, 1, "Shown:|(charset 4)", 4);
  BTN_display_number(560, H - 500, 987.25f, 6, 2, "Shown:|(charset 0)", 0);

  // Characters and degrees/minutes.
  static char tail[8] = "N172SP ";
  BTN_chars(560, H - 550, tail, 7, "Tail:");
  float x = 760, y = H - 250, lon = -122.31f, lat = 47.45f;
  enter_lat_lon(&x, &y, &lon, &lat);

  // A path picker.
  static std::string situation = "Output/situations/approach.sit";
  BTN_select_path_stl(120, H - 580, 998, 9, &situation, 40, "Situation:{pick a situation", 200,
                      0);
}

TEST(ControlScreensTest, ControlsWithTheRealSkin) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  wins.start_win(0);
  BTN_begin_focus_ring();
  xtim.real_time = 100;
  // The first slider is being dragged: the button is held on its knob.
  mnw.button_held = 1;
  mnw.mouse_x = 360;
  mnw.mouse_y = BTN_vert_slider_knob_y(wins.win_dy - 310, wins.win_dy - 90, 0, 100, 30);
  int v = 30;
  BTN_vert_slider(1, 360, wins.win_dy - 310, wins.win_dy - 90, 0, 100, &v);
  controls_screen();
  const std::string path = screens_dir() + "/controls.png";
  ASSERT_TRUE(widget_save_screen(path)) << path;
  // The list's selected row carries the highlight: darker than the panel beside the names.
  unsigned char row[3], panel[3];
  widget_read_pixel(200, int(wins.win_dy - 200 - 10 * (7 - 12)) - 0, row);
  widget_read_pixel(200, int(wins.win_dy - 200 - 10 * (9 - 12)) - 0, panel);
  EXPECT_LT(row[0] + row[1] + row[2], panel[0] + panel[1] + panel[2]);
  mnw.button_held = 0;
  OGL_sbuff();
}

TEST(ControlScreensTest, BrowserFormsWithTheRealSkin) {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  TempDir dir{"browser-gl"};
  for (const char* f : {"Aircraft", "Custom Scenery", "Output", "Resources", "my-plane"})
    mkdir((dir / f).c_str(), 0755);
  for (const char* f : {"Cessna 172.acf", "Glider.acf", "Baron 58.ACF", "notes.txt"})
    std::ofstream(dir / f) << "x";
  std::ofstream(dir / "approach.fdr") << "I\n1\nACFT, Glider.acf\n"
                                         "COMM, Evening approach into the valley with a gusty "
                                         "crosswind\n";
  std::ofstream(dir / "circuits.fdr") << "I\n1\nCOMM, Touch and goes\n";
  wins.start_win(0);
  const struct {
    int form, type;
    const char* file;
    int selection;
  } forms[] = {{998, 8, "open.png", 1}, {999, 3, "save.png", 3}};
  for (const auto& f : forms) {
    BTN_opensave_state s;
    std::string path;
    BTN_opensave_begin(&s, f.form, f.type, dir / "my-plane/x");
    s.name = "Trainer";
    for (int pass = 0; pass < 3; ++pass) {
      BTN_begin_focus_ring();
      ASSERT_EQ(BTN_opensave_pass(&s, &path), -1);
      if (pass == 0) {
        delete_hit = 0;
        s.folder = BTN_path_folder(s.folder);  // up to the tree's root for the picture
        s.selection = f.selection;
      }
    }
    const std::string out = screens_dir() + "/browser_" + f.file;
    ASSERT_TRUE(widget_save_screen(out)) << out;
    EXPECT_EQ(wins.win_now, f.form);
    EXPECT_FLOAT_EQ(wins.win_dx, f.form == 998 ? 561 : 330);
    OGL_sbuff();
    wins.start_win(0);
  }
}

}  // namespace
