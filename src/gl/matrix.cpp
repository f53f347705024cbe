// 4-by-4 matrix kit in OpenGL's column-major layout. Everything works on fixed-size arrays on
// the stack; nothing allocates.
#include "gl/matrix.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "runtime/common.h"

// LAPACK's general solver, with every argument passed by pointer: it solves A·X = B by LU
// factorisation with partial pivoting. On return B holds the solution, and info is 0 on success or
// positive when the factor U has an exact zero pivot.
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

namespace {
const double k_deg_to_rad = 0.017453292519943295;

template <typename T>
void set_identity(T m[16]) {
  // The diagonal of a column-major 4-by-4 sits at indices 0, 5, 10 and 15, the indices divisible
  // by 5.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? T(1) : T(0);
}

// Gauss-Jordan elimination with partial pivoting on four augmented rows; only an exact zero
// pivot counts as singular.
template <typename T>
bool invert(T out[16], const T in[16]) {
  // Row r holds row r of the input on the left and the identity on the right. The whole input is
  // copied here before out is written, which is why out may be the same array as in.
  T wtmp[4][8];
  T *r0 = wtmp[0], *r1 = wtmp[1], *r2 = wtmp[2], *r3 = wtmp[3];
  for (int r = 0; r < 4; ++r) {
    T* row = wtmp[r];
    for (int c = 0; c < 4; ++c) row[c] = in[4 * c + r];
    for (int c = 0; c < 4; ++c) row[4 + c] = (r == c) ? T(1) : T(0);
  }
  // Swaps row pointers, not contents, so pivoting moves no data; rows[] below records the final
  // order.
  auto swap_rows = [](T*& a, T*& b) {
    T* t = a;
    a = b;
    b = t;
  };
  // First column.
  if (std::fabs(r3[0]) > std::fabs(r2[0])) swap_rows(r3, r2);
  // Together with the comparison above, this bubbles the largest magnitude in column 0 up into r0:
  // r2 gets the larger of r2 and r3, r1 the largest of three, and r0 the largest of all four.
  if (std::fabs(r2[0]) > std::fabs(r1[0])) swap_rows(r2, r1);
  if (std::fabs(r1[0]) > std::fabs(r0[0])) swap_rows(r1, r0);
  if (r0[0] == T(0)) return false;
  // Subtracts the multiple of the pivot row that cancels row[col]. Entries at and left of col are
  // never written or read again. Right-half entries are skipped where the pivot row holds a zero.
  auto eliminate = [](T* pivot_row, T* row, int col) {
    const T m = row[col] / pivot_row[col];
    for (int c = col + 1; c < 4; ++c) row[c] -= m * pivot_row[c];
    for (int c = 4; c < 8; ++c)
      if (pivot_row[c] != T(0)) row[c] -= m * pivot_row[c];
  };
  eliminate(r0, r1, 0);
  eliminate(r0, r2, 0);
  eliminate(r0, r3, 0);
  // Second column.
  if (std::fabs(r3[1]) > std::fabs(r2[1])) swap_rows(r3, r2);
  if (std::fabs(r2[1]) > std::fabs(r1[1])) swap_rows(r2, r1);
  if (r1[1] == T(0)) return false;
  eliminate(r1, r2, 1);
  eliminate(r1, r3, 1);
  // Third column.
  if (std::fabs(r3[2]) > std::fabs(r2[2])) swap_rows(r3, r2);
  if (r2[2] == T(0)) return false;
  eliminate(r2, r3, 2);
  // After three eliminations the left half is upper-triangular in rows order, and its last
  // diagonal entry must also be non-zero.
  if (r3[3] == T(0)) return false;
  // Back-substitution, from the last row up.
  T* rows[4] = {r0, r1, r2, r3};
  // Bottom-up: scales row r's right half by its diagonal's reciprocal, then removes column r from
  // every row above. Only right halves change, since the left half is read only on and above the
  // diagonal.
  for (int r = 3; r >= 0; --r) {
    T* row = rows[r];
    const T s = T(1) / row[r];
    for (int c = 4; c < 8; ++c) row[c] *= s;
    for (int up = r - 1; up >= 0; --up) {
      T* u = rows[up];
      const T m = u[r];
      for (int c = 4; c < 8; ++c) u[c] -= m * row[c];
    }
  }
  // rows[] is in pivot order with the left half reduced to the identity, so the right halves are
  // the inverse, written back at 4c + r.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[4 * c + r] = rows[r][4 + c];
  return true;
}

// Divides by r − l, t − b and f − n, so each must be non-zero; l=−1, r=1, b=−1, t=1, n=1, f=3 give
// m[0]=1, m[5]=1, m[8]=m[9]=0, m[10]=−2, m[11]=−1 and m[14]=−3.
template <typename T>
void frustum(T m[16], T l, T r, T b, T t, T n, T f) {
  for (int i = 0; i < 16; ++i) m[i] = 0;
  m[0] = T(2) * n / (r - l);
  m[5] = T(2) * n / (t - b);
  m[8] = (r + l) / (r - l);
  m[9] = (t + b) / (t - b);
  m[10] = -(f + n) / (f - n);
  m[11] = T(-1);
  m[14] = -(T(2) * f * n) / (f - n);
}

// Maps l..r onto −1..1; with l=0 and r=2, m[0]=1 and m[12]=−1, so x=0 goes to −1 and x=2 to 1.
template <typename T>
void ortho(T m[16], T l, T r, T b, T t, T n, T f) {
  for (int i = 0; i < 16; ++i) m[i] = 0;
  m[0] = T(2) / (r - l);
  m[5] = T(2) / (t - b);
  m[10] = T(-2) / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = T(1);
}

template <typename T>
void normalise3(T v[3]) {
  // A zero vector is left as it is rather than divided by zero.
  const T len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len != T(0)) {
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
  }
}

