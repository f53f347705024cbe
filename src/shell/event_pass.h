// One pass of the shell's event procedure, and the mouse rules that go with it.
#pragma once

#include <functional>

// One pass of the main loop: clears the per-pass flags, maps the mouse, drains the window
// system's events, advances the clock, calls the application's update (unless a sub-window is
// open), draws the overlay and swaps the buffers. Once a termination signal was recorded
// (PLAT_stop_signal) it logs it, closes any sub-window so that its modal loop returns, and sets
// app_done itself when there is no update function to end the run. Main thread; the entry's loop
// and every modal loop call it once per pass.
void RUVIDI_event_proc();

// The application's update, called once per pass while no sub-window is open: it draws the
// screen and runs it. The wizard installs its APP_update (wiz_install_app_hooks) before the main
// loop. Empty: the pass calls nothing, and a termination signal ends the run in the pass itself.
// Main thread.
extern std::function<void()> APP_update_hook;

// The shell's overlay of a pass: queued worker-thread exceptions and texture-load warnings
// (main view only), mouse help, menu bar and menus. Main thread.
void standard_gui();

// The mouse-down rule: the menus take the click; a click in a top corner box of a sub-window
// (not the main view, not 994..999) closes it. Main thread.
void RUVIDI_handle_click();
// The mouse-up rule: a release less than 1 s and 3 units from the press is part of the click;
// any other goes to the menus. Main thread.
void RUVIDI_handle_release();
// Closes the open sub-window and returns to the main view. Main thread.
void RUVIDI_close_win();

// Sets mnw.mouse_x/y from a point in window `win`'s (0 or 1) pixel coordinates, y down.
void RUVIDI_load_mxy(int win, int x, int y);
// Moves the system cursor to view point (x, y) of window `win`. Main thread.
void RUVIDI_movemouse(int x, int y, int win);

// 1 while the key is down (caps lock: while locked), else 0. Main thread.
int has_optionkey();
int has_shiftkey();
int has_controlkey();
int has_capslock();

// The nesting depth of window-resize handling.
extern int resize_recurse;
// The part of the smooth-scroll distance not yet turned into wheel clicks (-3..3).
extern int scroll_remainder;

// Takes one pending system event off the queue without waiting and returns its character when it
// is a key press or a key repeat, else 0 (any other event is dropped). For code that works on the
// main thread while the event procedure does not run (the installer-maker's stop key).
// Main thread.
int RUVIDI_take_key_event();

// What the window's close box (and a quit request of the system) does: the program's Quit
// button. The wizard installs its own (wiz_install_app_hooks); empty sets app_done. Main thread.
extern std::function<void()> APP_quit_hook;

// ---- the pass's rules, each usable alone (tests drive them one by one)

// One window-system event, dispatched as the pass does.
struct PLAT_event;
void event_dispatch(const PLAT_event& ev);
// One event of a pass's drain: a mouse press or release first moves the mouse to where it
// happened, then the event is dispatched. 0 when the drain must stop (after a press, so that
// its release comes in the next pass).
int event_drain_one(const PLAT_event& ev);

// 1 when a click at (x, y) in a view of size w x h hits one of the two 25 x 20 close boxes in
// its top corners.
int event_in_close_box(float x, float y, float w, float h);

// 1 when a release at (x, y) at time `now` is still part of the click that went down at
// (down_x, down_y) at `down_time`: less than 1 s later and less than 3 units away on both axes.
int event_release_is_click(float x, float y, float now, float down_x, float down_y,
                           float down_time);

// The smooth-scroll rule: adds `delta` (quarter steps) to *remainder and returns the whole
// steps taken out (truncated toward zero); *remainder keeps the rest, -3..3.
int event_scroll_steps(int* remainder, int delta);
