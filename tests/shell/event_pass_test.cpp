// The event pass's rules: close boxes, click versus drag, wheel and smooth scroll, the per-pass
// flags, and what a pass calls.
#include <gtest/gtest.h>

#include "platform/window_events.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/wins.h"

namespace {

PLAT_event make(int kind, int delta = 0, int axis = 0) {
  PLAT_event e;
  e.kind = kind;
  e.delta = delta;
  e.axis = axis;
  return e;
}

class EventPass : public ::testing::Test {
 protected:
  void SetUp() override {
    app_done = 0;
    RUVIDI_event_proc();  // the very first pass reopens the view, which clears the wheel
    mnw = mnw_class();
    scroll_remainder = 0;
    wins.start_win(0);
  }
  void TearDown() override {
    APP_update_hook = nullptr;
    APP_quit_hook = nullptr;
    app_done = 0;
    wins.win_now = 0;
    wins.is_dialog = 0;
  }
};

int update_calls = 0;
void count_update() { ++update_calls; }
int quit_calls = 0;
void count_quit() { ++quit_calls; }

}  // namespace

TEST(EventRules, CloseBoxesAreTheTopCorners) {
  // A view of 700 x 380.
  struct Case {
    float x, y;
    int hit;
  } cases[] = {{5, 370, 1},   {0, 380, 1},   {25, 360, 1}, {26, 370, 0}, {5, 359, 0},
               {690, 370, 1}, {675, 370, 1}, {674, 370, 0}, {700, 380, 1}, {350, 379, 0},
               {5, 381, 0},   {-1, 370, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(event_in_close_box(c.x, c.y, 700, 380), c.hit) << c.x << "," << c.y;
}

TEST(EventRules, ReleaseNearThePressInTimeAndPlaceIsPartOfTheClick) {
  struct Case {
    float x, y, now;
    int click;
  } cases[] = {
      {100, 100, 10.5f, 1},    // same place, half a second later
      {102, 101, 10.99f, 1},   // 2 units away
      {103, 100, 10.5f, 0},    // 3 units away: a drag
      {100, 97, 10.5f, 0},
      {100, 100, 11.0f, 0},    // a whole second later
      {100, 100, 12.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(event_release_is_click(c.x, c.y, c.now, 100, 100, 10.0f), c.click)
        << c.x << "," << c.y << " at " << c.now;
}

TEST(EventRules, SmoothScrollKeepsItsRemainder) {
  int rem = 0;
  EXPECT_EQ(event_scroll_steps(&rem, 3), 0);
  EXPECT_EQ(rem, 3);
  EXPECT_EQ(event_scroll_steps(&rem, 3), 1);
  EXPECT_EQ(rem, 2);
  EXPECT_EQ(event_scroll_steps(&rem, -1), 0);
  EXPECT_EQ(rem, 1);
  rem = 0;
  EXPECT_EQ(event_scroll_steps(&rem, -5), -1);
  EXPECT_EQ(rem, -1);
  EXPECT_EQ(event_scroll_steps(&rem, -7), -2);
  EXPECT_EQ(rem, 0);
}

TEST_F(EventPass, WheelOnEitherAxisAndScrollAddUp) {
  event_dispatch(make(plat_ev_wheel, 2, 0));
  event_dispatch(make(plat_ev_wheel, -1, 1));
  EXPECT_EQ(mnw.wheel_clicks, 1);
  event_dispatch(make(plat_ev_scroll, 3));
  EXPECT_EQ(mnw.wheel_clicks, 1);
  event_dispatch(make(plat_ev_scroll, 3));
  EXPECT_EQ(mnw.wheel_clicks, 2);
  // Wheel clicks outlive the pass; a consumer empties them.
  RUVIDI_event_proc();
  EXPECT_EQ(mnw.wheel_clicks, 2);
}

TEST_F(EventPass, PerPassFlagsLiveUntilTheNextPass) {
  for (int i = 0; i < 3; ++i) event_dispatch(make(plat_ev_key_down));
  event_dispatch(make(plat_ev_key_up));
  EXPECT_EQ(mnw.key_now, 1);
  event_dispatch(make(plat_ev_mouse_down));
  event_dispatch(make(plat_ev_mouse_up));
  EXPECT_EQ(mnw.click_now, 1);
  EXPECT_EQ(mnw.release_now, 1);
  mnw.cursor_kind = 20;
  RUVIDI_event_proc();
  EXPECT_EQ(mnw.key_now, 0);
  EXPECT_EQ(mnw.click_now, 0);
  EXPECT_EQ(mnw.release_now, 0);
  EXPECT_EQ(mnw.cursor_kind, 0);
  // A key-up alone is no typed key; a repeat is.
  event_dispatch(make(plat_ev_key_up));
  EXPECT_EQ(mnw.key_now, 0);
  event_dispatch(make(plat_ev_key_repeat));
  EXPECT_EQ(mnw.key_now, 1);
}

TEST_F(EventPass, ClickInACornerBoxClosesOrdinarySubWindowsOnly) {
  struct Case {
    int view;
    float y_from_top;
    int closes;
  } cases[] = {{2, 10, 1}, {2, 21, 0}, {994, 10, 0}, {998, 10, 0}, {999, 10, 0}, {1, 10, 1}};
  for (const Case& c : cases) {
    wins.win_now = c.view;
    wins.is_dialog = 1;
    wins.win_dx = 700;
    wins.win_dy = 380;
    mnw.mouse_x = 5;
    mnw.mouse_y = 380 - c.y_from_top;
    event_dispatch(make(plat_ev_mouse_down));
    EXPECT_EQ(wins.win_now == 0, c.closes == 1) << c.view << " " << c.y_from_top;
  }
}

TEST_F(EventPass, UpdateIsCalledOnlyWithoutASubWindow) {
  update_calls = 0;
  APP_update_hook = count_update;
  RUVIDI_event_proc();
  EXPECT_EQ(update_calls, 1);
  wins.is_dialog = 1;
  RUVIDI_event_proc();
  EXPECT_EQ(update_calls, 1);
  wins.is_dialog = 0;
  // The start-up view becomes the main view.
  wins.win_now = -1;
  RUVIDI_event_proc();
  EXPECT_EQ(wins.win_now, 0);
  EXPECT_EQ(update_calls, 2);
}

TEST_F(EventPass, ClosingTheWindowIsTheQuitButton) {
  event_dispatch(make(plat_ev_quit));
  EXPECT_EQ(app_done, 1);
  app_done = 0;
  quit_calls = 0;
  APP_quit_hook = count_quit;
  event_dispatch(make(plat_ev_quit));
  EXPECT_EQ(quit_calls, 1);
  EXPECT_EQ(app_done, 0);  // the hook decides (the wizard asks its quit check)
}

TEST_F(EventPass, ResizeToTheSameSizeChangesNothing) {
  wins.x_res_now = 1024;
  wins.y_res_now = 768;
  PLAT_event e = make(plat_ev_resize);
  int window = 0;  // any window but a second one
  e.window = &window;
  e.w = 1024, e.h = 768;
  event_dispatch(e);
  EXPECT_EQ(wins.x_res_now, 1024);
  e.w = 1200, e.h = 900;
  app_done = 1;  // after the finish flag a resize is absorbed
  event_dispatch(e);
  EXPECT_EQ(wins.x_res_now, 1024);
  app_done = 0;
  event_dispatch(e);
  EXPECT_EQ(wins.x_res_now, 1200);
  EXPECT_EQ(wins.y_res_now, 900);
}

TEST_F(EventPass, APressLandsWhereItHappenedAndItsReleaseWaitsForTheNextPass) {
  wins.pix_scale = 1;
  wins.org_x = wins.org_y = 0;
  mnw.mouse_x = mnw.mouse_y = 0;  // where the pointer was when the pass began
  int dummy_window = 0;
  PLAT_event down = make(plat_ev_mouse_down);
  down.window = &dummy_window;
  down.x = 120;
  down.y = 40;
  EXPECT_EQ(event_drain_one(down), 0);
  EXPECT_EQ(mnw.click_now, 1);
  EXPECT_FLOAT_EQ(mnw.mouse_x, 120);
  EXPECT_FLOAT_EQ(mnw.mouse_y, float(wins.y_res_now - 40));

  PLAT_event up = down;
  up.kind = plat_ev_mouse_up;
  up.x = 121;
  EXPECT_EQ(event_drain_one(up), 1);
  EXPECT_EQ(mnw.release_now, 1);
  EXPECT_FLOAT_EQ(mnw.mouse_x, 121);
}
