// The per-unit texture binding cache and the combiner presets.
#include "textures/tex_bind.h"

#include <string>

#include "runtime/alert.h"
#include "runtime/stats.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"

// -1 matches no name or mode, so the first bind on every unit reaches OpenGL.
int o_tex[TEX_bind_units] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int o_mod[TEX_bind_units] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Developer switch "perf/kill_tex": every texture but the skin binds as the blank one.
UTL_stat gKillTex("perf/kill_tex", stat_setting, 0.0f);

namespace {

// Short names for combiner sources and operands, so each preset fits on one line.
enum src_t { PREV = GL_PREVIOUS, TEX = GL_TEXTURE, CONST = GL_CONSTANT, PRIM = GL_PRIMARY_COLOR };
enum op_t { COL = GL_SRC_COLOR, ALP = GL_SRC_ALPHA, INV = GL_ONE_MINUS_SRC_ALPHA };

struct arg {
  int src, op;
};
// One combiner setting: the RGB and alpha functions with up to three arguments each. An argument
// whose src is 0 (N) is not sent, so the unit keeps its earlier value there.
struct preset {
  int mode;
  int rgb_fn;
  arg rgb[3];
  int alpha_fn;
  arg alpha[3];
  float rgb_scale, alpha_scale;  // 0: not set
  int env_colour;                // 0 none, 1 white, 2 transparent black
};

const arg N = {0, 0};
// Each entry's mode is the number callers pass to TEX_bind_ref. GL_INTERPOLATE gives arg0 * arg2 +
// arg1 * (1 - arg2), so mode 3 with a constant colour of 0.25 gives 0.25 of the previous stage
// plus 0.75 of the texture.
const preset kPresets[] = {
    {1, GL_ADD, {{PREV, COL}, {TEX, COL}, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {2, GL_ADD, {{PREV, COL}, {TEX, COL}, N}, GL_ADD, {{PREV, ALP}, {TEX, ALP}, N}, 0, 0, 0},
    {3, GL_INTERPOLATE, {{PREV, COL}, {TEX, COL}, {CONST, COL}}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {4, GL_INTERPOLATE, {{PREV, COL}, {TEX, COL}, {CONST, COL}}, GL_INTERPOLATE,
     {{PREV, ALP}, {TEX, ALP}, {CONST, ALP}}, 0, 0, 0},
    {5, GL_MODULATE, {{PREV, COL}, {CONST, COL}, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 4, 0, 0},
    {6, GL_MODULATE, {{PREV, COL}, {CONST, COL}, N}, GL_MODULATE, {{PREV, ALP}, {CONST, ALP}, N}, 4, 4, 0},
    {14, GL_MODULATE, {{PREV, COL}, {TEX, COL}, N}, GL_REPLACE, {{TEX, ALP}, N, N}, 0, 1, 0},
    {15, GL_REPLACE, {{PREV, COL}, N, N}, GL_SUBTRACT, {{TEX, ALP}, {PREV, ALP}, N}, 0, 4, 0},
    {16, GL_REPLACE, {{PREV, COL}, N, N}, GL_MODULATE, {{PREV, INV}, {TEX, ALP}, N}, 0, 0, 0},
    {17, GL_MODULATE, {{PREV, COL}, {PREV, INV}, N}, GL_REPLACE, {{CONST, ALP}, N, N}, 0, 0, 1},
    {18, GL_REPLACE, {{PREV, COL}, N, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {19, GL_REPLACE, {{PREV, COL}, N, N}, GL_REPLACE, {{CONST, ALP}, N, N}, 0, 0, 1},
    {20, GL_MODULATE, {{PREV, COL}, {TEX, COL}, N}, GL_REPLACE, {{CONST, ALP}, N, N}, 0, 0, 1},
    {21, GL_MODULATE, {{PREV, COL}, {TEX, COL}, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 1, 0},
    {22, GL_REPLACE, {{TEX, ALP}, N, N}, GL_REPLACE, {{CONST, ALP}, N, N}, 0, 0, 1},
    {23, GL_REPLACE, {{PREV, COL}, N, N}, GL_REPLACE, {{TEX, ALP}, N, N}, 0, 0, 0},
    {24, GL_INTERPOLATE, {{TEX, COL}, {PREV, COL}, {TEX, ALP}}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {25, GL_INTERPOLATE, {{TEX, COL}, {PREV, COL}, {PREV, ALP}}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {26, GL_MODULATE, {{PREV, COL}, {TEX, ALP}, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {27, GL_INTERPOLATE, {{TEX, COL}, {PREV, COL}, {CONST, COL}}, GL_INTERPOLATE,
     {{TEX, ALP}, {PREV, ALP}, {CONST, ALP}}, 0, 0, 0},
    {28, GL_INTERPOLATE, {{TEX, COL}, {CONST, COL}, {TEX, ALP}}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {29, GL_MODULATE, {{PREV, COL}, {PRIM, COL}, N}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 0},
    {30, GL_MODULATE, {{PREV, COL}, {CONST, COL}, N}, GL_MODULATE, {{PREV, ALP}, {CONST, ALP}, N}, 0, 0, 0},
    {31, GL_INTERPOLATE, {{PREV, COL}, {CONST, COL}, {TEX, COL}}, GL_REPLACE, {{PREV, ALP}, N, N}, 0, 0, 2},
    {32, GL_INTERPOLATE, {{PRIM, COL}, {CONST, COL}, {TEX, COL}}, GL_REPLACE, {{TEX, ALP}, N, N}, 0, 0, 2},
};

// This is a linear search. OpenGL's own modes, such as GL_MODULATE, are not in the table and give
// null.
const preset* find_preset(int m) {
  for (const preset& p : kPresets)
    if (p.mode == m) return &p;
  return nullptr;
}

void apply_preset(const preset& p) {
  static const GLenum rgb_src[3] = {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB};
  static const GLenum rgb_op[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
  static const GLenum a_src[3] = {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA};
  static const GLenum a_op[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
  // GL_COMBINE must be the environment mode for the function and argument settings that follow to
  // take effect.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, p.rgb_fn);
  for (int i = 0; i < 3; ++i)
    if (p.rgb[i].src) {
      glTexEnvi(GL_TEXTURE_ENV, rgb_src[i], p.rgb[i].src);
      glTexEnvi(GL_TEXTURE_ENV, rgb_op[i], p.rgb[i].op);
    }
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, p.alpha_fn);
  for (int i = 0; i < 3; ++i)
    if (p.alpha[i].src) {
      glTexEnvi(GL_TEXTURE_ENV, a_src[i], p.alpha[i].src);
      // Alpha operands only take alpha forms; a "colour" operand there would be an error.
      glTexEnvi(GL_TEXTURE_ENV, a_op[i], p.alpha[i].op);
    }
  // A scale of 0 leaves the 1 that TEX_bind_ref set just before; presets 5 and 6 multiply the RGB
  // result by 4.
  if (p.rgb_scale) glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, p.rgb_scale);
  if (p.alpha_scale) glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, p.alpha_scale);
  // Presets with env_colour 0 keep whatever colour TEX_set_tint last gave the unit.
  if (p.env_colour) {
    const float white[4] = {1, 1, 1, 1}, clear[4] = {0, 0, 0, 0};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, p.env_colour == 1 ? white : clear);
  }
}

}  // namespace

void TEX_bind_ref(int name, int unit, int mode, unsigned long target) {
  if (unit < 0 || unit >= TEX_bind_units) {
    RUVIDI_alert(0, "Texture unit out of range!", "unit=" + std::to_string(unit), "", "", t_crash,
                 __FILE__, __LINE__);
    return;
  }
  // Mode 0 becomes GL_MODULATE, so the cache holds one value for both spellings. Mode 33 (bind
  // only) stays 33.
  const int m = mode == 0 ? GL_MODULATE : mode;
  // With the switch on, name 1020 is still bound as itself and every other name becomes 3.
  if (gKillTex.own_value != 0 && name != 1020) name = 3;
  // When both caches match, nothing changes and no OpenGL call is made.
  if (o_tex[unit] == name && o_mod[unit] == m) return;
  // Environment calls apply to the active unit, so a unit above 0 is made active for them, and
  // unit 0 is made active again on the way out.
  if (unit > 0) glActiveTexture(GL_TEXTURE0 + unit);
  if (o_tex[unit] != name) {
    glBindTexture((GLenum)target, (GLuint)name);
    o_tex[unit] = name;
  }
  // Bind only leaves the environment and its cache alone, so the next real mode on that unit is
  // still compared with the old one.
  if (mode != tex_mode_bind_only && o_mod[unit] != m) {
    o_mod[unit] = m;
    // Scales are reset before every mode change, so a preset's scale of 4 doesn't carry over into
    // the next mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
    // Without combiner support, or for a mode not in the table, m goes straight into
    // GL_TEXTURE_ENV_MODE.
    const preset* p = tex_combine_avail() ? find_preset(m) : nullptr;
    if (p)
      apply_preset(*p);
    else
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, m);
  }
  if (unit > 0) glActiveTexture(GL_TEXTURE0);
}

void TEX_reset_bind() {
  // With every entry at -1, the next bind on each unit reaches OpenGL.
  for (int i = 0; i < TEX_bind_units; ++i) o_tex[i] = o_mod[i] = -1;
}

void TEX_set_tint(int unit, float r, float g, float b, float a) {
  // The environment colour isn't cached, so a later bind with the same mode keeps the colour set
  // here.
  if (unit < 0 || unit >= tex_unit_count() || unit >= TEX_bind_units) return;
  if (unit > 0) glActiveTexture(GL_TEXTURE0 + unit);
  const float c[4] = {r, g, b, a};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
  if (unit > 0) glActiveTexture(GL_TEXTURE0);
}

// All four channels are equal, so presets 3 and 4 blend by level: 1 gives only the previous stage
// and 0 gives only the texture.
void TEX_set_blend_level(int unit, float level) { TEX_set_tint(unit, level, level, level, level); }
