// The shell's registrations: what the drawn half shows or does on behalf of the headless core.
// The core declares each hook beside the code that calls it; an empty hook means the core's own
// default, which the command-line tools run with. Start-up (and every test program) calls
// APP_install_seams before anything else.
#include <string>

#include "files/launch.h"
#include "files/prefs.h"
#include "files/translate.h"
#include "gl/colr.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "platform/desktop.h"
#include "platform/keyboard.h"
#include "runtime/alert.h"
#include "runtime/mnw.h"
#include "runtime/thread_layer.h"
#include "runtime/xtim.h"
#include "shell/alert.h"
#include "shell/app.h"
#include "shell/cons.h"
#include "shell/keys.h"
#include "shell/wins.h"
#include "widgets/focus.h"
#include "widgets/skin.h"

namespace {

// The seven settings of one display set, in the order of their keys.
struct display_set {
  int x_wind = 0, y_wind = 0, x_full = 0, y_full = 0, is_full = 0, bpp_full = 0, hz_full = 0;
};
display_set g_pln, g_wrl, g_all;  // PLN and WRL live only here, from call to call

// "Velorn Screen Res.prf": three display sets (only ALL is used), the renderer's options, the
// interface language and flags, and whether a second display was in use.
void display_fields(scan_class& s) {
  const int mode = s.mode;
  if (mode == 1) {
    mnw.prefs_found = 1;
    g_all = {wins.x_res_wind, wins.y_res_wind, wins.x_res_full, wins.y_res_full,
             wins.is_full,    wins.bpp_full,   wins.hz_full};
  }
  display_set* sets[3] = {&g_pln, &g_wrl, &g_all};
  const char* names[3] = {"PLN", "WRL", "ALL"};
  for (int i = 0; i < 3; ++i) {
    s.int_io(&sets[i]->x_wind, std::string("_x_res_wind_") + names[i]);
    s.int_io(&sets[i]->y_wind, std::string("_y_res_wind_") + names[i]);
    s.int_io(&sets[i]->x_full, std::string("_x_res_full_") + names[i]);
    s.int_io(&sets[i]->y_full, std::string("_y_res_full_") + names[i]);
  }
  for (int i = 0; i < 3; ++i) {
    s.int_io(&sets[i]->is_full, std::string("_is_full_") + names[i]);
    s.int_io(&sets[i]->bpp_full, std::string("_bpp_full_") + names[i]);
    s.int_io(&sets[i]->hz_full, std::string("_hz_full_") + names[i]);
  }
  if (mode == 0) {
    wins.x_res_wind = g_all.x_wind;
    wins.y_res_wind = g_all.y_wind;
    wins.x_res_full = g_all.x_full;
    wins.y_res_full = g_all.y_full;
    wins.is_full = g_all.is_full;
    wins.bpp_full = g_all.bpp_full;
    wins.hz_full = g_all.hz_full;
  }
  s.int_io(&reno.use_vsync1, "_use_vsync1");
  s.int_io(&reno.use_vsync2, "_use_vsync2");
  s.int_io(&mnw.lang_index, "_lang");
  s.int_io(&reno.alias_req, "_alias_req");
  s.int_io(&mnw.keylist_up, "_keylist_up");
  s.int_io(&mnw.prefs_found, "_prefs_found");
  cons.sec_mon_inuse = cons.num_cons(-1) == 2 ? 1 : 0;
  s.int_io(&cons.sec_mon_inuse, "_sec_mon_inuse");
  cons.sec_mon_inuse = 0;
  if (wins.x_res_wind < 600 || wins.x_res_wind > 9999) wins.x_res_wind = 1024;
  if (wins.y_res_wind < 600 || wins.y_res_wind > 9999) wins.y_res_wind = 768;
}

// The blinking colours of the palette follow the clock's pulse.
void pulse_colours(float p) {
  colr.col_assign(93, p, p, p);
  colr.col_assign(94, p, 0.5f * p, 0);
  colr.col_assign(95, p, 0.3f * p, 0.3f * p);
  colr.col_assign(96, 0.3f * p, 0.3f * p, p);
  colr.col_assign(97, 0.2f * p, 0.8f * p, 0.2f * p);
  colr.col_assign(98, 0.7f * p, 0.7f * p, 0.2f * p);
  colr.blink = p;
}

}  // namespace

void APP_install_seams() {
  alert_sink = shell_alert_sink;

  // Key records from the platform go to the key translation.
  PLAT_key_sink = [](const EventRecord* event) { keys.handle_key_raw(event); };

  // The clock: a sub-window sharing the main context stops the main view; a click takes the
  // focus from the widgets; the palette's blinking colours pulse.
  xtim_view_source = [] {
    return wins.win_now != 0 && cons.num_cons(-1) != 2 ? wins.win_now : 0;
  };
  xtim_click_hook = BTN_unfocus_any;
  xtim_pulse_hook = pulse_colours;
  xtim_double_click_source = PLAT_double_click_seconds;

  // Threads with GL contexts sharing the main one, while the driver allows it.
  THREAD_gl_shares = [] { return glExt.threaded_avail; };
  THREAD_gl_make_loader = [] { return cons.cons_make_loader(); };
  THREAD_gl_use_loader = RUVIDI_set_context_loader;
  THREAD_gl_failed = [] { glExt.threaded_ogl_failed(); };

  // A translation must keep the label parts of its English text.
  UTL_label_parts_source = [](const std::string& label, std::string* left, std::string* right,
                              std::string* help) { BTN_expand_label(label, left, right, help); };

  pref_display_fields = display_fields;
  launch_finishup_hook = [] { RUVIDI_finishup(1); };
}
