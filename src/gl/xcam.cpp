// The camera: projection and model-view matrices with the planes and bounds derived from them.
#include "gl/xcam.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "gl/matrix.h"
#include "runtime/stats.h"
#include "shell/wins.h"

// The single camera that OGL_viewport fills and loads into GL.
xcam_class xcam;

// Non-zero narrows the culling planes in SetupFrustum to the middle tenth of the view.
float gKillCull = 0;
// Non-zero narrows the projection itself in SetupFrustum the same way.
float gKillClip = 0;
// Added to the padded near distance in LookAtCamera.
float gExtraNearConst = 5;
// Multiplies the fitted depth when padding the near plane in LookAtCamera.
float gExtraNearRatio = 1;

namespace {
UTL_stat s_kill_cull(&gKillCull, "perf/kill_cull", stat_setting);
UTL_stat s_kill_clip(&gKillClip, "perf/kill_clip", stat_setting);
UTL_stat s_near_const(&gExtraNearConst, "shadow/csm/pad_near_const", stat_setting);
UTL_stat s_near_ratio(&gExtraNearRatio, "shadow/csm/pad_near_ratio", stat_setting);

void normalise(float v[3]) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A zero-length vector is left as it is rather than divided by zero.
  if (l > 0) {
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
  }
}

void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// m is column-major: element (row r, column c) is m[4c + r].
void xform(const float m[16], const float v[4], float out[4]) {
  for (int r = 0; r < 4; ++r)
    out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}

float clampf(float v, float a, float b) {
  // Bounds may come in either order, so an interpolated value stays between two endpoints
  // whichever is larger.
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return v < lo ? lo : v > hi ? hi : v;
}

// Grows the box mn..mx to hold p; callers seed mn and mx so the first point sets both.
void include(const float p[3], float mn[3], float mx[3]) {
  for (int i = 0; i < 3; ++i) {
    if (p[i] < mn[i]) mn[i] = p[i];
    if (p[i] > mx[i]) mx[i] = p[i];
  }
}
}  // namespace

xcam_class::xcam_class() {
  setIdentityMatrixf(projection);
  setIdentityMatrixf(modelview);
  is_ortho = 1;
  modelview_stale = 1;
}

// A null source copies nothing.
xcam_class::xcam_class(const xcam_class* other) {
  if (other) *this = *other;
}

void xcam_class::SetupOrtho(float left, float right, float bottom, float top, float near_d,
                            float far_d) {
  is_ortho = 1;
  buildOrthoMatrixf(projection, left, right, bottom, top, near_d, far_d);
  ortho_top = top;
  ortho_left = left;
  ortho_right = right;
  ortho_bottom = bottom;
  // Distances are stored negated, as eye-space z in front of the camera; fake_far_z is reset to
  // the real far plane.
  near_z = -near_d;
  far_z = fake_far_z = -far_d;
}

void xcam_class::SetupFrustum(float left, float right, float bottom, float top, float near_d,
                              float far_d) {
  is_ortho = 0;
  // narrow(-1, 1, 0.45) is -0.1 and narrow(-1, 1, 0.55) is 0.1, the middle tenth of the range.
  auto narrow = [](float lo, float hi, float frac) { return clampf(lo + frac * (hi - lo), lo, hi); };
  const float nl = narrow(left, right, 0.45f), nr = narrow(left, right, 0.55f);
  const float nb = narrow(bottom, top, 0.45f), nt = narrow(bottom, top, 0.55f);
  if (gKillClip != 0)
    buildFrustumMatrixf(projection, nl, nr, nb, nt, near_d, far_d);
  else
    buildFrustumMatrixf(projection, left, right, bottom, top, near_d, far_d);
  const float l = gKillCull != 0 ? nl : left, r = gKillCull != 0 ? nr : right;
  const float b = gKillCull != 0 ? nb : bottom, t = gKillCull != 0 ? nt : top;
  // Corner directions on the near plane; crossing neighbours gives planes through the eye. With
  // left below right, bottom below top and positive near_d, each normal points into the frustum.
  float tl[3] = {l, t, -near_d}, tr[3] = {r, t, -near_d};
  float bl[3] = {l, b, -near_d}, br[3] = {r, b, -near_d};
  normalise(tl);
  normalise(tr);
  normalise(bl);
  normalise(br);
  cross(tl, tr, top_plane);
  cross(tr, br, right_plane);
  cross(br, bl, bottom_plane);
  cross(bl, tl, left_plane);
  normalise(top_plane);
  normalise(right_plane);
  normalise(bottom_plane);
  normalise(left_plane);
  near_z = -near_d;
  far_z = fake_far_z = -far_d;
}

