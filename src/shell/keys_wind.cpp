// The key-binding editor, drawn inside a sub-window with the widget toolkit.
#include "shell/keys.h"

void keys_class::keys_wind(int /*compact*/) {
  // Drawn once the toolkit's panels, sliders and radio items are linked in.
}
