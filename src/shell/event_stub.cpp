// Least body of the event pass until the shell's event loop lands: there are no events to handle,
// but the clock advances and queued records of worker threads are reported, as on every pass.
// There is no window yet, so a sub-window cannot stay open: the pass returns to the main view,
// which ends any modal loop that called it (it sees its window go away) instead of spinning.
#include "runtime/thread_layer.h"
#include "runtime/xtim.h"
#include "shell/event.h"
#include "shell/wins.h"

void RUVIDI_event_proc() {
  xtim.xtim_update();
  if (wins.win_now == 0) THREAD_check_exception(1);
  if (wins.win_now != 0) wins.start_win(0);
}

int RUVIDI_take_key_event() { return 0; }

void (*APP_update_hook)() = nullptr;
int resize_recurse = 0;
void standard_gui() {}
void RUVIDI_handle_click() {}
void RUVIDI_handle_release() {}
void RUVIDI_close_win() { wins.start_win(0); }
void RUVIDI_load_mxy(int, int, int) {}
void RUVIDI_movemouse(int, int, int) {}
int has_optionkey() { return 0; }
int has_shiftkey() { return 0; }
int has_controlkey() { return 0; }
int has_capslock() { return 0; }