void xcam_class::SetupPerspective(float fovy, float aspect, float near_d, float far_d) {
  // Half of fovy in radians: fovy 90 with near 1 gives h = 1, and aspect 2 then gives edges -2..2
  // by -1..1.
  const float h = near_d * float(std::tan(double(fovy) * 3.141592653589793 / 360.0));
  SetupFrustum(-h * aspect, h * aspect, -h, h, near_d, far_d);
}

xcam_class& xcam_class::SetFakeFarClippingPlane(float d) {
  // Keeps the larger z, so the fake plane never lies beyond the real one: far_z -1000 with d 200
  // gives -200, d 5000 gives -1000.
  fake_far_z = -d > far_z ? -d : far_z;
  return *this;
}

void xcam_class::ResetFakeFarClippingPlane() { fake_far_z = far_z; }

void xcam_class::LookAtPtFromPt(float ex, float ey, float ez, float cx, float cy, float cz,
                                float ux, float uy, float uz) {
  buildLookAtMatrixf(modelview, ex, ey, ez, cx, cy, cz, ux, uy, uz);
}

void xcam_class::LookAtPtFromDir(float x, float y, float z, float heading, float pitch,
                                 float dist) {
  // Degrees to radians; heading 0, pitch 0 places the eye at x + dist, looking back at the point
  // with +y up.
  const double h = double(heading) * 0.017453292519943295;
  const double p = double(pitch) * 0.017453292519943295;
  const float ex = x + float(std::cos(h) * std::cos(p)) * dist;
  const float ey = y + float(std::sin(p)) * dist;
  const float ez = z + float(std::sin(h) * std::cos(p)) * dist;
  buildLookAtMatrixf(modelview, ex, ey, ez, x, y, z, 0, 1, 0);
}

void xcam_class::Identity() { setIdentityMatrixf(modelview); }

void xcam_class::Translate(float x, float y, float z) { applyTranslationf(modelview, x, y, z); }

void xcam_class::Rotate(float deg, float x, float y, float z) {
  applyRotationf(modelview, deg, x, y, z);
}

