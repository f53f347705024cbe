// One pass of the shell's event procedure: events, clock, drawing, buffer swap.
#pragma once

// Main thread. Modal windows call it once per pass of their own loop.
void RUVIDI_event_proc();

// Takes one pending system event off the queue without waiting and returns its character when it
// is a key press or a key repeat, else 0 (any other event is dropped). For code that works on the
// main thread while the event procedure does not run (the installer-maker's stop key).
// Main thread.
int RUVIDI_take_key_event();
