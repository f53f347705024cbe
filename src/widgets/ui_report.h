// The interface as a test sees it: when the environment variable VELORN_UI_REPORT names a file,
// the program writes there what its window shows (the current view, the wizard's screen and
// every drawn button, check box, radio button, choice list and field with its label, its
// rectangle in window pixels and whether it is enabled), so that a test can click a control by
// what it shows and wait for the state its click changes, instead of copying coordinates.
//
// The file is rewritten only when what it holds changed, and always whole: written beside it and
// renamed over it, so a reader never sees half of it. Its lines:
//   ui 1                          the format
//   view <id>                     wins.win_now at the end of the frame
//   screen <name>                 the wizard screen last drawn (as the log names it)
//   presses <n>                   mouse presses the program has taken since it started
//   releases <n>                  mouse releases it has taken
//   keys <n>                      key presses it has taken
//   wheels <n>                    wheel or scroll events it has taken
//   acted <n> <label>             the n-th control action, and which control took it
//   drawn <n>                     this frame was drawn after the first n actions: once it
//                                 reaches a click's action, the screen shows its effect
//   pointer <x> <y>               the mouse as the frame's pass took it, in window pixels
//   <kind> <enabled> <value> <left> <top> <width> <height> <label>
//                                 one per control drawn in the current view this frame; kind is
//                                 button, check, radio, choice or field; value is 1/0 for a
//                                 check box or radio button, the choice's index, else 0; the
//                                 rectangle is where a click takes, y downwards from the top
//
// Without the variable nothing is recorded: each hook is one test of UIR_on. Main thread only.
#pragma once

#include <string>

enum UIR_kind { uir_button, uir_check, uir_radio, uir_choice, uir_field };

// True while a report file is open.
extern bool UIR_on;

// Opens the report named by VELORN_UI_REPORT, if any. Called once at start-up.
void UIR_open_from_env();
// Writes the report to `path` from now on; "" stops reporting. Tests that draw in-process.
void UIR_open(const std::string& path);

// A control drawn this frame; the rectangle in view units of the current view (y upwards).
// `label` as drawn: a leading "-" (the no-wrap mark) is dropped.
void UIR_control(UIR_kind kind, float left, float bottom, float right, float top, bool enabled,
                 int value, const std::string& label);
// The control `label` acted on a click (or toggled) in this frame.
void UIR_acted(const std::string& label);
// The wizard's current screen.
void UIR_screen(const std::string& name);
// The shell took an input event: a mouse press or release, a key press, a wheel or scroll step.
void UIR_input(bool press, bool release, bool key, bool wheel);
// End of a frame (after the buffers swapped): writes the report when it changed.
void UIR_end_frame();

// A label of the form "left|right{help" as the control draws it: both sides, joined by a blank.
std::string UIR_label_of(const std::string& left, const std::string& right);
