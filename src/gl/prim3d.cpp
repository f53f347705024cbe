// 3-D and debug primitives.
//
// Index: emitters and the quad normal; the box; the disc; the colour ramp; the debug lists.
//
// Performance rule: immediate mode, no allocation except the debug lists' growth.
#include "gl/prim3d.h"

#include <GL/gl.h>

#include <cmath>

#include "gl/colr.h"
#include "gl/reno.h"
#include "runtime/globals.h"

// Flat float lists grouped as the header describes. Each OGL_show_* call grows them, and only
// OGL_draw_and_purge_physics(true) empties them, so recording without purging keeps them growing
// from frame to frame.
std::vector<float> d_probe, d_cg, d_tris, d_forces;

namespace {
// The seven stops of the ramp, one table per channel: black, red, orange (1, 0.32, 0.08), yellow,
// green, blue, violet (0.8, 0, 0.8). Stop k sits at v = k / 6.
const float col_r[7] = {0, 1, 1, 1, 0, 0, 0.8f};
const float col_g[7] = {0, 0, 0.32f, 1, 1, 0, 0};
const float col_b[7] = {0, 0, 0.08f, 0, 0, 1, 0.8f};

void vertex3(const float p[3]) { glVertex3f(p[0], p[1], p[2]); }

// Appends n floats starting at p to the end of list.
void append(std::vector<float>& list, const float* p, int n) { list.insert(list.end(), p, p + n); }
}  // namespace

// ---------------------------------------------------------------- emitters

void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2) {
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
}