template <typename T>
void cross3(const T a[3], const T b[3], T out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

template <typename T>
void look_at(T m[16], T ex, T ey, T ez, T cx, T cy, T cz, T ux, T uy, T uz) {
  // z points from the centre back to the eye; x = up × z and y = z × x give a right-handed basis
  // looking along −z. An up parallel to the view direction makes x and y zero vectors.
  T z[3] = {ex - cx, ey - cy, ez - cz};
  normalise3(z);
  const T up[3] = {ux, uy, uz};
  T x[3], y[3];
  cross3(up, z, x);
  cross3(z, x, y);
  normalise3(x);
  normalise3(y);
  const T eye[3] = {ex, ey, ez};
  // The basis vectors become rows of the rotation part, and the translation is that rotation
  // applied to −eye, so the eye lands at the origin.
  for (int i = 0; i < 3; ++i) {
    m[4 * i + 0] = x[i];
    m[4 * i + 1] = y[i];
    m[4 * i + 2] = z[i];
  }
  m[3] = m[7] = m[11] = 0;
  m[12] = -(x[0] * eye[0] + x[1] * eye[1] + x[2] * eye[2]);
  m[13] = -(y[0] * eye[0] + y[1] * eye[1] + y[2] * eye[2]);
  m[14] = -(z[0] * eye[0] + z[1] * eye[1] + z[2] * eye[2]);
  m[15] = 1;
}

template <typename T>
void translate(T m[16], T x, T y, T z) {
  // Post-multiplying by a translation changes only the fourth column, which becomes x·col0 +
  // y·col1 + z·col2 + col3; on the identity, (1, 2, 3) gives m[12..14] = 1, 2, 3.
  for (int r = 0; r < 4; ++r) m[12 + r] = x * m[r] + y * m[4 + r] + z * m[8 + r] + m[12 + r];
}

template <typename T>
void rotation(T m[16], T deg, T x, T y, T z) {
  // Converts degrees to radians in double before the trig calls, for both the float and double
  // versions.
  const T a = T(double(deg) * k_deg_to_rad);
  const T s = std::sin(a), c = std::cos(a);
  set_identity(m);
  // Axis-aligned shortcuts: only the sign of the one non-zero component matters, so (5, 0, 0)
  // rotates like (1, 0, 0) and (−1, 0, 0) turns the other way.
  if (x != 0 && y == 0 && z == 0) {
    m[5] = m[10] = c;
    m[6] = x > 0 ? s : -s;
    m[9] = x > 0 ? -s : s;
    return;
  }
  if (x == 0 && y != 0 && z == 0) {
    m[0] = m[10] = c;
    m[8] = y > 0 ? s : -s;
    m[2] = y > 0 ? -s : s;
    return;
  }
  // At 90 degrees about (0, 0, 1), c≈0 and s=1 give m[1]=1 and m[4]=−1, sending the x axis to the
  // y axis.
  if (x == 0 && y == 0 && z != 0) {
    m[0] = m[5] = c;
    m[1] = z > 0 ? s : -s;
    m[4] = z > 0 ? -s : s;
    return;
  }
  // Any other axis is normalised first; one shorter than 1e-4 leaves the identity set above.
  const T len = std::sqrt(x * x + y * y + z * z);
  if (len <= T(1.0e-4)) return;
  x /= len;
  y /= len;
  z /= len;
  const T k = T(1) - c;
  m[0] = x * x * k + c;
  m[4] = x * y * k - z * s;
  m[8] = x * z * k + y * s;
  m[1] = x * y * k + z * s;
  m[5] = y * y * k + c;
  m[9] = y * z * k - x * s;
  m[2] = x * z * k - y * s;
  m[6] = y * z * k + x * s;
  m[10] = z * z * k + c;
}

template <typename T>
void multiply(const T a[16], const T b[16], T out[16]) {
  // The products go to a temporary first, so out may be a or b, as applyRotationf and
  // applyRotationd rely on.
  T r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      r[4 * c + row] = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] +
                       a[8 + row] * b[4 * c + 2] + a[12 + row] * b[4 * c + 3];
  std::memcpy(out, r, sizeof r);
}

