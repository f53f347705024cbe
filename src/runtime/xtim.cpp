// The clock. One pass per frame; no allocation, and the only system calls are the microsecond
// counter, the calendar and a sine.
#include "runtime/xtim.h"

#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/alert.h"
#include "runtime/common.h"
#include "runtime/mnw.h"
#include "runtime/runway_consts.h"

// The one clock object; xtim_update advances it once per pass, and microsecs and del_time read the
// shared time base.
xtim_class xtim;

// Each of these replaceable hooks falls back when empty: view 0, a 0.5 s double-click window, the
// monotonic counter, time(nullptr), and no click or pulse callback.
std::function<int()> xtim_view_source;
std::function<void()> xtim_click_hook;
std::function<void(float pulse)> xtim_pulse_hook;
std::function<float()> xtim_double_click_source;
std::function<uint64_t()> xtim_microseconds_source;
std::function<time_t()> xtim_wall_clock_source;

namespace {

// Days per month for a year without leap days; both current_month_day and the clock-following step
// count day_of_year from 0 with it.
const int days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Frame-rate limits in frames per second; their reciprocals bound every clamped frame time.
const float FR_max = 999.9f;
const float FR_min = 19.9f;
const float kFrameMin = 1.0f / FR_max;  // 0.0010000999 s
const float kFrameMax = 1.0f / FR_min;  // 0.050251257 s

// The flag intervals in seconds, from 0.1 Hz to 40 Hz; the last four compare in double.
const float kTickIntervals[9] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.025f};

// CLOCK_MONOTONIC does not jump when the wall clock is set, so frame times never go negative from
// a clock change.
uint64_t system_microseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}
time_t system_wall_clock() { return time(nullptr); }


// The time base: the counter's value at the first call. 0 means not yet taken (a counter that
// really reads 0 is taken as 1 microsecond later, which nobody can tell).
std::atomic<uint64_t> g_init_call{0};

uint64_t raw_microseconds() {
  return xtim_microseconds_source ? xtim_microseconds_source() : system_microseconds();
}

// The compare-exchange makes concurrent first callers agree: the loser gets the winner's base back
// in expected and uses that.
uint64_t time_base() {
  uint64_t base = g_init_call.load();
  if (base == 0) {
    uint64_t now = raw_microseconds();
    if (now == 0) now = 1;
    uint64_t expected = 0;
    if (g_init_call.compare_exchange_strong(expected, now))
      base = now;
    else
      base = expected;
  }
  return base;
}

// For example, a 0.2 s stall is reported as 0.0503 s, and two passes in the same microsecond as
// 0.001 s.
float clamp_frame(float dt) {
  if (dt < kFrameMin) return kFrameMin;
  if (dt > kFrameMax) return kFrameMax;
  return dt;
}

}  // namespace

// The next call to time_base takes a new base, so microsecs starts again near 0.
void xtim_restart_time_base() { g_init_call.store(0); }

xtim_class::xtim_class() {
  one_flag = 1;
  frame_count = 0;
  date_year = date_month = date_day = 0;
  aux_factor = 1.0f;
  time_rate = 1.0f;
  frame_time_smooth = 0.02f;
  frame_time = 0.02f;
  gl_frame_time = 0;
  frame_time_lo = 0.02f;
  frame_time_hi = 0.02f;
  real_time = 0;
  sim_time = 0;
  sim_time_2 = 0;
  zulu_time = 9360.0f;
  hour_timer = 0;
  local_time = 66960.0f;
  sync_to_clock = 0;
  day_of_year = 90.0f;
  run_hour_timer = 0;
  sim_tick01 = sim_tick02 = sim_tick05 = sim_tick1 = sim_tick2 = sim_tick5 = sim_tick10 =
      sim_tick20 = sim_tick40 = 0;
  act_tick01 = act_tick02 = act_tick05 = act_tick1 = act_tick2 = act_tick5 = act_tick10 =
      act_tick20 = act_tick40 = 0;
}

uint64_t xtim_class::microsecs() {
  uint64_t base = time_base();
  return raw_microseconds() - base;
}

// Returns the microseconds since the value in slot and stores the current time there; a null slot
// uses one shared static. The difference is taken modulo 2^32 and read as int.
int xtim_class::del_time(uint64_t* slot) {
  static uint64_t old = 0;
  if (!slot) slot = &old;
  uint64_t now = microsecs();
  int d = (int)(uint32_t)(now - *slot);
  *slot = now;
  return d;
}

