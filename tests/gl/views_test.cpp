// Views: sizes, titles, centring and what a view switch resets.
#include <gtest/gtest.h>

#include "gl/viewport.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/mbar.h"
#include "shell/wins.h"

namespace {
// Resets `wins` to a default object before setting the size, so nothing from an earlier
// `start_win` or case carries into the next, and fixes `pix_scale` at 1.
void window(int w, int h) {
  wins = wins_class();
  wins.x_res_now = w;
  wins.y_res_now = h;
  wins.pix_scale = 1;
}
}  // namespace

// Each row is traced as the gap halved: 1920 x 1200 with a 700 x 380 view gives (1920 - 700) / 2 =
// 610 and (1200 - 380) / 2 = 410; at 3000 wide the view is centred in the left 1500, giving (1500
// - 700) / 2 = 400.
TEST(Views, CentringInTheWindow) {
  const struct {
    int w, h, id;
    float org_x, org_y, dx, dy;
  } cases[] = {
      {1920, 1200, 2, 610, 410, 700, 380},
      {3000, 1200, 2, 400, 410, 700, 380},   // wider than twice its height: the left half
      {3600, 1200, 2, 1450, 410, 700, 380},  // three times: the whole width again
      {800, 600, -1, 0, 0, 1024, 768},       // larger than the window: never negative
      {800, 600, 994, 190, 170, 420, 260},
      {800, 600, 997, 50, 197, 700, 206},
      {801, 600, 996, 26, 227, 750, 146},    // (801 - 750) / 2 = 25.5 rounds away from zero
      {800, 600, 0, 0, 0, 800, 600},
      {800, 600, 7, 0, 0, 800, 600},
  };
  for (const auto& c : cases) {
    window(c.w, c.h);
    wins.start_win(c.id);
    EXPECT_EQ(wins.org_x, c.org_x) << c.w << "x" << c.h << " view " << c.id;
    EXPECT_EQ(wins.org_y, c.org_y) << c.w << "x" << c.h << " view " << c.id;
    EXPECT_EQ(wins.win_dx, c.dx) << c.id;
    EXPECT_EQ(wins.win_dy, c.dy) << c.id;
    // Both the current and the opened view must follow the id, including ids such as -1, 0 and 7
    // that keep the full window.
    EXPECT_EQ(wins.win_now, c.id);
    EXPECT_EQ(wins.win_opened, c.id);
  }
}

TEST(Views, TitledSubWindowsAreDialogs) {
  for (int id : {1, 2, 992, 993, 994, 995, 996, 997, 998, 999}) {
    window(1280, 1024);
    wins.start_win(id);
    EXPECT_EQ(wins.is_dialog, 1) << id;
  }
  // Ids next to the titled range (991, 1000) and the full-window ids must neither become dialogs
  // nor touch the title.
  for (int id : {-1, 0, 3, 7, 991, 1000}) {
    window(1280, 1024);
    stls.win_title = "before";
    wins.start_win(id);
    EXPECT_EQ(wins.is_dialog, 0) << id;
    EXPECT_EQ(stls.win_title, "before") << id;  // untitled views keep the title
  }
  window(1280, 1024);
  wins.start_win(2);
  EXPECT_EQ(stls.win_title, "Prefs");
  wins.start_win(994);
  EXPECT_EQ(stls.win_title, "BE ADVISED");
}

TEST(Views, ASwitchClosesMenusAndClearsTheClickState) {
  window(1024, 768);
  wins.start_win(2);
  mnw.click_now = 1;
  mnw.button_held = 1;
  mnw.wheel_clicks = 5;
  mbar.open_menu = 1519;
  wins.start_win(994);
  EXPECT_EQ(mbar.open_menu, -1);
  EXPECT_EQ(mnw.click_now, 0);
  EXPECT_EQ(mnw.button_held, 0);
  EXPECT_EQ(mnw.wheel_clicks, 0);
}

TEST(Views, PanelOffsetsOfTheWindow) {
  const struct {
    int w, h, view;
    float pan_x, pan_y;
  } cases[] = {{1280, 1024, 0, 128, 256}, {1280, 1024, 2, 128, 256}, {1280, 1024, -1, 0, 256},
               {800, 600, 0, 0, 0}};
  for (const auto& c : cases) {
    window(c.w, c.h);
    // Left at 0 so the check on `pix_scale` below shows that `OGL_pix_specs` sets it.
    wins.pix_scale = 0;
    wins.win_now = c.view;
    OGL_pix_specs(0);
    EXPECT_EQ(wins.pan_x, c.pan_x) << c.w << " " << c.view;
    EXPECT_EQ(wins.pan_y, c.pan_y) << c.w << " " << c.view;
    EXPECT_EQ(wins.ext_r, float(c.w));
    EXPECT_EQ(wins.ext_t, float(c.h));
    EXPECT_EQ(wins.cen_x, c.w / 2.0f);
    // 384 is expected at both 600 and 1024 high.
    EXPECT_EQ(wins.cen_y, 384);
    EXPECT_EQ(wins.pix_scale, 1);
  }
}
