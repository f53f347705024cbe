// Least bodies until the widget toolkit lands: nothing is drawn and nothing is ever clicked.
#include "widgets/widgets.h"

float OGL_string(int /*col*/, float /*x*/, float y, const std::string& /*text*/, float /*wrap*/,
                 charset_t /*font*/, just_t /*just*/) {
  return y - 10;
}

int BTN_action(float, float, float, int, int, const std::string&, const std::string&) { return 0; }

void BTN_fillwin(int, int) {}

void BTN_unfocus_any() {}
