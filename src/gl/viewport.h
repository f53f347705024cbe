// Mapping the program's drawing coordinates onto the window: the orthographic 2-D set-up (one
// unit is one window pixel, origin at the lower-left corner), scissor rectangles in view
// coordinates, the local transform and the end-of-frame buffer swap.
// Main thread, with the GL context current.
#pragma once

// Sets the GL viewport and, for mode 2 (orthographic) and 3 (perspective frustum), the
// projection through the camera. Projection edges and viewport edges interleave: left with x0,
// bottom with y0, right with x1, then near, top with y1, then far. x1/y1 are right/top edges.
// divisor zooms the projection edges; keep_aspect scales bottom and top by the viewport's
// height over width; use_window with mode 2 takes the whole window instead of the arguments.
// Other modes set only the viewport. Leaves GL in model-view mode with an identity model-view.
void OGL_viewport(int mode, float left, float x0, float bottom, float y0, float right, float x1,
                  float near_z, float top, float y1, float far_z, float divisor, int keep_aspect,
                  int use_window);

// Only the GL viewport: mode 2 the whole window, mode 3 the rectangle times pix_scale, other
// modes the rectangle as given.
void OGL_screensize(int mode, float x0, float y0, float x1, float y1);

// Recomputes the window's 2-D metrics in `wins` from x_res_now/y_res_now and re-applies the
// window viewport (unless the start-up view -1 is current). The argument is not read.
void OGL_pix_specs(int unused);

// Clips drawing to the rectangle (view coordinates, the view origin added) until
// OGL_scissors_end. A width or height that is not positive clips everything away.
void OGL_scissors(float x, float y, float w, float h);
void OGL_scissors_end();

// A matrix of 16 floats kept for callers that draw with a local transform; identity at load.
void OGL_set_local_transform(const float m[16]);
void OGL_reset_local_transform();
const float* OGL_get_local_transform();

// Sets the current colour to the palette's tint of white and swaps the window's buffers.
void OGL_sbuff();
