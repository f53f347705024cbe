// The views of the window and the one way to switch between them.
#include "shell/wins.h"

#include <cmath>

#include "files/translate.h"
#include "gl/viewport.h"
#include "platform/window_events.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/app.h"
#include "shell/mbar.h"
#include "widgets/focus.h"
#include "widgets/mouse_help.h"
#include "widgets/widgets.h"

wins_class wins;

namespace {
struct view_row {
  int id;
  const char* title;
  int dx, dy;
};
const view_row k_views[] = {
    {1, tr_later("EULA"), 500, 300},
    {2, tr_later("Prefs"), 700, 380},
    {992, tr_later("Livery"), 900, 760},
    {993, tr_later("Version and Updates"), 600, 400},
    {994, tr_later("BE ADVISED"), 420, 260},
    {995, tr_later("SAY INTENTIONS"), 300, 166},
    {996, tr_later("SAY INTENTIONS"), 750, 146},
    {997, tr_later("SAY INTENTIONS"), 700, 206},
    {998, tr_later("Open"), 561, 474},
    {999, tr_later("Save"), 330, 474},
};

// The view's origin along one axis: centred, rounded half away from zero, never negative.
float centre(float window, float view, float scale) {
  const float d = std::round((window - scale * view) / 2);
  const float o = std::trunc(d / scale);
  return o < 0 ? 0 : o;
}
}  // namespace

int wins_view_spec(int id, const char** title, int* dx, int* dy) {
  for (const view_row& v : k_views)
    if (v.id == id) {
      if (title) *title = v.title;
      if (dx) *dx = v.dx;
      if (dy) *dy = v.dy;
      return 1;
    }
  return 0;
}

void wins_class::start_win(int id) {
  // Once a termination signal came no sub-window opens: the main view comes instead. Every
  // modal loop runs while its own view is current, so one that is open ends, and one opened on
  // the way out returns at once with its answer for a window that went away.
  if (id != 0 && id != -1 && PLAT_stop_signal()) id = 0;
  // 1. A new focus ring and mouse help for the view; the progress frame may be drawn from now.
  BTN_begin_focus_ring();
  plot_init_lights = 1;
  help.mouse_help_per_wind(id);
  // 2. The 2-D projection over the whole window.
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1);
  // 3. and 4. Size and title.
  is_dialog = 0;
  win_dx = float(x_res_now);
  win_dy = float(y_res_now);
  const char* title = nullptr;
  int dx = 0, dy = 0;
  if (id == -1) {
    win_dx = 1024;
    win_dy = 768;
  } else if (wins_view_spec(id, &title, &dx, &dy)) {
    stls.win_title = UTL_translate_string(title);
    win_dx = float(dx);
    win_dy = float(dy);
    is_dialog = 1;
  }
  // 5. No widget keeps the keyboard focus of the view that is left.
  BTN_unfocus_any();
  // 6. The new view is current; no menu stays open.
  win_opened = win_now = id;
  mbar.open_menu = -1;
  // 7. Centre the view; a window more than twice as wide as high (but less than three times)
  // centres it on its left half.
  float w = float(x_res_now), h = float(y_res_now);
  if (2 * h < w && w < 3 * h) w /= 2;
  const float scale = pix_scale > 0 ? pix_scale : 1.0f;
  org_x = centre(w, win_dx, scale);
  org_y = centre(h, win_dy, scale);
  // 8. The click state belongs to the view that is left.
  mnw.click_now = 0;
  mnw.button_held = 0;
  mnw.wheel_clicks = 0;
  // 9. The pop-up list starts over.
  mbar.mbar_init_popup();
}
