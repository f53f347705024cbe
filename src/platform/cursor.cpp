#include "platform/cursor.h"

#include <SDL.h>

void PLAT_show_cursor(bool show) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void PLAT_arrow_cursor() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Made once and kept: SDL_SetCursor keeps using the cursor it was given.
  static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (arrow) SDL_SetCursor(arrow);
}
