// The 2-D drawing primitives.
//
// Index: flat fills and outlines (OGL_fillrect, OGL_framerect, OGL_line, OGL_filltri,
// OGL_grayrect); textured quads (OGL_2dquad, OGL_2dquad_d); circles and arcs (OGL_framecircle,
// OGL_arc, OGL_fillcircle).
//
// Performance rule: one immediate-mode begin/end per primitive, no allocation; the state setter
// skips what did not change. The driver merges a run of primitives in one state into one draw,
// and any state change ends the run (and costs a software renderer again when it shades the
// frame). An opaque colour blended with (source alpha, one minus source alpha) gives the source
// itself, so blending is switched off only where that pays: opaque fills and lines, whose
// pixels are where the time goes, drop it; an opaque outline keeps whichever blending it finds,
// so it never costs a change.
#include "gl/draw.h"

#include <GL/gl.h>

#include <cmath>

#include "runtime/common.h"
#include "runtime/globals.h"
#include "shell/wins.h"
#include "textures/tman.h"

namespace {
bool opaque(float alpha) { return double(alpha) > 0.99; }

// The state of every untextured primitive: fog off, no texture units, lighting off, blending,
// depth test and writes off. A filled area or a line goes without blending when its colour is
// opaque (alpha above 0.99 goes as 1). A software renderer then skips reading what is beneath
// and also drops whatever an opaque fill covers whole.
inline void fill_state(float alpha) { OGL_setstate(1, 0, 1, opaque(alpha) ? 0 : 1, 1, 1); }

// An outline goes in the same state, except that an opaque one is drawn with blending left as
// it is. Outlines come between fills of both kinds (a frame round a translucent field), so
// switching for them would cut the runs and cost more than it saves.
inline void outline_state(float alpha) {
  OGL_setstate(1, 0, 1, opaque(alpha) && !OGL_setstate_blending() ? 0 : 1, 1, 1);
}

// Binds a texture reference on unit 0 for a textured quad.
void bind_quad_texture(int tex, int env_mode) { tman.bind_ref(tex, 0, env_mode); }
}  // namespace

void OGL_fillrect(int col, float alpha, float x, float y, float w, float h) {
  const float ox = wins.org_x, oy = wins.org_y;
  fill_state(alpha);
  colr.gl_slot_color(col, alpha);
  x += ox;
  y += oy;
  glBegin(GL_QUADS);
  glVertex2f(x, y);
  glVertex2f(x, y + h);
  glVertex2f(x + w, y + h);
  glVertex2f(x + w, y);
  glEnd();
}

void OGL_framerect(int col, float alpha, float x, float y, float w, float h) {
  const float ox = wins.org_x, oy = wins.org_y;
  outline_state(alpha);
  colr.gl_slot_color(col, alpha);
  x = float(double(x) + double(ox) + 0.5);
  y = float(double(y) + double(oy) + 0.5);
  glBegin(GL_LINE_LOOP);
  glVertex2f(x, y);
  glVertex2f(x, y + h);
  glVertex2f(x + w, y + h);
  glVertex2f(x + w, y);
  glEnd();
}

void OGL_line(int col, float alpha, float x1, float y1, float x2, float y2) {
  const float ox = wins.org_x + 0.5f, oy = wins.org_y + 0.5f;
  fill_state(alpha);
  colr.gl_slot_color(col, alpha);
  glBegin(GL_LINES);
  glVertex2f(x1 + ox, y1 + oy);
  glVertex2f(x2 + ox, y2 + oy);
  glEnd();
}

void OGL_filltri(int col, float alpha, float x1, float y1, float x2, float y2, float x3,
                 float y3) {
  const float ox = wins.org_x + 0.5f, oy = wins.org_y + 0.5f;
  fill_state(alpha);
  colr.gl_slot_color(col, alpha);
  glBegin(GL_TRIANGLES);
  glVertex2f(x1 + ox, y1 + oy);
  glVertex2f(x2 + ox, y2 + oy);
  glVertex2f(x3 + ox, y3 + oy);
  glEnd();
}

