// Clickable widgets: the push button, the check box and radio button with their typed forms,
// and the pop-up choice list. Immediate-mode: each call draws, hit-tests this frame's mouse,
// sets the hover help and returns 1 in the frame it acts. Buttons and check boxes ignore the
// mouse while a menu or pop-up is open. None of them takes the keyboard focus.
// Main thread only.
#pragma once

#include <string>
#include <vector>

// A push button centred on (x, y); width 0 or less: the label's width + 21. on shows it
// pressed; flash non-zero draws a click pressed at once (swapping the buffers), 2 also
// highlights the label while on. side is drawn to the right ("-" for none).
int BTN_action(float x, float y, float width, int on, int flash, std::string label,
               std::string side);
// A check box (style 0) or radio button (style 1) centred on (x, y + 3); a click toggles *value.
int BTN_bool(float x, float y, int* value, std::string label, int style);
int BTN_xbol(float x, float y, bool* value, std::string label);
int BTN_xchr(float x, float y, char* value, std::string label);
int BTN_xbyt(float x, float y, unsigned char* value, std::string label);
// A radio button standing for `choice`: a click sets *value to it; 1 on any click.
int BTN_is_int(float x, float y, int* value, int choice, std::string label);
// A pop-up choice list of the pieces of `choices` between separators; *choice is the shown
// entry (clamped). Returns 1 in the frame the user's pick arrives. A "|" in choices raises the
// crash alert.
int BTN_textlist(float x, float y, int* choice, std::string choices, std::string label,
                 char separator);

// ---- exposed for tests
// Width of a push button: `width`, or the label's left text width + 21 when width <= 0.
float BTN_action_width(float width, const std::string& label);
// The choice list's entries (false when choices holds a "|").
bool BTN_textlist_entries(const std::string& choices, char separator,
                          std::vector<std::string>* out);
// Frame width of a choice list whose widest entry is w, in interface language `lang`.
float BTN_textlist_frame_width(float w, int lang);
