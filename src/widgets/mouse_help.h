// The mouse help and the pointer. A hovered widget assigns its help text to `help` while it is
// drawn; once per pass, after the widgets, help.mouse_help_per_wind shows it in a box by the
// pointer when the mouse has been still for more than a second, empties it, and settles the
// cursor (system arrow, hidden, or a skin shape drawn at the pointer).
// Main thread only.
#pragma once

#include <string>

class help_class : public std::string {
 public:
  using std::string::operator=;
  // Draws the pending help, clears it, settles the cursor for window id `window`.
  void mouse_help_per_wind(int window);
};
extern help_class help;

// ---- decisions, exposed for tests
// Height of the help box for a text of `bytes` bytes: 10 per 50 bytes plus 20, within 60..300.
int HELP_box_height(size_t bytes);
// Content origin (x, y) of the help box for the pointer at (mx, my) in window units.
void HELP_box_place(float mx, float my, int box_h, float org_x, float org_y, int screen_w,
                    int screen_h, float* x, float* y);
// The cursor kind after the idle, dialog-window and corner rules.
int HELP_cursor_kind(int kind, float now, float last_move, int window, float mx, float my,
                     float win_dx);
// The skin rectangle (pixels) and hot offset of cursor kind 3 and above; `held` picks the
// pressed look of kinds 18 and 19.
struct HELP_shape {
  float u0, u1, v0, v1;
  float hot_x, hot_y;
};
HELP_shape HELP_cursor_shape(int kind, int held);
