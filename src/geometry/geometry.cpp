// Geometry helpers. Sections follow the header: translator, angle test, planar inset and
// simplification, spatial inset, containment, clipping, line junctions, bounding spheres.
//
// Comparisons that the header calls "exact" use == on doubles on purpose: callers build outlines
// from shared vertices, and a spike or a parallel pair is only meaningful when the values are
// bit-identical.
#include "geometry/geometry.h"

#include <algorithm>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Angles go through a single-precision arctangent, as the outline code has always done: callers
// tune their limits against these values.
double angle_of(double dx, double dy) {
  return static_cast<double>(std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
}

double sign_of(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

double weight_at(const double* weights, size_t i) { return weights ? weights[i] : 1.0; }

double length_sqr(const Vector2& v) { return v.x * v.x + v.y * v.y; }

// The intersection of the infinite lines through a and b (Cramer's rule on A·x + B·y + K = 0);
// parallel lines give the end of a.
Point2 junction_of(const Segment2& a, const Segment2& b) {
  const double a1 = a.p1.y - a.p2.y;
  const double b1 = a.p2.x - a.p1.x;
  const double k1 = (a.p2.y - a.p1.y) * a.p1.x - a.p1.y * (a.p2.x - a.p1.x);
  const double a2 = b.p1.y - b.p2.y;
  const double b2 = b.p2.x - b.p1.x;
  const double k2 = (b.p2.y - b.p1.y) * b.p1.x - b.p1.y * (b.p2.x - b.p1.x);
  if (a2 * b1 == a1 * b2) return a.p2;
  const double det = a1 * b2 - a2 * b1;
  return {(b1 * k2 - b2 * k1) / det, (a2 * k1 - a1 * k2) / det};
}

// Where the line of `next` meets the plane that holds `prev` and the up direction.
Point3 junction_of(const Segment3& prev, const Segment3& next, const Vector3& up) {
  const Vector3 dir_prev = prev.p2 - prev.p1;
  const Vector3 dir_next = next.p2 - next.p1;
  const Vector3 m = normalize3(cross(dir_prev, up));
  const double denom = dot(m, dir_next);
  if (denom == 0.0) return next.p1;
  const double t = (dot(m, as_vector(prev.p2)) - dot(m, as_vector(next.p1))) / denom;
  return next.p1 + t * dir_next;
}

}  // namespace

// ------------------------------------------------------------------ shared conventions

Vector2 normalize2(const Vector2& v) {
  if (v.x == 0.0) return {0.0, sign_of(v.y)};
  if (v.y == 0.0) return {sign_of(v.x), 0.0};
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len == 0.0) return v;
  return {v.x / len, v.y / len};
}

Vector3 normalize3(const Vector3& v) {
  const double len = std::sqrt(dot(v, v));
  if (len == 0.0) return v;
  return {v.x / len, v.y / len, v.z / len};
}

static double mid_coord(double a, double b) { return a == b ? a : a * 0.5 + b * 0.5; }

Point3 midpoint3(const Point3& a, const Point3& b) {
  return {mid_coord(a.x, b.x), mid_coord(a.y, b.y), mid_coord(a.z, b.z)};
}

// ------------------------------------------------------------------ translator

Point2 CoordTranslator::Forward(const Point2& p) const {
  return {dstMin.x + (p.x - srcMin.x) * (dstMax.x - dstMin.x) / (srcMax.x - srcMin.x),
          dstMin.y + (p.y - srcMin.y) * (dstMax.y - dstMin.y) / (srcMax.y - srcMin.y)};
}

Point2 CoordTranslator::Reverse(const Point2& p) const {
  return {srcMin.x + (p.x - dstMin.x) * (srcMax.x - srcMin.x) / (dstMax.x - dstMin.x),
          srcMin.y + (p.y - dstMin.y) * (srcMax.y - srcMin.y) / (dstMax.y - dstMin.y)};
}

// ------------------------------------------------------------------ angle test