void xcam_class::CalcBillboardCamera(float right[3], float up[3]) {
  if (modelview_stale) {
    modelview_stale = 0;
    // GL's model-view is read back only when the camera copy is marked out of date.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  }
  // The rotation rows of the model-view are the camera's right and up axes in world space.
  up[0] = modelview[1];
  up[1] = modelview[5];
  up[2] = modelview[9];
  right[0] = modelview[0];
  right[1] = modelview[4];
  right[2] = modelview[8];
}

void xcam_class::CalcBillboardGround(float right[3], float up[3]) {
  if (modelview_stale) {
    modelview_stale = 0;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  }
  // The view direction in world space; right is its horizontal perpendicular, so a view straight
  // down gives zero right and up.
  const float f[3] = {-modelview[2], -modelview[6], -modelview[10]};
  right[0] = -f[2];
  right[1] = 0;
  right[2] = f[0];
  normalise(right);
  cross(right, f, up);
  normalise(up);
}

bool xcam_class::GetFOVHalfCosines(float* horizontal, float* vertical) const {
  if (is_ortho) return false;
  // The x part of the left normal is near / sqrt(near² + left²): left -1 and near 1 give about
  // 0.707; averaging with the right normal's x gives the same for a symmetric frustum.
  if (horizontal) *horizontal = (left_plane[0] - right_plane[0]) / 2;
  if (vertical) *vertical = (bottom_plane[1] - top_plane[1]) / 2;
  return true;
}

xcam_class& xcam_class::LookAtCamera(const xcam_class& view, const float dir[3], float dist,
                                     float f0, float f1) {
  float inv_proj[16], inv_mv[16];
  // A singular view camera leaves this camera as it was.
  if (!invertMatrixf(inv_proj, view.projection) || !invertMatrixf(inv_mv, view.modelview))
    return *this;
  const float origin[4] = {0, 0, 0, 1};
  float e[4];
  // The view camera's eye in world space: the inverse model-view applied to the origin.
  xform(inv_mv, origin, e);
  buildLookAtMatrixf(modelview, e[0] - dist * dir[0], e[1] - dist * dir[1], e[2] - dist * dir[2],
                     e[0], e[1], e[2], 0, 1, 0);
  const float xy[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  float corners[8][3];
  for (int k = 0; k < 4; ++k) {
    float nf[2][3];
    for (int z = 0; z < 2; ++z) {
      // Clip z -1 and 1 are the near and far ends of each corner ray; each is taken to world
      // space, then into this camera's eye space.
      const float clip[4] = {xy[k][0], xy[k][1], z ? 1.0f : -1.0f, 1};
      float eye[4], world[4], light[4];
      xform(inv_proj, clip, eye);
      xform(inv_mv, eye, world);
      for (int i = 0; i < 3; ++i) world[i] /= world[3];
      world[3] = 1;
      xform(modelview, world, light);
      for (int i = 0; i < 3; ++i) nf[z][i] = light[i];
    }
    for (int i = 0; i < 3; ++i) {
      const float n = nf[0][i], f = nf[1][i];
      // Points at fractions f0 and f1 along each ray, kept on the segment.
      corners[2 * k][i] = clampf(n + f0 * (f - n), n, f);
      corners[2 * k + 1][i] = clampf(n + f1 * (f - n), n, f);
    }
  }
  float mn[3] = {corners[0][0], corners[0][1], corners[0][2]};
  float mx[3] = {mn[0], mn[1], mn[2]};
  for (auto& c : corners) include(c, mn, mx);
  // Example: z from -50 to -10 with ratio 1 and const 5 gives x = -10 + 40 + 5 = 35, so the ortho
  // depth runs from -35 to 50 and stretches back toward this camera.
  const float x = mx[2] + (mx[2] - mn[2]) * gExtraNearRatio + gExtraNearConst;
  is_ortho = 1;
  buildOrthoMatrixf(projection, mn[0], mx[0], mn[1], mx[1], -x, -mn[2]);
  ortho_top = mx[1];
  ortho_left = mn[0];
  ortho_right = mx[0];
  ortho_bottom = mn[1];
  near_z = x;
  far_z = fake_far_z = mn[2];
  return *this;
}

void accum_segment(float a, float b, const float p_in[3], const float q_in[3], float mn[3],
                   float mx[3]) {
  const float* p = p_in;
  const float* q = q_in;
  // Swaps so p is the lower end in y.
  if (p[1] > q[1]) {
    p = q_in;
    q = p_in;
  }
  auto at_height = [&](float h) {
    float pt[3];
    const float t = (h - p[1]) / (q[1] - p[1]);
    pt[0] = clampf(p[0] + t * (q[0] - p[0]), p[0], q[0]);
    pt[1] = h;
    pt[2] = clampf(p[2] + t * (q[2] - p[2]), p[2], q[2]);
    include(pt, mn, mx);
  };
  // Adds the part of the segment within heights a..b: endpoints inside the band, plus crossings of
  // either bound. Example: y from 0 to 10 with band 2..5 adds the points at t 0.2 and 0.5.
  if (p[1] != q[1] && a != b) {
    if (a <= p[1] && p[1] <= b) include(p, mn, mx);
    if (a <= q[1] && q[1] <= b) include(q, mn, mx);
    if (p[1] < a && a < q[1]) at_height(a);
    if (p[1] < b && b < q[1]) at_height(b);
  } else if (p[1] != q[1]) {
    if (p[1] <= a && a <= q[1]) at_height(a);
  } else if (a <= p[1] && p[1] <= b) {
    include(p, mn, mx);
    include(q, mn, mx);
  }
}

bool xcam_class::GetFrustumBounds(float dist, float lo, float hi, float box_min[3],
                                  float box_max[3]) const {
  float inv_mv[16];
  for (int i = 0; i < 3; ++i) {
    // An inverted seed box, so a band that catches nothing leaves max below min and the call
    // returns false.
    box_min[i] = 9.9e9f;
    box_max[i] = -9.9e9f;
  }
  if (!invertMatrixf(inv_mv, modelview)) return false;
  // Depth is capped at dist: the larger z of -dist and far_z.
  const float cut = -dist > far_z ? -dist : far_z;
  float eye[8][3];
  if (is_ortho) {
    const float xs[2] = {ortho_left, ortho_right}, ys[2] = {ortho_top, ortho_bottom};
    const float zs[2] = {near_z, cut};
    int k = 0;
    for (float z : zs)
      for (float y : ys)
        for (float x : xs) {
          eye[k][0] = x;
          eye[k][1] = y;
          eye[k][2] = z;
          ++k;
        }
  } else {
    float inv_proj[16];
    if (!invertMatrixf(inv_proj, projection)) return false;
    const float xy[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    int k = 0;
    for (int z = 0; z < 2; ++z)
      for (auto& c : xy) {
        const float clip[4] = {c[0], c[1], z ? 1.0f : -1.0f, 1};
        float e[4];
        xform(inv_proj, clip, e);
        for (int i = 0; i < 3; ++i) eye[k][i] = e[i] / e[3];
        // Corners beyond dist slide back along their ray from the eye: z -500 with dist 100 is
        // scaled by 0.2.
        if (eye[k][2] < -dist) {
          const float s = -dist / eye[k][2];
          for (int i = 0; i < 3; ++i) eye[k][i] *= s;
        }
        ++k;
      }
  }
  float world[8][3];
  for (int k = 0; k < 8; ++k) {
    const float v[4] = {eye[k][0], eye[k][1], eye[k][2], 1};
    float w[4];
    xform(inv_mv, v, w);
    for (int i = 0; i < 3; ++i) world[k][i] = w[i];
  }
  // Corners k = 4z + 2y + x in both layouts: the twelve edges of the box.
  static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  // Each edge is clipped to world heights lo..hi before it grows the box.
  for (auto& e : edges) accum_segment(lo, hi, world[e[0]], world[e[1]], box_min, box_max);
  return box_max[0] >= box_min[0];
}

void xcam_class::mtr_to_pix(const float w[3], float out[2], const float* viewport) {
  const float p[4] = {w[0], w[1], w[2], 1};
  float eye[4], clip[4];
  xform(modelview, p, eye);
  xform(projection, eye, clip);
  float x = clip[0], y = clip[1];
  // A zero w skips the divide rather than producing infinities.
  if (clip[3] != 0) {
    x /= clip[3];
    y /= clip[3];
  }
  // Normalised device coordinates -1..1 become 0..1; the viewport then gives pixels: ndc x 0 on an
  // 800-wide viewport at 0 is 400.
  const float nx = (x + 1) * 0.5f, ny = (y + 1) * 0.5f;
  float vp[4];
  if (viewport)
    std::memcpy(vp, viewport, sizeof vp);
  else
    glGetFloatv(GL_VIEWPORT, vp);
  // The window origin is removed and the result divided by pix_scale, with 0 read as 1.
  const float scale = wins.pix_scale != 0 ? wins.pix_scale : 1.0f;
  out[0] = (nx * vp[2] + vp[0] - wins.org_x) / scale;
  out[1] = (ny * vp[3] + vp[1] - wins.org_y) / scale;
}
