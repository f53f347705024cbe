// The texture code's view of the OpenGL layer's records.
#include "textures/tex_env.h"

#include <cstdint>

#include "gl/colr.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "shell/wins.h"
#include "textures/tex_gl.h"

float tex_display_gamma() { return colr.gamma; }
const unsigned char* tex_gam_from_18() { return colr.gam_from_18; }
const unsigned char* tex_gam_from_22() { return colr.gam_from_22; }
// Returns the driver's limit once probed, else the fixed fallback below.
int tex_max_tex_size() {
  // Before the driver probe has run (tools, headless tests) the texture limit of the code itself
  // applies.
  return glExt.max_tex_size > 0 ? glExt.max_tex_size : 2048;
}
// Compressed textures count as available only when the extension is reported and its entry point
// was also found, so callers never get a null function.
int tex_comp_avail() { return glExt.tex_comp_avail && glExt.glCompressedTexImage2DARB; }
int tex_clamp_avail() { return glExt.tex_clamp_avail; }
int tex_automini_avail() { return glExt.automini_avail; }
int tex_aniso_avail() { return glExt.aniso_avail; }
int tex_subtex_avail() { return glExt.subtex_avail; }
int tex_combine_avail() { return glExt.combine_avail; }
int tex_texture_rg() { return glExt.texture_rg; }
int tex_comp_texes() { return reno.comp_texes; }
int tex_res_setting() { return reno.tex_res; }
int tex_unit_count() { return reno.max_tex_units; }
int& tex_num_units() { return num_units; }

void tex_compressed_tex_image_2d(unsigned target, int level, unsigned internal_format, int width,
                                 int height, int border, int image_size, const void* data) {
  // With no entry point the call does nothing, and no texture is created.
  if (glExt.glCompressedTexImage2DARB)
    glExt.glCompressedTexImage2DARB(target, level, internal_format, width, height, border,
                                    image_size, data);
}

int tex_screen_bytes() {
  // The product is worked in 64 bits before the divide, e.g. 1920 x 1080 x 32 / 8 = 8,294,400
  // bytes.
  return (int)((int64_t)wins.x_res_now * wins.y_res_now * wins.bpp_now / 8);
}
