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
