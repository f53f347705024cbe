// Planar and spatial geometry helpers: value types, a rectangle-to-rectangle translator, an angle
// test, insetting of outlines, outline simplification, convex-polygon containment and clipping,
// the meeting point of two lines at a junction, and bounding spheres.
//
// Sections of this header:
//   1. value types            Point2 ... Sphere3, CoordTranslator
//   2. small vector helpers   inline arithmetic used by the routines and their callers
//   3. planar routines        Is_CCW_Between, MoveSegLeft, InsetPolygon, CalcMaxInset, ReducePolygon
//   4. spatial routines       MoveSegLeft, InsetPolygon, PointInPolygon3, ClipToHalfPlane3,
//                             IntersectLinesAroundJunction
//   5. bounding spheres       ExtendBoundingSphereTo*, FastBoundingSphere
//
// Common rules for every routine here:
// - No state is kept between calls and nothing is logged. Degenerate input is not an error: the
//   result is whatever the arithmetic gives, IEEE infinities and NaNs included.
// - Output polygons are emptied first and then filled; input and output must be distinct objects.
// - Weights, where taken, hold one factor per vertex; factor i applies to the edge that starts at
//   vertex i (the last vertex's edge closes back to vertex 0). A null weights pointer means every
//   factor is 1; otherwise the array must hold as many entries as the outline has vertices.
// - Coordinates are doubles; angles are taken with a single-precision arctangent, so routines that
//   use angles (Is_CCW_Between, CalcMaxInset) carry single-precision error in their results.
// - Thread safety: no shared mutable state; any thread may call any routine on its own data.
#pragma once

#include <cmath>
#include <vector>

// ------------------------------------------------------------------ 1. value types

struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

struct Vector2 {
  double x = 0.0;
  double y = 0.0;
};

// A directed segment from p1 to p2.
struct Segment2 {
  Point2 p1;
  Point2 p2;
};

// Vertices in order; closed or open is the caller's choice per call.
typedef std::vector<Point2> Polygon2;

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Segment3 {
  Point3 p1;
  Point3 p2;
};

typedef std::vector<Point3> Polygon3;

// The infinite line through p along v.
struct Line3 {
  Point3 p;
  Vector3 v;
};

// The points x with n·x = d; the outside is where n·x > d.
struct Plane3 {
  Vector3 n;
  double d = 0.0;
};

// The radius is kept SQUARED; a squared radius of exactly 0 marks an empty sphere.
struct Sphere3 {
  Point3 c;
  double radius_sqr = 0.0;
};

// Maps one axis-aligned rectangle linearly onto another, each given by its lower and upper
// corner. Points outside one rectangle map outside the other (no clamping); a source or
// destination rectangle of zero extent along an axis gives infinities or NaNs on that axis.
// Any thread.
struct CoordTranslator {
  Point2 srcMin;
  Point2 srcMax;
  Point2 dstMin;
  Point2 dstMax;

  // Source rectangle -> destination rectangle.
  Point2 Forward(const Point2& p) const;
  // Destination rectangle -> source rectangle.
  Point2 Reverse(const Point2& p) const;
};

// ------------------------------------------------------------------ 2. small vector helpers

inline Vector2 operator-(const Point2& a, const Point2& b) { return {a.x - b.x, a.y - b.y}; }
inline Point2 operator+(const Point2& a, const Vector2& v) { return {a.x + v.x, a.y + v.y}; }
inline Point2 operator-(const Point2& a, const Vector2& v) { return {a.x - v.x, a.y - v.y}; }
inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator*(double s, const Vector2& v) { return {s * v.x, s * v.y}; }
inline double dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
inline bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point2& a, const Point2& b) { return !(a == b); }
inline bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

inline Vector3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator+(const Point3& a, const Vector3& v) { return {a.x + v.x, a.y + v.y, a.z + v.z}; }
inline Point3 operator-(const Point3& a, const Vector3& v) { return {a.x - v.x, a.y - v.y, a.z - v.z}; }
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
inline Vector3 operator*(double s, const Vector3& v) { return {s * v.x, s * v.y, s * v.z}; }
inline double dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool operator==(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Point3& a, const Point3& b) { return !(a == b); }
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
// The position vector of a point (its offset from the origin).
inline Vector3 as_vector(const Point3& p) { return {p.x, p.y, p.z}; }

