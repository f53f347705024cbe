// Sliders.
//
//   vertical     BTN_vert_slider, BTN_vert_slider_knob_y, BTN_vert_slider_drag_value
//   horizontal   BTN_horz_slider
//
// Both are drawn from the skin every frame; the only state kept between frames is the drag
// state of the four vertical slider indices.
#include "widgets/slider.h"

#include <cmath>

#include "runtime/alert.h"
#include "widgets/host.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"

namespace {

// One drag state per vertical slider index: 1 from the frame the held mouse reaches the knob
// until the button comes up.
int slider_grabbed[4] = {0, 0, 0, 0};

float round_half_away(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

}  // namespace

float BTN_vert_slider_knob_y(float y_bottom, float y_top, int min, int max, int value) {
  const float hi = y_top - 10, lo = y_bottom + 9;
  const float span = float(max) - float(min);
  // Ranges too wide for a float to tell the two ends apart put the knob in the middle.
  if (span == 0) return (hi + lo) / 2;
  float y = hi + (float(value) - float(min)) * (lo - hi) / span;
  if (y < lo) y = lo;
  if (y > hi) y = hi;
  return y;
}

int BTN_vert_slider_drag_value(float y_bottom, float y_top, int min, int max, float mouse_y) {
  const float top = y_top - 11, bottom = y_bottom + 11;
  if (bottom == top) return int((double(min) + double(max)) / 2);
  float v = float(min) + (mouse_y - top) * (float(max) - float(min)) / (bottom - top);
  if (v < float(min)) v = float(min);
  if (v > float(max)) v = float(max);
  // A float may round an end of a wide range past what an int holds.
  if (double(v) >= double(max)) return max;
  if (double(v) <= double(min)) return min;
  return int(v);
}

int BTN_vert_slider(int index, float x, float y_bottom, float y_top, int min, int max,
                    int* value) {
  BTN_frame0(6, x, round_half_away((y_bottom + y_top) / 2), y_top - y_bottom);
  if (max <= min) return 0;
  const float knob_y = BTN_vert_slider_knob_y(y_bottom, y_top, min, max, *value);
  if (index > 3) {
    RUVIDI_alert(0, "Too many sliders!", "", "", "", t_crash, __FILE__, __LINE__);
    return 0;
  }
  int& grabbed = slider_grabbed[index];

  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool held = WID_button_held() != 0;
  if (held && std::fabs(mx - x) <= 11 && std::fabs(my - knob_y) <= 11) grabbed = 1;
  if (!held) grabbed = 0;
  // Values are worked in 64 bits so that a step past either end of a wide range cannot wrap.
  long long v = *value;
  if (grabbed) {
    v = BTN_vert_slider_drag_value(y_bottom, y_top, min, max, my);
  } else if (WID_click_now() || (WID_held_quarter() && WID_tick5())) {
    if (std::fabs(mx - x) <= 11) {
      if (my >= y_top && my <= y_top + 20) v -= 1;
      if (my >= y_bottom - 20 && my <= y_bottom) v += 1;
      if (my >= y_bottom && my <= y_top) v += my >= knob_y ? -10 : 10;
    }
  }
  if (v < min) v = min;
  if (v > max) v = max;
  *value = int(v);

  const int col = grabbed ? 56 : 61;
  BTN_util_element(x, y_top + 8, 92, 277, 9, 11, col);        // up arrow, t 266..288
  BTN_util_element(x, knob_y, 92, 252, 9, 12, col);           // knob, t 240..264
  BTN_util_element(x, y_bottom - 10, 92, 227, 9, 11, col);    // down arrow, t 216..238
  return grabbed;
}

int BTN_horz_slider(float x, float y, float width, int colour, float lo, float hi, float* value,
                    int interactive, std::string label, std::string caption) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  if (lo < hi && double(lo) + 0.01 > double(hi)) hi = float(double(lo) + 0.01);
  if (hi <= lo && double(hi) + 0.01 > double(lo)) lo = float(double(hi) + 0.01);

  BTN_frame1(7, x + width / 2, y, width, 61);
  BTN_util_draw_label(x - 8, y, 0, left, 0);
  BTN_util_draw_label(x + width + 8, y, 2, right, 0);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  if (mx >= x && mx <= x + width && my >= y - 7 && my <= y + 7) help = tip;
  OGL_string(52, x + width / 2, y + 15, caption, 9999, 0, 1);

  // The fill shows the value as it was when the frame began.
  float u = hi == lo ? width / 2 : width * (*value - lo) / (hi - lo);
  if (u < 0) u = 0;
  if (u > width) u = width;

  const float lower = lo < hi ? lo : hi, upper = lo < hi ? hi : lo;
  int result = 0;
  if (interactive && WID_button_held() && mx >= x - 20 && mx <= x + width + 20 &&
      my >= y - 20 && my <= y + 20) {
    float v = width == 0 ? (lower + upper) / 2 : lower + (mx - x) * (upper - lower) / width;
    if (v < lower) v = lower;
    if (v > upper) v = upper;
    *value = v;
    result = 1;
  }

  if (colour != 85 && u > 0) {
    const float f = 2 * round_half_away(float(int(u)) / 2);
    BTN_frame1(8, x + f / 2, y + 4, f, colour);
  }
  if (interactive) {
    float kx = upper == lower ? x + width / 2 : x + (*value - lower) * width / (upper - lower);
    if (kx < x) kx = x;
    if (kx > x + width) kx = x + width;
    BTN_util_element(kx, y + 2, 272, 278, 9, 11, 61);  // knob, s 263..281, t 267..289
  }
  return result;
}
