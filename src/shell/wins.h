// The current view (main view, start-up view or a sub-window) and the window's display metrics.
#pragma once

class wins_class {
 public:
  int win_opened = 0;  // the view that start_win opened last
  int win_now = 0;     // the current view: -1 start-up, 0 main, 1, 2, 992..999 sub-windows
  int is_dialog = 0;   // 1 while a titled sub-window is current
  float org_x = 0, org_y = 0;  // the view's origin in the window
  float win_dx = 0, win_dy = 0;  // the view's size
  int is_full = 0;
  int x_res_wind = 0, y_res_wind = 0;
  int x_res_full = 0, y_res_full = 0, bpp_full = 0, hz_full = 0;
  int x_res_now = 0, y_res_now = 0;
  int bpp_now = 0;
  float cen_x = 0, cen_y = 0;
  float pan_x = 0, pan_y = 0;
  float ext_l = 0, ext_b = 0, ext_r = 0, ext_t = 0;
  float pix_scale = 0;

  // Makes that view current (0 returns to the main view). Main thread.
  void start_win(int id);
};
extern wins_class wins;
