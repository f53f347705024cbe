// Displays, their modes and the move between windowed and full-screen presentation.
#include "shell/wins_modes.h"

#include <cstdio>
#include <map>

#include "files/translate.h"
#include "platform/window.h"
#include "shell/app.h"
#include "shell/cons.h"
#include "shell/wins.h"

std::vector<monitor_res_struct> g_res_vec;

namespace {
// The mode each display had before the program first switched it.
std::map<int, PLAT_display_mode> s_orig_modes;

// Prints the bounds of each display, at least one line even when none can be listed (index 0 then
// falls back to the main display), and flushes so the lines appear at once.
void write_display_lines() {
  int n = PLAT_display_count();
  if (n < 1) n = 1;
  for (int i = 0; i < n; ++i) {
    float x = 0, y = 0, w = 0, h = 0;
    PLAT_display_bounds(get_nth_display(i), &x, &y, &w, &h);
    std::printf("Display %d: %f,%f,%f,%f\n", i, x, y, w, h);
  }
  std::fflush(stdout);
}
}  // namespace

int UTL_count_monitors() {
  const int n = PLAT_display_count();
  return n < 1 ? 1 : n;
}

int get_nth_display(int n) {
  const int count = PLAT_display_count();
  // An index past the list (or no list) falls back to the main display.
  if (count < 1 || n < 0 || n >= count) return 0;
  return n;
}

void UTL_get_monitor_res(int n, int* x, int* y, int* width, int* height, int* bit_depth,
                         int* refresh) {
  const int id = get_nth_display(n);
  float bx = 0, by = 0, bw = 0, bh = 0;
  PLAT_display_bounds(id, &bx, &by, &bw, &bh);
  PLAT_display_mode m;
  // Bounds come from the display's geometry; depth and rate come from its current mode. When that
  // mode can't be read, depth is 0 and refresh is -1, which tells it apart from a mode that
  // reports a refresh of 0.
  const int have_mode = PLAT_display_current_mode(id, &m) == 0;
  if (x) *x = (int)bx;
  if (y) *y = (int)by;
  if (width) *width = (int)bw;
  if (height) *height = (int)bh;
  if (bit_depth) *bit_depth = have_mode ? m.bit_depth : 0;
  if (refresh) *refresh = have_mode ? m.refresh : -1;
}

int UTL_set_monitor_res(int n, int width, int height, int bit_depth, int refresh) {
  const int id = get_nth_display(n);
  // Only the first switch records a mode, so repeated switches still restore to the mode from
  // before all of them. If the current mode can't be read, nothing is recorded and a later restore
  // does nothing.
  if (!s_orig_modes.count(id)) {
    PLAT_display_mode now;
    if (PLAT_display_current_mode(id, &now) == 0) s_orig_modes[id] = now;
  }
  PLAT_display_mode want, best;
  want.width = width;
  want.height = height;
  want.bit_depth = bit_depth;
  want.refresh = refresh;
  // The platform picks the closest mode the display offers. When none is found the answer is 0 and
  // the display is untouched.
  if (!PLAT_display_best_mode(id, want, &best)) return 0;
  return PLAT_display_switch_mode(id, best) ? 1 : 0;
}

void UTL_restore_monitor_res(int n) {
  const int id = get_nth_display(n);
  auto it = s_orig_modes.find(id);
  if (it == s_orig_modes.end()) return;
  PLAT_display_switch_mode(id, it->second);
}

void UTL_get_all_monitor_modes(int n, void (*callback)(int, int, int, int)) {
  const int id = get_nth_display(n);
  const int count = PLAT_display_mode_count(id);
  for (int i = 0; i < count; ++i) {
    PLAT_display_mode m;
    // A mode that can't be read is skipped rather than reported with zero fields.
    if (PLAT_display_mode_at(id, i, &m) != 0) continue;
    callback(m.width, m.height, m.bit_depth, m.refresh);
  }
}

void RUVIDI_get_res_now(int& width, int& height, int& bit_depth, int& refresh) {
  UTL_get_monitor_res(0, nullptr, nullptr, &width, &height, &bit_depth, &refresh);
}

int RUVIDI_set_monitor_res(int width, int height, int bit_depth, int refresh) {
  // A 0 x 0 request stands for no picked mode, the same zeros that entry 0 of g_res_vec carries.
  if (width == 0 && height == 0) {
    UTL_restore_monitor_res(0);
    return 1;
  }
  return UTL_set_monitor_res(0, width, height, bit_depth, refresh);
}

