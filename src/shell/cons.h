// The console module: the application's windows and their OpenGL contexts. Window 0 is the main
// window; window 1 (a second monitor) and loader contexts share GL objects with context 0.
// Everything here runs on the main thread unless said otherwise.
#pragma once

class cons_class {
 public:
  void* pix_format = nullptr;         // chosen by the first successful cons_make; never released
  void* win[2] = {nullptr, nullptr};  // 0 the main window, 1 the second window
  void* ctx[2] = {nullptr, nullptr};  // their GL contexts; 1 shares with 0
  int sec_mon_inuse = 0;              // "_sec_mon_inuse": asks start-up for a second window

  // Makes window `index` (0 or 1) with its context, makes the context current, loads the GL
  // entry points and puts the default GL state into it. Logs the pixel format's attributes.
  // 1 on success; 0 when no pixel format, context or current context could be had or the
  // renderer is not accelerated (any window already made stays). A GL library that cannot be
  // loaded raises a crash alert.
  int cons_make(int index);
  // A new context sharing with context 0, for a loader thread; null when no pixel format has
  // been chosen or the platform refuses (logged). Runs on the thread that asks for it.
  void* cons_make_loader();
  // Disposes window `index` and clears its handle; the context stays.
  void cons_nuke(int index);
  // n < 0: the number of windows with contexts (1, or 2 while the second window is open).
  // Otherwise opens or closes the second window as asked, records n and returns 0.
  int num_cons(int n);
};
extern cons_class cons;

// A new window with its content at (x, y) (screen coordinates, y down) of width x height,
// framed or not; null when the platform refuses.
void* APL_make_window(int x, int y, int width, int height, int framed);

// Replaces window `index` by one with the same content rectangle and the given framing, and
// moves its context onto it.
void RUVIDI_make_window_draggable(int index, int framed);

// Adopts a new content size of the main window (a live resize): moves the menu bar, stores the
// size in `wins`, recomputes the 2-D metrics and restarts the current view. A width or height
// of 0 changes nothing.
void RUVIDI_live_resize(int width, int height);

// Where the windows were last placed by the monitor code: window 0's content rectangle (screen
// coordinates, y down), whether it was given a frame and whether it went into full screen.
struct cons_placement {
  int x = 0, y = 0, width = 0, height = 0, framed = 0, full = 0;
};
extern cons_placement cons_last_placement;

// Full screen: window 0's content becomes (0, 0, width, height), window 1's the same size to its
// right; window 0 goes into exclusive full screen when the display was switched to the picked
// mode.
void cons_full_screen_content(int width, int height);
// Windowed: window 0's content at (left, top) of the windowed size, window 1's to its right.
void cons_windowed_content(int left, int top, int width, int height);

// The anti-aliasing ladder: tries the requested level (at most 4) and each lower one down to 0
// with attempt(level, samples, data), storing each level tried in reno.alias_got, and stops at
// the first success (1). 0 when every attempt failed (alias_got is then 0).
int cons_choose_format(int requested, int (*attempt)(int level, int samples, void* data),
                       void* data);
