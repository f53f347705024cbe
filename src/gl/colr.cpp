// The palette: default colours, the tint rule, the gamma tables and the spectrum.
//
// Performance rule: gl_slot_color runs for every primitive drawn; a slot lookup is a plain
// array index and the tint is a handful of float operations.
#include "gl/colr.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "gl/reno.h"
#include "widgets/font.h"

// The global palette; its constructor runs during static initialisation, so the defaults and gamma
// tables exist before any drawing reads them.
colr_class colr;

namespace {
struct slot_default {
  float r, g, b;
  // Room for nine slots plus the ending -1; the white row uses all ten.
  int slots[10];  // ended by -1
};
// Slots not listed here stay black (0, 0, 0), because the constructor zeroes col before applying
// these rows.
const slot_default k_defaults[] = {
    {1, 1, 1, {0, 29, 30, 36, 37, 38, 39, 42, 61, -1}},
    {1, 0.2f, 0.2f, {1, 69, -1}},
    {1, 1, 0.2f, {2, 70, -1}},
    {0.7f, 0.7f, 0.7f, {3, -1}},
    {0.8f, 0, 0, {4, -1}},
    {1, 1, 0, {5, 76, 91, -1}},
    {0.3f, 0.3f, 0.3f, {6, -1}},
    {0.2f, 0, 0, {7, -1}},
    {1, 0.8f, 0.2f, {8, -1}},
    {0.1f, 0.1f, 0.1f, {9, 25, -1}},
    {0, 0.8f, 0, {10, -1}},
    {0, 0.4f, 0, {13, -1}},
    {0.4f, 0.4f, 1, {15, 71, -1}},
    {0, 0, 0.6f, {17, -1}},
    {0.5f, 0.55f, 0.6f, {18, -1}},
    {0.2f, 0.2f, 0.25f, {19, -1}},
    {0.9f, 0.9f, 0.9f, {20, 24, 27, -1}},
    {0.8f, 0.1f, 0.1f, {21, -1}},
    {0.88f, 0.88f, 1, {22, -1}},
    {0.84f, 0.75f, 0.63f, {23, 33, 34, 40, 41, -1}},
    {0.9f, 0.9f, 1, {31, 32, -1}},
    {0.4f, 1, 0.4f, {62, -1}},
    {1, 0.4f, 0.4f, {63, -1}},
    {1, 1, 0.6f, {64, -1}},
    {0.7f, 0.7f, 1, {65, -1}},
    {1, 0.5f, 0, {66, -1}},
    {0.8f, 0.8f, 0.8f, {67, -1}},
    {0, 1, 0, {68, -1}},
    {0.5f, 0.3f, 0, {72, -1}},
    {0.5f, 0.5f, 0.5f, {73, -1}},
    {0, 0.6f, 0, {74, -1}},
    {0.6f, 0.2f, 0, {75, -1}},
    {0.2f, 0.2f, 0.8f, {77, -1}},
    {1, 0.4f, 0, {78, -1}},
    {0.2f, 0.2f, 0.2f, {79, -1}},
    {0, 0.2f, 0, {80, -1}},
    {1, 0, 0, {81, -1}},
    {0.6f, 0.6f, 0, {82, -1}},
    {0.15f, 0.15f, 0.6f, {83, -1}},
    {0.49f, 0.43f, 0.24f, {84, -1}},
    {0, 0.1f, 0, {86, -1}},
    {1, 0.2f, 1, {87, -1}},
    {0.5f, 0, 0.5f, {88, -1}},
    {1, 0, 1, {89, -1}},
    {0, 1, 1, {90, -1}},
    {0.44f, 0.53f, 0.54f, {92, -1}},
    {0.5f, 0.5f, 0.4f, {107, 109, -1}},
    {1, 0.3f, 0, {108, -1}},
    {0.8f, 0.8f, 0.7f, {110, -1}},
    {0, 0.6f, 0.2f, {111, -1}},
    {1, 1, 0.9f, {112, -1}},
};

// Stops of the rainbow ramp: red, orange, yellow, green, blue, violet.
const float roygbv_rgb_loc[6][3] = {{1, 0, 0}, {1, 0.32f, 0.08f}, {1, 1, 0},
                                    {0, 1, 0}, {0, 0, 1}, {0.8f, 0, 0.8f}};

// Linux stands in for a modern display.
const float k_display_gamma = 2.2f;

// Entry i = round(255 * (i/255)^exponent), e.g. exponent 1.8/2.2 ≈ 0.818 maps 128 to 145, and
// exponent 1 gives the identity table.
void build_table(unsigned char* table, float exponent) {
  for (int i = 0; i < 256; ++i) {
    const float p = std::pow(float(i) / 255.0f, exponent);
    table[i] = (unsigned char)(int)(255.0f * p + 0.5f);
  }
}
}  // namespace

colr_class::colr_class() {
  // Everything is zeroed first so that unlisted slots and spectrum entries have a defined value.
  std::memset(gam_from_18, 0, sizeof gam_from_18);
  std::memset(gam_from_22, 0, sizeof gam_from_22);
  std::memset(col, 0, sizeof col);
  std::memset(spectrum, 0, sizeof spectrum);
  for (const slot_default& d : k_defaults)
    for (int i = 0; d.slots[i] >= 0; ++i) col_assign(d.slots[i], d.r, d.g, d.b);
  // Starting at 1 leaves slots 0..42 at their stored colour until lighting changes the
  // multipliers.
  for (float& m : lit_mult) m = 1.0f;
  spectrum_init(0);
  gamma = 1.8f;
  // The final gamma is what the tables below are built from: with 2.2, gam_from_22 is the identity
  // and gam_from_18 uses exponent 1.8/2.2.
  gamma = k_display_gamma;
  rebuild_gamma();
}