void add_mode_if_needed(int width, int height, int bit_depth, int refresh) {
  char label[128];
  if (refresh > 1)
    std::snprintf(label, sizeof label, "%d x %d, %d bit (%d hz)", width, height, bit_depth,
                  refresh);
  else
    std::snprintf(label, sizeof label, "%d x %d, %d bit", width, height, bit_depth);
  // For example, 1280, 1024, 32, 60 gives "1280 x 1024, 32 bit (60 hz)"; a refresh of 0 leaves the
  // rate out of the label.
  static const int k_rates[] = {0, 60, 70, 72, 75, 80, 85, 90, 100, 140};
  bool rate_ok = false;
  for (int r : k_rates) rate_ok = rate_ok || r == refresh;
  // A mode is accepted at 1024 x 768 or larger, 16 bits or more, with a refresh listed in k_rates
  // (0 counts, for displays that report none). An 800 x 600 mode or a 65 Hz mode is dropped.
  if (width < 1024 || height < 768 || bit_depth < 16 || !rate_ok) return;
  // Duplicates are found by label, so a mode the display lists twice appears once.
  for (const monitor_res_struct& m : g_res_vec)
    if (m.label == label) return;
  monitor_res_struct m;
  m.width = width;
  m.height = height;
  m.bit_depth = bit_depth;
  m.refresh = refresh;
  m.label = label;
  g_res_vec.push_back(m);
}

void RUVIDI_find_monitor_modes() {
  g_res_vec.clear();
  // Entry 0 keeps every number 0, the values the picked mode holds when none is picked.
  // RUVIDI_get_picked_mode then answers 0, and picking entry 0 clears the picked mode.
  monitor_res_struct def;
  def.label = UTL_translate_string("Default Monitor Settings");
  g_res_vec.push_back(def);
  UTL_get_all_monitor_modes(0, add_mode_if_needed);
}

int RUVIDI_set_picked_mode(int i) {
  // i equal to the size is the "none matched" index that RUVIDI_get_picked_mode returns, and it
  // changes nothing.
  if (i == (int)g_res_vec.size()) return 0;
  const monitor_res_struct& m = g_res_vec[i];
  // The answer tells the caller whether full screen must be applied again; picking the entry
  // already picked gives 0.
  const int changed = m.width != wins.x_res_full || m.height != wins.y_res_full ||
                      m.bit_depth != wins.bpp_full || m.refresh != wins.hz_full;
  wins.x_res_full = m.width;
  wins.y_res_full = m.height;
  wins.bpp_full = m.bit_depth;
  wins.hz_full = m.refresh;
  return changed ? 1 : 0;
}

int RUVIDI_get_picked_mode() {
  for (size_t i = 0; i < g_res_vec.size(); ++i) {
    const monitor_res_struct& m = g_res_vec[i];
    if (m.width == wins.x_res_full && m.height == wins.y_res_full &&
        m.bit_depth == wins.bpp_full && m.refresh == wins.hz_full)
      return (int)i;
  }
  return (int)g_res_vec.size();
}

void RUVIDI_go_full_screen(int mode) {
  // Mode 2 never equals is_full (0 or 1), so it always reruns the full-screen path and reapplies
  // the picked mode. A 0 or 1 that matches the current state only prints the display lines.
  if (mode != wins.is_full) {
    wins.is_full = mode == 2 ? 1 : mode;
    // A picked size means the display gets switched for full screen and must be restored when
    // leaving it.
    const bool picked = wins.x_res_full != 0 || wins.y_res_full != 0;
    if (wins.is_full) {
      for (int i = 0; i < 2; ++i)
        if (cons.win[i]) RUVIDI_make_window_draggable(i, 0);
      int dw = 0, dh = 0, bpp = 0;
      // The display's size is read before any switch; it becomes the content size when no mode is
      // picked.
      UTL_get_monitor_res(0, nullptr, nullptr, &dw, &dh, nullptr, nullptr);
      if (picked) {
        UTL_set_monitor_res(0, wins.x_res_full, wins.y_res_full, wins.bpp_full, wins.hz_full);
      } else {
        // Without a picked mode the display goes back to its own mode, and its bit depth is read
        // again.
        UTL_restore_monitor_res(0);
        UTL_get_monitor_res(0, nullptr, nullptr, &dw, &dh, &bpp, nullptr);
        wins.bpp_now = bpp;
      }
      const int fw = wins.x_res_full ? wins.x_res_full : dw;
      const int fh = wins.y_res_full ? wins.y_res_full : dh;
      cons_full_screen_content(fw, fh);
    } else {
      if (picked) UTL_restore_monitor_res(0);
      int dw = 0, dh = 0, bpp = 0;
      UTL_get_monitor_res(0, nullptr, nullptr, &dw, &dh, &bpp, nullptr);
      wins.bpp_now = bpp;
      // The window is centred on the display: a 1920 x 1080 display and a 1024 x 768 window give
      // left 448, top 156.
      const int left = (dw - wins.x_res_wind) / 2;
      const int top = (dh - wins.y_res_wind) / 2;
      // Windows are made draggable only when the display is taller than the window.
      const int framed = dh > wins.y_res_wind ? 1 : 0;
      for (int i = 0; i < 2; ++i)
        if (cons.win[i]) RUVIDI_make_window_draggable(i, framed);
      // Once the application is done, the content is not laid out again, though the display mode
      // is still restored.
      if (!app_done) cons_windowed_content(left, top, wins.x_res_wind, wins.y_res_wind);
    }
  }
  // Runs on every call, even when the mode did not change.
  write_display_lines();
}