bool Is_CCW_Between(const Vector2& from, const Vector2& test, const Vector2& to) {
  double a_from = angle_of(from.x, from.y);
  double a_test = angle_of(test.x, test.y);
  double a_to = angle_of(to.x, to.y);
  if (a_from == a_to) return true;
  // The single-precision -pi lies just below the double -pi: move it to the +pi side so that
  // a vector pointing along -x has one angle only.
  if (a_from <= -kPi) a_from += kTwoPi;
  if (a_test <= -kPi) a_test += kTwoPi;
  if (a_to <= -kPi) a_to += kTwoPi;
  if (a_test < a_from) a_test += kTwoPi;
  if (a_to < a_from) a_to += kTwoPi;
  return a_test > a_from && a_to > a_test;
}

// ------------------------------------------------------------------ planar inset

void MoveSegLeft(const Segment2& in, double distance, Segment2& out) {
  const Vector2 n = normalize2({-(in.p2.y - in.p1.y), in.p2.x - in.p1.x});
  const Vector2 off = distance * n;
  out.p1 = in.p1 + off;
  out.p2 = in.p2 + off;
}

void InsetPolygon(const Polygon2& in, const double* weights, double distance, bool closed, Polygon2& out,
                  InsetSpikeFunc spike, void* ref) {
  out.clear();
  const size_t n = in.size();
  if (n == 0) return;
  std::vector<Segment2> edges(n), offs(n);
  for (size_t i = 0; i < n; ++i) {
    edges[i] = {in[i], in[(i + 1) % n]};
    MoveSegLeft(edges[i], distance * weight_at(weights, i), offs[i]);
  }
  out.reserve(n + 2);
  int spikes = 0;
  for (size_t j = 0; j < n; ++j) {
    const size_t prev = j == 0 ? n - 1 : j - 1;
    if (!closed && j == 0) {
      out.push_back(offs[0].p1);
    } else if (!closed && j == n - 1) {
      out.push_back(offs[prev].p2);
    } else if (edges[prev].p1 == edges[j].p2) {
      // The outline runs straight back here: cap the spike with a short edge across its tip.
      Segment2 cap;
      MoveSegLeft({offs[prev].p2, offs[j].p1}, distance * weight_at(weights, j), cap);
      out.push_back(cap.p1);
      out.push_back(cap.p2);
      if (spike) spike(static_cast<int>(j) + spikes, ref);
      ++spikes;
    } else {
      out.push_back(junction_of(offs[prev], offs[j]));
    }
  }
}

double CalcMaxInset(const Polygon2& poly, const double* weights, bool closed) {
  const int n = static_cast<int>(poly.size());
  const int edge_count = closed ? n : n - 1;
  if (edge_count <= 0) return 0.0;
  auto dir_angle = [&](int a, int b) { return angle_of(poly[b].x - poly[a].x, poly[b].y - poly[a].y); };
  bool found = false;
  double best = 0.0;
  for (int i = 0; i < edge_count; ++i) {
    const int next = (i + 1) % n;
    const int prev = (i - 1 + n) % n;
    const int next2 = (next + 1) % n;
    const double w = weight_at(weights, i);
    const double w_prev = weight_at(weights, prev);
    const double w_next = weight_at(weights, next);
    const double a_edge = dir_angle(i, next);
    double theta0 = kPi - (a_edge - dir_angle(prev, i));
    double theta1 = kPi - (dir_angle(next, next2) - a_edge);
    if (theta0 > kPi) theta0 -= kTwoPi;
    if (theta1 > kPi) theta1 -= kTwoPi;
    // How fast the edge shrinks per unit of inset: each end slides along its corner's bisector.
    double rate = 0.0;
    if (closed || i != 0) rate += w * std::cos(theta0) / std::sin(theta0) + w_prev / std::sin(theta0);
    if (closed || i != edge_count - 1) rate += w * std::cos(theta1) / std::sin(theta1) + w_next / std::sin(theta1);
    if (rate > 0.0) {
      const double len = std::sqrt(length_sqr(poly[next] - poly[i]));
      const double candidate = len / rate;
      if (!found || candidate < best) best = candidate;
      found = true;
    }
  }
  return found ? best : 0.0;
}

