// Viewport, scissors, local transform and buffer swap.
#include "gl/viewport.h"

#include <GL/gl.h>

#include <cstring>

#include "gl/colr.h"
#include "gl/matrix.h"
#include "gl/xcam.h"
#include "platform/gl_context.h"
#include "shell/wins.h"

namespace {
// Identity whatever the storage order; OGL_reset_local_transform restores exactly this.
float local_transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

void OGL_viewport(int mode, float left, float x0, float bottom, float y0, float right, float x1,
                  float near_z, float top, float y1, float far_z, float divisor, int keep_aspect,
                  int use_window) {
  // The window path ignores the given edges: a 1280 by 800 window gives projection edges from
  // wins' extents, a viewport from 0,0 to 1280,800 and depth from -1 to 1.
  if (mode == 2 && use_window) {
    left = wins.ext_l;
    bottom = wins.ext_b;
    right = wins.ext_r;
    top = wins.ext_t;
    near_z = -1;
    far_z = 1;
    x0 = y0 = 0;
    x1 = float(wins.x_res_now);
    y1 = float(wins.y_res_now);
  }
  if (mode == 3) {
    // Edges given at distance 1 become edges on the near plane: left -0.5 with near_z 2 becomes
    // -1; the viewport rectangle is scaled into pixels.
    left *= near_z;
    bottom *= near_z;
    right *= near_z;
    top *= near_z;
    x0 *= wins.pix_scale;
    y0 *= wins.pix_scale;
    x1 *= wins.pix_scale;
    y1 *= wins.pix_scale;
  }
  const float w = x1 - x0, h = y1 - y0;
  if (keep_aspect) {
    // Example: an 800 by 600 viewport turns top 1 into 0.75 and bottom -1 into -0.75.
    bottom *= h / w;
    top *= h / w;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (mode == 2)
    xcam.SetupOrtho(left / divisor, right / divisor, bottom / divisor, top / divisor, near_z,
                    far_z);
  else if (mode == 3)
    xcam.SetupFrustum(left / divisor, right / divisor, bottom / divisor, top / divisor, near_z,
                      far_z);
  glViewport((GLint)x0, (GLint)y0, (GLsizei)w, (GLsizei)h);
  // Both GL matrices are loaded from the camera, so GL and xcam agree and modelview_stale can be
  // cleared.
  xcam.Identity();
  glLoadMatrixf(xcam.projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(xcam.modelview);
  xcam.modelview_stale = 0;
}

void OGL_screensize(int mode, float x0, float y0, float x1, float y1) {
  if (mode == 2) {
    glViewport(0, 0, wins.x_res_now, wins.y_res_now);
  } else if (mode == 3) {
    const float s = wins.pix_scale;
    glViewport((GLint)(x0 * s), (GLint)(y0 * s), (GLsizei)(x1 * s - x0 * s),
               (GLsizei)(y1 * s - y0 * s));
  } else {
    glViewport((GLint)x0, (GLint)y0, (GLsizei)(x1 - x0), (GLsizei)(y1 - y0));
  }
}

void OGL_pix_specs(int) {
  wins.pix_scale = 1.0f;
  wins.ext_l = 0;
  wins.ext_b = 0;
  wins.ext_r = float(wins.x_res_now);
  wins.ext_t = float(wins.y_res_now);
  // Example: 1280 by 800 gives pan_y 32, pan_x 128 and cen_x 640; a window narrower than 1024 or
  // shorter than 768 gets 0 on that axis.
  wins.pan_y = float(wins.y_res_now - 768);
  if (wins.pan_y < 0) wins.pan_y = 0;
  wins.pan_x = float(wins.x_res_now - 1024) / 2;
  if (wins.pan_x < 0 || wins.win_now == -1) wins.pan_x = 0;
  wins.cen_x = float(wins.x_res_now) / 2;
  wins.cen_y = 384;
  // Mode 2 with use_window, divisor 1 and no aspect fix: the window's own extents become the
  // projection.
  if (wins.win_now >= 0) OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1);
}

void OGL_scissors(float x, float y, float w, float h) {
  const float ox = wins.org_x, oy = wins.org_y, s = wins.pix_scale;
  // Example: x 5, w 20, org_x 10 and pix_scale 2 give l 30, r 70 and a width of 40 pixels.
  const float l = (x + ox) * s, r = (x + ox + w) * s;
  const float b = (y + oy) * s, t = (y + oy + h) * s;
  int width = (int)(r - l), height = (int)(t - b);
  // A negative width or height is clamped to 0, which lets nothing through.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  glEnable(GL_SCISSOR_TEST);
  glScissor((GLint)l, (GLint)b, width, height);
}

void OGL_scissors_end() { glDisable(GL_SCISSOR_TEST); }

void OGL_set_local_transform(const float m[16]) {
  std::memcpy(local_transform, m, sizeof local_transform);
}
void OGL_reset_local_transform() { setIdentityMatrixf(local_transform); }
const float* OGL_get_local_transform() { return local_transform; }

void OGL_sbuff() {
  float r = 1, g = 1, b = 1;
  colr.tint(r, g, b);
  // The tinted colour is set before the swap, so the next frame starts with it current.
  glColor3f(r, g, b);
  PLAT_gl_swap_current();
}
