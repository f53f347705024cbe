// Program entry of the web updater: the shell's start-up, the main loop until app_done, and the
// finish-up. The wizard's screens plug into the loop through APP_update_hook.
#include "shell/app.h"
#include "shell/event.h"

int main(int argc, char** argv) {
  RUVIDI_init(argc, argv);
  while (!app_done) RUVIDI_event_proc();
  RUVIDI_finishup(1);
  return 0;
}
