// The shell's finish flag and finish-up.
#pragma once

// Set to 1 to end the main loop at the end of the current pass.
extern int app_done;

// Orderly shutdown that does not end the process. full=1 also writes the preferences (outside
// the test modes) and stops the thread layer. Main thread only.
void RUVIDI_finishup(int full);

// Makes a loader context (from cons_class::cons_make_loader) current on the calling thread;
// nonzero on success. Called by each new thread that asked for a GL context.
int RUVIDI_set_context_loader(void* context);
