// The clock, driven by an injected microsecond counter and wall clock.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "gl/colr.h"
#include "platform/desktop.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/wins.h"
#include "support/scoped_env.h"

namespace {

// Fake time sources: tests advance g_fake_us to simulate elapsed microseconds and set g_fake_wall
// to pick the calendar moment.
uint64_t g_fake_us = 0;
time_t g_fake_wall = 0;
uint64_t fake_us() { return g_fake_us; }
time_t fake_wall() { return g_fake_wall; }

const float kMin = 1.0f / 999.9f;
const float kMax = 1.0f / 19.9f;

class Clock : public ::testing::Test {
 protected:
  xtim_class clk;
  // The sources are installed before the time base restarts so that it reads the fake counter;
  // win_now 0 and a fresh mnw start each test in the main view with no leftover mouse state.
  void SetUp() override {
    g_fake_us = 5000000;  // any origin
    g_fake_wall = 1700000000;
    xtim_microseconds_source = fake_us;
    xtim_wall_clock_source = fake_wall;
    xtim_restart_time_base();
    wins.win_now = 0;
    mnw = mnw_class();
  }
  // Clearing the sources and restarting again keeps later tests from reading this fixture's fake
  // counter.
  void TearDown() override {
    xtim_microseconds_source = nullptr;
    xtim_wall_clock_source = nullptr;
    xtim_restart_time_base();
  }
  // One pass, dt seconds after the previous one.
  void pass(double dt) {
    // Rounds to the nearest microsecond: 0.03 s adds 30000 and 0.0002 s adds 200.
    g_fake_us += (uint64_t)(dt * 1e6 + 0.5);
    clk.xtim_update();
  }
};

}  // namespace

TEST_F(Clock, InitialValuesAndRealTimeFromTheFirstPass) {
  EXPECT_EQ(clk.one_flag, 1);
  EXPECT_FLOAT_EQ(clk.zulu_time, 9360.0f);
  EXPECT_FLOAT_EQ(clk.local_time, 66960.0f);
  EXPECT_FLOAT_EQ(clk.day_of_year, 90.0f);
  EXPECT_FLOAT_EQ(clk.frame_time, 0.02f);
  pass(0);
  EXPECT_EQ(clk.frame_count, 1);
  EXPECT_FLOAT_EQ(clk.real_time, 0.0f);
  pass(1.5);
  EXPECT_NEAR(clk.real_time, 1.5f, 1e-5);
  EXPECT_EQ(clk.frame_count, 2);
}

TEST_F(Clock, SmoothingClampsEachInterval) {
  pass(0);
  struct Case {
    double dt;
    float clamped;
  } cases[] = {{0.2, kMax}, {0.0002, kMin}, {0.03, 0.03f}};
  for (const Case& c : cases) {
    float before = clk.frame_time_smooth;
    pass(c.dt);
    EXPECT_NEAR(clk.frame_time_smooth, 0.75f * before + 0.25f * c.clamped, 1e-6) << c.dt;
    EXPECT_FLOAT_EQ(clk.frame_time, clk.frame_time_smooth);  // rate 1
  }
}

TEST_F(Clock, RateZeroStopsScaledTime) {
  clk.time_rate = 0;
  pass(0);
  for (int i = 0; i < 30; ++i) pass(0.5);
  EXPECT_EQ(clk.frame_time, 0.0f);
  EXPECT_EQ(clk.sim_time, 0.0f);
  EXPECT_FLOAT_EQ(clk.zulu_time, 9360.0f);
  EXPECT_EQ(clk.sim_tick1, 0);
  EXPECT_NEAR(clk.real_time, 15.0f, 1e-3);  // real time goes on
}

// While the alert shares the main context the frame time freezes and the time of day still
// advances by it; after the alert the next interval starts from the alert's last pass.
TEST_F(Clock, AlertFreezesTheFrameTime) {
  pass(0);
  for (int i = 0; i < 10; ++i) pass(0.03);
  const float frozen = clk.frame_time;
  wins.win_now = 994;
  const float zulu0 = clk.zulu_time;
  for (int i = 0; i < 5; ++i) pass(0.5);
  EXPECT_EQ(clk.frame_time, frozen);
  EXPECT_NEAR(clk.zulu_time, zulu0 + 5 * frozen, 1e-3);
  wins.win_now = 0;
  // Only 0.01 s separates this pass from the alert's last one, so it blends frozen with 0.01
  // rather than with the 2.5 s spent in the alert.
  pass(0.01);
  EXPECT_NEAR(clk.frame_time_smooth, 0.75f * frozen + 0.25f * 0.01f, 1e-6);
}

