// The window system's events over SDL: SDL_WaitEventTimeout for the first event of a drain,
// SDL_PollEvent for the rest.
#include "platform/window_events.h"

#include <SDL.h>
#include <signal.h>

#include <cmath>

#include "platform/keyboard.h"

namespace {

// The first termination signal that came; written only by the handler.
volatile sig_atomic_t stop_signal_seen = 0;

void on_stop_signal(int sig) {
  if (!stop_signal_seen) stop_signal_seen = sig;
}

int mod_bits(SDL_Keymod m) {
  int b = 0;
  if (m & KMOD_GUI) b |= 0x100;
  if (m & KMOD_SHIFT) b |= 0x200;
  if (m & KMOD_CAPS) b |= 0x400;
  if (m & KMOD_ALT) b |= 0x800;
  if (m & KMOD_CTRL) b |= 0x1000;
  return b;
}

// Turns one SDL event into a record; false for events the shell does not care about.
bool translate(const SDL_Event& e, PLAT_event* ev) {
  *ev = PLAT_event();
  ev->modifiers = mod_bits(SDL_GetModState());
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
      int kind = e.type == SDL_KEYUP ? plat_ev_key_up
                 : e.type == SDL_TEXTINPUT ? plat_ev_text
                 : e.key.repeat ? plat_ev_key_repeat
                                : plat_ev_key_down;
      // Modifier and lock keys make no key event of their own.
      if (kind != plat_ev_text && e.key.keysym.scancode >= SDL_SCANCODE_LCTRL &&
          e.key.keysym.scancode <= SDL_SCANCODE_RGUI)
        kind = plat_ev_none;
      if (kind != plat_ev_text && e.key.keysym.scancode == SDL_SCANCODE_CAPSLOCK)
        kind = plat_ev_none;
      // The keyboard layer turns it into a key for keys_class::handle_key_raw.
      PLAT_keyboard_sdl_event(e);
      ev->window = SDL_GetWindowFromID(e.type == SDL_TEXTINPUT ? e.text.windowID
                                                               : e.key.windowID);
      ev->kind = kind;
      return kind != plat_ev_none;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Every button counts as the one button of the original.
      ev->kind = e.type == SDL_MOUSEBUTTONDOWN ? plat_ev_mouse_down : plat_ev_mouse_up;
      ev->window = SDL_GetWindowFromID(e.button.windowID);
      ev->x = e.button.x;
      ev->y = e.button.y;
      return true;
    case SDL_MOUSEWHEEL: {
      ev->window = SDL_GetWindowFromID(e.wheel.windowID);
      const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      const float py = e.wheel.preciseY * flip;
      if (e.wheel.y != 0 && std::fabs(py - float(e.wheel.y * flip)) < 1e-4f) {
        ev->kind = plat_ev_wheel;
        ev->axis = 0;
        ev->delta = e.wheel.y * flip;
      } else if (e.wheel.y == 0 && e.wheel.x != 0 && e.wheel.preciseY == 0.0f) {
        ev->kind = plat_ev_wheel;
        ev->axis = 1;
        ev->delta = e.wheel.x * flip;
      } else if (py != 0.0f) {
        // A touchpad's smooth scroll: quarter steps, as the scroll rule counts them.
        ev->kind = plat_ev_scroll;
        ev->delta = int(std::lround(py * 4.0f));
      } else {
        return false;
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      ev->window = SDL_GetWindowFromID(e.window.windowID);
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ev->kind = plat_ev_resize;
          if (ev->window)
            SDL_GL_GetDrawableSize((SDL_Window*)ev->window, &ev->w, &ev->h);
          else
            ev->w = e.window.data1, ev->h = e.window.data2;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          ev->kind = plat_ev_update;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev->kind = plat_ev_activate;
          ev->active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          ev->kind = plat_ev_quit;
          return true;
        default:
          return false;
      }
    case SDL_QUIT:
      ev->kind = plat_ev_quit;
      return true;
    default:
      return false;
  }
}

}  // namespace

int PLAT_next_event(PLAT_event* ev, int wait_ms) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  SDL_Event e;
  bool first = true;
  for (;;) {
    const int got = first && wait_ms > 0 ? SDL_WaitEventTimeout(&e, wait_ms) : SDL_PollEvent(&e);
    first = false;
    if (!got) return 0;
    if (translate(e, ev)) return 1;
  }
}

void PLAT_events_discard() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool PLAT_mouse_in_window(void* window, int* x, int* y) {
  if (!window || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // While the pointer is over the window (or held captured by a drag), the window's own motion
  // events know where it is. The global state is a cache that X refreshes only on raw device
  // motion, so a pointer moved by warping (as test input does) would stay where it was.
  if (SDL_GetMouseFocus() == (SDL_Window*)window) {
    SDL_GetMouseState(x, y);
    return true;
  }
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition((SDL_Window*)window, &wx, &wy);
  *x = gx - wx;
  *y = gy - wy;
  return true;
}

void PLAT_warp_mouse(void* window, int x, int y) {
  if (window && SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseInWindow((SDL_Window*)window, x, y);
}

int PLAT_modifier_bits() { return mod_bits(SDL_GetModState()); }

bool PLAT_window_in_front(void* window) {
  return window && (SDL_GetWindowFlags((SDL_Window*)window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void PLAT_raise_window(void* window) {
  if (window) SDL_RaiseWindow((SDL_Window*)window);
}

int PLAT_take_key_char() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return 0;
  if (e.type != SDL_KEYDOWN) return 0;
  const SDL_Keycode k = e.key.keysym.sym;
  return (k > 0 && k < 128) ? int(k) : 0;
}

void PLAT_catch_stop_signals() {
  // SDL would otherwise put its own handlers on SIGINT and SIGTERM wherever none is set and
  // turn them into quit events, which the program takes for the close box.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa = {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal the starter chose to ignore (nohup, a background job) stays ignored.
    struct sigaction was = {};
    if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

int PLAT_stop_signal() { return stop_signal_seen; }

void PLAT_forget_stop_signal() { stop_signal_seen = 0; }
