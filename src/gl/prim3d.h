// Small drawing routines for 3-D scenes and for seeing what a physics model does: vertex
// emitters with computed normals, a textured box, a wheel-like disc, a false-colour ramp and four
// recorded lists of debug geometry that one call draws (and optionally empties).
//
// Points are three floats x, y, z; texture coordinates are (s, t).
// Threads: main thread only, with the GL context current (the lists have no lock).
#pragma once

#include <vector>

// Emitters: the caller opens and closes the GL primitive around them.
// Two vertices.
void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2);
// One normal, then p1 at texture (1, 1), p2 at (1, 0), p3 at (0, 0), p4 at (0, 1).
void OGL_3dquad(const float p1[3], const float p2[3], const float p3[3], const float p4[3]);
// One normal, then p1 at (s1, t1), p2 at (s1, t2), p3 at (s2, t2), p4 at (s2, t1).
void OGL_3dquad_st(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                   float s1, float t1, float s2, float t2);
// The normal those emitters send: (p3 - p2) x (p2 - p1), normalised; (0, 1, 0) when it has no
// length (collinear or repeated points). p4 plays no part.
void OGL_quad_normal(const float p1[3], const float p2[3], const float p3[3], float n[3]);

// Complete shapes: each opens and closes its own primitives and leaves the matrix stack as it
// found it.
// A box of w x h x d standing on (x, y, z): sides with s0/s1 across and t_bottom/t_top up.
void OGL_cube(float x, float y, float z, float w, float h, float d, float s0, float s1,
              float t_bottom, float t_top);
// A wheel about the x axis centred on (x, y, z): a tread of radius r and width 0.76 r with
// bevelled sides down to hubs of radius 0.38 r at x = -r and x = r.
void OGL_disc(float x, float y, float z, float r);

// Sets the GL colour for v on the ramp black, red, orange, yellow, green, blue, violet (v is
// kept within 0..1), through the palette's tint, without alpha.
void OGL_spectrum_rgb(float v);
// The ramp's colour before the tint.
void OGL_spectrum_value(float v, float rgb[3]);

// Debug geometry, kept until OGL_draw_and_purge_physics(true).
void OGL_show_probe(const float p[3]);
void OGL_show_cg(const float p[3]);
void OGL_show_tri(const float a[3], const float b[3], const float c[3]);
void OGL_show_force(const float base[3], const float vec[3]);
// Draws forces (green to red) and triangle edges as lines, the triangles' fill, the centres of
// gravity (size 4) and the probes (size 1); purge empties the four lists afterwards. Leaves
// the point size at 1.
void OGL_draw_and_purge_physics(bool purge);

// The lists: 3 floats a probe or centre of gravity, 9 a triangle, 6 a force (start, end).
extern std::vector<float> d_probe, d_cg, d_tris, d_forces;
