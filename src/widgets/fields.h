// Number and character fields: the digit wheel and its family, the number display, the
// fixed-length character field and the longitude/latitude entry.
//
// A digit wheel is a row of 10-unit cells starting at x, one per digit (the last `decimals` of
// them after the point), with an up arrow above and a down arrow below each cell. A click on the
// row focuses the field and picks the hot cell; typed digits overwrite it (moving right), Left
// and Right move it, Up and Down step its place value, "+" and "-" set the sign, and a click on
// an arrow steps that cell without needing the focus. The value is kept within [min, max],
// within what the cells can show (lim) and to the shown decimals in every frame.
//   digits 1..10, decimals 0..digits; |value| x 10^decimals is worked as a 32-bit integer, so
//   larger magnitudes are held just below 2^31 while a digit is typed.
// All number fields share one hot cell and one key queue; the character fields share another.
// Immediate-mode: call once per frame. Main thread only.
#pragma once

#include <string>

#include "widgets/font.h"

// The digit wheel on a float kept within [min, max]. label is "left|right{help". Returns 1 when
// a key or a click changed the value in this frame (the clamping alone does not count).
int BTN_flt_range(float x, float y, float* value, int digits, int decimals, float min, float max,
                  std::string label);
// The wheel over [-lim, lim] with allow_negative, else [0, lim].
int BTN_flt(float x, float y, float* value, int digits, int decimals, int allow_negative,
            std::string label);
// BTN_flt on a float copy, written back in every frame: the double takes the wheel's clamped and
// snapped float value at once.
int BTN_dob(float x, float y, double* value, int digits, int decimals, int allow_negative,
            std::string label);
// The wheel over [0, lim].
void BTN_weight(float x, float y, float* value, int digits, int decimals, std::string label);
// A coordinate field: axis "x", "y" or "z" turns the label's help text into a sentence about the
// reference point (composed in global_c_str_ram); "-" uses the label as it is.
int BTN_xyz(float x, float y, float* value, float min, float max, std::string label, char axis,
            int digits, int decimals);
int BTN_xyz(float x, float y, float* value, int allow_negative, std::string label, char axis,
            int digits, int decimals);
// The wheel on a float copy of a double, written back only when the wheel changed it: an
// untouched double keeps its exact value, even outside the range.
int BTN_dob_range(float x, float y, double* value, int digits, int decimals, float min, float max,
                  std::string label);
// Integer fields (0 decimals) on a float copy written back in every frame, truncated toward 0.
int BTN_int_range(float x, float y, int* value, int digits, float min, float max,
                  std::string label);
int BTN_int(float x, float y, int* value, int digits, int allow_negative, std::string label);
// Grid forms: column i ends at 75 (i + 1), rows are 50 apart (x = 75 i + 75 - 10 digits,
// y = 50 j + 25).
int BTN_fltij(float i, float j, float* value, int digits, int decimals, int allow_negative,
              std::string label);
int BTN_flt_rangeij(float i, float j, float* value, int digits, int decimals, float min, float max,
                    std::string label);

// A number in a text well with the label's two sides; no input. Cells are 8 units wide for
// charset 3, 10 for charset 4 and 6 otherwise.
void BTN_display_number(float x, float y, float value, int digits, int decimals,
                        const std::string& label, charset_t charset);

// The character field over the first `length` bytes of text (which must hold length bytes and a
// terminating zero; the terminator is never written). Each cell steps through the wheel blank,
// 0-9, A-Z, "-": Down and the lower arrow go forward, Up and the upper arrow back; typed
// digits, letters, blanks and "-" are written upper-cased and move the hot cell right.
void BTN_chars(float x, float y, char* text, int length, std::string label);

// Longitude and latitude in degrees and minutes: two rows of fields at (*x, *y), moving *y down
// 100 units. Writes *lon and *lat in every call; 1 when any field changed.
int enter_lat_lon(float* x, float* y, float* lon, float* lat);

// ---- exposed for tests
// The largest magnitude digits cells with decimals after the point can show.
float BTN_number_lim(int digits, int decimals);
// The shared hot cells of the number fields and of the character fields.
int& BTN_number_hot_digit();
int& BTN_chars_hot_digit();
// The character wheel: the symbol after (step +1) or before (step -1) c, which is upper-cased
// first and counts as "0" when it is not in the wheel.
char BTN_chars_step(char c, int step);
