// Displays and their modes: the full-screen modes offered to the user, the picked one, the
// switch of a display to another mode and back, and the move between windowed and full-screen
// presentation. Display 0 is the main display; every caller uses it. Main thread.
#pragma once

#include <string>
#include <vector>

struct monitor_res_struct {
  int width = 0, height = 0, bit_depth = 0, refresh = 0;  // refresh 0: the display reports none
  std::string label;
};

// The modes offered, as RUVIDI_find_monitor_modes built them; entry 0 keeps the display's mode.
extern std::vector<monitor_res_struct> g_res_vec;

// Number of active displays (1 when they cannot be listed).
int UTL_count_monitors();
// The display id of entry n of the active-display list (the main display when none is known).
int get_nth_display(int n);
// Origin, size, bit depth and refresh rate (-1: none) of display n; null outputs are skipped.
void UTL_get_monitor_res(int n, int* x, int* y, int* width, int* height, int* bit_depth,
                         int* refresh);
// Switches display n to the best mode for the values; 1 when switched, else 0. The first switch
// of a display remembers the mode it had.
int UTL_set_monitor_res(int n, int width, int height, int bit_depth, int refresh);
// Switches display n back to the mode it had before its first switch; nothing when none.
void UTL_restore_monitor_res(int n);
// Calls back (width, height, bit depth, refresh) for every mode display n offers.
void UTL_get_all_monitor_modes(int n, void (*callback)(int width, int height, int bit_depth,
                                                        int refresh));

void RUVIDI_get_res_now(int& width, int& height, int& bit_depth, int& refresh);
// 0 x 0 restores the remembered mode (and answers 1); else 1 when the display was switched.
int RUVIDI_set_monitor_res(int width, int height, int bit_depth, int refresh);
// Rebuilds g_res_vec: the default entry, then every acceptable mode of display 0, each once.
void RUVIDI_find_monitor_modes();
// Filters one mode into g_res_vec (at least 1024 x 768 x 16 bits, a usual refresh rate, a label
// not yet listed).
void add_mode_if_needed(int width, int height, int bit_depth, int refresh);
// Copies entry i into the picked mode of `wins`; 1 when that changed it. i == size: no change.
int RUVIDI_set_picked_mode(int i);
// Index of the entry equal to the picked mode; the number of entries when none is.
int RUVIDI_get_picked_mode();
// 0 windowed, 1 full screen, 2 full screen even when already full screen. Writes one
// "Display %d: ..." line per display to standard output.
void RUVIDI_go_full_screen(int mode);
