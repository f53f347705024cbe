// The current view of the program's one window, and the only way to switch views.
#pragma once

struct wins_class {
  int win_opened = 0;  // id of the view start_win opened last
  int win_now = 0;     // id of the current view: 0 main view, 994..999 alert and questions
  int is_dialog = 0;   // 1 while a titled sub-window is current
  float org_x = 0, org_y = 0;  // current view's origin in the window
  float win_dx = 0, win_dy = 0;  // current view's size in view units
  int is_full = 0;
  int x_res_wind = 0, y_res_wind = 0;
  int x_res_full = 0, y_res_full = 0, bpp_full = 0, hz_full = 0;
  int x_res_now = 0, y_res_now = 0;
  int bpp_now = 0;
  float cen_x = 0, cen_y = 0;
  float pan_x = 0, pan_y = 0;
  float ext_l = 0, ext_b = 0, ext_r = 0, ext_t = 0;
  float pix_scale = 0;

  // Opens view `id` (its size and title), resetting focus, menus and click state.
  // Main thread.
  void start_win(int id);
};
extern wins_class wins;
