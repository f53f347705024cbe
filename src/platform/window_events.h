// The window system's events, as the shell's event pass wants them: one record per mouse press
// or release, wheel step, smooth scroll, resize, expose, activation or quit. Key and text events
// go straight to the keyboard layer (platform/keyboard.h) and come back only as a note that a
// key went down. Beside them, the termination signals, which are not window events: see
// PLAT_catch_stop_signals.
//
// No SDL header is included here. Main thread only, unless a function says otherwise.
#pragma once

// Kinds of PLAT_event::kind. The first ones keep the numbers of the original event records.
enum {
  plat_ev_none = 0,
  plat_ev_mouse_down = 1,
  plat_ev_mouse_up = 2,
  plat_ev_key_down = 3,  // a key went down (handed to the keyboard layer already)
  plat_ev_key_up = 4,    // (handed to the keyboard layer already)
  plat_ev_key_repeat = 5,
  plat_ev_update = 6,    // the window must be redrawn
  plat_ev_activate = 8,  // the window came to the front (active != 0) or went behind
  plat_ev_text = 9,      // text of an input method (handed to the keyboard layer already)
  plat_ev_wheel = 20,    // wheel steps: delta on the axis (y positive away from the user)
  plat_ev_scroll = 21,   // smooth scroll: delta in quarter steps
  plat_ev_resize = 22,   // the drawable size changed to w x h
  plat_ev_quit = 23,     // the window's close box, or the window system asks the program to quit
};

struct PLAT_event {
  int kind = plat_ev_none;
  void* window = nullptr;  // the window the event belongs to (null when none)
  int x = 0, y = 0;        // mouse position in that window's pixels, y downwards from the top
  int axis = 0;            // wheel: 0 vertical, 1 horizontal
  int delta = 0;           // wheel and scroll amount
  int w = 0, h = 0;        // resize: the new drawable size
  int active = 0;          // activate: 1 came to the front
  int modifiers = 0;       // key_mod_* bits of the moment (platform/keyboard.h numbering)
};

// Takes the next event. The first call of a drain waits up to wait_ms for one to arrive
// (0 polls), later calls poll. Returns 0 when none came.
int PLAT_next_event(PLAT_event* ev, int wait_ms);

// Drops every pending event.
void PLAT_events_discard();

// The mouse in window `window`'s pixels (y downwards from the top of its content); false when
// unknown (no window).
bool PLAT_mouse_in_window(void* window, int* x, int* y);

// Moves the system cursor to (x, y) of the window's pixels.
void PLAT_warp_mouse(void* window, int x, int y);

// The modifier keys held now, as key_mod_* bits: 0x100 command (the Super key), 0x200 shift,
// 0x400 caps lock, 0x800 option (Alt), 0x1000 control.
int PLAT_modifier_bits();

// Whether `window` has the input focus (is in front).
bool PLAT_window_in_front(void* window);
// Brings `window` to the front.
void PLAT_raise_window(void* window);

// Takes one pending event without waiting: the character of a key press or repeat (its key's
// own character, ASCII), 0 for anything else (dropped) or no event.
int PLAT_take_key_char();

// ---- termination signals
// SIGTERM, SIGINT and SIGHUP (a session ending, Control-C, a closed terminal) are not a person
// at the window, and they may arrive while any modal window runs its own loop: the handler only
// records the first one's number, and the main thread acts on it between two passes. Installs
// the handlers (interrupted system calls restart) and keeps the window system's library from
// turning the signals into quit events. Main thread, once, before the window is made.
void PLAT_catch_stop_signals();
// The termination signal recorded so far, 0 while none came. Any thread, any time.
int PLAT_stop_signal();
// Forgets the recorded signal: for a test that sent one and goes on in the same process.
void PLAT_forget_stop_signal();
