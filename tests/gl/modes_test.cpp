// Display modes: filtering and labels of the offered list, the picked mode, switching and
// restoring, and the move between windowed and full screen, on a scripted display.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"
#include "shell/app.h"
#include "shell/cons.h"
#include "shell/wins.h"
#include "shell/wins_modes.h"

namespace {
// Scripted display that the installed hooks read and change: its bounds as width and height, the
// current mode, the offered list, a switch that makes mode_count report -1 for no list, one that
// refuses switches, and a record of every accepted switch in order.
struct FakeDisplay {
  float width = 1280, height = 1024;
  PLAT_display_mode now{1280, 1024, 32, 60};
  std::vector<PLAT_display_mode> modes;
  bool has_list = true;
  bool refuse = false;
  std::vector<PLAT_display_mode> switches;
  // The hooks are capture-less lambdas, so they reach the display through this static pointer.
  static inline FakeDisplay* current = nullptr;
};

// Valid only while a FakeDisplayScope holds a live display.
FakeDisplay& D() { return *FakeDisplay::current; }

class FakeDisplayScope {
 public:
  // Points the hooks at d, reports one display, and resets wins and g_res_vec so that no picked
  // mode or mode list survives from an earlier test.
  explicit FakeDisplayScope(FakeDisplay* d) {
    FakeDisplay::current = d;
    plat_display_stand_in.count = [] { return 1; };
    plat_display_stand_in.bounds = [](int, float* x, float* y, float* w, float* h) {
      *x = 0;
      *y = 0;
      *w = D().width;
      *h = D().height;
      return 0;
    };
    plat_display_stand_in.current_mode = [](int, PLAT_display_mode* out) {
      *out = D().now;
      return 0;
    };
    plat_display_stand_in.mode_count = [](int) { return D().has_list ? (int)D().modes.size() : -1; };
    plat_display_stand_in.mode_at = [](int, int i, PLAT_display_mode* out) {
      *out = D().modes[i];
      return 0;
    };
    // Hands back the first listed mode that is at least as large as asked in both width and
    // height, so the list order decides the result; with no such mode it returns 0.
    plat_display_stand_in.best_mode = [](int, const PLAT_display_mode& want, PLAT_display_mode* out) {
      for (const PLAT_display_mode& m : D().modes)
        if (m.width >= want.width && m.height >= want.height) {
          *out = m;
          return 1;
        }
      return 0;
    };
    // A refused switch records nothing and keeps the old mode; an accepted one also resizes the
    // bounds, so later bounds queries and printed lines show the new size.
    plat_display_stand_in.switch_mode = [](int, const PLAT_display_mode& m) {
      if (D().refuse) return 0;
      D().switches.push_back(m);
      D().now = m;
      D().width = float(m.width);
      D().height = float(m.height);
      return 1;
    };
    wins = wins_class();
    g_res_vec.clear();
  }
  // Clears every hook and the pointer, so nothing later calls into a display that has gone out of
  // scope.
  ~FakeDisplayScope() {
    plat_display_stand_in = {};
    FakeDisplay::current = nullptr;
  }
};

// Calls RUVIDI_go_full_screen and gives back what it wrote to standard output.
std::string full_screen(int mode) {
  // Standard output is captured around the call through gtest's internal helpers.
  testing::internal::CaptureStdout();
  RUVIDI_go_full_screen(mode);
  return testing::internal::GetCapturedStdout();
}

std::vector<std::string> labels() {
  std::vector<std::string> out;
  for (const monitor_res_struct& m : g_res_vec) out.push_back(m.label);
  return out;
}
}  // namespace

TEST(Modes, OfferedModesAreFilteredAndLabelled) {
  FakeDisplay d;
  d.modes = {{1280, 1024, 32, 75}, {1024, 768, 32, 0},  {800, 600, 32, 60},
             {1280, 1024, 8, 60},  {1280, 1024, 32, 59}, {1280, 1024, 32, 75},
             {1600, 1200, 16, 85}, {-1, -1, -1, -1},     {1024, 768, 32, 140}};
  FakeDisplayScope scope(&d);
  RUVIDI_find_monitor_modes();
  // Of the nine offered modes, four survive in offered order: 800 x 600, the 8-bit mode, the 59 hz
  // mode, the repeated 75 hz mode and the -1 entry drop out, and a refresh of 0 leaves the hz part
  // off the label.
  EXPECT_EQ(labels(), (std::vector<std::string>{
                          "Default Monitor Settings", "1280 x 1024, 32 bit (75 hz)",
                          "1024 x 768, 32 bit", "1600 x 1200, 16 bit (85 hz)",
                          "1024 x 768, 32 bit (140 hz)"}));
  // The default entry carries zero width and zero refresh.
  EXPECT_EQ(g_res_vec[0].width, 0);
  EXPECT_EQ(g_res_vec[0].refresh, 0);
  // A display without a list offers the default alone.
  d.has_list = false;
  RUVIDI_find_monitor_modes();
  EXPECT_EQ(g_res_vec.size(), 1u);
}

