// Least body of the event pass until the shell's event loop lands: there are no events to handle.
#include "shell/event.h"

void RUVIDI_event_proc() {}

int RUVIDI_take_key_event() { return 0; }
