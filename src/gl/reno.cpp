// The rendering options and the cached render-state setter.
//
// Performance rule: OGL_setstate runs for every primitive drawn; after its first reads it makes
// no GL query, and no GL call at all when nothing changes.
#include "gl/reno.h"

#include "gl/gl_table.h"
#include "gl/ogl_ext.h"
#include "runtime/stats.h"

// The stat table below holds pointers into this global, so the entries read and write its live
// fields.
reno_class reno;
// Starts at 1. OGL_setstate's first read takes it as the unit count when 2-D texturing is found
// on.
int num_units = 1;

namespace {
// The state the setters left, by their own names; -1 means "not read from GL yet".
int o_alB = -1, o_alT = -1;
// The depth-write cache never reads GL. It starts at 1 (writes off), so a first request for writes
// on calls DepthMask, while a first request for off calls nothing.
int o_deR = -1, o_deW = 1;
// These caches hold mode values (0 on, 1 off), unlike the blend and alpha-test caches, which hold
// 1 for on. o_tex holds a unit count.
int o_fog = -1, o_lit = -1, o_tex = -1;

// Queries GL only for entries still at -1, so it costs nothing after the first call or after
// OGL_setstate_forget.
void read_alpha() {
  if (o_alB < 0) o_alB = ogl_gl::IsEnabled(GL_BLEND) ? 1 : 0;
  if (o_alT < 0) o_alT = ogl_gl::IsEnabled(GL_ALPHA_TEST) ? 1 : 0;
}

// Registers each rendering option under a "reno/" name as a setting.
UTL_stat s_reno[] = {
    {&reno.draw_for_05, "reno/draw_for_05", stat_setting},
    {&reno.LOD_bias_rat, "reno/LOD_bias_rat", stat_setting},
    {&reno.draw_objs_06, "reno/draw_objs_06", stat_setting},
    {&reno.draw_vecs_03, "reno/draw_vecs_03", stat_setting},
    {&reno.draw_detail_apt_03, "reno/draw_detail_apt_03", stat_setting},
    {&reno.draw_cars_05, "reno/draw_cars_05", stat_setting},
    {&reno.draw_planet, "reno/draw_planet", stat_setting},
    {&reno.draw_view_ind, "reno/draw_view_ind", stat_setting},
    {&reno.draw_gload, "reno/draw_gload", stat_setting},
    {&reno.aniso_filter, "reno/aniso_filter", stat_setting},
    {&reno.comp_texes, "reno/comp_texes", stat_setting},
    {&reno.sloped_runways, "reno/sloped_runways", stat_setting},
    {&reno.diff_FOV, "reno/diff_FOV", stat_setting},
    {&reno.master_view_setting, "reno/master_view_setting", stat_setting},
    {&reno.draw_reflect_water05, "reno/draw_reflect_water05", stat_setting},
    {&reno.draw_volume_fog01, "reno/draw_volume_fog01", stat_setting},
    {&reno.draw_per_pix_liting, "reno/draw_per_pix_liting", stat_setting},
    {&reno.draw_HDR, "reno/draw_HDR", stat_setting},
    {&reno.draw_scattering, "reno/draw_scattering", stat_setting},
    {&reno.draw_water3d, "reno/draw_water3d", stat_setting},
    {&reno.draw_fft_water, "reno/draw_fft_water", stat_setting},
    {&reno.use_bump_maps, "reno/use_bump_maps", stat_setting},
    {&reno.use_detail_textures, "reno/use_detail_textures", stat_setting},
};
}  // namespace

// Returns every cache to its starting value. o_deW goes back to 1, not -1, matching its
// initialiser.
void OGL_setstate_forget() {
  o_alB = o_alT = -1;
  o_deR = -1;
  o_deW = 1;
  o_fog = o_lit = o_tex = -1;
}

int OGL_setstate_alpha(ogl_al_mode alpha) {
  read_alpha();
  // For example, mode 3 wants both on, and mode 2 wants only the alpha test.
  const int want_b = (alpha == 1 || alpha == 3) ? 1 : 0;
  const int want_t = (alpha == 2 || alpha == 3) ? 1 : 0;
  // Outside 0..3, GL is left untouched, yet the cache below still records both as off.
  if (alpha >= 0 && alpha <= 3) {
    if (want_b != o_alB) (want_b ? ogl_gl::Enable : ogl_gl::Disable)(GL_BLEND);
    if (want_t != o_alT) (want_t ? ogl_gl::Enable : ogl_gl::Disable)(GL_ALPHA_TEST);
  }
  o_alB = want_b;
  o_alT = want_t;
  return want_t;
}

int OGL_setstate_blending() {
  read_alpha();
  return o_alB;
}