void OGL_quad_normal(const float p1[3], const float p2[3], const float p3[3], float n[3]) {
  // The normal is a x b, with a = p3 - p2 and b = p2 - p1. For example, p1 (0,0,0), p2 (1,0,0) and
  // p3 (1,0,1) give a (0,0,1), b (1,0,0) and n (0,1,0).
  const float a[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
  const float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  n[0] = a[1] * b[2] - a[2] * b[1];
  n[1] = a[2] * b[0] - a[0] * b[2];
  n[2] = a[0] * b[1] - a[1] * b[0];
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Only an exactly zero length takes the fallback, which keeps the divisions below from producing
  // NaN; any nonzero length, however small, is divided through.
  if (len == 0.0f) {
    n[0] = 0;
    n[1] = 1;
    n[2] = 0;
    return;
  }
  n[0] /= len;
  n[1] /= len;
  n[2] /= len;
}

void OGL_3dquad(const float p1[3], const float p2[3], const float p3[3], const float p4[3]) {
  // With s1 = 1, t1 = 1, s2 = 0 and t2 = 0, the corners get the (1,1), (1,0), (0,0), (0,1) mapping
  // the header lists.
  OGL_3dquad_st(p1, p2, p3, p4, 1, 1, 0, 0);
}

void OGL_3dquad_st(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                   float s1, float t1, float s2, float t2) {
  float n[3];
  // Only the first three points set the normal, and it is sent once, so all four vertices share
  // it.
  OGL_quad_normal(p1, p2, p3, n);
  glNormal3fv(n);
  glTexCoord2f(s1, t1);
  vertex3(p1);
  glTexCoord2f(s1, t2);
  vertex3(p2);
  glTexCoord2f(s2, t2);
  vertex3(p3);
  glTexCoord2f(s2, t1);
  vertex3(p4);
}

// ---------------------------------------------------------------- the box

void OGL_cube(float x, float y, float z, float w, float h, float d, float s0, float s1,
              float t_bottom, float t_top) {
  // Half extents: the box is centred on x and z, and it runs from y up to y + h.
  const float hw = w / 2, hd = d / 2;
  // The push and pop below act on the modelview stack, and the mode is left as modelview on
  // return.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x, y, z);

  // The four sides as one strip around the box, each vertical edge top first.
  struct edge {
    float nx, nz, ex, ez, s;
  };
  // There are five vertical edges, the last repeating the first corner (-hw, -hd) to close the
  // ring. A quad strip of five pairs makes four side quads, and s alternates s0, s1, so each side
  // spans the texture once across.
  const edge sides[5] = {{0, -1, -hw, -hd, s0},
                         {0, -1, hw, -hd, s1},
                         {1, 0, hw, hd, s0},
                         {0, 1, -hw, hd, s1},
                         {-1, 0, -hw, -hd, s0}};
  glBegin(GL_QUAD_STRIP);
  for (const edge& e : sides) {
    glNormal3f(e.nx, 0, e.nz);
    glTexCoord2f(e.s, t_top);
    glVertex3f(e.ex, h, e.ez);
    glTexCoord2f(e.s, t_bottom);
    glVertex3f(e.ex, 0, e.ez);
  }
  glEnd();

  // The caps keep t fixed at t_top or t_bottom, so they stretch one texture row across. The
  // bottom's corners are listed in the reverse order of the top's.
  glBegin(GL_QUADS);
  glNormal3f(0, 1, 0);
  glTexCoord2f(s0, t_top);
  glVertex3f(-hw, h, -hd);
  glTexCoord2f(s1, t_top);
  glVertex3f(hw, h, -hd);
  glTexCoord2f(s1, t_top);
  glVertex3f(hw, h, hd);
  glTexCoord2f(s0, t_top);
  glVertex3f(-hw, h, hd);
  glNormal3f(0, -1, 0);
  glTexCoord2f(s0, t_bottom);
  glVertex3f(-hw, 0, hd);
  glTexCoord2f(s1, t_bottom);
  glVertex3f(hw, 0, hd);
  glTexCoord2f(s1, t_bottom);
  glVertex3f(hw, 0, -hd);
  glTexCoord2f(s0, t_bottom);
  glVertex3f(-hw, 0, -hd);
  glEnd();

  glPopMatrix();
}

// ---------------------------------------------------------------- the disc

namespace {
// A rim point at angle deg (a multiple of 30, 0..360) on the circle of radius q in the plane
// x = c.
void rim(float c, float q, int deg) { glVertex3f(c, q * lookup_cos[deg], -q * lookup_sin[deg]); }
}  // namespace

// a is the hub radius. r is both the tread radius and the x offset of each hub.
void OGL_disc(float x, float y, float z, float r) {
  const float a = 0.38f * r;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x, y, z);

  glNormal3f(-1, 0, 0);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(-r, 0, 0);
  // 13 rim points, 0 to 360 in steps of 30, with the last closing the fan on the first. This cap
  // runs its angles downward and the +x cap runs them upward, so the two fans wind in opposite
  // directions.
  for (int deg = 360; deg >= 0; deg -= 30) rim(-r, a, deg);
  glEnd();

  glNormal3f(1, 0, 0);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(r, 0, 0);
  for (int deg = 0; deg <= 360; deg += 30) rim(r, a, deg);
  glEnd();

  // Bevel, tread, bevel: (radius, x) of each strip's two rims.
  const float strips[3][4] = {{a, -r, r, -a}, {r, -a, r, a}, {r, a, a, r}};
  // Each row is {radius, x} for one rim, then for the other. The rows make the bevel from the hub
  // at x = -r out to the tread at x = -a, the tread from -a to a, and the bevel back down to the
  // hub at x = r. The loop sets no normal of its own.
  for (const auto& s : strips) {
    glBegin(GL_QUAD_STRIP);
    for (int deg = 360; deg >= 0; deg -= 30) {
      rim(s[1], s[0], deg);
      rim(s[3], s[2], deg);
    }
    glEnd();
  }

  glPopMatrix();
}

// ---------------------------------------------------------------- the colour ramp

