// Text drawing of the widget layer that other subsystems call directly.
#pragma once

#include <string>

enum charset_t { font_regular = 0, font_bold = 1 };
enum just_t { just_left = 0, just_centre = 1, just_right = 2 };

// Draws text with its first line at (x, y) in palette colour col, breaking lines at blanks when
// the wrap width lies between 0 and 9999 (lines 10 units apart, going down). Returns the y of the
// line that would follow the last one drawn. Main thread.
float OGL_string(int col, float x, float y, const std::string& text, float wrap, charset_t font,
                 just_t just);
