// xtim_class: the program's clock. The one instance, xtim, is advanced once per pass of the
// shell's event procedure by xtim_update, on the main thread, after that pass's events.
//
//   real_time         elapsed real seconds since the first pass: what transfers, time-outs, rates
//                     and blinking read
//   frame_time        smoothed, clamped frame time scaled by time_rate; frozen while an alert or a
//                     modal question shares the main context
//   sim_tickNN / act_tickNN   set on the pass in which 1/NN Hz has passed (scaled / real time)
//   zulu_time, local_time, day_of_year   simulated time of day and date; date_* the computer's
//   side work         the mouse-button timing fields of mnw and the pulsing palette colours
//
// No lock guards the record: main thread only. Tests put in their own time sources
// (xtim_microseconds_source, xtim_wall_clock_source); by default the microsecond counter is
// CLOCK_MONOTONIC.
#pragma once

#include <cstdint>
#include <functional>
#include <ctime>

class xtim_class {
 public:
  int one_flag;
  int frame_count;
  int date_year;   // local year - 2000
  int date_month;  // 1..12
  int date_day;
  float aux_factor;
  float time_rate;  // 0 stops scaled time
  float frame_time_smooth;
  float frame_time;
  float gl_frame_time;
  float frame_time_lo;
  float frame_time_hi;
  float real_time;
  float sim_time;
  float sim_time_2;
  float zulu_time;
  float hour_timer;
  float local_time;
  int sync_to_clock;
  float day_of_year;  // 0 = 1 January, no leap years
  int run_hour_timer;
  int sim_tick01, sim_tick02, sim_tick05, sim_tick1, sim_tick2, sim_tick5, sim_tick10, sim_tick20,
      sim_tick40;
  int act_tick01, act_tick02, act_tick05, act_tick1, act_tick2, act_tick5, act_tick10, act_tick20,
      act_tick40;

  xtim_class();

  // One pass of the clock. Main thread.
  void xtim_update();

  // Microseconds since the time base was first taken (the first call returns about 0). Any thread.
  static uint64_t microsecs();
  // Microseconds since the value in *slot (low 32 bits), storing now there; a null slot uses a
  // static of its own.
  static int del_time(uint64_t* slot);
  // Month (0 = January) and day of month of day_of_year; day_of_year must be below 365.
  void current_month_day(int* month, int* day);
  float zulu_from_locl();
  float locl_from_zulu();
  // Hours, minutes and seconds (with fraction) of t seconds.
  static void xtim_hrs_min_sec(float t, float* h, float* m, float* s);

 private:
  // What the first pass sets up and each pass carries to the next. One clock per program, so
  // these behave as the update's own statics; keeping them here lets a test run a fresh clock.
  struct pass_state {
    bool started = false;
    float start_time = 0;
    float last_time_FM = 0, last_time_UI = 0, last_time_GL = 0;
    float sim_ot[9] = {}, act_ot[9] = {};
    float dclick_time = 0;
    float mx = 999.0f, my = 999.0f;
    float prev_locl_time = 0;
  } pass_;
};
extern xtim_class xtim;

// The clock's sources, which tests fill with their own. Set them only while no other thread reads
// the clock, then call xtim_restart_time_base, and empty them again when done.
// A microsecond counter, any origin. Empty: CLOCK_MONOTONIC.
extern std::function<uint64_t()> xtim_microseconds_source;
// The wall clock for dates, in seconds since the epoch. Empty: the system's time().
extern std::function<time_t()> xtim_wall_clock_source;
// Takes the time base again from the microsecond counter at its next reading: after the counter
// was replaced, since the new one may have another origin.
void xtim_restart_time_base();

// What the clock's pass asks of the interface; the shell installs these at start-up. Empty
// hooks leave the pass headless: the main view runs, nothing loses focus, no colour pulses.
// The view the pass runs for: 0 while the main view runs (or a second display has a context of
// its own), else the open sub-window's number (a sub-window shares the main context, so the main
// view stops; the alert and question windows 994..999 keep the frame time as it was).
extern std::function<int()> xtim_view_source;
// Called in the pass in which the mouse button went down (the widgets let go of their focus).
extern std::function<void()> xtim_click_hook;
// The pulse of the blinking colours, 0.6..1.0, once per pass.
extern std::function<void(float pulse)> xtim_pulse_hook;
// The desktop's double-click time in seconds, read on the first pass (empty: 0.5 s).
extern std::function<float()> xtim_double_click_source;

// A random integer in lo..hi with the system's rand; lo when lo == hi; hi < lo raises a crash alert.
int int_rand(int lo, int hi);