TEST_F(Clock, OtherSubWindowsTakeTheRawIntervalUnsmoothed) {
  pass(0);
  // Here the clamped interval replaces frame_time_smooth directly instead of being blended, so
  // 0.004 s comes through unchanged.
  wins.win_now = 2;  // preferences
  pass(0.2);         // the first interval counts from the last main-view pass
  EXPECT_FLOAT_EQ(clk.frame_time, kMax);
  pass(0.004);
  EXPECT_NEAR(clk.frame_time, 0.004f, 1e-6);
  EXPECT_FLOAT_EQ(clk.frame_time_smooth, clk.frame_time);
  wins.win_now = 0;
}

TEST_F(Clock, IntervalFlagsFireOncePerInterval) {
  pass(0);
  int fired_1hz = 0, fired_10s = 0;
  // Expect one 10 s firing, and 11 or 12 one-second firings depending on where the first one
  // falls.
  for (int i = 0; i < 250; ++i) {  // 12.5 s in passes of 0.05 s
    pass(0.05);
    fired_1hz += clk.act_tick1;
    fired_10s += clk.act_tick01;
  }
  EXPECT_EQ(fired_10s, 1);
  EXPECT_GE(fired_1hz, 11);  // strictly more than 1 s apart: every 21st pass
  EXPECT_LE(fired_1hz, 12);
}

TEST_F(Clock, MouseTimingAndDoubleClick) {
  pass(0);
  // This press happens at 1.05 s of real time; the 0.3 s pass below counts as time held.
  pass(1);  // press_time starts at 0: a press in the first half second would count as double
  mnw.click_now = 1;
  pass(0.05);
  mnw.click_now = 0;
  EXPECT_EQ(mnw.button_held, 1);
  EXPECT_FLOAT_EQ(mnw.press_time, clk.real_time);
  EXPECT_EQ(mnw.double_click, 0);  // no earlier press near enough
  pass(0.3);
  EXPECT_EQ(mnw.held_quarter, 1);
  EXPECT_EQ(mnw.held_second, 0);
  mnw.release_now = 1;
  // Released 0.35 s after the press, which is too late for a quick click; the release 0.1 s after
  // the second press does count as one.
  pass(0.05);
  mnw.release_now = 0;
  EXPECT_EQ(mnw.button_held, 0);
  EXPECT_EQ(mnw.quick_click, 0);  // 0.35 s after the press
  mnw.click_now = 1;
  pass(0.05);  // 0.4 s after the first press: within the half-second default
  EXPECT_EQ(mnw.double_click, 1);
  mnw.click_now = 0;
  mnw.release_now = 1;
  pass(0.1);
  EXPECT_EQ(mnw.quick_click, 1);
  mnw.release_now = 0;
  mnw.click_now = 1;
  // This press comes 0.7 s after the one at 1.45 s, past the 0.5 s interval.
  pass(0.6);
  EXPECT_EQ(mnw.double_click, 0);
}

TEST_F(Clock, MouseMovementMarksActivity) {
  // The first passes only record the position; a move of 0.4 does not count, while a full unit
  // from 999 does and stamps the real_time of that pass, which is 3 s.
  mnw.mouse_x = 999;
  mnw.mouse_y = 999;
  pass(0);
  pass(1);
  EXPECT_FLOAT_EQ(mnw.mouse_active_time, 0.0f);
  mnw.mouse_x = 999.4f;
  pass(1);
  EXPECT_FLOAT_EQ(mnw.mouse_active_time, 0.0f);  // half a unit is no movement
  mnw.mouse_x = 1000;
  pass(1);
  EXPECT_NEAR(mnw.mouse_active_time, 3.0f, 1e-4);
}

TEST_F(Clock, PulsingColours) {
  pass(0);
  pass(0.1);
  // The pulse swings between 0.6 and 1.0 at 15 radians per second of real time.
  float p = 0.8f + 0.2f * std::sin(15.0f * clk.real_time);
  EXPECT_NEAR(colr.blink, p, 1e-6);
  EXPECT_NEAR(colr.col[94][0], p, 1e-6);
  EXPECT_NEAR(colr.col[94][1], 0.5f * p, 1e-6);
  EXPECT_NEAR(colr.col[97][1], 0.8f * p, 1e-6);
}

