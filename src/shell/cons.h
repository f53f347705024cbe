// The console module: the application's windows and their OpenGL contexts.
#pragma once

class cons_class {
 public:
  void* pix_format = nullptr;               // chosen by the first successful window
  void* win[2] = {nullptr, nullptr};        // 0 the main window, 1 the second window
  void* ctx[2] = {nullptr, nullptr};        // their GL contexts; 1 shares with 0
  int sec_mon_inuse = 0;                    // "_sec_mon_inuse": asks start-up for a second window

  // A new GL context sharing objects with the main window's, for a loader thread; null when no
  // pixel format has been chosen or the platform refuses (logged). Main thread.
  void* cons_make_loader();
  // n < 0: the number of windows with contexts (1, or 2 while the second window is open).
  // Otherwise opens or closes the second window as asked, records n and returns 0. Main thread.
  int num_cons(int n);
};
extern cons_class cons;
