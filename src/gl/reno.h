// The rendering options `reno` (driver strings and limits from the probe, start-up options for
// drawing, the registered rendering settings) and the cached render-state setter OGL_setstate.
#pragma once

#include <GL/gl.h>

// Each mode is passed as an int: 0 switches the feature on, anything else off.
typedef int ogl_fog_mode;  // fog (GL_FOG)
typedef int ogl_lit_mode;  // lighting (GL_LIGHTING and GL_LIGHT0)
typedef int ogl_deR_mode;  // depth test (GL_DEPTH_TEST)
typedef int ogl_deW_mode;  // depth writes (depth mask)
// 0 neither blending nor alpha test, 1 blending, 2 alpha test, 3 both.
typedef int ogl_al_mode;

struct reno_class {
  float max_aniso = 0;     // largest anisotropy the driver allows (1.0 without the extension)
  int max_tex_units = 0;   // texture units, at least 1 ("--num_units" overrides)
  int max_image_units = 0;
  int max_tex_coords = 0;
  const char* gl_vendor = nullptr;  // the driver's strings (owned by the driver)
  const char* gl_renderer = nullptr;
  const char* gl_version = nullptr;
  const char* gl_extensions = nullptr;
  int tex_res = 0;     // texture resolution step 0..5 (start-up sets 5)
  int use_vsync1 = 0;  // "_use_vsync1": swap interval 1
  int use_vsync2 = 0;  // "_use_vsync2": swap interval 2 (wins over the first)
  int alias_req = 0;   // "_alias_req": anti-aliasing level asked for, 0..4
  int alias_got = 0;   // anti-aliasing level obtained
  int aniso_filter = 0;
  int diff_FOV = 0;
  int master_view_setting = 0;
  int draw_for_05 = 0;
  float LOD_bias_rat = 0;
  int draw_objs_06 = 0;
  int draw_vecs_03 = 0;
  int draw_detail_apt_03 = 0;
  int draw_cars_05 = 0;
  int draw_planet = 0;
  int draw_view_ind = 0;
  int draw_gload = 0;
  int comp_texes = 0;  // prefer compressed texture files when the driver can take them
  int sloped_runways = 0;
  int draw_reflect_water05 = 0;
  int draw_volume_fog01 = 0;
  int draw_per_pix_liting = 0;
  int draw_HDR = 0;
  int draw_scattering = 0;
  int draw_water3d = 0;
  int draw_fft_water = 0;
  int use_bump_maps = 0;
  int use_detail_textures = 0;

  // Gives the options their defaults from what the probe found. Main thread, once, right
  // after OGL_extensions::init_extensions.
  void reno_init();
  // The module's window operation: nothing to do.
  void reno_wind();
};
extern reno_class reno;

// Texture units on which OGL_setstate last left 2-D texturing on (after clamping); starts at 1.
extern int num_units;

// States the whole fixed-function state a drawing routine needs; GL is called only for what
// differs from what the setters set last (the first use reads the current state from GL).
// Main thread, main context current.
void OGL_setstate(ogl_fog_mode fog, int units, ogl_lit_mode lit, ogl_al_mode alpha,
                  ogl_deR_mode depth_read, ogl_deW_mode depth_write);
// Blending and alpha test alone; 1 when the alpha test is now on (modes 2 and 3).
int OGL_setstate_alpha(ogl_al_mode alpha);
// 1 when the setters last left blending on (read from GL the first time).
int OGL_setstate_blending();
// Depth test and depth writes alone.
void OGL_setstate_depth(ogl_deR_mode depth_read, ogl_deW_mode depth_write);
// Forgets every cached state, so that the next setter call reads GL again: for a context that
// was just made current in place of another, and for tests.
void OGL_setstate_forget();