// Planar normalisation: axis-aligned vectors come out as exact unit vectors (x exactly 0 gives
// (0, sign y), y exactly 0 gives (sign x, 0)); others are divided by their length; zero stays zero.
Vector2 normalize2(const Vector2& v);
// Spatial normalisation: divided by the length unless the length is exactly 0 (then unchanged).
Vector3 normalize3(const Vector3& v);
// Per coordinate: the common value when both are equal, else a·0.5 + b·0.5.
Point3 midpoint3(const Point3& a, const Point3& b);

// ------------------------------------------------------------------ 3. planar routines

// True when `test` lies strictly inside the counter-clockwise sweep from `from` to `to`; a sweep
// whose ends have the same angle is a full turn, so then any test vector is inside.
bool Is_CCW_Between(const Vector2& from, const Vector2& test, const Vector2& to);

// Moves the segment to its left by `distance` (negative: to the right). A zero-length segment
// does not move.
void MoveSegLeft(const Segment2& in, double distance, Segment2& out);

// Called once per spike cap with the output index of the cap's first point.
typedef void (*InsetSpikeFunc)(int out_index, void* ref);

// Offsets every edge of the outline to its left by distance × its weight (inwards for a
// counter-clockwise outline) and joins neighbouring offset edges at their intersection. An
// open polyline keeps its end points' offsets as its ends and gives one point per vertex. Where
// the outline turns straight back on itself (vertex j−1 equals vertex j+1), a two-point cap is
// emitted and `spike` (when not null) is told where the cap starts in the output.
void InsetPolygon(const Polygon2& in, const double* weights, double distance, bool closed, Polygon2& out,
                  InsetSpikeFunc spike, void* ref);

// The inset distance at which the first edge of the outline shrinks to zero length when every
// edge moves as InsetPolygon moves it; 0 when no edge shrinks (or there is no edge).
double CalcMaxInset(const Polygon2& poly, const double* weights, bool closed);

// Simplifies a closed outline in place, stopping at 2 vertices. A vertex goes when an edge next
// to it is shorter than `min_len`, or when both its edges are longer than `turn_len`, its squared
// distance from the chord of its neighbours is below `max_dev_sqr` (already squared) and the
// cosine of its turn exceeds `cos_limit`. Passes repeat until one removes nothing.
void ReducePolygon(Polygon2& poly, double max_dev_sqr, double cos_limit, double turn_len, double min_len);

// ------------------------------------------------------------------ 4. spatial routines

// Moves the segment sideways by `distance` along up × (p2 − p1), normalised (with up = +z that
// is the left side seen from above).
void MoveSegLeft(const Segment3& in, double distance, Segment3& out, const Vector3& up);

// The spatial form of InsetPolygon: edges move along up × edge; junctions are where the next
// offset edge's line meets the plane that holds the previous offset edge and `up`.
void InsetPolygon(const Polygon3& in, const double* weights, double distance, bool closed, const Vector3& up,
                  Polygon3& out);

// Whether p lies in the infinite prism over a convex polygon (either winding); points on an edge
// count as inside; fewer than 3 vertices give false.
bool PointInPolygon3(const Polygon3& poly, const Point3& p);

// Keeps the part of a convex polygon where plane.n·x <= plane.d, boundary included. Each vertex is
// classified by its own side, so vertices lying on the plane are kept and a polygon that only
// touches the plane is clipped consistently.
void ClipToHalfPlane3(const Polygon3& in, const Plane3& plane, Polygon3& out);

// For two (generally skew) lines, the point of their common perpendicular that lies level with
// `junction` (in the plane through it perpendicular to both lines). Returns false, leaving `out`
// untouched, for parallel lines and other degenerate set-ups.
bool IntersectLinesAroundJunction(const Line3& first, const Line3& second, const Point3& junction, Point3& out);

// ------------------------------------------------------------------ 5. bounding spheres

// Grows the sphere to reach p when p lies outside it; a point inside or on it changes nothing.
void ExtendBoundingSphereToPt(const Point3& p, Sphere3& s);
// Always grows the sphere so that its far side and p span the new diameter.
void ExtendBoundingSphereToPt1(const Point3& p, Sphere3& s);
// Grows s to enclose a. An empty a changes nothing; an empty s becomes a copy of a.
void ExtendBoundingSphereToSphere(const Sphere3& a, Sphere3& s);
// The sort order of FastBoundingSphere: y, then x, then z, ascending.
bool lesser_y_then_x_then_z(const Point3& a, const Point3& b);
// A sphere that encloses every point (not the smallest one); an empty list leaves s alone.
void FastBoundingSphere(const std::vector<Point3>& pts, Sphere3& s);
