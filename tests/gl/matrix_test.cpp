// The matrix kit and the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/matrix.h"
#include "gl/xcam.h"

namespace {
// Compares all sixteen elements with one tolerance; a tolerance of 0 demands exact equality, and
// the label and index in the message point at the element that differs.
void expect_matrix_near(const float* a, const float* b, float tol, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << what << " element " << i;
}

// Multiplies column-major matrices, out = a * b: element (row r, column c) sits at 4c + r and sums
// a(r, k) * b(k, c). out is zeroed and then accumulated while a and b are still being read, so it
// must be an array separate from both.
void mul(const float a[16], const float b[16], float out[16]) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      out[4 * c + r] = 0;
      for (int k = 0; k < 4; ++k) out[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    }
}

// The identity; its layout reads the same in column-major and row-major order.
const float k_identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

TEST(Matrix, InverseTimesMatrixIsIdentity) {
  float m[16];
  setIdentityMatrixf(m);
  applyTranslationf(m, 3, -2, 5);
  applyRotationf(m, 30, 1, 2, 3);
  buildFrustumMatrixf(m, -1, 1, -0.75f, 0.75f, 1, 100);  // one that needs row swaps
  float inv[16], prod[16];
  // invertMatrixf takes the output first and the source second, and returns true on success.
  ASSERT_TRUE(invertMatrixf(inv, m));
  // m times its inverse must come back to the identity within 1e-5.
  mul(m, inv, prod);
  expect_matrix_near(prod, k_identity, 1e-5f, "frustum");
  // In place, and in double precision.
  float same[16];
  for (int i = 0; i < 16; ++i) same[i] = m[i];
  // Passing the same array as source and destination must give exactly the result of the
  // separate-output call above, with no tolerance at all.
  ASSERT_TRUE(invertMatrixf(same, same));
  expect_matrix_near(same, inv, 0, "in place");
  double md[16], invd[16];
  // An ortho box 0..800 by 0..600 scales x by 2/800 and shifts it by -1; undoing that multiplies
  // by 400 and adds 400, which appear as invd[0] and invd[12].
  buildOrthoMatrixd(md, 0, 800, 0, 600, -1, 1);
  ASSERT_TRUE(invertMatrixd(invd, md));
  EXPECT_DOUBLE_EQ(invd[0], 400);
  EXPECT_DOUBLE_EQ(invd[12], 400);
}

TEST(Matrix, SingularLeavesTheOutputAlone) {
  float m[16] = {0};
  // With the fourth row and column zero the determinant is zero.
  m[0] = m[5] = m[10] = 1;  // w row and column zero
  float out[16];
  for (float& v : out) v = 7;
  // A failed inversion returns false and leaves every element of the output at its old value 7.
  EXPECT_FALSE(invertMatrixf(out, m));
  for (float v : out) EXPECT_EQ(v, 7);
}

