// Sliders: the vertical scroll bar over an integer range and the horizontal slider over a float
// range. Immediate-mode: call once per frame with the caller's variable; neither takes the
// keyboard focus. Coordinates are window units, y upwards.
// Main thread only.
#pragma once

#include <string>

// A vertical scroll bar centred on x between y_bottom and y_top, bound to *value in [min, max]:
// min puts the knob at the top, max at the bottom. An arrow at each end steps by 1, a click on
// the track above or below the knob pages by 10, and holding the button on them repeats five
// times a second after a quarter second; dragging the knob follows the mouse, even outside the
// bar, until the button comes up.
//   index (0..3) picks the drag state: sliders drawn in one frame need different indices, since
//   two with the same index drag together. An index above 3 raises the crash alert "Too many
//   sliders!"; negative indices are not allowed.
//   x must be a whole number (the track needs one); the track's middle is rounded here.
//   max <= min draws the track only and returns 0.
// Returns 1 while the knob is being dragged, else 0. *value is clamped into [min, max] in every
// frame in which the range is not empty.
int BTN_vert_slider(int index, float x, float y_bottom, float y_top, int min, int max,
                    int* value);

// A horizontal slider from x to x + width on the line y, bound to *value between lo and hi
// (the two ends are kept at least 0.01 apart). colour is the palette slot of the fill bar (85:
// no fill). interactive 0 shows the value without a knob and ignores the mouse. label is
// "left|right{help"; caption is drawn centred above the bar. Returns 1 in a frame in which the
// held mouse, within 20 units of the bar, set the value; else 0.
int BTN_horz_slider(float x, float y, float width, int colour, float lo, float hi, float* value,
                    int interactive, std::string label, std::string caption);

// ---- geometry, exposed for tests
// Centre of the vertical slider's knob for value (before clamping): from y_top - 10 at min to
// y_bottom + 9 at max, kept between the two. Needs max > min.
float BTN_vert_slider_knob_y(float y_bottom, float y_top, int min, int max, int value);
// The value a drag with the mouse at mouse_y gives: min at y_top - 11, max at y_bottom + 11,
// clamped and truncated toward zero.
int BTN_vert_slider_drag_value(float y_bottom, float y_top, int min, int max, float mouse_y);
