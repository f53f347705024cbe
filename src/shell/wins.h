// The views of the program's one window: which view is current (the main view, the fixed
// 1024 x 768 start-up view or a titled sub-window), where it sits in the window, and the
// window's display metrics that the window, monitor, viewport and preferences code share.
// View ids: -1 the start-up view, 0 the main view, 1, 2 and 992..999 titled modal sub-windows
// (994 the alert, 996/997 the engine's questions, 998/999 open and save, 2 the preferences),
// any other id an untitled view of the whole window.
#pragma once

struct wins_class {
  int win_opened = 0;  // id of the view start_win opened last
  int win_now = 0;     // id of the current view (the event loop turns -1 into 0)
  int is_dialog = 0;   // 1 while a titled sub-window is current: no application update then
  float org_x = 0, org_y = 0;    // current view's origin in the window (view units)
  float win_dx = 0, win_dy = 0;  // current view's size in view units
  int is_full = 0;                    // the window fills the screen
  int x_res_wind = 0, y_res_wind = 0;  // the window's size when not full screen
  int x_res_full = 0, y_res_full = 0, bpp_full = 0, hz_full = 0;  // picked mode; 0 none
  int x_res_now = 0, y_res_now = 0;    // the drawable's size in pixels now
  int bpp_now = 0;                     // the display's bit depth now
  float cen_x = 0, cen_y = 0;          // centre of the main panel
  float pan_x = 0, pan_y = 0;          // where a 1024 x 768 panel sits in the window
  float ext_l = 0, ext_b = 0, ext_r = 0, ext_t = 0;  // 2-D extent of the orthographic set-up
  float pix_scale = 0;                 // window pixels per view unit (1.0)

  // Opens view `id`: its size and (translated) title, centred in the window; resets the focus
  // ring and keyboard focus, the open menu and pop-up, the mouse help, the click and wheel state
  // and the 2-D projection. Opening the current view again starts it over. Once a termination
  // signal was recorded (PLAT_stop_signal) a sub-window id opens the main view instead. Main
  // thread, GL context current once the window exists.
  void start_win(int id);
};
extern wins_class wins;

// The size and title of a view id as start_win sets them: 1 for a titled sub-window (with its
// untranslated title and size), 0 for every other id (whole window; -1 is 1024 x 768).
int wins_view_spec(int id, const char** title, int* dx, int* dy);
