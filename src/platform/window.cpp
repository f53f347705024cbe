// SDL windows and displays.
#include "platform/window.h"

#include <SDL.h>

namespace {
// The message of the latest failure in this layer; each new failure overwrites it, and success
// never clears it.
std::string s_error;
// The window set by PLAT_display_set_mode_window; PLAT_window_destroy empties it when that window
// goes.
SDL_Window* s_mode_window = nullptr;

SDL_Window* W(void* w) { return static_cast<SDL_Window*>(w); }

int sdl_count() {
  if (PLAT_video_init() != 0) return -1;
  const int n = SDL_GetNumVideoDisplays();
  // SDL reports an error as a negative count; zero displays is also given as -1, so callers see a
  // count of at least 1 or the failure value.
  return n < 1 ? -1 : n;
}

int sdl_bounds(int index, float* x, float* y, float* w, float* h) {
  SDL_Rect r;
  if (PLAT_video_init() != 0 || SDL_GetDisplayBounds(index, &r) != 0) return -1;
  *x = float(r.x);
  *y = float(r.y);
  *w = float(r.w);
  *h = float(r.h);
  return 0;
}

void to_mode(const SDL_DisplayMode& m, PLAT_display_mode* out) {
  out->width = m.w;
  out->height = m.h;
  // The bit depth comes from the pixel format, for example 32 for a 32-bit RGB format.
  out->bit_depth = int(SDL_BITSPERPIXEL(m.format));
  out->refresh = m.refresh_rate;
}

int sdl_current_mode(int index, PLAT_display_mode* out) {
  SDL_DisplayMode m;
  if (PLAT_video_init() != 0 || SDL_GetCurrentDisplayMode(index, &m) != 0) return -1;
  to_mode(m, out);
  return 0;
}

int sdl_mode_count(int index) {
  if (PLAT_video_init() != 0) return -1;
  const int n = SDL_GetNumDisplayModes(index);
  return n < 0 ? -1 : n;
}

int sdl_mode_at(int index, int i, PLAT_display_mode* out) {
  SDL_DisplayMode m;
  // Unlike its neighbours this does not call PLAT_video_init, so video must already be running
  // (PLAT_display_mode_count starts it).
  if (SDL_GetDisplayMode(index, i, &m) != 0) return -1;
  to_mode(m, out);
  return 0;
}

bool find_sdl_mode(int index, const PLAT_display_mode& want, SDL_DisplayMode* got) {
  SDL_DisplayMode w;
  SDL_zero(w);
  w.w = want.width;
  w.h = want.height;
  // Format 0 and refresh 0 let SDL take any format and any rate; the wanted bit depth is never
  // passed on. For 1000x700 with 1024x768 and 800x600 listed, SDL picks 1024x768, the closest mode
  // at least as large.
  w.refresh_rate = want.refresh > 0 ? want.refresh : 0;
  w.format = 0;
  return SDL_GetClosestDisplayMode(index, &w, got) != nullptr;
}

int sdl_best_mode(int index, const PLAT_display_mode& want, PLAT_display_mode* out) {
  SDL_DisplayMode got;
  // Failure here is 0, not -1: this function answers 1 for a found mode and 0 for none.
  if (PLAT_video_init() != 0 || !find_sdl_mode(index, want, &got)) return 0;
  to_mode(got, out);
  return 1;
}

// SDL changes a display's mode only for a full-screen window: the mode is given to the window
// that stands for the display, and takes effect while that window is full screen.
int sdl_switch_mode(int index, const PLAT_display_mode& mode) {
  SDL_DisplayMode got;
  if (PLAT_video_init() != 0 || !find_sdl_mode(index, mode, &got)) return 0;
  // With no mode window set, a mode that exists counts as switched although nothing changes on
  // screen.
  if (!s_mode_window) return 1;
  if (SDL_SetWindowDisplayMode(s_mode_window, &got) != 0) {
    s_error = SDL_GetError();
    return 0;
  }
  return 1;
}
}  // namespace

// Each PLAT_display_* function looks at its own member on every call, so the members can be filled
// or emptied one at a time.
PLAT_display_hooks plat_display_stand_in;

