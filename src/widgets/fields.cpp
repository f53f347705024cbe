// Number and character fields.
//
//   the digit wheel      BTN_flt_range (focus, keys, arrow bands, clamping, drawing)
//   its family           BTN_flt, BTN_dob, BTN_weight, BTN_xyz, BTN_dob_range, BTN_int_range,
//                        BTN_int, BTN_fltij, BTN_flt_rangeij
//   display only         BTN_display_number
//   characters           BTN_chars
//   degrees and minutes  enter_lat_lon
#include "widgets/fields.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "widgets/focus.h"
#include "widgets/host.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"
#include "widgets/ui_report.h"

namespace {

// Number and character entry fields in immediate mode, built around BTN_flt_range. In each frame
// it hit-tests the mouse and registers with the focus ring through its shared key queue. If
// focused, it applies the queued keys through take_keys, then handles clicks on the arrow bands.
// After that it clamps the value to [min, max] and to ±lim, rounds it to the shown decimals and
// draws it. The other number fields only choose a range from BTN_number_lim or pass a float copy
// of a double or int. BTN_chars follows the same pattern with its own queue, its own hot cell and
// a 38-symbol wheel. Because each family shares one hot cell, focusing a field reuses the index
// another field left behind. enter_lat_lon splits each angle into degrees and minutes fields and
// joins them back together.
enum { vk_left = 37, vk_up = 38, vk_right = 39, vk_down = 40 };

// The number fields' shared hot cell and key queue.
int num_hot_digit = 0;
// Parallel queue slots for the number fields: char, virtual key, flags and owner id, with
// num_ctr_slot counting the used entries. The dispatcher fills them and take_keys empties them.
int num_char_slot[64], num_vkey_slot[64], num_flag_slot[64], num_id_slot[64];
int num_ctr_slot = 0;
// The character fields' own.
int chr_hot_digit = 0;
// The character fields' parallel queue, kept separate from the number fields' queue.
int chr_char_slot[64], chr_vkey_slot[64], chr_flag_slot[64], chr_id_slot[64];
int chr_ctr_slot = 0;

// Wheel order: blank at index 0, then the digits at 1 to 10, the letters, and '-' last. That is 38
// symbols, matching kWheelSize.
const char kWheel[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
const int kWheelSize = 38;

// 10^n by repeated multiplication; 1 for n of 0 or less.
int64_t pow10i(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Takes this field's keys off a shared queue, in order, and hands each key-down or repeat to
// `apply`. A queue whose entries have all been taken is emptied.
template <class F>
void take_keys(int id, int* chars, int* vkeys, int* flags, int* ids, int* count, F apply) {
  // A negative count is reset to 0 and nothing is taken.
  if (*count <= 0) {
    *count = 0;
    return;
  }
  // live counts the entries still owned before this pass clears them, so entries taken in this
  // call keep count from resetting until the next call finds them all cleared.
  int live = 0;
  for (int i = 0; i < *count && i < 64; ++i) {
    if (ids[i] != 0) ++live;
    if (ids[i] != id || (chars[i] == 0 && vkeys[i] == 0)) continue;
    const int ch = chars[i], vkey = vkeys[i], fl = flags[i];
    chars[i] = vkeys[i] = flags[i] = ids[i] = 0;
    // Flag bit 16 marks a key-up, which is removed from the queue without being applied.
    if (fl & 16) continue;
    apply(ch, vkey);
  }
  if (live == 0) *count = 0;
}

// One cell's up and down arrows, centred on x + 10k + 6.
void draw_cell_arrows(float x, float y, int k) {
  // Cell k spans x + 10k to x + 10k + 10. Its down arrow sits 10 below the row and its up arrow 18
  // above.
  const float cx = x + 10 * float(k) + 6;
  BTN_util_element(cx, y - 10, 90, 187, 7, 9, 61);  // down: s 83..97, t 178..196
  BTN_util_element(cx, y + 18, 90, 206, 7, 9, 61);  // up: t 197..215
}

int wheel_index(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  // A zero char is kept away from strchr, which would match the string's terminator and give index
  // 38, outside the wheel.
  const char* p = c ? std::strchr(kWheel, c) : nullptr;
  return p ? int(p - kWheel) : 1;  // not in the wheel: "0"
}

}  // namespace

float BTN_number_lim(int digits, int decimals) {
  // Fewer than one digit can show nothing, so the limit is 0.
  if (digits < 1) return 0;
  // 10^(digits - 1) / 10^decimals times 9.99... (digits - 1 nines after the point).
  const float nines = float(double(pow10i(digits) - 1) / double(pow10i(digits - 1)));
  // Example with digits 3 and decimals 1: nines = 999 / 100 = 9.99, times 100 / 10 = 10, gives
  // 99.9.
  return float(pow10i(digits - 1)) / float(pow10i(decimals)) * nines;
}

int& BTN_number_hot_digit() { return num_hot_digit; }
int& BTN_chars_hot_digit() { return chr_hot_digit; }

char BTN_chars_step(char c, int step) {
  // Adding kWheelSize keeps the index non-negative. Blank stepped by -1 gives (0 - 1 + 38) % 38 =
  // 37, which is '-', and '-' stepped by +1 wraps to blank.
  const int i = (wheel_index(c) + step + kWheelSize) % kWheelSize;
  return kWheel[i];
}

int BTN_flt_range(float x, float y, float* value, int digits, int decimals, float min, float max,
                  std::string label) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  const float right_x = x + 10 * float(digits);
  // Focus id from the position. For example, (100, 50) gives 819250. BTN_chars uses the same
  // formula, so fields at the same spot share an id.
  const int id = int(x) * 8192 + int(y);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool over_row = mx >= x && mx <= right_x && my >= y - 2 && my <= y + 8;
  if (over_row) help = tip;

  int ask = 0;
  if (!WID_menu_open() && over_row && WID_click_now()) {
    ask = 1;
    // The column under the mouse, with a 2-unit offset. For example, mx = x + 25 gives 2.3, which
    // becomes cell 2.
    num_hot_digit = int((mx - 2 - x) / 10);
  }
  // ask requests the focus. The result is 1 while this field holds it, and the accept mask tells
  // the dispatcher which key classes to queue for it.
  const int has = BTN_register_focus(id, num_char_slot, num_vkey_slot, num_flag_slot, num_id_slot,
                                     &num_ctr_slot, 64, 0xD0, ask);
  if (UIR_on) {
    const std::string shown = UIR_label_of(left, right);
    UIR_control(uir_field, x, y - 2, right_x, y + 8, true, has ? 1 : 0, shown);
    if (ask) UIR_acted(shown);
  }
  if (has) {
    // The hot cell is shared, so an index left by a wider field is clamped into this row.
    if (num_hot_digit > digits - 1) num_hot_digit = digits - 1;
    if (num_hot_digit < 0) num_hot_digit = 0;
  }

  const float scale = float(pow10i(decimals));
  int changed = 0;
  take_keys(id, num_char_slot, num_vkey_slot, num_flag_slot, num_id_slot, &num_ctr_slot,
            [&](int ch, int vkey) {
              if (vkey == vk_left) {
                // Left and Right wrap around the row.
                if (--num_hot_digit < 0) num_hot_digit = digits - 1;
              } else if (vkey == vk_right) {
                if (++num_hot_digit >= digits) num_hot_digit = 0;
              } else if (vkey == vk_up || vkey == vk_down) {
                // The hot cell's place value. For example, with digits 4, decimals 1 and hot cell
                // 0: 10^3 / 10 = 100.
                const float place = float(pow10i(digits - num_hot_digit - 1)) / scale;
                *value += vkey == vk_up ? place : -place;
                changed = 1;
              } else if (ch >= '0' && ch <= '9') {
                // Held just below 2^31 so that the digit arithmetic stays within its integer.
                float scaled = std::fabs(*value) * scale;
                if (scaled > 2147483520.0f) scaled = 2147483520.0f;
                // Example with value 12.3, decimals 1, digits 4 and hot cell 1: n = 123, M = 100
                // and old = 1. Typing '5' adds 400, giving 523, which is 52.3. The sign is put
                // back afterwards.
                int64_t n = lroundf(scaled);
                const int64_t M = pow10i(digits - num_hot_digit - 1);
                const int64_t old = (n / M) % 10;
                n += M * (ch - '0' - old);
                const float v = float(double(n) / double(scale));
                *value = *value < 0 ? -v : v;
                if (++num_hot_digit >= digits) num_hot_digit = 0;
                changed = 1;
              } else if (ch == '+') {
                // '+' applies only to fields whose range allows negatives, and '-' only when max
                // is 0 or more. The clamp below pulls a negative value back up to a non-negative
                // min.
                if (min < 0) {
                  *value = std::fabs(*value);
                  changed = 1;
                }
              } else if (ch == '-') {
                if (max >= 0) {
                  *value = -std::fabs(*value);
                  changed = 1;
                }
              }
            });

  // The arrow bands above and below the row.
  if (!WID_menu_open() && !over_row && mx >= x && mx <= right_x && my >= y - 18 &&
      my <= y + 24) {
    // The band is split at y + 3: the upper part steps up (cursor kind 20) and the lower part
    // steps down (21).
    const bool up = my > y + 3;
    WID_cursor_kind() = up ? 20 : 21;
    if (WID_click_now()) {
      // place starts at the leftmost cell's value and divides by 10 per cell, so a click in cell k
      // adds or subtracts 10^(digits - 1 - k) / scale. Only the first 10 cells are tested.
      float place = float(pow10i(digits - 1)) / scale;
      for (int k = 0; k < digits && k < 10; ++k) {
        if (mx >= x + 10 * float(k) && mx <= x + 10 * float(k) + 10) {
          *value += up ? place : -place;
          changed = 1;
        }
        place /= 10;
      }
    }
  }

  // Range, what the cells can show, and the shown decimals.
  const float lim = BTN_number_lim(digits, decimals);
  // Order: the caller's range first, then what the cells can show, then rounding to the shown
  // decimals. For example, 1.26 with 1 decimal becomes 1.3.
  if (*value < min) *value = min;
  if (*value > max) *value = max;
  if (*value < -lim) *value = -lim;
  if (*value > lim) *value = lim;
  *value = float(std::round(double(*value) * double(scale)) / double(scale));

  BTN_frame1(9, x + 5 * float(digits) - 1, y + 3, 10 * float(digits) + 15, 61);
  for (int k = 0; k < digits; ++k) draw_cell_arrows(x, y, k);
  BTN_util_draw_label(x - 12, y, 0, left, 0);
  BTN_util_draw_label(right_x + 12, y, 2, right, 0);
  // The hot cell is highlighted only while this field has the focus.
  if (has) WID_fillrect(66, 1.0f, x + 10 * float(num_hot_digit) + 2, y - 2, 9, 11);
  OGL_number(54, x + 4, y - 1, *value, digits, decimals, 4, format_plain, 0);
  return changed;
}

int BTN_flt(float x, float y, float* value, int digits, int decimals, int allow_negative,
            std::string label) {
  const float lim = BTN_number_lim(digits, decimals);
  return BTN_flt_range(x, y, value, digits, decimals, allow_negative ? -lim : 0, lim, label);
}

int BTN_dob(float x, float y, double* value, int digits, int decimals, int allow_negative,
            std::string label) {
  // v is written back even without a change, so the double takes the wheel's clamped and rounded
  // float in every frame.
  float v = float(*value);
  const int r = BTN_flt(x, y, &v, digits, decimals, allow_negative, label);
  *value = v;
  return r;
}

void BTN_weight(float x, float y, float* value, int digits, int decimals, std::string label) {
  BTN_flt_range(x, y, value, digits, decimals, 0, BTN_number_lim(digits, decimals), label);
}

int BTN_xyz(float x, float y, float* value, float min, float max, std::string label, char axis,
            int digits, int decimals) {
  if (axis == '-') return BTN_flt_range(x, y, value, digits, decimals, min, max, label);
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  const char* opening = "";
  if (axis == 'x') opening = "This is how far to the side of the reference point the ";
  if (axis == 'y') opening = "This is how far above the reference point the ";
  if (axis == 'z') opening = "This is how far behind the reference point the ";
  global_c_str_ram = left + "|" + right + " { " + opening + tip +
                     " is. The reference point may be any point on the aircraft, but you have to "
                     "use the SAME reference point for ALL the data you enter on the aircraft. "
                     "The nose of the aircraft is a typical reference point.";
  return BTN_flt_range(x, y, value, digits, decimals, min, max, global_c_str_ram);
}

int BTN_xyz(float x, float y, float* value, int allow_negative, std::string label, char axis,
            int digits, int decimals) {
  const float lim = BTN_number_lim(digits, decimals);
  return BTN_xyz(x, y, value, allow_negative ? -lim : 0, lim, label, axis, digits, decimals);
}

int BTN_dob_range(float x, float y, double* value, int digits, int decimals, float min, float max,
                  std::string label) {
  float v = float(*value);
  const int r = BTN_flt_range(x, y, &v, digits, decimals, min, max, label);
  // Written back only on a change, so an untouched double keeps its exact value.
  if (r) *value = v;
  return r;
}

int BTN_int_range(float x, float y, int* value, int digits, float min, float max,
                  std::string label) {
  float v = float(*value);
  const int r = BTN_flt_range(x, y, &v, digits, 0, min, max, label);
  *value = int(v);
  return r;
}

int BTN_int(float x, float y, int* value, int digits, int allow_negative, std::string label) {
  const float lim = BTN_number_lim(digits, 0);
  return BTN_int_range(x, y, value, digits, allow_negative ? -lim : 0, lim, label);
}

int BTN_fltij(float i, float j, float* value, int digits, int decimals, int allow_negative,
              std::string label) {
  // Example with i 1 and digits 4: x = 110, so the 40-unit row ends at 150 = 75 × 2. j 2 gives y =
  // 125.
  return BTN_flt(75 * i + 75 - 10 * float(digits), 50 * j + 25, value, digits, decimals,
                 allow_negative, label);
}

int BTN_flt_rangeij(float i, float j, float* value, int digits, int decimals, float min, float max,
                    std::string label) {
  return BTN_flt_range(75 * i + 75 - 10 * float(digits), 50 * j + 25, value, digits, decimals,
                       min, max, label);
}

void BTN_display_number(float x, float y, float value, int digits, int decimals,
                        const std::string& label, charset_t charset) {
  std::string left, right;
  BTN_expand_label(label, &left, &right, nullptr);
  // Width of one cell per charset; h is the whole well.
  const float c = charset == 3 ? 8 : charset == 4 ? 10 : 6;
  const float h = float(digits) * c;
  BTN_frame1(9, x + h / 2 - 1, y + 3, h + 15, 61);
  BTN_util_draw_label(x - 12, y, 0, left, 0);
  BTN_util_draw_label(x + h + 12, y, 2, right, 0);
  // Charset 4 is drawn from the left edge, like the digit wheel; the others are anchored at the
  // well's right end.
  if (charset == 4)
    OGL_number(54, x + 4, y - 1, value, digits, decimals, 4, format_plain, 0);
  else
    OGL_number(54, x + h + 2, y - 1, value, digits, decimals, charset, format_plain, 2);
}

void BTN_chars(float x, float y, char* text, int length, std::string label) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  const int id = int(x) * 8192 + int(y);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const float row_right = x + 10 * float(length);
  int ask = 0, row_clicked = 0;
  if (!WID_menu_open() && WID_click_now() && mx >= x && mx <= row_right && my >= y - 2 &&
      my <= y + 8) {
    ask = 1;
    // No 2-unit offset here, unlike the number fields.
    chr_hot_digit = int((mx - x) / 10);
    row_clicked = 1;
  }
  const int has = BTN_register_focus(id, chr_char_slot, chr_vkey_slot, chr_flag_slot, chr_id_slot,
                                     &chr_ctr_slot, 64, 0x1F0, ask);
  if (UIR_on) {
    const std::string shown = UIR_label_of(left, right);
    UIR_control(uir_field, x, y - 2, row_right, y + 8, true, has ? 1 : 0, shown);
    if (ask) UIR_acted(shown);
  }
  if (has) {
    if (chr_hot_digit > length - 1) chr_hot_digit = length - 1;
    if (chr_hot_digit < 0) chr_hot_digit = 0;
  }

