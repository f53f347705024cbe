// SDL OpenGL contexts.
#include "platform/gl_context.h"

#include <SDL.h>

#include <cstdlib>

namespace {
std::string s_error;

// Mesa's software renderer starts one rasterizing thread per core and wakes all of them for
// every frame. This program's frames are flat and small: two threads draw one sooner than eight
// are woken, and an idle Welcome screen cost a quarter of a core on 8 cores against a seventh on
// 2. So the renderer is asked for two while it starts, unless the user set a number, and the
// variable is gone again once the first context exists: the simulator started from here must not
// inherit it. (Other drivers do not read it.)
const char* const k_renderer_threads = "LP_NUM_THREADS";
bool s_threads_asked = false;

void ask_two_renderer_threads() {
  static bool once = false;
  if (once) return;
  once = true;
  if (getenv(k_renderer_threads)) return;
  s_threads_asked = setenv(k_renderer_threads, "2", 0) == 0;
}

void forget_renderer_threads() {
  if (!s_threads_asked) return;
  s_threads_asked = false;
  unsetenv(k_renderer_threads);
}
}  // namespace

void PLAT_gl_request(int depth_bits, int samples) {
  ask_two_renderer_threads();
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_bits);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  // Fixed function, display lists and the ARB/EXT extensions: a compatibility context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

void* PLAT_gl_context_create(void* win, int share) {
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
  SDL_GLContext c = SDL_GL_CreateContext(static_cast<SDL_Window*>(win));
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (!c) s_error = SDL_GetError();
  forget_renderer_threads();  // the renderer has started by now, with or without a context
  return c;
}

int PLAT_gl_make_current(void* win, void* ctx) {
  if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(win), static_cast<SDL_GLContext>(ctx)) != 0) {
    s_error = SDL_GetError();
    return -1;
  }
  return 0;
}

void* PLAT_gl_current_context() { return SDL_GL_GetCurrentContext(); }
void* PLAT_gl_current_window() { return SDL_GL_GetCurrentWindow(); }

PLAT_pixel_format PLAT_gl_describe() {
  PLAT_pixel_format f;
  int v = 0;
  f.rgba = 1;
  if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &v) == 0) f.double_buffer = v;
  if (SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &v) == 0) f.red = v;
  if (SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &v) == 0) f.green = v;
  if (SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &v) == 0) f.blue = v;
  if (SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &v) == 0) f.alpha = v;
  if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &v) == 0) f.depth = v;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &v) == 0) f.sample_buffers = v;
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &v) == 0) f.samples = v;
  f.accelerated = SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &v) == 0 ? v : -1;
  return f;
}

int PLAT_gl_set_swap_interval(int interval) {
  if (SDL_GL_SetSwapInterval(interval) != 0) {
    s_error = SDL_GetError();
    return 1;
  }
  return 0;
}

void PLAT_gl_swap_current() {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (w) SDL_GL_SwapWindow(w);
}

std::string PLAT_gl_error() { return s_error; }