TEST(Modes, PickingAMode) {
  FakeDisplay d;
  d.modes = {{1280, 1024, 32, 75}, {1600, 1200, 32, 60}};
  FakeDisplayScope scope(&d);
  RUVIDI_find_monitor_modes();
  // The setter returns 1 only when the pick changes; index 0 is the default, so index 2 is the
  // second listed mode, 1600 x 1200 at 60 hz.
  EXPECT_EQ(RUVIDI_get_picked_mode(), 0);  // nothing picked is the default entry
  EXPECT_EQ(RUVIDI_set_picked_mode(0), 0);
  EXPECT_EQ(RUVIDI_set_picked_mode(2), 1);
  EXPECT_EQ(wins.x_res_full, 1600);
  EXPECT_EQ(wins.hz_full, 60);
  EXPECT_EQ(RUVIDI_get_picked_mode(), 2);
  EXPECT_EQ(RUVIDI_set_picked_mode(2), 0);
  EXPECT_EQ(RUVIDI_set_picked_mode(3), 0);  // the count itself changes nothing
  EXPECT_EQ(wins.x_res_full, 1600);
  // The pick is read back from wins, so a resolution that matches no entry reads as the entry
  // count, 3.
  wins.x_res_full = 1234;
  EXPECT_EQ(RUVIDI_get_picked_mode(), 3);
  // Choosing the default again writes 0 into the full-screen resolution.
  EXPECT_EQ(RUVIDI_set_picked_mode(0), 1);
  EXPECT_EQ(wins.x_res_full, 0);
}

TEST(Modes, RestoreBringsBackTheModeBeforeTheFirstSwitch) {
  FakeDisplay d;
  d.now = {1280, 1024, 32, 60};
  d.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1600, 1200, 32, 60}};
  FakeDisplayScope scope(&d);
  UTL_restore_monitor_res(0);  // nothing remembered yet: nothing happens
  EXPECT_TRUE(d.switches.empty());
  // The display starts at 1280 x 1024, and the zero request switches back to that mode rather than
  // to 1024 x 768 or 1600 x 1200.
  EXPECT_EQ(RUVIDI_set_monitor_res(1024, 768, 32, 60), 1);
  EXPECT_EQ(RUVIDI_set_monitor_res(1600, 1200, 32, 60), 1);
  EXPECT_EQ(RUVIDI_set_monitor_res(0, 0, 0, 0), 1);
  ASSERT_EQ(d.switches.size(), 3u);
  EXPECT_EQ(d.switches.back().width, 1280);
  EXPECT_EQ(d.switches.back().height, 1024);
  d.refuse = true;
  // A switch that the display refuses returns 0.
  EXPECT_EQ(UTL_set_monitor_res(0, 1024, 768, 32, 60), 0);
  d.refuse = false;
  EXPECT_EQ(UTL_set_monitor_res(0, 4000, 3000, 32, 60), 0);  // no mode that large
}

TEST(Modes, GoingFullScreenAndBack) {
  FakeDisplay d;
  d.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}};
  FakeDisplayScope scope(&d);
  wins.x_res_wind = 800;
  wins.y_res_wind = 600;
  std::string out = full_screen(1);
  // Going full screen prints one line of bounds per display, and with one display there is a
  // single line.
  EXPECT_EQ(out, "Display 0: 0.000000,0.000000,1280.000000,1024.000000\n");
  EXPECT_EQ(wins.is_full, 1);
  // No mode picked: the display keeps (or gets back) the mode it had before the program's
  // first switch, which an earlier test of this run may have made.
  EXPECT_EQ(cons_last_placement.width, 1280);
  EXPECT_EQ(d.now.width, 1280);
  const size_t before = d.switches.size();
  out = full_screen(1);  // already full screen: only the display lines
  EXPECT_EQ(out, "Display 0: 0.000000,0.000000,1280.000000,1024.000000\n");
  EXPECT_EQ(d.switches.size(), before);
  full_screen(0);
  EXPECT_EQ(d.switches.size(), before);  // nothing picked: nothing to restore
  EXPECT_EQ(wins.is_full, 0);
  // Leaving full screen places the 800 x 600 window framed and centred: (1280 - 800) / 2 = 240 and
  // (1024 - 600) / 2 = 212.
  EXPECT_EQ(cons_last_placement.x, 240);
  EXPECT_EQ(cons_last_placement.y, 212);
  EXPECT_EQ(cons_last_placement.framed, 1);
  // With a picked mode the display switches, and leaving restores it.
  wins.x_res_full = 1024;
  wins.y_res_full = 768;
  wins.bpp_full = 32;
  wins.hz_full = 60;
  out = full_screen(2);
  // The printed bounds already show 1024 x 768, because the accepted switch resized the display.
  EXPECT_EQ(out, "Display 0: 0.000000,0.000000,1024.000000,768.000000\n");
  ASSERT_EQ(d.switches.size(), before + 1);
  EXPECT_EQ(d.switches.back().width, 1024);
  EXPECT_EQ(cons_last_placement.width, 1024);
  full_screen(0);
  // Leaving full screen switches back to the 1280 x 1024 mode that was there before.
  ASSERT_EQ(d.switches.size(), before + 2);
  EXPECT_EQ(d.switches.back().width, 1280);
}

TEST(Modes, ARefusedSwitchStillSizesTheWindowsToThePickedMode) {
  FakeDisplay d;
  d.width = 800;
  d.height = 600;
  d.now = {800, 600, 24, 0};
  d.modes = {{800, 600, 24, 0}};
  FakeDisplayScope scope(&d);
  wins.x_res_full = 1024;
  wins.y_res_full = 768;
  wins.is_full = 1;
  full_screen(2);
  // No listed mode reaches 1024 x 768, so no switch happens, yet the console is still placed at
  // the picked size rather than at the display's 800 x 600.
  EXPECT_TRUE(d.switches.empty());
  EXPECT_EQ(cons_last_placement.width, 1024);
  EXPECT_EQ(cons_last_placement.height, 768);
}