void OGL_setstate_depth(ogl_deR_mode depth_read, ogl_deW_mode depth_write) {
  // The GL query is inverted into the mode encoding: enabled maps to 0.
  if (o_deR < 0) o_deR = ogl_gl::IsEnabled(GL_DEPTH_TEST) ? 0 : 1;
  if (depth_read != o_deR) (depth_read ? ogl_gl::Disable : ogl_gl::Enable)(GL_DEPTH_TEST);
  // A nonzero depth_write means writes off, so the mask becomes GL_FALSE.
  if (depth_write != o_deW) ogl_gl::DepthMask(depth_write ? GL_FALSE : GL_TRUE);
  o_deR = depth_read;
  o_deW = depth_write;
}

void OGL_setstate(ogl_fog_mode fog, int units, ogl_lit_mode lit, ogl_al_mode alpha,
                  ogl_deR_mode depth_read, ogl_deW_mode depth_write) {
  OGL_setstate_alpha(alpha);
  OGL_setstate_depth(depth_read, depth_write);
  if (o_fog < 0) o_fog = ogl_gl::IsEnabled(GL_FOG) ? 0 : 1;
  // If 2-D texturing is on, the unit count is taken as num_units rather than read per unit.
  if (o_tex < 0) o_tex = ogl_gl::IsEnabled(GL_TEXTURE_2D) ? num_units : 0;
  if (o_lit < 0) o_lit = ogl_gl::IsEnabled(GL_LIGHTING) ? 0 : 1;

  if (fog != o_fog) (fog ? ogl_gl::Disable : ogl_gl::Enable)(GL_FOG);

  int tex_now = units;
  if (units != o_tex) {
    (units <= 0 ? ogl_gl::Disable : ogl_gl::Enable)(GL_TEXTURE_2D);
    int clamped = units < 0 ? 0 : units;
    // The request is clamped to 0..max_tex_units, with a negative maximum treated as 0.
    if (clamped > reno.max_tex_units) clamped = reno.max_tex_units < 0 ? 0 : reno.max_tex_units;
    num_units = clamped;
    // Only changes that involve more than one unit touch the other units. For example, o_tex 1 and
    // units 3 (with max 4) enable units 1 and 2, and disable none.
    if (clamped > 1 || o_tex > 1) {
      for (int u = 0; u < 8; ++u)
        if (u >= o_tex && u < clamped) {
          ogl_gl::ActiveTexture(GL_TEXTURE0 + u);
          ogl_gl::Enable(GL_TEXTURE_2D);
        }
      for (int u = 0; u < 8; ++u)
        if (u >= clamped && u < o_tex) {
          ogl_gl::ActiveTexture(GL_TEXTURE0 + u);
          ogl_gl::Disable(GL_TEXTURE_2D);
        }
      // Unit 0 is made active again, so later texture calls act on it.
      ogl_gl::ActiveTexture(GL_TEXTURE0);
    }
    // The cache keeps the clamped count. A repeated request above the maximum (6 against 4)
    // therefore differs from it every time and reruns this block.
    tex_now = clamped;
  }

  // GL_LIGHTING and GL_LIGHT0 are always switched together.
  if (lit != o_lit) {
    if (lit) {
      ogl_gl::Disable(GL_LIGHTING);
      ogl_gl::Disable(GL_LIGHT0);
    } else {
      ogl_gl::Enable(GL_LIGHTING);
      ogl_gl::Enable(GL_LIGHT0);
    }
  }
  o_fog = fog;
  o_tex = tex_now;
  o_lit = lit;
}

void reno_class::reno_init() {
  // g is 1 only when GLSL is available and first_gen_shaders is not set. It gates the detail
  // airport option, volume fog and per-pixel lighting.
  const int g = (glExt.glsl_avail && !glExt.first_gen_shaders) ? 1 : 0;
  // The maximum is truncated to an int and capped at 4: 16.0 gives 4, and 1.0 gives 1. diff_FOV
  // and master_view_setting keep their member defaults of 0.
  aniso_filter = (int)max_aniso;
  if (aniso_filter > 4) aniso_filter = 4;
  draw_for_05 = 1;
  LOD_bias_rat = 1.0f;
  draw_objs_06 = 1;
  draw_vecs_03 = 1;
  draw_detail_apt_03 = g;
  draw_cars_05 = 0;
  draw_planet = 1;
  draw_view_ind = 1;
  draw_gload = 1;
  comp_texes = 1;
  sloped_runways = 1;
  draw_reflect_water05 = 0;
  draw_volume_fog01 = g;
  draw_per_pix_liting = g;
  draw_HDR = 0;
  draw_scattering = 0;
  draw_water3d = 0;
  draw_fft_water = 0;
  use_bump_maps = 1;
  use_detail_textures = 1;
}

void reno_class::reno_wind() {}
