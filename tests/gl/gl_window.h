// One offscreen 800 x 600 window with its context for the render-target, screenshot and 3-D
// drawing tests, made as start-up makes it (window, probe, options, texture system), once per
// process, and small helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "gl/gl_fixture.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "platform/gl_context.h"
#include "runtime/globals.h"
#include "shell/app.h"
#include "shell/cons.h"
#include "shell/wins.h"
#include "textures/tex_bind.h"
#include "textures/tman.h"

namespace glwin {

// Makes the window unless a context is current already; starts the texture system and fills
// the degree tables once.
inline void ensure_window() {
  static bool textures_started = false;
  cmdline.opts["--qa_script"] = "";
  if (!PLAT_gl_current_context()) {
    wins.x_res_wind = 800;
    wins.y_res_wind = 600;
    ASSERT_EQ(cons.cons_make(0), 1);
    OGL_pix_specs(0);
    glExt.init_extensions();
    reno.reno_init();
  }
  if (!textures_started) {
    scratch_array = scratch_array_storage;
    tman.TEX_init();
    app_fill_trig_tables();
    textures_started = true;
  }
  wins.start_win(0);
}

// The orthographic set-up over whatever wins now describes (the window, or a pass's target).
inline void view_2d() { OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1); }

struct rgba {
  int r, g, b, a;
};
// The colours the drawing tests paint and look for.
const rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
const rgba kBlue{0, 0, 255, 255};

// An RGBA picture, rows from the bottom.
struct picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  rgba at(int x, int y) const {
    const unsigned char* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

inline picture read_window() {
  picture p;
  p.w = wins.x_res_now;
  p.h = wins.y_res_now;
  p.px.resize(size_t(p.w) * p.h * 4);
  glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, p.px.data());
  return p;
}

// Level `level` of a texture reference, straight from GL.
inline picture read_texture(int ref, int level = 0) {
  picture p;
  TEX_obj* o = tman.get_known_obj(ref);
  if (!o) return p;
  glBindTexture(GL_TEXTURE_2D, o->gl_name.load());
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  p.w = w;
  p.h = h;
  p.px.resize(size_t(w) * h * 4);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, p.px.data());
  TEX_reset_bind();
  return p;
}

inline void clear_to(float r, float g, float b) {
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

inline bool operator==(const rgba& a, const rgba& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline std::ostream& operator<<(std::ostream& os, const rgba& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

}  // namespace glwin
