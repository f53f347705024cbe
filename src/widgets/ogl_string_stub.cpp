// Least body until the text layer lands: draws nothing, but reports where the next line goes.
#include "widgets/ogl_string.h"

float OGL_string(int, float, float y, const std::string&, float, charset_t, just_t) {
  return y - 10.0f;
}
