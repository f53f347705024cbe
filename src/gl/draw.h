// The 2-D drawing primitives. Coordinates are in the current view's units (one unit is one
// window pixel, y upwards) relative to the view origin (wins.org_x, wins.org_y), which every
// primitive adds; outlines and lines add another half pixel so that a line along integer
// coordinates covers the pixel row or column it names. Filled shapes send their corners
// clockwise: a rectangle with a negative width or height is culled. Colours are palette slots
// with an alpha (above 0.99 the colour goes opaque). Each primitive states its render state
// through OGL_setstate and leaves it set; none allocates.
// Main thread, with the GL context current.
#pragma once

#include "gl/background.h"
#include "gl/colr.h"
#include "gl/reno.h"
#include "gl/viewport.h"

// Fills the rectangle with lower-left corner (x, y), width w and height h.
void OGL_fillrect(int col, float alpha, float x, float y, float w, float h);

// Outlines the same rectangle (a one-pixel line loop).
void OGL_framerect(int col, float alpha, float x, float y, float w, float h);

// A one-pixel line from (x1, y1) to (x2, y2).
void OGL_line(int col, float alpha, float x1, float y1, float x2, float y2);

// A filled triangle; its corners must run clockwise.
void OGL_filltri(int col, float alpha, float x1, float y1, float x2, float y2, float x3,
                 float y3);

// Darkens the rectangle between the two corners with palette slot 12 (black) at the alpha.
void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);

// One textured quad through four corners (x, y, s, t) in the order given: binds texture `tex`
// on unit 0 with env_mode when tex > 0; `units` texture units are enabled either way.
void OGL_2dquad(int tex, int col, float alpha, float x1, float y1, float s1, float t1, float x2,
                float y2, float s2, float t2, float x3, float y3, float s3, float t3, float x4,
                float y4, float s4, float t4, int units, ogl_al_mode alpha_mode, int env_mode);

// A textured rectangle at (x, y) of size (w, h) showing texture coordinates (s, t) to
// (s + ds, t + dt); one texture unit, env mode 0.
void OGL_2dquad_d(int tex, int col, float alpha, float x, float y, float s, float t, float w,
                  float h, float ds, float dt, ogl_al_mode alpha_mode);

// Circle outline of radius r (72 segments, starting straight above the centre).
void OGL_framecircle(int col, float alpha, float cx, float cy, float r);

// The ring between radii r1 and r2 from deg0 to deg1 degrees (0 above the centre, clockwise).
void OGL_arc(int col, float cx, float cy, float r1, float r2, float deg0, float deg1);

// A filled circle drawn as one horizontal line per unit of height; nothing for r < 0.
void OGL_fillcircle(int col, float alpha, float cx, float cy, float r);