TEST_F(Clock, MidnightRollsTheSimulatedDateOver) {
  struct Case {
    float day_before, zulu_near_midnight;
    float day_after;
  } cases[] = {{90, 86399.99f, 91}, {364, 86399.99f, 0}};
  for (const Case& c : cases) {
    xtim_class fresh;
    // A default clock and a restarted time base for each case keep the previous case's state out.
    clk = fresh;
    g_fake_us = 1000000;
    xtim_microseconds_source = fake_us;
    xtim_wall_clock_source = fake_wall;
    xtim_restart_time_base();
    clk.day_of_year = c.day_before;
    clk.zulu_time = 86200;
    pass(0);
    // Starting 0.01 s before 86400 and passing 0.03 s crosses midnight; day 364 wraps to 0.
    clk.zulu_time = c.zulu_near_midnight;
    pass(0.03);
    EXPECT_LT(clk.local_time, 240.0f);
    EXPECT_FLOAT_EQ(clk.day_of_year, c.day_after) << c.day_before;
  }
}

TEST_F(Clock, DateAndFollowingTheComputerClock) {
  // Forcing UTC makes the calendar fields independent of the machine's zone; date_year holds the
  // year's last two digits.
  setenv("TZ", "UTC", 1);
  tzset();
  g_fake_wall = 1700000000;  // 2023-11-14 22:13:20 UTC
  pass(0);
  EXPECT_EQ(clk.date_year, 23);
  EXPECT_EQ(clk.date_month, 11);
  EXPECT_EQ(clk.date_day, 14);
  clk.sync_to_clock = 1;
  pass(0.02);
  EXPECT_FLOAT_EQ(clk.zulu_time, 22 * 3600 + 13 * 60 + 20);
  // day_of_year counts from 0, hence 13 rather than 14.
  EXPECT_FLOAT_EQ(clk.day_of_year, 304 + 13);  // Jan..Oct, then the 14th
}

TEST(ClockHelpers, HoursMinutesSecondsAndMonthDay) {
  float h, m, s;
  // 3725.5 s is 3600 + 2 × 60 + 5.5; below, months count from 0 and days from 1.
  xtim_class::xtim_hrs_min_sec(3725.5f, &h, &m, &s);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_FLOAT_EQ(s, 5.5f);
  xtim_class c;
  int month, day;
  c.day_of_year = 0;
  c.current_month_day(&month, &day);
  EXPECT_EQ(month, 0);
  EXPECT_EQ(day, 1);
  c.day_of_year = 59;
  c.current_month_day(&month, &day);
  EXPECT_EQ(month, 2);
  EXPECT_EQ(day, 1);
  c.day_of_year = 364;
  c.current_month_day(&month, &day);
  EXPECT_EQ(month, 11);
  EXPECT_EQ(day, 31);
}

TEST(ClockHelpers, MicrosecondsAndIntervals) {
  xtim_microseconds_source = fake_us;
  xtim_wall_clock_source = nullptr;
  xtim_restart_time_base();
  // microsecs reads 0 although the counter is 777, so readings count from the first read after the
  // restart; del_time returns 2500 − 500 = 2000 and stores 2500 in the slot.
  g_fake_us = 777;
  EXPECT_EQ(xtim_class::microsecs(), 0u);
  g_fake_us += 2500;
  EXPECT_EQ(xtim_class::microsecs(), 2500u);
  uint64_t slot = 500;
  EXPECT_EQ(xtim_class::del_time(&slot), 2000);
  EXPECT_EQ(slot, 2500u);
  xtim_microseconds_source = nullptr;
  xtim_wall_clock_source = nullptr;
  xtim_restart_time_base();
}

TEST(ClockHelpers, IntRand) {
  // Both bounds are inclusive; a reversed range aborts with the quoted message.
  EXPECT_EQ(int_rand(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    int r = int_rand(3, 6);
    EXPECT_GE(r, 3);
    EXPECT_LE(r, 6);
  }
  EXPECT_EXIT(int_rand(3, 1), ::testing::KilledBySignal(SIGABRT), "int rand range negative!");
}

TEST(ClockHelpers, DoubleClickIntervalFollowsTheDesktopSetting) {
  // The variable is in milliseconds; unset or non-numeric values give 0.5 s.
  ScopedEnv env;
  env.unset("SDL_MOUSE_DOUBLE_CLICK_TIME");
  EXPECT_FLOAT_EQ(PLAT_double_click_seconds(), 0.5f);
  env.set("SDL_MOUSE_DOUBLE_CLICK_TIME", "300");
  EXPECT_FLOAT_EQ(PLAT_double_click_seconds(), 0.3f);
  env.set("SDL_MOUSE_DOUBLE_CLICK_TIME", "junk");
  EXPECT_FLOAT_EQ(PLAT_double_click_seconds(), 0.5f);
}
