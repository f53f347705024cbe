// The texture binding cache: per texture unit, the OpenGL texture name last bound and the
// texture-environment mode last set, so a bind that matches costs two comparisons and no OpenGL
// call (text and widgets bind the same skin and glyph textures for every element they draw).
//
// Main thread only: the caches describe the main context. Anyone who changes bindings or
// environments behind them (another context made current, render-to-texture) calls
// TEX_reset_bind. Loads off the main thread bind with glBindTexture directly.
#pragma once

enum { TEX_bind_units = 16 };

// Environment modes besides OpenGL's own: 0 modulate, 33 bind only; 1-6 and 14-32 are combiner
// presets when the driver has texture combiners.
enum { tex_mode_modulate = 0, tex_mode_bind_only = 33 };

extern int o_tex[TEX_bind_units];  // name bound per unit, -1 unknown
extern int o_mod[TEX_bind_units];  // environment mode per unit, -1 unknown

// Binds texture `name` on `unit` to target (GL_TEXTURE_2D or GL_TEXTURE_3D) and sets the unit's
// environment mode; unit 0 is active again on return. A unit outside 0..15 is a caller's error:
// crash alert (the caches have 16 entries).
void TEX_bind_ref(int name, int unit, int mode, unsigned long target);
// Forgets both caches (every entry -1).
void TEX_reset_bind();
// Environment colour of a unit: (level, level, level, level) or (r, g, b, a). Ignored for a unit
// at or above the driver's unit count. Caches untouched.
void TEX_set_blend_level(int unit, float level);
void TEX_set_tint(int unit, float r, float g, float b, float a);
