// One pass of the main loop and the rules of its events.
//
//   the pass            RUVIDI_event_proc
//   dispatch            event_dispatch (mouse, keys, wheel, scroll, resize, expose, activation)
//   mouse rules         RUVIDI_handle_click, RUVIDI_handle_release, RUVIDI_close_win
//   overlay             standard_gui
//   mouse and keys      RUVIDI_load_mxy, RUVIDI_movemouse, has_*key
#include "shell/event_pass.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "gl/draw.h"
#include "platform/window.h"
#include "platform/window_events.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/thread_layer.h"
#include "runtime/xtim.h"
#include "shell/app.h"
#include "shell/cons.h"
#include "shell/keys.h"
#include "shell/mbar.h"
#include "shell/movie.h"
#include "shell/wins.h"
#include "textures/tex_obj.h"
#include "textures/tman.h"
#include "widgets/focus.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"
#include "widgets/ui_report.h"

std::function<void()> APP_update_hook;
std::function<void()> APP_quit_hook;
int resize_recurse = 0;
int scroll_remainder = 0;

namespace {

int win_started = 0;

int two_windows() { return cons.num_cons(-1) == 2 && cons.win[1] != nullptr; }

// Mouse position from a point in window `win`'s pixels (y down), as a pass maps it.
void map_mouse(int win, int h, int v) {
  const float scale = wins.pix_scale > 0 ? wins.pix_scale : 1.0f;
  mnw.mouse_x = h / scale;
  mnw.mouse_y = (wins.y_res_now - v) / scale;
  if (two_windows() && win == 1) {
    mnw.mouse_x += wins.x_res_now / scale;
  } else {
    mnw.mouse_x -= wins.org_x;
    mnw.mouse_y -= wins.org_y;
  }
}

int window_index(void* w) { return (w && w == cons.win[1]) ? 1 : 0; }

void quit_requested() {
  if (APP_quit_hook)
    APP_quit_hook();
  else
    app_done = 1;
}

void handle_resize(const PLAT_event& ev) {
  if (app_done) return;
  ++resize_recurse;
  if (resize_recurse == 1 && ev.window &&
      (ev.w != wins.x_res_now || ev.h != wins.y_res_now)) {
    // The second window keeps the size of the first.
    if (two_windows()) {
      const int other = window_index(ev.window) == 0 ? 1 : 0;
      int x, y, w, h;
      PLAT_window_get_content(cons.win[other], &x, &y, &w, &h);
      PLAT_window_set_content(cons.win[other], x, y, ev.w, ev.h);
    }
    RUVIDI_live_resize(ev.w, ev.h);
  }
  --resize_recurse;
}

// A texture category that failed to load is reported once.
void warn_texture_failures() {
  struct Cat {
    std::atomic<uint32_t>* fail;
    std::atomic<uint32_t>* muted;
    const char* l1;
    const char* l2;
    int line;
  } cats[] = {
      {&tman.scene_fail, &tman.scene_muted, "Some scenery textures could not be loaded.",
       "This may be an installation problem or you may have a damaged add-on scenery package.",
       102},
      {&tman.plane_fail, &tman.plane_muted,
       "Some textures for the aircraft you selected could not be loaded.",
       "This may be an installation problem or you may have a damaged add-on aircraft package.",
       103},
      {&tman.instl_fail, &tman.instl_muted, "Some textures could not be loaded.",
       "This may be an installation problem.  Run the installer/updater again to get these "
       "missing textures.",
       104},
  };
  for (const Cat& c : cats) {
    if (c.fail->load() && !c.muted->load()) {
      uint32_t zero = 0;
      if (!c.muted->compare_exchange_strong(zero, 1)) continue;
      RUVIDI_alert(0, c.l1, c.l2, "Please see the log.txt file for a detailed list of missing files.",
                   "", t_warning, __FILE__, c.line);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- rules

int event_in_close_box(float x, float y, float w, float h) {
  if (y < h - 20 || y > h) return 0;
  return ((x >= 0 && x <= 25) || (x >= w - 25 && x <= w)) ? 1 : 0;
}

int event_release_is_click(float x, float y, float now, float down_x, float down_y,
                           float down_time) {
  return (down_time + 1 > now && std::fabs(x - down_x) < 3 && std::fabs(y - down_y) < 3) ? 1 : 0;
}

int event_scroll_steps(int* remainder, int delta) {
  const int total = *remainder + delta;
  const int steps = total / 4;  // truncates toward zero
  *remainder = total - 4 * steps;
  return steps;
}

// ---------------------------------------------------------------- mouse rules

void RUVIDI_handle_click() {
  mbar.mbar_select_an_item_click();
  mbar.popup_owner = 0;
  if (wins.win_now == 0 || (wins.win_now >= 994 && wins.win_now <= 999)) return;
  if (event_in_close_box(mnw.mouse_x, mnw.mouse_y, wins.win_dx, wins.win_dy)) RUVIDI_close_win();
}

void RUVIDI_handle_release() {
  if (event_release_is_click(mnw.mouse_x, mnw.mouse_y, xtim.real_time, mnw.down_x, mnw.down_y,
                             mnw.down_time))
    return;
  mbar.mbar_select_an_item_release();
}

void RUVIDI_close_win() {
  BTN_zap_boxes(1);
  OGL_sbuff();
  return_hit = 0;
  escape_hit = 0;
  wins.start_win(0);
}

// ---------------------------------------------------------------- dispatch

void event_dispatch(const PLAT_event& ev) {
  switch (ev.kind) {
    case plat_ev_key_down:
    case plat_ev_key_repeat:
      mnw.key_now = 1;
      break;
    case plat_ev_mouse_down:
      mnw.click_now = 1;
      RUVIDI_handle_click();
      break;
    case plat_ev_mouse_up:
      mnw.release_now = 1;
      RUVIDI_handle_release();
      break;
    case plat_ev_wheel:
      mnw.wheel_clicks += ev.delta;
      break;
    case plat_ev_scroll:
      mnw.wheel_clicks += event_scroll_steps(&scroll_remainder, ev.delta);
      break;
    case plat_ev_resize:
      handle_resize(ev);
      break;
    case plat_ev_update:
      wins.start_win(wins.win_now);
      break;
    case plat_ev_activate:
      if (ev.active) {
        std::printf("Activate evt.\n");
        std::fflush(stdout);
      }
      break;
    case plat_ev_quit:
      quit_requested();
      break;
    default:
      break;
  }
}

int event_drain_one(const PLAT_event& ev) {
  // A press is taken where it happened, not where the mouse was when the pass began: a move
  // and a click that arrive within one frame would otherwise land on the old spot. The drain
  // stops after a press so that its release comes in the next pass, as it would from a hand.
  if ((ev.kind == plat_ev_mouse_down || ev.kind == plat_ev_mouse_up) && ev.window)
    map_mouse(window_index(ev.window), ev.x, ev.y);
  if (UIR_on)
    UIR_input(ev.kind == plat_ev_mouse_down, ev.kind == plat_ev_mouse_up,
              ev.kind == plat_ev_key_down, ev.kind == plat_ev_wheel || ev.kind == plat_ev_scroll);
  event_dispatch(ev);
  return ev.kind == plat_ev_mouse_down ? 0 : 1;
}

// ---------------------------------------------------------------- overlay

void standard_gui() {
  if (wins.win_now == 0) {
    THREAD_check_exception(1);
    warn_texture_failures();
  }
  help.mouse_help_per_wind(wins.win_now);
  mbar.mbar_draw_menu_bar();
  mbar.mbar_draw_menus();
}

// ---------------------------------------------------------------- the pass

void RUVIDI_event_proc() {
  return_hit = escape_hit = delete_hit = 0;
  mnw.cursor_kind = mnw.click_now = mnw.release_now = mnw.key_now = 0;

  if (wins.win_now == -1) wins.win_now = 0;
  if (!win_started) {
    win_started = 1;
    wins.start_win(wins.win_now);
  }

  // The mouse, in view units of the front window.
  if (two_windows()) {
    int h0, v0, h1, v1;
    const bool k0 = PLAT_mouse_in_window(cons.win[0], &h0, &v0);
    const bool k1 = PLAT_mouse_in_window(cons.win[1], &h1, &v1);
    auto inside = [](int h, int v) {
      return h >= 0 && h <= wins.x_res_now && v >= -20 && v <= wins.y_res_now;
    };
    const bool in0 = k0 && inside(h0, v0), in1 = k1 && inside(h1, v1);
    if (in0 && !in1 && !PLAT_window_in_front(cons.win[0])) PLAT_raise_window(cons.win[0]);
    if (in1 && !in0 && !PLAT_window_in_front(cons.win[1])) PLAT_raise_window(cons.win[1]);
  }
  {
    const int front = two_windows() && PLAT_window_in_front(cons.win[1]) ? 1 : 0;
    int h, v;
    if (PLAT_mouse_in_window(cons.win[front], &h, &v)) map_mouse(front, h, v);
  }

  // The events: wait up to one tick (1/60 s) for the first.
  PLAT_event ev;
  int wait_ms = 17;
  while (PLAT_next_event(&ev, wait_ms)) {
    wait_ms = 0;
    if (!event_drain_one(ev)) break;
  }

  xtim.xtim_update();
  keys.run_repeat_keys();

  if (mbar.open_menu != -1 && mbar.mbar_in_any_menu()) RUVIDI_handle_click();

  BTN_begin_focus_ring();

  if (!wins.is_dialog && APP_update_hook) APP_update_hook();

  standard_gui();

  qtim.mov_per_frame();
  UIR_end_frame();  // after the swap: what a test reads is on the screen

  TEX_obj::delete_some_texes();

  // Without a window (a program that never made one, a test) no sub-window can stay open:
  // going back to the main view ends any modal loop that runs this pass.
  if (!cons.win[0] && wins.win_now != 0 && wins.win_now != -1) wins.start_win(0);

  // A termination signal ends the run from wherever it is: the open sub-window closes (its loop
  // returns to its caller), and the application's update ends the run at its next call as its
  // own stop would; with no update function the pass ends it here.
  if (const int sig = PLAT_stop_signal()) {
    static int logged = 0;
    if (!logged) {
      logged = 1;
      xer << "Signal " << sig << " received: stopping.\n";
      xer.flush();
    }
    if (wins.win_now != 0 && wins.win_now != -1) wins.start_win(0);
    if (!APP_update_hook) app_done = 1;
  }
}

// ---------------------------------------------------------------- mouse and keys

void RUVIDI_load_mxy(int win, int x, int y) { map_mouse(win, x, y); }

void RUVIDI_movemouse(int x, int y, int win) {
  mnw.mouse_x = float(two_windows() ? x + wins.x_res_now : x);
  mnw.mouse_y = float(y);
  PLAT_warp_mouse(cons.win[win == 1 ? 1 : 0], x, wins.y_res_now - y);
}

int has_optionkey() { return (PLAT_modifier_bits() & 0x800) ? 1 : 0; }
int has_shiftkey() { return (PLAT_modifier_bits() & 0x200) ? 1 : 0; }
int has_controlkey() { return (PLAT_modifier_bits() & (0x100 | 0x1000)) ? 1 : 0; }
int has_capslock() { return (PLAT_modifier_bits() & 0x400) ? 1 : 0; }

int RUVIDI_take_key_event() { return PLAT_take_key_char(); }
