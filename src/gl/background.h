// The window background: the plain fill in palette slot 43 that every sub-window draws first,
// and the tiled background picture (textures 1027 and up).
#pragma once

// Fills the whole drawable with palette slot 43, whatever the current view's origin.
// Main thread.
void OGL_plot_back_col();

// The fill of the whole drawable in palette slot col, opaque, made as a clear where that gives
// the same pixels (see background.cpp); false, with nothing drawn, where it would not.
bool OGL_clear_whole(int col);

// Nothing to set up for the picture's lighting.
void GOL_set_back_tex_lighting();

// (Re)builds the picture tiles: loads "intro.png" from the bitmaps folder while the start-up
// view (-1) is current (a missing picture is a fatal alert), else only resets the grid to 4 by
// 4. Any thread with a GL context that shares with the main one.
void OGL_make_back_tex();

// Draws the picture tiles: colour (depth_only 0) or only depth. Main thread.
void OGL_plot_back_tex(int depth_only);

extern int back_colr;         // palette slot that tints the picture
extern int tiles_x, tiles_y;  // tile columns and rows (1, 1 at load)
extern int back_dx, back_dy;  // the loaded picture's size in pixels, 0 before one is loaded
