// The shell's start-up and finish-up, and the small services that live beside them.
#pragma once

#include <string>

// Set to 1 to end the main loop at the end of the current pass.
extern int app_done;

// 0 until start-up has opened its start-up view (the drawn interface is up), then 1. Alerts use
// the system's own alert while it is 0.
extern int ogl_inited;

// Set to 1 by the view switch once a view is open; RUVIDI_show_init draws nothing before.
extern int plot_init_lights;

// The shell's start-up: working folder, log and its header, command line, threads, window and
// GL context, driver probe, textures, tables, start-up images and palette, start-up view (-1),
// interface language, statistics, key bindings and translations. A failure that stops start-up
// is a fatal alert, which ends the program. Main thread, once, before the main loop.
void RUVIDI_init(int argc, char** argv);

// Orderly shutdown that does not end the process. full=1 also writes the preferences (outside
// the test modes) and stops the thread layer; then the display is restored, the windows and
// their contexts disposed of and the log closed. Main thread.
void RUVIDI_finishup(int full);

// Draws one frame of the start-up progress panel with `message` and swaps the buffers. A null
// `fraction` advances the bar by one hundredth per call; the bar is kept within 0.02..1. Draws
// nothing until a view has been opened. Main thread.
void RUVIDI_show_init(const std::string& message, float* fraction);

// Loads the translations of mnw.language (clears them for English). Main thread.
void RUVIDI_setupforlang();

// The display-size switch: 1 at start-up (a display below 1024x768 goes full screen), 0 at
// finish-up (leaves full screen). Main thread.
void RUVIDI_setres(int entering);

// Makes a loader context (from cons_class::cons_make_loader) current on the calling thread;
// nonzero on success. Called by each new thread that asked for a GL context.
int RUVIDI_set_context_loader(void* context);

// A platform hook with nothing to do here.
void IBM_turnoff();