void OGL_spectrum_value(float v, float rgb[3]) {
  // Clamping keeps v in 0..1, so k below ends up between 0 and 5.
  if (v < 0) v = 0;
  if (v > 1) v = 1;
  static const float thresholds[5] = {1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f};
  // k counts the thresholds at or below v. This caps k at 5 even for v = 1, so k + 1 never leaves
  // the seven stops; at v = 1, f = (1 - 5/6) * 6 = 1, which lands exactly on violet. For v = 0.25,
  // k = 1 and f = 0.5, giving (1, 0.16, 0.04).
  int k = 0;
  for (float t : thresholds)
    if (v >= t) ++k;
  const float f = (v - float(k) / 6.0f) * 6.0f;
  rgb[0] = col_r[k] * (1 - f) + col_r[k + 1] * f;
  rgb[1] = col_g[k] * (1 - f) + col_g[k + 1] * f;
  rgb[2] = col_b[k] * (1 - f) + col_b[k + 1] * f;
}

void OGL_spectrum_rgb(float v) {
  float c[3];
  OGL_spectrum_value(v, c);
  colr.tint(c[0], c[1], c[2]);
  glColor3f(c[0], c[1], c[2]);
}

// ---------------------------------------------------------------- debug lists

void OGL_show_probe(const float p[3]) { append(d_probe, p, 3); }
void OGL_show_cg(const float p[3]) { append(d_cg, p, 3); }

void OGL_show_tri(const float a[3], const float b[3], const float c[3]) {
  append(d_tris, a, 3);
  append(d_tris, b, 3);
  append(d_tris, c, 3);
}

// Stores the tip point base + vec, not vec itself, so drawing needs no further arithmetic.
void OGL_show_force(const float base[3], const float vec[3]) {
  const float end[3] = {base[0] + vec[0], base[1] + vec[1], base[2] + vec[2]};
  append(d_forces, base, 3);
  append(d_forces, end, 3);
}

void OGL_draw_and_purge_physics(bool purge) {
  // Fog off, no texture units, lighting off, blending on, and depth test and depth writes off.
  // Debug geometry therefore shows through the scene and leaves the depth buffer untouched.
  OGL_setstate(1, 0, 1, 1, 1, 1);

  glBegin(GL_LINES);
  // The i + 6 <= size test skips a trailing partial record. Each force is a line from a green
  // start vertex to a red end vertex.
  for (size_t i = 0; i + 6 <= d_forces.size(); i += 6) {
    glColor3f(0, 1, 0);
    glVertex3fv(&d_forces[i]);
    glColor3f(1, 0, 0);
    glVertex3fv(&d_forces[i + 3]);
  }
  glColor3f(0.4f, 0.4f, 1);
  // Inside the same GL_LINES block, each triangle contributes its three edges as separate
  // segments.
  for (size_t i = 0; i + 9 <= d_tris.size(); i += 9) {
    const float* a = &d_tris[i];
    const float* b = a + 3;
    const float* c = a + 6;
    glVertex3fv(a);
    glVertex3fv(b);
    glVertex3fv(b);
    glVertex3fv(c);
    glVertex3fv(c);
    glVertex3fv(a);
  }
  glEnd();

  // The fill's alpha of 0.2 takes effect through the blending switched on above.
  glColor4f(0.5f, 0.5f, 0.5f, 0.2f);
  glBegin(GL_TRIANGLES);
  // This steps one vertex (3 floats) at a time, and GL_TRIANGLES groups them in threes. d_tris
  // only grows by 9, so the vertex count is always a multiple of 3.
  for (size_t i = 0; i + 3 <= d_tris.size(); i += 3) glVertex3fv(&d_tris[i]);
  glEnd();

  glPointSize(4);
  glColor3f(1, 0.8f, 0);
  glBegin(GL_POINTS);
  for (size_t i = 0; i + 3 <= d_cg.size(); i += 3) glVertex3fv(&d_cg[i]);
  glEnd();

  // Resetting to 1 also leaves the point size at 1 for whatever draws next.
  glPointSize(1);
  glColor4f(1, 1, 1, 0.9f);
  glBegin(GL_POINTS);
  for (size_t i = 0; i + 3 <= d_probe.size(); i += 3) glVertex3fv(&d_probe[i]);
  glEnd();

  // With purge false, the lists are drawn again next time, along with anything added in the
  // meantime.
  if (purge) {
    d_probe.clear();
    d_cg.clear();
    d_tris.clear();
    d_forces.clear();
  }
}