// out = m·v, with v taken as a column.
void transform4(const float m[16], const float v[4], float out[4]) {
  for (int r = 0; r < 4; ++r)
    out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
}
}  // namespace

void setIdentityMatrixf(float m[16]) { set_identity(m); }
void setIdentityMatrixd(double m[16]) { set_identity(m); }
bool invertMatrixf(float out[16], const float in[16]) { return invert(out, in); }
bool invertMatrixd(double out[16], const double in[16]) { return invert(out, in); }

void buildFrustumMatrixf(float m[16], float l, float r, float b, float t, float n, float f) {
  frustum(m, l, r, b, t, n, f);
}
void buildFrustumMatrixd(double m[16], double l, double r, double b, double t, double n,
                         double f) {
  frustum(m, l, r, b, t, n, f);
}
void buildPerspectiveMatrixd(double m[16], double fovy, double aspect, double n, double f) {
  // fovy·π/360 is half the field of view in radians; fovy 90 and n 1 give h = 1, and aspect 2
  // makes the near rectangle −2..2 by −1..1.
  const double h = n * std::tan(fovy * 3.141592653589793 / 360.0);
  frustum(m, -h * aspect, h * aspect, -h, h, n, f);
}
void buildPerspectiveMatrixd(float m[16], float fovy, float aspect, float n, float f) {
  // Same construction as above, with the tangent taken in double and narrowed.
  const float h = n * float(std::tan(double(fovy) * 3.141592653589793 / 360.0));
  frustum(m, -h * aspect, h * aspect, -h, h, n, f);
}
void buildOrthoMatrixf(float m[16], float l, float r, float b, float t, float n, float f) {
  ortho(m, l, r, b, t, n, f);
}
void buildOrthoMatrixd(double m[16], double l, double r, double b, double t, double n,
                       double f) {
  ortho(m, l, r, b, t, n, f);
}
void buildLookAtMatrixf(float m[16], float ex, float ey, float ez, float cx, float cy, float cz,
                        float ux, float uy, float uz) {
  look_at(m, ex, ey, ez, cx, cy, cz, ux, uy, uz);
}
void buildLookAtMatrixd(double m[16], double ex, double ey, double ez, double cx, double cy,
                        double cz, double ux, double uy, double uz) {
  look_at(m, ex, ey, ez, cx, cy, cz, ux, uy, uz);
}
void applyTranslationf(float m[16], float x, float y, float z) { translate(m, x, y, z); }
void applyTranslationd(double m[16], double x, double y, double z) { translate(m, x, y, z); }
void buildRotationf(float m[16], float deg, float x, float y, float z) {
  rotation(m, deg, x, y, z);
}
void buildRotationd(double m[16], double deg, double x, double y, double z) {
  rotation(m, deg, x, y, z);
}
void applyRotationf(float m[16], float deg, float x, float y, float z) {
  float r[16];
  rotation(r, deg, x, y, z);
  multiply(m, r, m);
}
void applyRotationd(double m[16], double deg, double x, double y, double z) {
  double r[16];
  rotation(r, deg, x, y, z);
  multiply(m, r, m);
}