  take_keys(id, chr_char_slot, chr_vkey_slot, chr_flag_slot, chr_id_slot, &chr_ctr_slot,
            [&](int ch, int vkey) {
              // A field of no length ignores its keys, though take_keys has already removed them
              // from the queue.
              if (length <= 0) return;
              // A hot cell left by a longer field is brought into this one before it is used.
              if (chr_hot_digit > length - 1 || chr_hot_digit < 0) chr_hot_digit = 0;
              char& cell = text[chr_hot_digit];
              if (vkey == vk_left) {
                if (--chr_hot_digit < 0) chr_hot_digit = length - 1;
              } else if (vkey == vk_right) {
                if (++chr_hot_digit >= length) chr_hot_digit = 0;
              } else if (vkey == vk_down) {
                cell = BTN_chars_step(cell, 1);
              } else if (vkey == vk_up) {
                cell = BTN_chars_step(cell, -1);
              } else if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '-') {
                // Lower-case letters are stored upper-cased, matching the wheel.
                cell = char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
                if (++chr_hot_digit >= length) chr_hot_digit = 0;
              }
            });

  BTN_frame1(9, x + 5 * float(length) + 1, y + 3, 10 * float(length) + 11, 61);
  for (int k = 0; k < length; ++k) draw_cell_arrows(x, y, k);
  BTN_util_draw_label(x - 6, y, 0, left, 0);
  if (has) WID_fillrect(66, 1.0f, x + 10 * float(chr_hot_digit) + 2, y - 2, 9, 11);
  // Shows text up to its first zero byte or length bytes, whichever comes first.
  OGL_string(54, x + 3, y - 1, std::string(text, strnlen(text, size_t(length < 0 ? 0 : length))),
             9999, 4, 0);

  for (int k = 0; k < length; ++k) {
    const float l = x + 10 * float(k), r = l + 10;
    if (mx < l || mx > r) continue;
    if (my >= y - 2 && my <= y + 8) help = tip;
    // row_clicked stops the click that focused the row from also stepping a cell, since the row
    // lies inside the arrow band.
    if (WID_click_now() && !row_clicked && my >= y - 18 && my <= y + 24) {
      const bool up = my > y + 3;
      // The upper arrow steps back and the lower one forward. For example, 'A' stepped up becomes
      // '9'.
      text[k] = BTN_chars_step(text[k], up ? -1 : 1);
      WID_cursor_kind() = up ? 20 : 21;
    }
  }
}