// Month comes out 0-based and day 1-based. For example, day_of_year 90: January and February make
// 59, 59+31 = 90 <= 90 moves on to m = 3, so month 3, day 90-90+1 = 1.
void xtim_class::current_month_day(int* month, int* day) {
  int d = (int)day_of_year;
  int before = 0, m = 0;
  while (m < 11 && before + days_in_month[m] <= d) {
    before += days_in_month[m];
    ++m;
  }
  *month = m;
  *day = (int)(day_of_year - before + 1);
}

// Returns the stored value with no offset; after xtim_update, local_time and zulu_time are equal.
float xtim_class::zulu_from_locl() { return local_time; }
float xtim_class::locl_from_zulu() { return zulu_time; }

// Truncates toward zero. For example, t = 3725.5 gives h = 1, m = 62-60 = 2, s = 3725.5-3600-120 =
// 5.5.
void xtim_class::xtim_hrs_min_sec(float t, float* h, float* m, float* s) {
  double td = t;
  double hd = (int)(td / 3600.0);
  double md = (int)(td / 60.0) - (int)(hd * 60.0);
  *h = (float)hd;
  *m = (float)md;
  *s = (float)(td - hd * 3600.0 - md * 60.0);
}

// The first pass (started false) fixes start_time, prev_locl_time and dclick_time; started is set
// only at the end, so those steps see it false exactly once.
void xtim_class::xtim_update() {
  pass_state& ps = pass_;
  frame_count += 1;

  // 1-3: elapsed real time, counted from the first pass.
  if (!ps.started) {
    ps.start_time = (float)(microsecs() / 1000000.0);
    ps.prev_locl_time = local_time;
  }
  const float now = (float)(microsecs() / 1000000.0 - ps.start_time);
  real_time = now;

  // 4: frame time.
  const int view = xtim_view_source ? xtim_view_source() : 0;
  if (view != 0) {
    // A sub-window shares the main context: the main view is stopped.
    ps.last_time_FM = now;
    // Views 994 to 999 keep the previous frame_time; other sub-windows take the raw clamped
    // interval, unsmoothed and without time_rate.
    if (view < 994 || view > 999) {
      float dt = clamp_frame(now - ps.last_time_UI);
      frame_time_smooth = frame_time = dt;
    }
    ps.last_time_UI = now;
  } else {
    float dt = clamp_frame(now - ps.last_time_FM);
    // Smoothing gives the new interval a quarter of the weight: 0.02 smoothed and dt 0.04 gives
    // 0.025.
    frame_time_smooth = (float)(0.75 * frame_time_smooth + 0.25 * dt);
    ps.last_time_FM = now;
    frame_time = frame_time_smooth * time_rate;
    // With time_rate 0, frame_time stays 0 instead of being raised to kFrameMin, so simulated time
    // stands still.
    if (time_rate != 0) frame_time = clamp_frame(frame_time);
    const float s = frame_time_smooth;
    // Both bounds drift by the smoothed frame time toward s*s, then dt pulls lo down or hi up at
    // once; at s = 0.02 a bound of 0.02 stays 0.02.
    float lo = (1.0f - s) * frame_time_lo + s * s;
    float hi = (1.0f - s) * frame_time_hi + s * s;
    frame_time_lo = dt < lo ? dt : lo;
    frame_time_hi = dt > hi ? dt : hi;
    ps.last_time_UI = now;
  }

  // 5
  gl_frame_time = (float)(0.875 * gl_frame_time + 0.125 * (now - ps.last_time_GL));
  ps.last_time_GL = now;

  // 6: interval flags, scaled time first.
  int* sim_flags[9] = {&sim_tick01, &sim_tick02, &sim_tick05, &sim_tick1, &sim_tick2,
                       &sim_tick5,  &sim_tick10, &sim_tick20, &sim_tick40};
  int* act_flags[9] = {&act_tick01, &act_tick02, &act_tick05, &act_tick1, &act_tick2,
                       &act_tick5,  &act_tick10, &act_tick20, &act_tick40};
  for (int pass = 0; pass < 2; ++pass) {
    const float value = pass == 0 ? sim_time : real_time;
    int** flags = pass == 0 ? sim_flags : act_flags;
    float* last = pass == 0 ? ps.sim_ot : ps.act_ot;
    // A flag is 1 for just the pass in which the value has moved more than its interval since it
    // last fired; moving backwards fires too.
    for (int i = 0; i < 9; ++i) {
      *flags[i] = 0;
      bool fire = i >= 5 ? std::fabs((double)value - (double)last[i]) > (double)kTickIntervals[i]
                         : std::fabs(value - last[i]) > kTickIntervals[i];
      if (fire) {
        *flags[i] = 1;
        last[i] = value;
      }
    }
  }

  // 7
  if (!ps.started) ps.dclick_time = xtim_double_click_source ? xtim_double_click_source() : 0.5f;

  // 8: mouse timing.
  const float t0 = mnw.press_time;
  // These tests use press_time from before this pass's click, so double_click compares with the
  // previous press.
  mnw.held_quarter = mnw.button_held && now > t0 + 0.25f;
  mnw.held_second = mnw.button_held && now > t0 + 1.0f;
  mnw.double_click = mnw.click_now && now < t0 + ps.dclick_time;
  mnw.quick_click = mnw.release_now && now < t0 + 0.25f;
  if (mnw.click_now) {
    mnw.button_held = 1;
    mnw.mouse_active_time = mnw.press_time = now;
    if (xtim_click_hook) xtim_click_hook();
  }
  if (mnw.release_now) {
    mnw.button_held = 0;
    mnw.held_quarter = 0;
  }
  // Moving more than half a unit on either axis counts as activity.
  if (std::fabs(mnw.mouse_x - ps.mx) > 0.5f || std::fabs(mnw.mouse_y - ps.my) > 0.5f)
    mnw.mouse_active_time = now;
  ps.mx = mnw.mouse_x;
  ps.my = mnw.mouse_y;

  // 9: pulsing colours.
  const float p = (float)(0.8 + 0.2 * sinf(15.0f * now));
  // The pulse swings between 0.6 and 1.0 with a period of about 0.42 s.
  if (xtim_pulse_hook) xtim_pulse_hook(p);

  // 10: time advance.
  sim_time_2 += frame_time;
  sim_time += frame_time;
  zulu_time += frame_time;
  while (zulu_time < 0) zulu_time += 86400.0f;
  while (zulu_time > 86400.0f) zulu_time -= 86400.0f;
  local_time = zulu_time;
  // When enabled, the hour timer wraps into 0 to 3600 s like zulu_time wraps into a day.
  if (run_hour_timer) {
    hour_timer += frame_time;
    while (hour_timer < 0) hour_timer += 3600.0f;
    while (hour_timer > 3600.0f) hour_timer -= 3600.0f;
  }

  // 11: the computer's date.
  const time_t wall = xtim_wall_clock_source ? xtim_wall_clock_source() : system_wall_clock();
  tm local_tm;
  if (localtime_r(&wall, &local_tm)) {
    // tm_year counts from 1900, so the year is kept as years since 2000 (124 gives 24); the month
    // becomes 1-based.
    date_year = local_tm.tm_year - 100;
    date_month = local_tm.tm_mon + 1;
    date_day = local_tm.tm_mday;
  }

  // 12: following the computer's clock.
  tm utc;
  if (time_rate != 0 && sync_to_clock && gmtime_r(&wall, &utc)) {
    const float u = (float)(utc.tm_hour * 3600 + utc.tm_min * 60 + utc.tm_sec);
    // More than 2 s off, the clock jumps; otherwise it moves the fraction frame_time toward it,
    // for example 2% at 0.02 s.
    if (std::fabs(u - zulu_time) > 2.0f)
      zulu_time = u;
    else
      zulu_time = zulu_time * (1.0f - frame_time) + u * frame_time;
    local_time = zulu_time;
    int days = 0;
    for (int m = 0; m < utc.tm_mon && m < 12; ++m) days += days_in_month[m];
    day_of_year = (float)(days + utc.tm_mday - 1);
    if (local_time > 86400.0f) {
      local_time -= 86400.0f;
      day_of_year += 1;
    }
    if (local_time < 0) {
      local_time += 86400.0f;
      day_of_year -= 1;
    }
  }

  // 13: the simulated date rolls over at midnight.
  const float L = local_time, P = ps.prev_locl_time;
  bool rolled = false;
  // A crossing counts only within 240 s on either side of midnight; it drops the fraction of
  // day_of_year and wraps into 0 to 364.
  if (P > 86160.0f && L < 240.0f) {
    day_of_year = (float)(int)(day_of_year + 1);
    rolled = true;
  } else if (P < 240.0f && L > 86160.0f) {
    day_of_year = (float)(int)(day_of_year - 1);
    rolled = true;
  }
  if (rolled) {
    while (day_of_year > 364) day_of_year -= 365;
    while (day_of_year < 0) day_of_year += 365;
  }
  ps.prev_locl_time = L;
  ps.started = true;
}

// Both ends are inclusive. A reversed range raises a crash alert and returns lo; otherwise the
// result is std::rand modulo the span.
int int_rand(int lo, int hi) {
  if (lo == hi) return lo;
  if (hi < lo) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "lo=%1.0f hi=%1.0f", (double)lo, (double)hi);
    RUVIDI_alert(0, "int rand range negative!", buf, "", "", t_crash, __FILE__, __LINE__);
    return lo;
  }
  return lo + std::rand() % (hi - lo + 1);
}
