// Keyboard focus of the widget toolkit.
#pragma once

// Clears the keyboard focus so that no widget holds it; the widget clicked on the same pass may
// then take it. Main thread.
void BTN_unfocus_any();
