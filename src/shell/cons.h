// The OpenGL console: the program's windows with their OpenGL contexts.
#pragma once

struct cons_class {
  int second_window = 0;  // the flag for a second window, kept by the display preferences

  // n < 0: the number of open windows with contexts, nothing changes. n = 2 with one open makes
  // the second window; n = 1 with two open disposes of it; any n >= 0 is recorded, result 0.
  int num_cons(int n);
  // A new context sharing objects with the main one, or null (logged). Any thread may ask.
  void* cons_make_loader();
  // Makes window win (0 the first) the current drawing port. Main thread.
  void set_port(int win);
  // Takes one pending system event off the queue without waiting; returns its character when
  // it is a key press (or a repeat), else 0 (other events are dropped). Main thread.
  int take_event_key();
};
extern cons_class cons;
