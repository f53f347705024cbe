// Bezier sampling, chain widening and strip trimming. No allocation beyond the caller's lists.
#include "geometry/quad_strip.h"

#include <algorithm>
#include <cmath>

namespace {

bool is_zero(const Vector3& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

double dist_sqr(const Point3& a, const Point3& b) {
  const Vector3 d = a - b;
  return dot(d, d);
}

double interp_coord(double a, double b, double t) { return a == b ? a : a * (1.0 - t) + b * t; }

// Cut points land exactly on a vertex at either end of their segment, and keep shared
// coordinates bit-identical, so the exact tests of the trimming code can see them.
Point3 interp(const Point3& a, const Point3& b, double t) {
  if (t == 0.0) return a;
  if (t == 1.0) return b;
  return {interp_coord(a.x, b.x, t), interp_coord(a.y, b.y, t), interp_coord(a.z, b.z, t)};
}

// The corner where the two offset lines of a mitre meet, cut by the plane through `p` across
// `up`. The offset lines are the planes n_in·x = n_in·a and n_out·x = n_out·b.
Point3 mitre_corner(const Vector3& n_in, const Vector3& n_out, const Point3& a, const Point3& b,
                    const Point3& p, const Vector3& up) {
  Vector3 line_pt = as_vector(a);
  Vector3 line_dir = up;
  const double s11 = dot(n_in, n_in);
  const double s22 = dot(n_out, n_out);
  const double s12 = dot(n_in, n_out);
  const double det = s11 * s22 - s12 * s12;
  if (!(n_in == n_out) && det != 0.0) {
    const double d1 = dot(n_in, as_vector(a));
    const double d2 = dot(n_out, as_vector(b));
    const double c1 = (s22 * d1 - d2 * s12) / det;
    const double c2 = (d2 * s11 - d1 * s12) / det;
    line_pt = c1 * n_in + c2 * n_out;
    line_dir = cross(n_in, n_out);
  }
  const Vector3 u = normalize3(up);
  const double denom = dot(u, line_dir);
  if (denom == 0.0) return a;
  const Vector3 r = line_pt + ((dot(u, as_vector(p)) - dot(u, line_pt)) / denom) * line_dir;
  return {r.x, r.y, r.z};
}

void append_pair(std::vector<Point3>& out, const Point3& p, const Vector3& half_side) {
  out.push_back(p + half_side);
  out.push_back(p - half_side);
}

}  // namespace

void BezierCurve(const Point3& start, const Point3& end, bool has_start_handle, bool has_end_handle,
                 const Point3& start_handle, const Point3& end_handle, int segments, double start_skip,
                 double end_skip, std::vector<Point3>& out) {
  int n = std::max(segments, 1);
  if (!has_start_handle && !has_end_handle) n = 1;
  out.clear();
  out.push_back(start);
  const Point3 a = has_start_handle ? start_handle : start;
  const Point3 b = has_end_handle ? end_handle : end;
  const Vector3 chord = end - start;
  if (n > 1 && is_zero(cross(a - start, chord)) && is_zero(cross(b - start, chord))) n = 1;
  const double start_skip_sqr = start_skip * start_skip;
  const double end_skip_sqr = end_skip * end_skip;
  for (int i = 1; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float s = 1.0f - t;
    const float w0 = s * s * s;
    const float w1 = static_cast<float>(3.0 * s * s * t);
    const float w2 = static_cast<float>(3.0 * s * t * t);
    const float w3 = t * t * t;
    const Point3 pt = {w0 * start.x + w1 * a.x + w2 * b.x + w3 * end.x,
                       w0 * start.y + w1 * a.y + w2 * b.y + w3 * end.y,
                       w0 * start.z + w1 * a.z + w2 * b.z + w3 * end.z};
    if (start_skip_sqr > 0.0 && dist_sqr(pt, start) < start_skip_sqr) continue;
    if (end_skip_sqr > 0.0 && dist_sqr(pt, end) < end_skip_sqr) continue;
    out.push_back(pt);
  }
  out.push_back(end);
}

void ChainToQuadStrip(const std::vector<Point3>& pts, const std::vector<Vector3>& ups,
                      const std::vector<double>& widths, std::vector<Point3>& out) {
  const size_t n = pts.size();
  if (n < 2) return;
  // Short up or width lists would be read past their end: treat them like a chain too short to
  // widen.
  if (ups.size() < n || widths.size() < n) return;
  out.clear();
  out.reserve(2 * n + 4);
  {
    const Vector3 side = normalize3(cross(pts[1] - pts[0], ups[0]));
    append_pair(out, pts[0], (widths[0] * 0.5) * side);
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    const Point3& p = pts[i];
    const Vector3& up = ups[i];
    const Vector3 d_in = normalize3(p - pts[i - 1]);
    const Vector3 d_out = normalize3(pts[i + 1] - p);
    const Vector3 s_in = normalize3(cross(d_in, up));
    const Vector3 s_out = normalize3(cross(d_out, up));
    const double h = widths[i] * 0.5;
    const double c = dot(s_in, s_out);
    if (c > 0.9995) {
      append_pair(out, p, h * s_in);
    } else if (c < -0.9995) {
      // The chain doubles back: a mitre would shoot off to infinity, so end one ribbon and
      // start the other right here.
      append_pair(out, p, h * s_in);
      append_pair(out, p, h * s_out);
    } else {
      const Vector3 a_in = h * s_in;
      const Vector3 a_out = h * s_out;
      const Vector3 n_in = normalize3(a_in);
      const Vector3 n_out = normalize3(a_out);
      out.push_back(mitre_corner(n_in, n_out, p + a_in, p + a_out, p, up));
      out.push_back(mitre_corner(n_in, n_out, p - a_in, p - a_out, p, up));
    }
  }
  {
    const Vector3 side = normalize3(cross(pts[n - 1] - pts[n - 2], ups[n - 1]));
    append_pair(out, pts[n - 1], (widths[n - 1] * 0.5) * side);
  }
}

double LongerSideOfQuad(const std::vector<Point3>& strip) {
  if (strip.size() < 4) return 0.0;
  const Point3& q0 = strip[0];
  const Point3& q1 = strip[1];
  const Point3& q2 = strip[2];
  const Point3& q3 = strip[3];
  const Vector3 odd = q1 - q3;
  const Vector3 even = q0 - q2;
  const double t0 = dot(q0 - q3, odd) / dot(odd, odd);
  const double t1 = dot(q1 - q2, even) / dot(even, even);
  if (t0 >= 1.0 || std::isnan(t0)) {
    const Vector3 d = (q2 + t1 * even) - q0;
    return std::sqrt(dot(d, d));
  }
  const Vector3 d = (q3 + t0 * odd) - q1;
  return -std::sqrt(dot(d, d));
}

void ReverseQuadStrip(std::vector<Point3>& strip) { std::reverse(strip.begin(), strip.end()); }

void RemoveFromQuadStripFront(std::vector<Point3>& strip, double length, std::vector<Point3>& removed,
                              bool square_end) {
  removed.clear();
  const size_t n = strip.size();
  if (n < 4) return;
  double cut_odd = length;
  double cut_even = length;
  if (square_end) {
    const double overhang = LongerSideOfQuad(strip);
    if (overhang < 0.0)
      cut_odd = length - overhang;
    else
      cut_even = length + overhang;
  }
  if (length <= 0.0) return;

  // The odd side cuts where its running length passes the mark, the even side where it reaches
  // it, so a length equal to the whole strip never cuts both sides.
  size_t i_odd = n, i_even = n;
  Point3 odd_pt, even_pt;
  double total = 0.0;
  for (size_t k = 1; k + 2 < n; k += 2) {
    const double seg = std::sqrt(dist_sqr(strip[k + 2], strip[k]));
    if (total + seg > cut_odd) {
      odd_pt = interp(strip[k], strip[k + 2], (cut_odd - total) / seg);
      i_odd = k;
      break;
    }
    total += seg;
  }
  total = 0.0;
  for (size_t k = 0; k + 2 <= n - 2; k += 2) {
    const double seg = std::sqrt(dist_sqr(strip[k + 2], strip[k]));
    if (total + seg >= cut_even) {
      even_pt = interp(strip[k], strip[k + 2], (cut_even - total) / seg);
      i_even = k;
      break;
    }
    total += seg;
  }
  if (i_odd == n || i_even == n) return;

  const size_t lo = std::min(i_odd, i_even + 1);
  const size_t hi = std::max(i_odd, i_even + 1);
  removed.assign(strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(lo + 1));
  removed.push_back(even_pt);
  removed.push_back(odd_pt);
  strip.erase(strip.begin(), strip.begin() + static_cast<std::ptrdiff_t>(hi + 1));
  const bool already_there = (!strip.empty() && strip[0] == even_pt) || (strip.size() > 1 && strip[1] == odd_pt);
  if (!already_there) {
    strip.insert(strip.begin(), odd_pt);
    strip.insert(strip.begin(), even_pt);
  }
}

void RemoveFromQuadStripBack(std::vector<Point3>& strip, double length, std::vector<Point3>& removed,
                             bool square_end) {
  ReverseQuadStrip(strip);
  RemoveFromQuadStripFront(strip, length, removed, square_end);
  ReverseQuadStrip(strip);
}
