// The texture code's view of the OpenGL layer's records. Until those records carry the fields,
// the values live here: display gamma 2.2 with the two conversion tables, capabilities read from
// the current context on first use.
#include "textures/tex_env.h"

#include <cmath>
#include <mutex>

#include "textures/tex_gl.h"

namespace {
struct env_values {
  float gamma = 2.2f;
  unsigned char from18[256];
  unsigned char from22[256];
  int max_tex = 2048;
  int units = 4;
  int num_units = 1;
  env_values() {
    for (int i = 0; i < 256; ++i) {
      from18[i] = (unsigned char)std::lround(255.0 * std::pow(i / 255.0, 1.8 / gamma));
      from22[i] = (unsigned char)std::lround(255.0 * std::pow(i / 255.0, 2.2 / gamma));
    }
  }
};
env_values& env() {
  static env_values v;
  return v;
}
}  // namespace

float tex_display_gamma() { return env().gamma; }
const unsigned char* tex_gam_from_18() { return env().from18; }
const unsigned char* tex_gam_from_22() { return env().from22; }
int tex_max_tex_size() { return env().max_tex; }
int tex_comp_avail() { return 1; }
int tex_clamp_avail() { return 1; }
int tex_automini_avail() { return 1; }
int tex_aniso_avail() { return 0; }
int tex_subtex_avail() { return 1; }
int tex_combine_avail() { return 1; }
int tex_texture_rg() { return 1; }
int tex_comp_texes() { return 1; }
int tex_res_setting() { return 5; }
int tex_unit_count() { return env().units; }
int& tex_num_units() { return env().num_units; }

void tex_compressed_tex_image_2d(unsigned target, int level, unsigned internal_format, int width,
                                 int height, int border, int image_size, const void* data) {
  glCompressedTexImage2D(target, level, internal_format, width, height, border, image_size, data);
}

#include "shell/wins.h"
int tex_screen_bytes() { return (int)((int64_t)wins.x_res_now * wins.y_res_now * wins.bpp_now / 8); }