void ReducePolygon(Polygon2& poly, double max_dev_sqr, double cos_limit, double turn_len, double min_len) {
  const double min_sqr = min_len * min_len;
  const double turn_sqr = turn_len * turn_len;
  bool removed = true;
  while (removed) {
    removed = false;
    for (size_t i = 0; i < poly.size(); ++i) {
      if (poly.size() < 3) return;
      const size_t n = poly.size();
      const Point2& p_prev = poly[(i + n - 1) % n];
      const Point2& p = poly[i];
      const Point2& p_next = poly[(i + 1) % n];
      const Vector2 u = p - p_prev;
      const Vector2 v = p_next - p;
      const double u2 = length_sqr(u);
      const double v2 = length_sqr(v);
      bool drop = u2 < min_sqr || v2 < min_sqr;
      if (!drop && u2 > turn_sqr && v2 > turn_sqr) {
        const Vector2 chord = p_next - p_prev;
        const double t = dot(p - p_prev, chord) / length_sqr(chord);
        const Point2 foot = p_prev + t * chord;
        drop = length_sqr(p - foot) < max_dev_sqr && dot(normalize2(u), normalize2(v)) > cos_limit;
      }
      if (drop) {
        // The walk goes on past the vertex that moved into slot i; the next pass sees it.
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
      }
    }
  }
}

// ------------------------------------------------------------------ spatial inset

void MoveSegLeft(const Segment3& in, double distance, Segment3& out, const Vector3& up) {
  const Vector3 side = normalize3(cross(up, in.p2 - in.p1));
  const Vector3 off = distance * side;
  out.p1 = in.p1 + off;
  out.p2 = in.p2 + off;
}

void InsetPolygon(const Polygon3& in, const double* weights, double distance, bool closed, const Vector3& up,
                  Polygon3& out) {
  out.clear();
  const size_t n = in.size();
  if (n == 0) return;
  std::vector<Segment3> edges(n), offs(n);
  for (size_t i = 0; i < n; ++i) {
    edges[i] = {in[i], in[(i + 1) % n]};
    MoveSegLeft(edges[i], distance * weight_at(weights, i), offs[i], up);
  }
  out.reserve(n + 2);
  for (size_t j = 0; j < n; ++j) {
    const size_t prev = j == 0 ? n - 1 : j - 1;
    if (!closed && j == 0) {
      out.push_back(offs[0].p1);
    } else if (!closed && j == n - 1) {
      out.push_back(offs[prev].p2);
    } else if (edges[prev].p1 == edges[j].p2) {
      Segment3 cap;
      MoveSegLeft({offs[prev].p2, offs[j].p1}, distance * weight_at(weights, j), cap, up);
      out.push_back(cap.p1);
      out.push_back(cap.p2);
    } else {
      out.push_back(junction_of(offs[prev], offs[j], up));
    }
  }
}

// ------------------------------------------------------------------ containment and clipping

bool PointInPolygon3(const Polygon3& poly, const Point3& p) {
  const size_t n = poly.size();
  if (n < 3) return false;
  // The winding decides the normal's sign, and with it which side of each edge is inside.
  const Vector3 normal = normalize3(cross(poly[1] - poly[0], poly[1] - poly[2]));
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = poly[i];
    const Point3& b = poly[(i + 1) % n];
    const Vector3 m = normalize3(cross(normal, b - a));
    if (dot(m, as_vector(p)) - dot(m, as_vector(a)) > 0.0) return false;
  }
  return true;
}

void ClipToHalfPlane3(const Polygon3& in, const Plane3& plane, Polygon3& out) {
  out.clear();
  const size_t n = in.size();
  if (n == 0) return;
  out.reserve(n + 1);
  // Every vertex is classified on its own: flipping a side flag at each crossing would go wrong
  // when the outline merely touches the plane at a vertex.
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = in[i];
    const Point3& b = in[(i + 1) % n];
    const double sa = dot(plane.n, as_vector(a));
    const double sb = dot(plane.n, as_vector(b));
    const bool a_out = sa > plane.d;
    const bool b_out = sb > plane.d;
    if (!a_out) out.push_back(a);
    // Only an edge with its ends strictly on opposite sides crosses; an end on the plane was
    // emitted (or will be) as a vertex of its own.
    const bool crosses = (a_out && sb < plane.d) || (b_out && sa < plane.d);
    if (!crosses) continue;
    const double denom = dot(plane.n, b - a);
    if (denom == 0.0) continue;
    double t = (plane.d - sa) / denom;
    t = std::min(1.0, std::max(0.0, t));
    const Point3 x = {a.x * (1.0 - t) + b.x * t, a.y * (1.0 - t) + b.y * t, a.z * (1.0 - t) + b.z * t};
    if (x != a && x != b) out.push_back(x);
  }
}

