// The 3-D helpers' arithmetic: quad normals, the false-colour ramp and the debug lists.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/prim3d.h"

TEST(QuadNormal, CrossProductOfTheFirstThreeCorners) {
  const struct {
    float p1[3], p2[3], p3[3], want[3];
  } cases[] = {
      // (p3 - p2) x (p2 - p1) = (-2, 0, 0) x (0, 0, -2): a quad in the y = 0 plane facing down.
      {{1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, -1, 0}},
      // (0, 0, 5) x (0, 5, 0) = (-25, 0, 0): normalised.
      {{0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {-1, 0, 0}},
      // Collinear and repeated points have no normal: straight up.
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 1, 0}},
      {{3, 3, 3}, {3, 3, 3}, {4, 5, 6}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    float n[3];
    OGL_quad_normal(c.p1, c.p2, c.p3, n);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(n[i] + 0.0f, c.want[i]) << i;
  }
}

TEST(Spectrum, StopsAndBlendsAlongTheRamp) {
  const struct {
    float v, r, g, b;
  } cases[] = {
      {-1, 0, 0, 0},                      // below the ramp: black
      {0, 0, 0, 0},
      {1.0f / 6.0f, 1, 0, 0},             // red
      {0.25f, 1, 0.16f, 0.04f},           // halfway between red and orange
      {0.5f, 1, 1, 0},                    // yellow
      {2.0f / 3.0f, 0, 1, 0},             // green
      {5.0f / 6.0f, 0, 0, 1},             // blue
      {1, 0.8f, 0, 0.8f},                 // violet
      {2, 0.8f, 0, 0.8f},                 // above the ramp: violet
  };
  for (const auto& c : cases) {
    float rgb[3];
    OGL_spectrum_value(c.v, rgb);
    EXPECT_NEAR(rgb[0], c.r, 1e-5) << c.v;
    EXPECT_NEAR(rgb[1], c.g, 1e-5) << c.v;
    EXPECT_NEAR(rgb[2], c.b, 1e-5) << c.v;
  }
}

TEST(DebugLists, RecordWhatTheyAreGiven) {
  d_probe.clear();
  d_cg.clear();
  d_tris.clear();
  d_forces.clear();
  const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9}, zero[3] = {0, 0, 0};
  OGL_show_probe(a);
  OGL_show_cg(b);
  OGL_show_tri(a, b, c);
  OGL_show_force(a, b);
  OGL_show_force(c, zero);  // a force of no length is still a line
  EXPECT_EQ(d_probe, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(d_cg, (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(d_tris, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(d_forces, (std::vector<float>{1, 2, 3, 5, 7, 9, 7, 8, 9, 7, 8, 9}));
  d_probe.clear();
  d_cg.clear();
  d_tris.clear();
  d_forces.clear();
}
