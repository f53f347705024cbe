// The palette: the colour rule, the gamma tables and the spectrum.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/colr.h"

namespace {
struct rgba {
  float r, g, b, a;
  int n;
};

rgba drawn(const colr_class& c, int slot, float alpha) {
  float v[4];
  const int n = c.slot_color(slot, alpha, v);
  return {v[0], v[1], v[2], v[3], n};
}
}  // namespace

TEST(Palette, DefaultsAndGamma) {
  colr_class c;
  EXPECT_EQ(c.gamma, 2.2f);
  EXPECT_EQ(c.col[0][0], 1.0f);
  EXPECT_EQ(c.col[84][1], 0.43f);
  EXPECT_EQ(c.col[43][0], 0.0f);  // comes from the interface image
  EXPECT_EQ(c.col[112][2], 0.9f);
  // Gamma 2.2: the 1.8 table lifts, the 2.2 table is the identity.
  const int from18[][2] = {{0, 0}, {1, 3}, {64, 82}, {128, 145}, {192, 202}, {255, 255}};
  for (auto& p : from18) EXPECT_EQ(c.gam_from_18[p[0]], p[1]) << p[0];
  for (int i = 0; i < 256; ++i) EXPECT_EQ(c.gam_from_22[i], i);
  // A display of gamma 1.8 converts the other way.
  c.gamma = 1.8f;
  c.rebuild_gamma();
  const int from22[][2] = {{1, 0}, {64, 47}, {128, 110}, {192, 180}};
  for (auto& p : from22) EXPECT_EQ(c.gam_from_22[p[0]], p[1]) << p[0];
  for (int i = 0; i < 256; ++i) EXPECT_EQ(c.gam_from_18[i], i);
}

TEST(Palette, ColourRule) {
  colr_class c;
  c.col_assign(100, 1, 1, 1);  // white, above the lit slots
  c.col_assign(101, 0, 0, 0);
  const struct {
    float fade;
    int green;
    int slot;
    float r, g, b;
  } cases[] = {
      {0.25f, 0, 100, 1, 0.5f, 0.5f}, {0.75f, 0, 100, 1, 0, 0},    {0.5f, 0, 100, 1, 0, 0},
      {0, 1, 101, 0, 0.01f, 0},       {0, 1, 100, 0, 1, 0},        {0, 0, 100, 1, 1, 1},
      {0.25f, 1, 100, 1, 0.5f, 0.5f},  // fade wins over green mode
  };
  for (const auto& k : cases) {
    c.fade = k.fade;
    c.green_mode = k.green;
    const rgba d = drawn(c, k.slot, 1);
    EXPECT_FLOAT_EQ(d.r, k.r) << k.fade << " " << k.green;
    EXPECT_FLOAT_EQ(d.g, k.g) << k.fade << " " << k.green;
    EXPECT_FLOAT_EQ(d.b, k.b) << k.fade << " " << k.green;
  }
  // Red moves towards the brightness, never past it.
  c.green_mode = 0;
  c.fade = 0.25f;
  c.col_assign(102, 0.2f, 0.1f, 0.1f);
  EXPECT_FLOAT_EQ(drawn(c, 102, 1).r, 0.3f);
}

TEST(Palette, AlphaDecidesThreeOrFourComponents) {
  colr_class c;
  EXPECT_EQ(drawn(c, 0, 0.99f).n, 3);  // 0.99f is a little above 0.99
  const rgba d = drawn(c, 0, 0.989f);
  EXPECT_EQ(d.n, 4);
  EXPECT_FLOAT_EQ(d.a, 0.989f);
  EXPECT_EQ(drawn(c, 0, 1).n, 3);
}

TEST(Palette, LightingMultipliesOnlyTheLowSlots) {
  colr_class c;
  c.col_assign(42, 1, 1, 1);
  c.col_assign(43, 1, 1, 1);
  c.lit_mult[0] = 0.5f;
  c.lit_mult[2] = 0.25f;
  c.lit_mult[4] = 0.125f;
  c.lit_mult[1] = c.lit_mult[3] = c.lit_mult[5] = 0;  // not used by the rule
  const rgba low = drawn(c, 42, 1), high = drawn(c, 43, 1);
  EXPECT_FLOAT_EQ(low.r, 0.5f);
  EXPECT_FLOAT_EQ(low.g, 0.25f);
  EXPECT_FLOAT_EQ(low.b, 0.125f);
  EXPECT_FLOAT_EQ(high.r, 1);
  EXPECT_FLOAT_EQ(high.b, 1);
  // The brightness of the faded colour is taken after multiplying.
  c.fade = 0.5f;
  EXPECT_FLOAT_EQ(drawn(c, 42, 1).r, 0.875f);
}

TEST(Palette, Spectrum) {
  colr_class c;
  const struct {
    int i;
    float r, g, b;
  } cases[] = {{0, 1, 0, 0}, {200, 1, 0.32f, 0.08f}, {500, 0.5f, 1, 0}, {999, 0.796f, 0, 0.801f}};
  for (const auto& k : cases) {
    EXPECT_NEAR(c.spectrum[k.i][0], k.r, 0.002) << k.i;
    EXPECT_NEAR(c.spectrum[k.i][1], k.g, 0.002) << k.i;
    EXPECT_NEAR(c.spectrum[k.i][2], k.b, 0.002) << k.i;
  }
  c.spectrum_init(2);
  EXPECT_FLOAT_EQ(c.spectrum[500][1], 0.5f);
  EXPECT_FLOAT_EQ(c.spectrum[500][0], 0);
  c.spectrum_init(7);  // unknown: unchanged
  EXPECT_FLOAT_EQ(c.spectrum[500][1], 0.5f);
}

TEST(Palette, LitArc) {
  colr_class c;
  c.col_assign(57, 0.5f, 0.5f, 0.5f);
  c.col_assign(11, 1, 0.5f, 0);
  c.set_lit_arc();
  EXPECT_FLOAT_EQ(c.col[58][0], 0.5f);
  EXPECT_FLOAT_EQ(c.col[58][1], 0.25f);
  EXPECT_FLOAT_EQ(c.col[59][0], 0);  // slot 14 is black
}