// ------------------------------------------------------------------ line junctions

bool IntersectLinesAroundJunction(const Line3& first, const Line3& second, const Point3& junction, Point3& out) {
  const Vector3 c = cross(first.v, second.v);
  if (c.x == 0.0 && c.y == 0.0 && c.z == 0.0) return false;
  const Vector3 n = normalize3(c);
  // Each line spans a plane with the common perpendicular; the two planes meet in that
  // perpendicular's line.
  const Vector3 m1 = normalize3(cross(first.v, n));
  const Vector3 m2 = normalize3(cross(second.v, n));
  const double d1 = dot(m1, as_vector(first.p));
  const double d2 = dot(m2, as_vector(second.p));
  if (m1 == m2) return false;
  const double s11 = dot(m1, m1);
  const double s22 = dot(m2, m2);
  const double s12 = dot(m1, m2);
  const double det = s11 * s22 - s12 * s12;
  if (det == 0.0) return false;
  const double c1 = (s22 * d1 - d2 * s12) / det;
  const double c2 = (d2 * s11 - d1 * s12) / det;
  const Vector3 q = c1 * m1 + c2 * m2;
  const Vector3 u = cross(m1, m2);
  const double denom = dot(n, u);
  if (denom == 0.0) return false;
  const Vector3 r = q + ((dot(n, as_vector(junction)) - dot(n, q)) / denom) * u;
  out = {r.x, r.y, r.z};
  return true;
}

// ------------------------------------------------------------------ bounding spheres

void ExtendBoundingSphereToPt1(const Point3& p, Sphere3& s) {
  const Vector3 dir = normalize3(p - s.c);
  const Point3 far_pt = s.c - std::sqrt(s.radius_sqr) * dir;
  s.c = midpoint3(far_pt, p);
  const Vector3 r = p - s.c;
  s.radius_sqr = dot(r, r);
}

void ExtendBoundingSphereToPt(const Point3& p, Sphere3& s) {
  const Vector3 r = p - s.c;
  if (dot(r, r) > s.radius_sqr) ExtendBoundingSphereToPt1(p, s);
}

void ExtendBoundingSphereToSphere(const Sphere3& a, Sphere3& s) {
  if (a.radius_sqr == 0.0) return;
  if (s.radius_sqr == 0.0) {
    s = a;
    return;
  }
  const double ra = std::sqrt(a.radius_sqr);
  const double rs = std::sqrt(s.radius_sqr);
  const Vector3 d = a.c - s.c;
  if ((rs - ra) * (rs - ra) >= dot(d, d)) {
    // One lies within the other: keep the larger.
    if (a.radius_sqr > s.radius_sqr) s = a;
    return;
  }
  const Vector3 dir = normalize3(d);
  const Point3 far_s = s.c - rs * dir;
  const Point3 far_a = a.c + ra * dir;
  s.c = midpoint3(far_s, far_a);
  const Vector3 r = far_s - s.c;
  s.radius_sqr = dot(r, r);
}

bool lesser_y_then_x_then_z(const Point3& a, const Point3& b) {
  if (a.y != b.y) return a.y < b.y;
  if (a.x != b.x) return a.x < b.x;
  return a.z < b.z;
}

void FastBoundingSphere(const std::vector<Point3>& pts, Sphere3& s) {
  if (pts.empty()) return;
  std::vector<Point3> sorted(pts);
  std::sort(sorted.begin(), sorted.end(), lesser_y_then_x_then_z);
  const Point3& first = sorted.front();
  const Point3& last = sorted.back();
  s.c = midpoint3(first, last);
  const Vector3 r = first - s.c;
  s.radius_sqr = dot(r, r);
  for (size_t i = 1; i + 1 < sorted.size(); ++i) {
    const Vector3 d = sorted[i] - s.c;
    if (dot(d, d) > s.radius_sqr) ExtendBoundingSphereToPt1(sorted[i], s);
  }
}
