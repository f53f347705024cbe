// Desktop settings that the program's own widgets follow.
#pragma once

// The double-click interval in seconds: SDL's "SDL_MOUSE_DOUBLE_CLICK_TIME" hint (milliseconds)
// when set, else SDL's own default of half a second. Any thread.
float PLAT_double_click_seconds();