TEST(Matrix, Builders) {
  float o[16];
  buildOrthoMatrixf(o, 0, 1024, 0, 768, -1, 1);
  // Expected values: 2/(right-left) = 2/1024, 2/(top-bottom) = 2/768, -2/(far-near) = -1, and in
  // elements 12 to 14 the shifts -(right+left)/(right-left) = -1, -1 and -(far+near)/(far-near) =
  // 0.
  const float ortho[16] = {2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  expect_matrix_near(o, ortho, 1e-7f, "ortho");
  float f[16];
  // With left -1, right 1, near 1 and far 3: 2n/(r-l) = 1, -(f+n)/(f-n) = -2, -2fn/(f-n) = -3,
  // element 11 is -1 and element 15 is 0, which is the divide by -z.
  buildFrustumMatrixf(f, -1, 1, -1, 1, 1, 3);
  EXPECT_FLOAT_EQ(f[0], 1);
  EXPECT_FLOAT_EQ(f[10], -2);
  EXPECT_FLOAT_EQ(f[11], -1);
  EXPECT_FLOAT_EQ(f[14], -3);
  EXPECT_FLOAT_EQ(f[15], 0);
  float p[16];
  // A 90 degree field of view gives a cotangent of 1 for the half angle, so element 5 is 1 and
  // element 0 is 1 divided by the aspect 2, which is 0.5.
  buildPerspectiveMatrixd(p, 90.0f, 2.0f, 1.0f, 3.0f);
  EXPECT_NEAR(p[0], 0.5f, 1e-6);
  EXPECT_NEAR(p[5], 1.0f, 1e-6);
  // Look-at: the eye goes to the origin, the centre onto -z.
  float l[16];
  buildLookAtMatrixf(l, 0, 0, 5, 0, 0, 0, 0, 1, 0);
  // The eye at z 5 becomes a translation of -5 along z, and with no sideways offset the x axis
  // maps to itself.
  EXPECT_FLOAT_EQ(l[14], -5);
  EXPECT_FLOAT_EQ(l[0], 1);
  buildLookAtMatrixf(l, 1, 1, 1, 1, 1, 1, 0, 1, 0);  // eye on the centre: no division
  // The nine rotation elements must come out as exact zeros, with no NaN from normalising a
  // zero-length forward vector.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(l[i], 0) << i;
}

TEST(Matrix, Rotations) {
  float r[16];
  buildRotationf(r, 90, 0, 0, 1);  // x goes to y
  // Column 0 holds the image of x, (0, 1, 0), and column 1 holds the image of y, (-1, 0, 0).
  EXPECT_NEAR(r[1], 1, 1e-6);
  EXPECT_NEAR(r[4], -1, 1e-6);
  // Turning the axis round reverses the sense, so x now goes to -y.
  buildRotationf(r, 90, 0, 0, -1);
  EXPECT_NEAR(r[1], -1, 1e-6);
  buildRotationf(r, 90, 2, 0, 0);  // axis not normalised in the special cases
  // A quarter turn about x sends y to z, which is element 6 (column 1, row 2), even though the
  // axis given has length 2.
  EXPECT_NEAR(r[6], 1, 1e-6);
  buildRotationf(r, 90, 1e-5f, 1e-5f, 0);  // too short an axis: identity
  // An axis of length about 1.4e-5 must give the identity exactly.
  expect_matrix_near(r, k_identity, 0, "short axis");
  float g[16], h[16];
  buildRotationf(g, 40, 0, 3, 0);
  // A tiny x component keeps this axis off the pure-axis path, while g uses the axis (0, 3, 0) of
  // length 3.
  buildRotationf(h, 40, 1e-30f, 1, 0);  // the general formula agrees with the special case
  expect_matrix_near(g, h, 1e-6f, "general");
  // Post-multiplication: translate then rotate acts rotate first on the vertex.
  float m[16];
  setIdentityMatrixf(m);
  applyTranslationf(m, 10, 0, 0);
  applyRotationf(m, 90, 0, 0, 1);
  // Post-multiplying leaves the translation in column 3 unrotated at x 10, while the rotation
  // shows in column 0; rotating first and translating after would have moved it to y 10.
  EXPECT_NEAR(m[12], 10, 1e-6);
  EXPECT_NEAR(m[1], 1, 1e-6);
}

TEST(Matrix, CorrectEuler) {
  float pitch = 9, roll = 9;
  const float up[3] = {0, 1, 0};
  // An up vector pointing straight up overwrites pitch and roll with exact zeros, whatever the
  // heading and their earlier values.
  correct_euler(37, pitch, roll, up);
  EXPECT_EQ(pitch, 0);
  EXPECT_EQ(roll, 0);
  // A surface tilted 0.2 radians about the x axis: heading 0 (along x) pitches by that much.
  const float sloped[3] = {0.0f, std::cos(0.2f), std::sin(0.2f)};
  correct_euler(0, pitch, roll, sloped);
  // 0.2 radians times 57.29578 degrees per radian is about 11.459 degrees.
  EXPECT_NEAR(pitch, 0.2f * 57.29578f, 1e-3);
  EXPECT_NEAR(roll, 0, 1e-4);
}

TEST(Matrix, AffineMap) {
  double m[16];
  const float same[8] = {0, 0, 0, 10, 20, 10, 20, 0};
  make_affine_matrix(same, 0, 0, 20, 10, m);
  // i % 5 == 0 picks the diagonal elements 0, 5, 10 and 15; when the quad is the rectangle itself,
  // the map is the identity.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], (i % 5 == 0) ? 1 : 0, 1e-9) << i;
  // Quad points are x, y pairs in the same order as the rectangle corners checked below.
  const float skew[8] = {1, 1, 2, 9, 19, 12, 22, 2};
  make_affine_matrix(skew, 0, 0, 20, 10, m);
  // Each corner lands on its point.
  const double corners[4][2] = {{0, 0}, {0, 10}, {20, 10}, {20, 0}};
  for (int k = 0; k < 4; ++k) {
    const double x = corners[k][0], y = corners[k][1];
    // The map is projective: w comes from elements 3, 7 and 15, and both x and y are divided by
    // it.
    const double w = m[3] * x + m[7] * y + m[15];
    EXPECT_NEAR((m[0] * x + m[4] * y + m[12]) / w, skew[2 * k], 1e-6);
    EXPECT_NEAR((m[1] * x + m[5] * y + m[13]) / w, skew[2 * k + 1], 1e-6);
  }
  // The rectangle from x 5 to x 5 has no width, and the result is the exact identity.
  make_affine_matrix(skew, 5, 0, 5, 10, m);  // degenerate rectangle
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1 : 0);
  const float collapsed[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // singular system
  make_affine_matrix(collapsed, 0, 0, 20, 10, m);
  // Only the first element is checked here, and it must be 1.
  EXPECT_EQ(m[0], 1);
}

TEST(Matrix, ProjectAndUnproject) {
  float model[16], proj[16];
  setIdentityMatrixf(model);
  applyTranslationf(model, 0, 0, -5);
  buildPerspectiveMatrixd(proj, 60.0f, 4.0f / 3, 1.0f, 100.0f);
  const int vp[4] = {0, 0, 800, 600};
  float wx, wy, wz, ox, oy, oz;
  // A return of 1 means success; the projected window point must unproject back to (1, 2, 0)
  // within 1e-3.
  ASSERT_EQ(gluProjectf(1, 2, 0, model, proj, vp, &wx, &wy, &wz), 1);
  ASSERT_EQ(gluUnProjectf(wx, wy, wz, model, proj, vp, &ox, &oy, &oz), 1);
  EXPECT_NEAR(ox, 1, 1e-3);
  EXPECT_NEAR(oy, 2, 1e-3);
  EXPECT_NEAR(oz, 0, 1e-3);
  // A point on the eye plane has clip w 0.
  setIdentityMatrixf(model);
  wx = 123;
  // With an identity modelview, the point at z 0 sits on the eye plane, so the projection fails
  // with 0 and leaves wx as it was.
  EXPECT_EQ(gluProjectf(1, 1, 0, model, proj, vp, &wx, &wy, &wz), 0);
  EXPECT_EQ(wx, 123);
}

TEST(Camera, NewCameraIsOrthographicIdentity) {
  xcam_class c;
  // A fresh camera is orthographic, with an identity projection and a modelview marked stale.
  EXPECT_EQ(c.is_ortho, 1);
  EXPECT_EQ(c.modelview_stale, 1);
  expect_matrix_near(c.projection, k_identity, 0, "projection");
  float h = 5, v = 5;
  // In orthographic mode there is no field of view, so the call returns false and leaves h
  // untouched.
  EXPECT_FALSE(c.GetFOVHalfCosines(&h, &v));
  EXPECT_EQ(h, 5);
}

TEST(Camera, PerspectivePlanesAndCosines) {
  xcam_class c;
  // A 90 degree field of view at aspect 1 puts each side plane at 45 degrees, so its inward normal
  // has components of sqrt(0.5), about 0.7071: left points to +x, right to -x, top to -y and
  // bottom to +y.
  c.SetupPerspective(90, 1, 1, 100);
  EXPECT_EQ(c.is_ortho, 0);
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(c.left_plane[0], s, 1e-5);
  EXPECT_NEAR(c.right_plane[0], -s, 1e-5);
  EXPECT_NEAR(c.top_plane[1], -s, 1e-5);
  EXPECT_NEAR(c.bottom_plane[1], s, 1e-5);
  float h = 0, v = 0;
  // Either output pointer may be null; each call fills only the one given, here with cos(45
  // degrees) for both axes.
  EXPECT_TRUE(c.GetFOVHalfCosines(&h, nullptr));
  EXPECT_TRUE(c.GetFOVHalfCosines(nullptr, &v));
  EXPECT_NEAR(h, 0.7071f, 1e-4);
  EXPECT_NEAR(v, 0.7071f, 1e-4);
  // Near and far are stored as negative eye-space z, since the camera looks down -z.
  EXPECT_FLOAT_EQ(c.near_z, -1);
  EXPECT_FLOAT_EQ(c.far_z, -100);
  // A fake far plane beyond the real far of 100 is held at -100, a nearer one such as 40 is taken
  // as given, and the reset returns it to far_z.
  c.SetFakeFarClippingPlane(500);
  EXPECT_FLOAT_EQ(c.fake_far_z, -100);
  c.SetFakeFarClippingPlane(40);
  EXPECT_FLOAT_EQ(c.fake_far_z, -40);
  c.ResetFakeFarClippingPlane();
  EXPECT_FLOAT_EQ(c.fake_far_z, -100);
}

TEST(Camera, OrthoKeepsThePlanes) {
  xcam_class c;
  c.SetupPerspective(90, 1, 1, 100);
  const float left_x = c.left_plane[0];
  // Near -1 and far 1 are stored negated, as near_z 1 and far_z -1; the side planes set by the
  // perspective setup stay as they were.
  c.SetupOrtho(0, 1024, 0, 768, -1, 1);
  EXPECT_FLOAT_EQ(c.near_z, 1);
  EXPECT_FLOAT_EQ(c.far_z, -1);
  EXPECT_EQ(c.left_plane[0], left_x);
  EXPECT_FLOAT_EQ(c.ortho_right, 1024);
  EXPECT_FLOAT_EQ(c.ortho_top, 768);
}

TEST(Camera, KillClipNarrowsOnlyTheProjection) {
  xcam_class wide, narrow;
  wide.SetupFrustum(-1, 1, -1, 1, 1, 10);
  // gKillClip is read while the frustum is set up, and it is cleared again at once so that later
  // tests see the default.
  gKillClip = 1;
  narrow.SetupFrustum(-1, 1, -1, 1, 1, 10);
  gKillClip = 0;
  // The wide camera gives 2n/(r-l) = 1 and the narrow one 10 times that, while their culling
  // planes agree.
  EXPECT_NEAR(narrow.projection[0], 10 * wide.projection[0], 1e-4);
  EXPECT_FLOAT_EQ(narrow.left_plane[0], wide.left_plane[0]);
}

TEST(Camera, FrustumBoundsAndSegments) {
  xcam_class c;
  c.SetupOrtho(-10, 10, -5, 5, 0, 100);
  // An identity modelview makes eye space equal to world space for the bounds below.
  c.Identity();
  float mn[3], mx[3];
  // Down to depth 50 and within the band y -1 to 1, the box spans x -10 to 10 and reaches z -50.
  EXPECT_TRUE(c.GetFrustumBounds(50, -1, 1, mn, mx));
  EXPECT_FLOAT_EQ(mn[0], -10);
  EXPECT_FLOAT_EQ(mx[0], 10);
  EXPECT_FLOAT_EQ(mn[1], -1);
  EXPECT_FLOAT_EQ(mx[1], 1);
  EXPECT_FLOAT_EQ(mn[2], -50);
  EXPECT_FALSE(c.GetFrustumBounds(50, 20, 30, mn, mx));  // the band lies above the volume
  // A false result still resets the minimum to the 9.9e9 starting value.
  EXPECT_FLOAT_EQ(mn[0], 9.9e9f);
  // A horizontal edge inside the band adds both ends; a = b adds the single crossing point.
  float bmin[3] = {9.9e9f, 9.9e9f, 9.9e9f}, bmax[3] = {-9.9e9f, -9.9e9f, -9.9e9f};
  const float p[3] = {0, 1, 0}, q[3] = {4, 1, 0};
  accum_segment(0, 2, p, q, bmin, bmax);
  EXPECT_FLOAT_EQ(bmin[0], 0);
  EXPECT_FLOAT_EQ(bmax[0], 4);
  float cmin[3] = {9.9e9f, 9.9e9f, 9.9e9f}, cmax[3] = {-9.9e9f, -9.9e9f, -9.9e9f};
  const float r[3] = {0, 0, 0}, s[3] = {4, 4, 8};
  // The segment from (4, 4, 8) to the origin crosses y 1 a quarter of the way out from the origin,
  // at (1, 1, 2), so the box collapses to that point in x and takes z 2.
  accum_segment(1, 1, s, r, cmin, cmax);
  EXPECT_FLOAT_EQ(cmin[0], 1);
  EXPECT_FLOAT_EQ(cmax[0], 1);
  EXPECT_FLOAT_EQ(cmin[2], 2);
}

TEST(Camera, LightCameraAroundASlice) {
  xcam_class view;
  // Perspective 60 degrees with near 1 and far 11, so the frustum runs from z -1 to z -11.
  view.SetupPerspective(60, 1, 1, 11);
  view.Identity();
  // Light along +x: its right axis is the world's z axis.
  const float along_x[3] = {1, 0, 0};
  xcam_class light, thin;
  // The last two arguments pick the slice of the view depth; 0 and 1 take the whole range.
  light.LookAtCamera(view, along_x, 50, 0, 1);
  EXPECT_EQ(light.is_ortho, 1);
  // The whole frustum reaches from z -1 to -11: the light's box spans 10 across.
  EXPECT_NEAR(light.ortho_right - light.ortho_left, 10, 1e-3);
  // One depth: every corner at z -6.
  thin.LookAtCamera(view, along_x, 50, 0.5f, 0.5f);
  // With both ends at 0.5 the slice is a single depth, so along the light's right axis, world z,
  // it has zero width.
  EXPECT_NEAR(thin.ortho_right - thin.ortho_left, 0, 1e-3);
}

TEST(Camera, CopyFromPointer) {
  xcam_class a;
  a.SetupPerspective(45, 2, 1, 10);
  // The pointer constructor takes over the projection type and the projection matrix exactly.
  xcam_class b(&a);
  EXPECT_EQ(b.is_ortho, 0);
  expect_matrix_near(b.projection, a.projection, 0, "copy");
}
