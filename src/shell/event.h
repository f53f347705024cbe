// One pass of the shell's event procedure: events, clock, drawing, buffer swap.
#pragma once

// Main thread. Modal windows call it once per pass of their own loop.
void RUVIDI_event_proc();
