// The program's windows on Linux: SDL windows with an OpenGL drawable, and the displays with
// their modes. Handles are opaque (an SDL window); nothing outside src/platform/ sees SDL.
// Main thread unless said otherwise.
#pragma once

#include <functional>
#include <string>

// Starts SDL's video subsystem once; 0 on success, else -1 (PLAT_window_error says why).
int PLAT_video_init();

// The last error the window layer reported.
std::string PLAT_window_error();

// A shown window with its content at (x, y) in screen coordinates (y down), width x height,
// with a title bar when framed, filling its display in full-screen mode when full is set. The
// GL attributes set by PLAT_gl_request decide its drawable. Null on failure.
void* PLAT_window_create(int x, int y, int width, int height, int framed, int full);
void PLAT_window_destroy(void* win);

// The content rectangle in screen coordinates, and moving/sizing it.
void PLAT_window_get_content(void* win, int* x, int* y, int* width, int* height);
void PLAT_window_set_content(void* win, int x, int y, int width, int height);
// The drawable's size in pixels.
void PLAT_window_drawable_size(void* win, int* width, int* height);
void PLAT_window_set_title(void* win, const std::string& title);
// Puts the window into exclusive full screen at the display mode set with
// PLAT_window_set_mode (on) or back into a window (off); 0 on success.
int PLAT_window_set_fullscreen(void* win, int on);
// The display mode an exclusive full-screen window uses; 0 on success.
int PLAT_window_set_mode(void* win, int width, int height, int bit_depth, int refresh);
// Whether the window is in full screen now.
int PLAT_window_is_fullscreen(void* win);

// ----------------------------------------------------------------------------------- displays

struct PLAT_display_mode {
  int width = 0, height = 0, bit_depth = 0, refresh = 0;  // refresh 0: none reported
};

// The display operations the monitor code needs, over SDL.
// Number of active displays; -1 when they cannot be listed.
int PLAT_display_count();
// Bounds of display `index` (origin and size in screen coordinates); 0 on success.
int PLAT_display_bounds(int index, float* x, float* y, float* width, float* height);
// The current mode; 0 on success.
int PLAT_display_current_mode(int index, PLAT_display_mode* out);
// Number of modes the display lists; -1 when it gives no list.
int PLAT_display_mode_count(int index);
// Mode i of that list; 0 on success, non-zero for an entry that cannot be read.
int PLAT_display_mode_at(int index, int i, PLAT_display_mode* out);
// The best listed mode for the wanted values (closest at least as large); 0 when none.
int PLAT_display_best_mode(int index, const PLAT_display_mode& want, PLAT_display_mode* out);
// Switches the display to a mode; 1 when switched.
int PLAT_display_switch_mode(int index, const PLAT_display_mode& mode);

// A display that tests stand in for the system's, with any list of modes: each hook, when
// filled, is asked in place of SDL by the function above of the same name. Empty: SDL answers.
// Tests fill them all and empty them again (`plat_display_stand_in = {}`). Main thread.
struct PLAT_display_hooks {
  std::function<int()> count;
  std::function<int(int index, float* x, float* y, float* width, float* height)> bounds;
  std::function<int(int index, PLAT_display_mode* out)> current_mode;
  std::function<int(int index)> mode_count;
  std::function<int(int index, int i, PLAT_display_mode* out)> mode_at;
  std::function<int(int index, const PLAT_display_mode& want, PLAT_display_mode* out)> best_mode;
  std::function<int(int index, const PLAT_display_mode& mode)> switch_mode;
};
extern PLAT_display_hooks plat_display_stand_in;

// The window whose full-screen mode stands for "the display's mode" when SDL switches a mode
// (SDL changes modes only for a full-screen window); null when none.
void PLAT_display_set_mode_window(void* win);