// n = a × v is perpendicular to both the heading and the normal, and w = v × n. Pitch comes from
// the height of unit n; roll comes from the heights of unit w and of the normal, each divided by k
// = √(1 − ny²). A level normal (0, 1, 0) at heading 0 gives n = (0, 0, 1), w = (1, 0, 0), k = 1,
// and pitch = roll = 0.
void correct_euler(float heading, float& pitch, float& roll, const float v[3]) {
  const float h = float(double(heading) * k_deg_to_rad);
  const float s = std::sin(h), c = std::cos(h);
  // Unit horizontal direction of the heading in the x–z plane.
  const float a[3] = {c, 0, s};
  float n[3], w[3];
  cross3(a, v, n);
  cross3(v, n, w);
  const float nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  const float wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  const float ny = nl > 0 ? n[1] / nl : n[1];
  const float wy = wl > 0 ? w[1] / wl : w[1];
  // Rounding can push ny² slightly past 1; the clamp keeps the square root real.
  float q = 1.0f - ny * ny;
  if (q < 0) q = 0;
  if (q > 1) q = 1;
  const float k = std::sqrt(q);
  pitch = std::atan2(-ny, k) * radtodeg;
  // A k of 0 would divide by zero, so roll is then 0.
  roll = k != 0 ? std::atan2(-wy / k, v[1] / k) * radtodeg : 0.0f;
}