void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha) {
  const float ox = wins.org_x, oy = wins.org_y;
  fill_state(alpha);
  colr.gl_slot_color(12, alpha);
  glBegin(GL_QUADS);
  glVertex2f(x1 + ox, y1 + oy);
  glVertex2f(x1 + ox, y2 + oy);
  glVertex2f(x2 + ox, y2 + oy);
  glVertex2f(x2 + ox, y1 + oy);
  glEnd();
}

void OGL_2dquad(int tex, int col, float alpha, float x1, float y1, float s1, float t1, float x2,
                float y2, float s2, float t2, float x3, float y3, float s3, float t3, float x4,
                float y4, float s4, float t4, int units, ogl_al_mode alpha_mode, int env_mode) {
  const float ox = wins.org_x, oy = wins.org_y;
  OGL_setstate(1, units, 1, alpha_mode, 1, 1);
  if (tex > 0) bind_quad_texture(tex, env_mode);
  colr.gl_slot_color(col, alpha);
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  glVertex2f(x1 + ox, y1 + oy);
  glTexCoord2f(s2, t2);
  glVertex2f(x2 + ox, y2 + oy);
  glTexCoord2f(s3, t3);
  glVertex2f(x3 + ox, y3 + oy);
  glTexCoord2f(s4, t4);
  glVertex2f(x4 + ox, y4 + oy);
  glEnd();
}

void OGL_2dquad_d(int tex, int col, float alpha, float x, float y, float s, float t, float w,
                  float h, float ds, float dt, ogl_al_mode alpha_mode) {
  const float ox = wins.org_x, oy = wins.org_y;
  OGL_setstate(1, 1, 1, alpha_mode, 1, 1);
  if (tex > 0) bind_quad_texture(tex, 0);
  colr.gl_slot_color(col, alpha);
  x += ox;
  y += oy;
  glBegin(GL_QUADS);
  glTexCoord2f(s, t);
  glVertex2f(x, y);
  glTexCoord2f(s, t + dt);
  glVertex2f(x, y + h);
  glTexCoord2f(s + ds, t + dt);
  glVertex2f(x + w, y + h);
  glTexCoord2f(s + ds, t);
  glVertex2f(x + w, y);
  glEnd();
}

void OGL_framecircle(int col, float alpha, float cx, float cy, float r) {
  const float ox = wins.org_x + 0.5f, oy = wins.org_y + 0.5f;
  outline_state(alpha);
  colr.gl_slot_color(col, alpha);
  glBegin(GL_LINE_STRIP);
  for (int deg = 0; deg <= 360; deg += 5)
    glVertex2f(cx + r * lookup_sin[deg] + ox, cy + r * lookup_cos[deg] + oy);
  glEnd();
}

void OGL_arc(int col, float cx, float cy, float r1, float r2, float deg0, float deg1) {
  const float ox = wins.org_x, oy = wins.org_y;
  fill_state(1.0f);
  colr.gl_slot_color(col, 1.0f);
  glBegin(GL_QUAD_STRIP);
  for (float a = deg0; a <= deg1; a += 1.0f) {
    const float s = sinf(a * degtorad), c = cosf(a * degtorad);
    glVertex2f(cx + r1 * s + ox, cy + r1 * c + oy);
    glVertex2f(cx + r2 * s + ox, cy + r2 * c + oy);
  }
  glEnd();
}

void OGL_fillcircle(int col, float alpha, float cx, float cy, float r) {
  if (r < 0) return;
  for (float dy = -r; dy <= r; dy += 1.0f) {
    const float q = r * r - dy * dy;
    const float d = q > 0 ? std::sqrt(q) : 0.0f;
    OGL_line(col, alpha, cx - d, cy + dy, cx + d, cy + dy);
  }
}
