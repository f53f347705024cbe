// Window-level drawing of the OpenGL layer.
#pragma once

// Clears the current window to the palette's background colour (slot 43). Main thread.
void OGL_plot_back_col();

// Fills the rectangle with lower-left corner (x, y), width dx and height dy (window units) of
// the current window in palette colour col; an alpha below 0.99 blends. Main thread.
void OGL_fillrect(int col, float alpha, float x, float y, float dx, float dy);

// Sets the current colour and swaps the buffers of the current OpenGL context. Main thread.
void OGL_sbuff();