void make_affine_matrix(const float p[8], float x1, float y1, float x2, float y2, double m[16]) {
  setIdentityMatrixd(m);
  // Zero width or height would repeat corners and make the system singular, so the identity from
  // above is kept.
  if (x1 == x2 || y1 == y2) return;
  const double cx[4] = {x1, x1, x2, x2};
  const double cy[4] = {y1, y2, y2, y1};
  double a[64];  // column-major 8 x 8
  double b[8];
  // Each corner gives two rows of the system for u = (a x + b y + c)/(g x + h y + 1) and v = (d x
  // + e y + f)/(g x + h y + 1), multiplied out so it is linear in a..h. The rows are stored
  // column-major at a[8·column + row], as dgesv_ expects.
  for (int k = 0; k < 4; ++k) {
    const double x = cx[k], y = cy[k], u = p[2 * k], v = p[2 * k + 1];
    const double row_u[8] = {x, y, 1, 0, 0, 0, -x * u, -y * u};
    const double row_v[8] = {0, 0, 0, x, y, 1, -x * v, -y * v};
    for (int c = 0; c < 8; ++c) {
      a[8 * c + 2 * k] = row_u[c];
      a[8 * c + 2 * k + 1] = row_v[c];
    }
    b[2 * k] = u;
    b[2 * k + 1] = v;
  }
  const int n = 8, nrhs = 1, lda = 8, ldb = 8;
  int ipiv[8];
  int info = 0;
  dgesv_(&n, &nrhs, a, &lda, ipiv, b, &ldb, &info);
  // A non-zero info (a singular system or a bad argument) keeps the identity already in m.
  if (info != 0) return;
  // Rows (a, b, 0, c), (d, e, 0, f), (0, 0, 1, 0), (g, h, 0, 1).
  const double rows[4][4] = {
      {b[0], b[1], 0, b[2]}, {b[3], b[4], 0, b[5]}, {0, 0, 1, 0}, {b[6], b[7], 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[4 * c + r] = rows[r][c];
  // g x + h y + 1 is the homogeneous w at corner (x1, y1). Negating every entry leaves the mapped
  // points unchanged but makes that w positive.
  if (1.0 + b[6] * x1 + b[7] * y1 < 0)
    for (int i = 0; i < 16; ++i) m[i] = -m[i];
}

void OGL_get_frustum_corners(float bl[3], float br[3], float tl[3], float tr[3]) {
  float proj[16], inv[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  // A singular projection leaves the outputs as they were.
  if (!invertMatrixf(inv, proj)) return;
  // The clip-space corners at z = 1, the far plane, in the order bl, br, tl, tr; dividing by the
  // fourth coordinate turns each back into an eye-space point.
  const float clip[4][4] = {{-1, -1, 1, 1}, {1, -1, 1, 1}, {-1, 1, 1, 1}, {1, 1, 1, 1}};
  float* outs[4] = {bl, br, tl, tr};
  for (int i = 0; i < 4; ++i) {
    float e[4];
    transform4(inv, clip[i], e);
    for (int c = 0; c < 3; ++c) outs[i][c] = e[c] / e[3];
  }
}

int gluProjectf(float ox, float oy, float oz, const float model[16], const float proj[16],
                const int viewport[4], float* wx, float* wy, float* wz) {
  // Object to eye with model, eye to clip with proj, then divide by w and map −1..1 onto the
  // viewport: normalised x 0 in viewport (0, 0, 800, 600) gives wx 400, and wz spans 0..1.
  const float o[4] = {ox, oy, oz, 1};
  float e[4], c[4];
  transform4(model, o, e);
  transform4(proj, e, c);
  // A w of exactly 0 has no window position, so the outputs are left alone.
  if (c[3] == 0.0f) return 0;
  *wx = float(viewport[0]) + (c[0] / c[3] + 1.0f) * float(viewport[2]) * 0.5f;
  *wy = float(viewport[1]) + (c[1] / c[3] + 1.0f) * float(viewport[3]) * 0.5f;
  *wz = (c[2] / c[3] + 1.0f) * 0.5f;
  return 1;
}

int gluUnProjectf(float wx, float wy, float wz, const float model[16], const float proj[16],
                  const int viewport[4], float* ox, float* oy, float* oz) {
  float pm[16], inv[16];
  multiply(proj, model, pm);
  if (!invertMatrixf(inv, pm)) return 0;
  // Window to normalised coordinates, the reverse of gluProjectf; wx 400 in an 800-wide viewport
  // starting at 0 gives 0.
  const float in[4] = {2.0f * (wx - float(viewport[0])) / float(viewport[2]) - 1.0f,
                       2.0f * (wy - float(viewport[1])) / float(viewport[3]) - 1.0f,
                       2.0f * wz - 1.0f, 1.0f};
  float out[4];
  transform4(inv, in, out);
  if (out[3] == 0.0f) return 0;
  *ox = out[0] / out[3];
  *oy = out[1] / out[3];
  *oz = out[2] / out[3];
  return 1;
}

void OGL_modify_projection_matrix(const float plane[4]) {
  float mv[16], inv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  // A singular model-view leaves the projection alone.
  if (!invertMatrixf(inv, mv)) return;
  float c[4];
  // Planes transform by the inverse transpose: c = plane · inv takes the object-space plane into
  // eye space, and c[3] is its value at the eye.
  for (int j = 0; j < 4; ++j) {
    c[j] = 0;
    for (int i = 0; i < 4; ++i) c[j] += plane[i] * inv[4 * j + i];
  }
  // Bends the projection only when the eye is on the plane's negative side; otherwise, or for a
  // NaN, the projection stays as it was.
  if (!(c[3] < 0)) return;
  float p[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  auto sgn = [](float v) { return v < 0 ? -1.0f : 1.0f; };
  // q is the eye-space far corner opposite the plane, built from the current projection. The new
  // third row, scale·c plus (0, 0, 1, 0), gives q a depth equal to its w, so q stays on the far
  // plane.
  const float q[4] = {(sgn(c[0]) + p[8]) / p[0], (sgn(c[1]) + p[9]) / p[5], -1.0f,
                      (1.0f + p[10]) / p[14]};
  const float scale = 2.0f / (c[0] * q[0] + c[1] * q[1] + c[2] * q[2] + c[3] * q[3]);
  // Only the third row (indices 2, 6, 10, 14) changes; the x, y and w rows stay as they were.
  p[2] = c[0] * scale;
  p[6] = c[1] * scale;
  p[10] = c[2] * scale + 1.0f;
  p[14] = c[3] * scale;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(p);
  glMatrixMode(GL_MODELVIEW);
}
