// Least body of the event pass until the shell's event loop lands. There is no window yet, so
// there are no events, and a sub-window cannot stay open: the pass returns to the main view,
// which ends any modal loop that called it (it sees its window go away) instead of spinning.
#include "shell/event.h"

#include "shell/wins.h"

void RUVIDI_event_proc() {
  if (wins.win_now != 0) wins.start_win(0);
}