void colr_class::col_assign(int slot, float r, float g, float b) {
  col[slot][0] = r;
  col[slot][1] = g;
  col[slot][2] = b;
}

void colr_class::set_lit_arc() {
  for (int c = 0; c < 3; ++c) {
    col[58][c] = col[11][c] * col[57][c];
    col[59][c] = col[14][c] * col[57][c];
    col[60][c] = col[16][c] * col[57][c];
  }
}

// Each exponent is the authored gamma divided by the display gamma.
void colr_class::rebuild_gamma() {
  build_table(gam_from_18, 1.8f / gamma);
  build_table(gam_from_22, 2.2f / gamma);
}

// Type 0 splits the 1000 entries into five blends of 200 entries each. For i = 500: a = 0.5, k =
// 2, f = 0.5, halfway between yellow and green, giving (0.5, 1, 0). Types 1..3 put a into a single
// channel.
void colr_class::spectrum_init(int type) {
  if (type < 0 || type > 3) return;
  for (int i = 0; i < 1000; ++i) {
    const float a = float(i) / 1000.0f;
    float* e = spectrum[i];
    if (type == 0) {
      const double ad = a;
      const int k = ad < 0.2 ? 0 : ad < 0.4 ? 1 : ad < 0.6 ? 2 : ad < 0.8 ? 3 : 4;
      // f runs from 0 to just under 1 within a segment, so the last entry approaches violet but
      // never reaches it.
      const float f = (a - 0.2f * float(k)) * 5.0f;
      for (int c = 0; c < 3; ++c)
        e[c] = roygbv_rgb_loc[k][c] * (1.0f - f) + roygbv_rgb_loc[k + 1][c] * f;
    } else {
      e[0] = e[1] = e[2] = 0;
      e[type - 1] = a;
    }
  }
}

// Fade pulls red towards the brightness l (the sum of the channels, clamped to 0.01..1) and
// shrinks green and blue by 2*fade. The clamps stop any channel from passing its target. With fade
// 0.25, (0.2, 0.6, 0.2) becomes (0.6, 0.3, 0.1). Fade takes precedence over green mode.
void colr_class::tint(float& r, float& g, float& b) const {
  if (fade > 0 || green_mode) {
    float l = r + g + b;
    if (l < 0.01f) l = 0.01f;
    if (l > 1.0f) l = 1.0f;
    if (fade > 0) {
      float r2 = r + 2.0f * fade * (l - r);
      if ((l >= r && r2 > l) || (l < r && r2 < l)) r2 = l;
      float g2 = g - 2.0f * fade * g;
      if ((g >= 0 && g2 < 0) || (g < 0 && g2 > 0)) g2 = 0;
      float b2 = b - 2.0f * fade * b;
      if ((b >= 0 && b2 < 0) || (b < 0 && b2 > 0)) b2 = 0;
      r = r2;
      g = g2;
      b = b2;
    } else {
      r = 0;
      g = l;
      b = 0;
    }
  }
}

int colr_class::slot_color(int slot, float alpha, float rgba[4]) const {
  float r = col[slot][0], g = col[slot][1], b = col[slot][2];
  // Only slots 0..42 get the lighting multipliers; slot 43 (the background) and higher are drawn
  // exactly as stored.
  if (slot <= 42) {
    r *= lit_mult[0];
    g *= lit_mult[2];
    b *= lit_mult[4];
  }
  tint(r, g, b);
  rgba[0] = r;
  rgba[1] = g;
  rgba[2] = b;
  // Near-opaque alphas snap to exactly 1 and count as a three-component colour.
  if (double(alpha) > 0.99) {
    rgba[3] = 1.0f;
    return 3;
  }
  rgba[3] = alpha;
  return 4;
}

void colr_class::gl_slot_color(int slot, float alpha) const {
  float c[4];
  slot_color(slot, alpha, c);
  // Always four components: after a translucent colour, Mesa's glColor3f can leave the old alpha
  // in place, and an opaque colour would then draw see-through (a button after two disabled
  // ones looked disabled itself).
  glColor4f(c[0], c[1], c[2], c[3]);
}

// The range is stored for later value-to-colour lookups. Each unit of height gets one 4-pixel
// point, e.g. height 100, lo 0, hi 10: i = 50 gives v = 5 and index 500.
void colr_class::spectrum_plot_scale(float x, float y, float height, float lo, float hi,
                                     int decimals) {
  spec_hi = hi;
  OGL_number(0, x + 4, y + height - 4, hi, 5, decimals, 0, format_plain, 0);
  spec_lo = lo;
  OGL_number(0, x + 4, y - 4, lo, 5, decimals, 0, format_plain, 0);
  spec_range = hi - lo;
  OGL_setstate(1, 0, 1, 1, 1, 1);
  glPointSize(4);
  glBegin(GL_POINTS);
  for (int i = 0; float(i) < height; ++i) {
    float v = lo + (hi - lo) / height * float(i);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    float idx_f = (v - lo) / spec_range * 1000.0f;
    int idx = (int)idx_f;
    // When hi equals lo, 0/0 gives NaN, which fails the >= test and falls back to entry 0.
    if (!(idx_f >= 0) || idx < 0) idx = 0;
    if (idx >= 1000) idx = 999;
    glColor4f(spectrum[idx][0], spectrum[idx][1], spectrum[idx][2], 1.0f);
    glVertex2f(x, y + float(i));
  }
  glEnd();
  // Puts the point size back to 1 so later point drawing is unaffected.
  glPointSize(1);
}