int enter_lat_lon(float* x, float* y, float* lon, float* lat) {
  struct split {
    float d, m, lower;
  };
  auto cut = [](float v) {
    split s;
    // Whole degrees, with the minutes as the unsigned remainder. For example, -12.5 gives d = -12
    // and m = 30.
    s.d = std::trunc(v);
    if (s.d != 0) {
      s.m = std::fabs(v - s.d) * 60;
      s.lower = 0;
    } else {
      // Under one degree, d is 0, so the sign lives in the minutes, whose field then allows down
      // to -60. For example, -0.5 gives m = -30.
      s.m = v * 60;
      s.lower = -60;
    }
    return s;
  };
  auto join = [](const split& s) {
    if (s.d == 0) return float(double(s.m) / 60);
    // The minutes take d's sign. For example, d -12 and m 30 gives -12 - 0.5 = -12.5.
    return float(double(s.d) + (s.d < 0 ? -1.0 : 1.0) * double(s.m) / 60);
  };
  split o = cut(*lon), a = cut(*lat);
  int changed = 0;
  *y -= 50;
  changed |= BTN_flt(*x, *y, &o.d, 3, 0, 1, "lon:");
  changed |= BTN_flt_range(*x + 50, *y, &o.m, 5, 3, o.lower, 60, "");
  *y -= 50;
  changed |= BTN_flt(*x + 10, *y, &a.d, 2, 0, 1, "lat:");
  changed |= BTN_flt_range(*x + 50, *y, &a.m, 5, 3, a.lower, 60, "");
  *lon = join(o);
  *lat = join(a);
  return changed ? 1 : 0;
}
