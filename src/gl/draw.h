// Window-level drawing of the OpenGL layer.
#pragma once

// Clears the current window to the palette's background colour (slot 43). Main thread.
void OGL_plot_back_col();
