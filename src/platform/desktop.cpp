// Desktop settings, read through SDL so that they match the events SDL delivers.
#include "platform/desktop.h"

#include <SDL.h>

#include <cstdlib>

float PLAT_double_click_seconds() {
  const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  if (hint && *hint) {
    int ms = std::atoi(hint);
    if (ms > 0) return ms / 1000.0f;
  }
  return 0.5f;
}