int PLAT_display_count() {
  const auto& h = plat_display_stand_in.count;
  return h ? h() : sdl_count();
}
int PLAT_display_bounds(int index, float* x, float* y, float* width, float* height) {
  const auto& h = plat_display_stand_in.bounds;
  return h ? h(index, x, y, width, height) : sdl_bounds(index, x, y, width, height);
}
int PLAT_display_current_mode(int index, PLAT_display_mode* out) {
  const auto& h = plat_display_stand_in.current_mode;
  return h ? h(index, out) : sdl_current_mode(index, out);
}
int PLAT_display_mode_count(int index) {
  const auto& h = plat_display_stand_in.mode_count;
  return h ? h(index) : sdl_mode_count(index);
}
int PLAT_display_mode_at(int index, int i, PLAT_display_mode* out) {
  const auto& h = plat_display_stand_in.mode_at;
  return h ? h(index, i, out) : sdl_mode_at(index, i, out);
}
int PLAT_display_best_mode(int index, const PLAT_display_mode& want, PLAT_display_mode* out) {
  const auto& h = plat_display_stand_in.best_mode;
  return h ? h(index, want, out) : sdl_best_mode(index, want, out);
}
int PLAT_display_switch_mode(int index, const PLAT_display_mode& mode) {
  const auto& h = plat_display_stand_in.switch_mode;
  return h ? h(index, mode) : sdl_switch_mode(index, mode);
}

void PLAT_display_set_mode_window(void* win) { s_mode_window = W(win); }

int PLAT_video_init() {
  // Checked first so repeated calls do not start the subsystem again.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    s_error = SDL_GetError();
    return -1;
  }
  return 0;
}

std::string PLAT_window_error() { return s_error; }

void* PLAT_window_create(int x, int y, int width, int height, int framed, int full) {
  if (PLAT_video_init() != 0) return nullptr;
  // Every window gets an OpenGL drawable, is shown at once and can be resized; borderless and
  // full-screen flags are added as asked.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (!framed) flags |= SDL_WINDOW_BORDERLESS;
  if (full) flags |= SDL_WINDOW_FULLSCREEN;
  // Created with an empty title; PLAT_window_set_title names it later.
  SDL_Window* w = SDL_CreateWindow("", x, y, width, height, flags);
  if (!w) {
    s_error = SDL_GetError();
    return nullptr;
  }
  return w;
}

void PLAT_window_destroy(void* win) {
  if (!win) return;
  // Cleared before the window goes, so sdl_switch_mode never reaches a destroyed window.
  if (W(win) == s_mode_window) s_mode_window = nullptr;
  SDL_DestroyWindow(W(win));
}

void PLAT_window_get_content(void* win, int* x, int* y, int* width, int* height) {
  int a = 0, b = 0, c = 0, d = 0;
  SDL_GetWindowPosition(W(win), &a, &b);
  SDL_GetWindowSize(W(win), &c, &d);
  if (x) *x = a;
  if (y) *y = b;
  if (width) *width = c;
  if (height) *height = d;
}

void PLAT_window_set_content(void* win, int x, int y, int width, int height) {
  SDL_SetWindowSize(W(win), width, height);
  SDL_SetWindowPosition(W(win), x, y);
}

void PLAT_window_drawable_size(void* win, int* width, int* height) {
  // Pixels of the GL drawable, which can be larger than the window's size in screen coordinates on
  // a high-density display.
  SDL_GL_GetDrawableSize(W(win), width, height);
}

void PLAT_window_set_title(void* win, const std::string& title) {
  if (win) SDL_SetWindowTitle(W(win), title.c_str());
}

int PLAT_window_set_fullscreen(void* win, int on) {
  // SDL_WINDOW_FULLSCREEN, not the desktop variant, so the display takes the mode given through
  // PLAT_window_set_mode.
  if (SDL_SetWindowFullscreen(W(win), on ? SDL_WINDOW_FULLSCREEN : 0) != 0) {
    s_error = SDL_GetError();
    return -1;
  }
  return 0;
}

int PLAT_window_set_mode(void* win, int width, int height, int bit_depth, int refresh) {
  PLAT_display_mode want;
  want.width = width;
  want.height = height;
  want.bit_depth = bit_depth;
  want.refresh = refresh;
  const int index = SDL_GetWindowDisplayIndex(W(win));
  SDL_DisplayMode got;
  // The display the window is on; when SDL cannot tell (a negative index) display 0 is used. The
  // bit depth stored in want is not used by find_sdl_mode.
  if (!find_sdl_mode(index < 0 ? 0 : index, want, &got)) return -1;
  if (SDL_SetWindowDisplayMode(W(win), &got) != 0) {
    s_error = SDL_GetError();
    return -1;
  }
  return 0;
}

int PLAT_window_is_fullscreen(void* win) {
  // SDL's desktop full-screen flag contains this bit too, so either kind of full screen answers 1.
  return (SDL_GetWindowFlags(W(win)) & SDL_WINDOW_FULLSCREEN) ? 1 : 0;
}
