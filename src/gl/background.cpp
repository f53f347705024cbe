// The window background: the plain slot-43 fill and the tiled background picture.
#include "gl/background.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/stops.h"
#include "gl/draw.h"
#include "runtime/alert.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "runtime/threads.h"
#include "shell/wins.h"
#include "textures/tex_any.h"
#include "textures/tex_rle.h"
#include "textures/tman.h"

int back_colr = 0;
int tiles_x = 1, tiles_y = 1;
int back_dx = 0, back_dy = 0;

namespace {
int bt_cs = 0;
int first_time = 1;

const int k_first_tile_ref = 1027;
const int k_tile = 512;
const int k_canvas = 2048;
const int k_tile_flags = 1538;  // RGBA, clamped both ways
const char* const k_tile_name = "scratch_array-t_tex_back (tile)";

int tile_ref(int i, int j) { return k_first_tile_ref + i + j * tiles_x; }

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

namespace {
// Whether the fill of the whole drawable in an opaque colour may be made as a clear instead: the
// same pixels, and a software renderer clears a tile for a fraction of what it costs to shade
// it. It may when nothing would stop the fill from reaching every pixel exactly as a clear
// does: the viewport is the whole drawable, the view maps the fill over all of it, no scissor,
// stencil, logic operation, shader or multisampling is on, and every colour channel is written.
// (Both ways turn the colour into the same bytes: the drawing tests check it, half-way values
// included.)
bool back_col_as_clear() {
  const int w = wins.x_res_now, h = wins.y_res_now;
  if (w <= 0 || h <= 0) return false;
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  if (vp[0] != 0 || vp[1] != 0 || vp[2] != w || vp[3] != h) return false;
  if (glIsEnabled(GL_SCISSOR_TEST) || glIsEnabled(GL_STENCIL_TEST) ||
      glIsEnabled(GL_COLOR_LOGIC_OP) || glIsEnabled(GL_MULTISAMPLE))
    return false;
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  if (!mask[0] || !mask[1] || !mask[2] || !mask[3]) return false;
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  if (program != 0) return false;
  // The fill's corners in window pixels must lie at or beyond the drawable's.
  GLfloat proj[16], model[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  glGetFloatv(GL_MODELVIEW_MATRIX, model);
  const float x0 = -wins.org_x, y0 = -wins.org_y;
  const float xs[2] = {x0, x0 + float(w)}, ys[2] = {y0, y0 + float(h)};
  float lo_x = 1e30f, hi_x = -1e30f, lo_y = 1e30f, hi_y = -1e30f;
  for (float x : xs)
    for (float y : ys) {
      float e[4], c[4];
      for (int r = 0; r < 4; ++r) e[r] = model[r] * x + model[4 + r] * y + model[12 + r];
      for (int r = 0; r < 4; ++r)
        c[r] = proj[r] * e[0] + proj[4 + r] * e[1] + proj[8 + r] * e[2] + proj[12 + r] * e[3];
      if (!(c[3] > 0)) return false;
      const float wx = (c[0] / c[3] + 1) * 0.5f * float(w), wy = (c[1] / c[3] + 1) * 0.5f * float(h);
      lo_x = std::min(lo_x, wx), hi_x = std::max(hi_x, wx);
      lo_y = std::min(lo_y, wy), hi_y = std::max(hi_y, wy);
    }
  // An axis-aligned rectangle whose corners reach past the drawable covers every pixel centre.
  const bool axis = model[1] == 0 && model[4] == 0 && proj[1] == 0 && proj[4] == 0;
  return axis && lo_x <= 0 && lo_y <= 0 && hi_x >= float(w) && hi_y >= float(h);
}
}  // namespace

bool OGL_clear_whole(int col) {
  if (!back_col_as_clear()) return false;
  float rgba[4];
  colr.slot_color(col, 1.0f, rgba);
  // The state and colour the fill would leave behind, then the clear.
  OGL_setstate(1, 0, 1, 0, 1, 1);
  colr.gl_slot_color(col, 1.0f);
  GLfloat old[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
  glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(old[0], old[1], old[2], old[3]);
  return true;
}

void OGL_plot_back_col() {
  if (OGL_clear_whole(43)) return;
  OGL_fillrect(43, 1.0f, -wins.org_x, -wins.org_y, float(wins.x_res_now), float(wins.y_res_now));
}

void GOL_set_back_tex_lighting() {}

void OGL_make_back_tex() {
  if (first_time) {
    UTL_critical_section_create(&bt_cs);
    first_time = 0;
  }
  UTL_critical_section_lock(&bt_cs);
  tiles_x = tiles_y = 4;
  int32_t* packed = nullptr;
  if (wins.win_now == -1) {
    std::memset(scratch_array, 0, SCRATCH_ARRAY_BYTES);
    const std::string path = bmp_path + "intro.png";
    unsigned char* buffer = scratch_array;
    TEX_image_desc desc;
    if (TEX_load_any(path, buffer, GL_RGBA, 0, 0, 0, desc)) {
      back_colr = 0;
      back_dx = desc.width;
      back_dy = desc.height;
    } else {
      UTL_critical_section_unlock(&bt_cs);
      RUVIDI_alert(0, "Trying to load a texture that you do not have!",
                   "This smacks of a mis-installed copy of Velorn!",
                   "Get a new download from " + engine_download_page + ". The missing file is:",
                   path, t_fatal, "OGL_back_tex", 157);
      return;
    }
    tiles_x = tiles_y = 2;
    TEX_pack_image_rle(desc, scratch_array, k_canvas, k_canvas, k_tile, packed);
  }
  if (packed) {
    const bool main_thread = !THREAD_is_inited() || THREAD_is_main_thread();
    if (main_thread) OGL_setstate(1, 1, 1, 1, 1, 1);
    unsigned char* tile = static_cast<unsigned char*>(std::malloc(k_tile * k_tile * 4));
    for (int j = 0; j < tiles_y; ++j)
      for (int i = 0; i < tiles_x; ++i) {
        const int r = tile_ref(i, j);
        TEX_obj* o = tman.get_known_obj(r);
        if (!o || !o->loaded) {
          scratch_dx = k_tile;
          scratch_dy = k_tile;
          tman.load_texture(tex_fail_alert, r, k_tile_flags, 2, k_tile_name);
          o = tman.get_known_obj(r);
        }
        if (main_thread)
          tman.bind_ref(r, 0, 0);
        else if (o)
          glBindTexture(GL_TEXTURE_2D, o->gl_name);
        TEX_unpack_image_rle(packed, j * k_tile * k_canvas + i * k_tile, k_canvas - k_tile,
                             k_tile, k_tile, tile);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, k_tile, k_tile, GL_RGBA, GL_UNSIGNED_BYTE, tile);
      }
    std::free(tile);
    std::free(packed);
  }
  UTL_critical_section_unlock(&bt_cs);
}

void OGL_plot_back_tex(int depth_only) {
  if (first_time) {
    UTL_critical_section_create(&bt_cs);
    first_time = 0;
  }
  UTL_critical_section_lock(&bt_cs);
  float left = wins.pan_x, bottom = 0;
  float right = left + float(back_dx), top = float(back_dy);
  if (wins.win_now == -1) {
    if (back_dx < wins.x_res_now || back_dy < wins.y_res_now) {
      OGL_fillrect(85, 1.0f, -wins.org_x, -wins.org_y, float(wins.x_res_now),
                   float(wins.y_res_now));
      left = wins.org_x;
      bottom = wins.org_y;
    } else {
      left = 0;
      bottom = 0;
    }
    right = left + float(back_dx);
    top = bottom + float(back_dy);
  }
  if (depth_only)
    OGL_setstate(1, 1, 1, 2, 0, 0);
  else
    OGL_setstate(1, 1, 1, 3, 1, 1);
  float r = colr.col[back_colr][0], g = colr.col[back_colr][1], b = colr.col[back_colr][2];
  colr.tint(r, g, b);
  glColor3f(r, g, b);
  if (depth_only) {
    glAlphaFunc(GL_EQUAL, 1.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthRange(0, 0);
  }
  for (int j = 0; j < tiles_y; ++j)
    for (int i = 0; i < tiles_x; ++i) {
      const float x0 = clampf(left + (right - left) * float(i) / float(tiles_x), left, right);
      const float x1 = clampf(left + (right - left) * float(i + 1) / float(tiles_x), left, right);
      const float y0 = clampf(bottom + (top - bottom) * float(j) / float(tiles_y), bottom, top);
      const float y1 = clampf(bottom + (top - bottom) * float(j + 1) / float(tiles_y), bottom, top);
      if (x1 <= 0 || x0 >= float(wins.x_res_now) || y1 <= 0 || y0 >= float(wins.y_res_now))
        continue;
      tman.bind_ref(tile_ref(i, j), 0, 0);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0);
      glVertex2f(x0, y0);
      glTexCoord2f(0, 1);
      glVertex2f(x0, y1);
      glTexCoord2f(1, 1);
      glVertex2f(x1, y1);
      glTexCoord2f(1, 0);
      glVertex2f(x1, y0);
      glEnd();
    }
  if (depth_only) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthRange(0, 1);
    glAlphaFunc(GL_GREATER, 0);
  }
  UTL_critical_section_unlock(&bt_cs);
}
