// Geometry helpers: translator, angle test, insets, simplification, containment, clipping,
// line junctions and bounding spheres.
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Compares each coordinate on its own against an absolute tolerance; with tol 0, EXPECT_NEAR
// accepts only an exact match.
void expect_near(const Point2& got, const Point2& want, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// The three-dimensional twin of the helper above; expect_points picks between the two by the point
// type P.
void expect_near(const Point3& got, const Point3& want, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// The ASSERT_EQ on size returns from this helper on a mismatch, so the loop never indexes past the
// shorter vector; only this helper stops, and the calling test goes on with its next case.
template <typename P>
void expect_points(const std::vector<P>& got, const std::vector<P>& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // Tags any failure with the index of the point that differs, since the coordinates alone do
    // not say which point it was.
    SCOPED_TRACE("point " + std::to_string(i));
    expect_near(got[i], want[i], tol);
  }
}

// With counter-clockwise order the inside lies left of each edge, so in the inset tests a positive
// distance moves edges inwards.
const Polygon2 kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};  // counter-clockwise

// Copies a planar polygon into the plane at height z, keeping the vertex order, so that spatial
// results can be compared with planar ones.
Polygon3 lift(const Polygon2& p, double z) {
  Polygon3 out;
  for (const Point2& q : p) out.push_back({q.x, q.y, z});
  return out;
}

}  // namespace

// ------------------------------------------------------------------ translator

TEST(CoordTranslator, ForwardThenReverseRoundTrips) {
  // As the cases read it, source x from -10 to 10 spans 640 destination units (32 per unit) and
  // source y from 0 to 5 maps to 100 down to 0 (-20 per unit); so (0, 2.5) goes to (10*32,
  // 100-2.5*20) = (320, 50).
  const CoordTranslator t = {{-10, 0}, {10, 5}, {0, 100}, {640, 0}};  // destination y flipped
  struct Case {
    Point2 src, dst;
  } cases[] = {
      {{-10, 0}, {0, 100}},
      {{10, 5}, {640, 0}},
      {{0, 2.5}, {320, 50}},
      {{20, -5}, {960, 200}},  // outside maps outside: no clamping
  };
  // Each case checks both directions on its own and then the round trip, so an error in one
  // direction cannot be hidden by a matching error in the other.
  for (const Case& c : cases) {
    expect_near(t.Forward(c.src), c.dst);
    expect_near(t.Reverse(c.dst), c.src);
    expect_near(t.Reverse(t.Forward(c.src)), c.src);
  }
}

// The source x span is zero (x from 1 to 1), so x has no finite image: an offset of 1 gives a
// non-finite value and an offset of 0 gives NaN, as 0/0 does in IEEE arithmetic, while y still
// maps 0.5 of 0..1 onto 5 of 0..10.
TEST(CoordTranslator, ZeroWidthSourceGivesNonFiniteX) {
  const CoordTranslator t = {{1, 0}, {1, 1}, {0, 0}, {10, 10}};
  const Point2 p = t.Forward({2, 0.5});
  EXPECT_FALSE(std::isfinite(p.x));
  EXPECT_DOUBLE_EQ(p.y, 5.0);
  EXPECT_TRUE(std::isnan(t.Forward({1, 0.5}).x));
}

// ------------------------------------------------------------------ angle test

TEST(IsCcwBetween, Table) {
  // Each case asks whether test lies strictly inside the counter-clockwise sweep from from to to:
  // both bounds are excluded, lengths are ignored, and equal bounds stand for a whole turn.
  struct Case {
    Vector2 from, test, to;
    bool want;
  } cases[] = {
      {{1, 0}, {0, 1}, {1, 0}, true},      // from = to: full turn
      {{1, 0}, {-1, -1}, {2, 0}, true},    // same angle, different length
      {{1, 0}, {1, 0}, {0, 1}, false},     // test = from
      {{1, 0}, {0, 1}, {0, 1}, false},     // test = to
      {{1, 0}, {1, 1}, {0, 1}, true},
      {{1, 0}, {1, -1}, {0, 1}, false},
      {{0, 1}, {-1, 0}, {0, -1}, true},    // sweep through -x
      {{0, 1}, {1, 0}, {0, -1}, false},
      {{0, -1}, {1, 0}, {0, 1}, true},     // sweep crossing the +x axis from below
      {{-1, 0}, {-1, -1}, {0, -1}, true},  // from on -x: one angle only
      {{-1, 0}, {-1, 1}, {0, -1}, false},
      {{0, 1}, {-1, -0.0}, {0, -1}, true}, // -x written with a negative zero
  };
  for (const Case& c : cases) {
    // The cases have no names, so the three vectors themselves label any failure.
    SCOPED_TRACE(testing::Message() << "from (" << c.from.x << "," << c.from.y << ") test (" << c.test.x << ","
                                    << c.test.y << ") to (" << c.to.x << "," << c.to.y << ")");
    EXPECT_EQ(Is_CCW_Between(c.from, c.test, c.to), c.want);
  }
}

// ------------------------------------------------------------------ moving segments

TEST(MoveSegLeft, PlanarTable) {
  // Both end points move by dist along the left unit normal of the segment; for the diagonal case
  // the normal is (-1,1)/sqrt(2), so a distance of sqrt(2) moves each end by exactly (-1,1).
  struct Case {
    Segment2 in;
    double dist;
    Segment2 want;
  } cases[] = {
      {{{0, 0}, {2, 0}}, 1, {{0, 1}, {2, 1}}},
      {{{0, 0}, {2, 0}}, -1, {{0, -1}, {2, -1}}},
      {{{0, 0}, {0, 3}}, 2, {{-2, 0}, {-2, 3}}},
      {{{0, 0}, {1, 1}}, std::sqrt(2.0), {{-1, 1}, {0, 2}}},
      {{{3, 3}, {3, 3}}, 5, {{3, 3}, {3, 3}}},  // zero length: does not move
  };
  for (const Case& c : cases) {
    Segment2 out;
    MoveSegLeft(c.in, c.dist, out);
    expect_near(out.p1, c.want.p1);
    expect_near(out.p2, c.want.p2);
  }
  // Axis-aligned segments move by exact unit normals.
  Segment2 out;
  // Here the expected values are computed the same way in double, and EXPECT_EQ demands
  // bit-for-bit equality, so no rounding from normalising the direction may reach the result.
  MoveSegLeft({{0.1, 0.3}, {7.7, 0.3}}, 0.25, out);
  EXPECT_EQ(out.p1.y, 0.3 + 0.25);
  EXPECT_EQ(out.p1.x, 0.1);
}

// The offset direction is up × edge, normalised: (0,0,1) × (1,0,0) = (0,1,0) moves the x-axis
// segment to y = 1, and (0,1,0) × (0,0,1) = (1,0,0) moves the z-axis segment by 2 in x.
TEST(MoveSegLeft, SpatialMovesAlongUpCrossEdge) {
  struct Case {
    Segment3 in;
    Vector3 up;
    double dist;
    Segment3 want;
  } cases[] = {
      {{{0, 0, 0}, {2, 0, 0}}, {0, 0, 1}, 1, {{0, 1, 0}, {2, 1, 0}}},
      {{{0, 0, 0}, {2, 0, 0}}, {0, 0, 5}, 1, {{0, 1, 0}, {2, 1, 0}}},  // up need not be unit
      {{{0, 0, 0}, {2, 0, 0}}, {0, 0, -1}, 1, {{0, -1, 0}, {2, -1, 0}}},
      {{{0, 0, 1}, {0, 0, 3}}, {0, 1, 0}, 2, {{2, 0, 1}, {2, 0, 3}}},
  };
  for (const Case& c : cases) {
    Segment3 out;
    // In the spatial overload, up is the last argument.
    MoveSegLeft(c.in, c.dist, out, c.up);
    expect_near(out.p1, c.want.p1);
    expect_near(out.p2, c.want.p2);
  }
}

// ------------------------------------------------------------------ insets

TEST(InsetPolygon, PlanarTable) {
  // Per-edge weights; doubling edge 0 (the bottom side of kSquare) moves it by 2 where the other
  // edges move by 1, which gives y = 2 in the weighted case below.
  const double weights[] = {2, 1, 1, 1};
  // An open polygon moves its first and last vertex only along their one edge: (0,0) rises to
  // (0,1) and (0,4) drops to (0,3), while the inner corners match the closed case.
  struct Case {
    const char* name;
    Polygon2 in;
    const double* weights;
    double dist;
    bool closed;
    Polygon2 want;
  } cases[] = {
      {"closed square", kSquare, nullptr, 1, true, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}},
      {"open square", kSquare, nullptr, 1, false, {{0, 1}, {3, 1}, {3, 3}, {0, 3}}},
      {"outset", kSquare, nullptr, -1, true, {{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}},
      {"weighted first edge", kSquare, weights, 1, true, {{1, 2}, {3, 2}, {3, 3}, {1, 3}}},
      {"straight-through vertex", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, nullptr, 1, true,
       {{1, 1}, {2, 1}, {3, 1}, {3, 3}, {1, 3}}},
      {"open two points", {{0, 0}, {5, 0}}, nullptr, 2, false, {{0, 2}, {5, 2}}},
      {"empty", {}, nullptr, 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a stray point checks that the output is cleared, including when the input is
    // empty.
    Polygon2 out = {{99, 99}};  // the output is emptied first
    // The last two arguments are the callback and the pointer handed back to it; none is given
    // here.
    InsetPolygon(c.in, c.weights, c.dist, c.closed, out, nullptr, nullptr);
    expect_points(out, c.want);
  }
}

// At each spike tip the edge turns back on itself, so no single offset point exists; two cap
// points are emitted instead, which is why the output has 10 + 2 = 12 points.
TEST(InsetPolygon, SpikesGetCapsAndTheCallbackSeesTheirOutputIndex) {
  // A square with two spikes: out and back at (6,2) (vertex 3) and at (2,6) (vertex 7).
  const Polygon2 in = {{0, 0}, {4, 0}, {4, 2}, {6, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 6}, {2, 4}, {0, 4}};
  std::vector<int> seen;
  // The void pointer comes back unchanged as ref and is cast back to the vector that collects the
  // output indices.
  auto cb = [](int index, void* ref) { static_cast<std::vector<int>*>(ref)->push_back(index); };
  Polygon2 out;
  InsetPolygon(in, nullptr, 1, true, out, cb, &seen);
  ASSERT_EQ(out.size(), in.size() + 2);
  // The first cap starts at output index 3, where its input vertex was; the second spike, input
  // vertex 7, is shifted one place by the extra point of the first cap and lands at 8.
  EXPECT_EQ(seen, (std::vector<int>{3, 8}));
  // The first cap lies across the tip of the first spike, one unit beyond it.
  expect_near(out[3], {7, 3});
  // The outgoing edge to the tip runs in +x with left normal +y, giving y = 3; the returning edge
  // runs in -x with left normal -y, giving y = 1; both cap points sit at x = 7.
  expect_near(out[4], {7, 1});
  expect_near(out[8], {1, 7});
  expect_near(out[9], {3, 7});
  // Without a callback the output is the same.
  Polygon2 again;
  InsetPolygon(in, nullptr, 1, true, again, nullptr, nullptr);
  expect_points(again, out);
}

// With up along +z, up × edge equals the planar left normal, so insetting the lifted polygon must
// give the lifted planar inset; the up of length 3 checks that its length has no effect.
TEST(InsetPolygon, SpatialMatchesPlanarInAHorizontalPlane) {
  struct Case {
    Polygon2 in;
    bool closed;
    Vector3 up;
  } cases[] = {
      {kSquare, true, {0, 0, 1}},
      {kSquare, false, {0, 0, 1}},
      {kSquare, true, {0, 0, 3}},
      {{{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, true, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Polygon2 flat;
    InsetPolygon(c.in, nullptr, 1, c.closed, flat, nullptr, nullptr);
    Polygon3 out;
    // The spatial overload takes up before the output and has no callback parameters.
    InsetPolygon(lift(c.in, 5), nullptr, 1, c.closed, c.up, out);
    expect_points(out, lift(flat, 5));
  }
}

TEST(InsetPolygon, SpatialSquareStandingUp) {
  // A square in the x-z plane, inset with up = -y (so up × edge points inwards).
  const Polygon3 in = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  Polygon3 out;
  // (0,-1,0) × (1,0,0) = (0,0,1), so the bottom edge moves up in z, into the square.
  InsetPolygon(in, nullptr, 1, true, {0, -1, 0}, out);
  expect_points(out, {{1, 0, 1}, {3, 0, 1}, {3, 0, 3}, {1, 0, 3}});
}

// The expected value is the inset at which the polygon first degenerates: half the side for the
// 4x4 square, half the height for the 4x2 rectangle.
TEST(CalcMaxInset, Table) {
  const double heavy_first[] = {3, 1, 1, 1};
  struct Case {
    const char* name;
    Polygon2 poly;
    const double* weights;
    bool closed;
    double want;
  } cases[] = {
      {"closed square", kSquare, nullptr, true, 2},
      {"closed 4x2 rectangle", {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, nullptr, true, 1},
      {"weighted square", kSquare, heavy_first, true, 1},
      {"open square", kSquare, nullptr, false, 2},
      {"open two points", {{0, 0}, {4, 0}}, nullptr, false, 0},
      {"open one point", {{1, 1}}, nullptr, false, 0},
      {"empty", {}, nullptr, true, 0},
      {"clockwise square grows forever", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, nullptr, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Angles are single precision, hence the tolerance.
    EXPECT_NEAR(CalcMaxInset(c.poly, c.weights, c.closed), c.want, 1e-5);
  }
}

// Insetting by d moves the bottom up and the top down by d; they meet at y = 1.5 when d = 1.5, and
// the two slanted edges, indices 1 and 3, shrink to nothing.
TEST(CalcMaxInset, InsetByTheLimitCollapsesAnEdge) {
  // A trapezoid whose slanted sides (45 and 135 degree corners) vanish first, at an inset of 1.5.
  const Polygon2 trapezoid = {{0, 0}, {10, 0}, {7, 3}, {3, 3}};
  const double limit = CalcMaxInset(trapezoid, nullptr, true);
  EXPECT_NEAR(limit, 1.5, 1e-5);
  // Edge i runs from vertex i to vertex i+1, and the modulo takes the last edge back to vertex 0
  // to close the polygon.
  auto edge_len = [](const Polygon2& p, size_t i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % p.size()];
    return std::hypot(b.x - a.x, b.y - a.y);
  };
  Polygon2 out;
  InsetPolygon(trapezoid, nullptr, limit, true, out, nullptr, nullptr);
  // A collapsed edge leaves two coincident points: the vertex count stays 4.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NEAR(edge_len(out, 1), 0.0, 1e-5);
  EXPECT_NEAR(edge_len(out, 3), 0.0, 1e-5);
  // Short of the limit every edge still has length.
  InsetPolygon(trapezoid, nullptr, limit * 0.9, true, out, nullptr, nullptr);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_GT(edge_len(out, i), 0.1);
}

// ------------------------------------------------------------------ simplification

TEST(ReducePolygon, Table) {
  // The parameters are the largest squared deviation allowed, a cosine limit, a turn length and a
  // shortest edge length, used as the case names describe.
  struct Case {
    const char* name;
    Polygon2 in;
    double max_dev_sqr, cos_limit, turn_len, min_len;
    Polygon2 want;
  } cases[] = {
      {"two vertices stay", {{0, 0}, {0, 0.001}}, 1, 0, 0, 1, {{0, 0}, {0, 0.001}}},
      {"triangle loses a vertex and stops at two", {{0, 0}, {10, 0}, {10, 0.001}}, 0, 1, 0, 0.01,
       {{0, 0}, {10, 0.001}}},
      {"straight-through vertices go", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 4}, {0, 4}}, 0.01, 0.99, 0.5, 0.1,
       kSquare},
      {"small bump goes", {{0, 0}, {2, 0.001}, {4, 0}, {4, 4}, {0, 4}}, 1e-4, 0.99, 0.5, 0.1, kSquare},
      {"bump beyond the deviation limit stays", {{0, 0}, {2, 0.001}, {4, 0}, {4, 4}, {0, 4}}, 1e-7, 0.99, 0.5, 0.1,
       {{0, 0}, {2, 0.001}, {4, 0}, {4, 4}, {0, 4}}},
      {"edges within the turn length protect a vertex", {{0, 0}, {0.3, 0}, {0.6, 0}, {4, 4}}, 0.01, 0.99, 0.5, 0.1,
       {{0, 0}, {0.3, 0}, {0.6, 0}, {4, 4}}},
      {"corners stay", kSquare, 0.01, 0.99, 0.5, 0.1, kSquare},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polygon2 poly = c.in;
    ReducePolygon(poly, c.max_dev_sqr, c.cos_limit, c.turn_len, c.min_len);
    // The tolerance is 0 because surviving vertices must be original input points, unmoved.
    expect_points(poly, c.want, 0);
  }
}

// ------------------------------------------------------------------ containment

TEST(PointInPolygon3, Table) {
  // The same square in both orientations: the results must not depend on winding.
  const Polygon3 ccw = lift(kSquare, 0);
  const Polygon3 cw = {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}};
  struct Case {
    const char* name;
    Polygon3 poly;
    Point3 p;
    bool want;
  } cases[] = {
      {"two vertices", {{0, 0, 0}, {1, 0, 0}}, {0.5, 0, 0}, false},
      {"inside ccw", ccw, {1, 2, 0}, true},
      {"inside cw", cw, {1, 2, 0}, true},
      {"outside ccw", ccw, {5, 2, 0}, false},
      {"outside cw", cw, {-0.1, 2, 0}, false},
      {"on an edge", ccw, {4, 2, 0}, true},
      {"on a vertex", cw, {0, 0, 0}, true},
      {"above the inside", ccw, {2, 2, 10}, true},
      {"below the outside", ccw, {2, 5, -3}, false},
      {"tilted triangle", {{0, 0, 0}, {2, 0, 2}, {0, 2, 0}}, {0.5, 0.5, 0.5}, true},
      {"outside tilted triangle", {{0, 0, 0}, {2, 0, 2}, {0, 2, 0}}, {1.5, 1.5, 1.5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInPolygon3(c.poly, c.p), c.want);
  }
}

// As the cases read it, a plane {n, d} keeps points with dot(n, p) <= d: x_le_2 keeps x <= 2, and
// {(-1,0,0), -2} keeps x >= 2.
TEST(ClipToHalfPlane3, Table) {
  const Polygon3 square = lift(kSquare, 0);
  const Plane3 x_le_2 = {{1, 0, 0}, 2};
  struct Case {
    const char* name;
    Polygon3 in;
    Plane3 plane;
    Polygon3 want;
  } cases[] = {
      {"empty", {}, x_le_2, {}},
      {"all kept", square, {{1, 0, 0}, 10}, square},
      {"all cut", square, {{1, 0, 0}, -1}, {}},
      {"cut through two edges", square, x_le_2, {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}}},
      {"cut from the other side", square, {{-1, 0, 0}, -2}, {{2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}}},
      {"spatial cut", {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}, {{0, 0, 1}, 1},
       {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}}},
      // Vertices on the plane: each is kept, as part of the boundary.
      {"touching vertex between kept ones", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, x_le_2,
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}},
      {"touching first vertex", {{2, 0, 0}, {0, 0, 0}, {0, 2, 0}}, x_le_2, {{2, 0, 0}, {0, 0, 0}, {0, 2, 0}}},
      {"diagonal through two vertices", square, {{1, 1, 0}, 4}, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
      {"diagonal, outside part kept", square, {{-1, -1, 0}, -4}, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}}},
      {"vertices on the plane, one cut off", {{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}}, x_le_2,
       {{2, 0, 0}, {2, 4, 0}, {0, 2, 0}}},
      {"edge lying on the plane", square, {{1, 0, 0}, 0}, {{0, 0, 0}, {0, 4, 0}}},
      {"touching from outside", {{2, 0, 0}, {4, 0, 0}, {4, 2, 0}}, x_le_2, {{2, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stray point checks that the output is emptied before clipping, including in the cases
    // that keep nothing.
    Polygon3 out = {{9, 9, 9}};
    ClipToHalfPlane3(c.in, c.plane, out);
    expect_points(out, c.want);
  }
}

// The first three planes each pass through two hexagon vertices, so the touching vertex lands at
// every position of the input as it is rotated.
TEST(ClipToHalfPlane3, EveryStartingVertexGivesTheSameOutline) {
  // Rotating the input must only rotate the output, whichever vertex touches the plane.
  const Polygon3 hexagon = {{2, 0, 0}, {4, 1, 0}, {4, 3, 0}, {2, 4, 0}, {0, 3, 0}, {0, 1, 0}};
  const Plane3 planes[] = {{{1, 0, 0}, 2}, {{0, 1, 0}, 3}, {{0, -1, 0}, -1}, {{1, 1, 0}, 4}};
  for (const Plane3& plane : planes) {
    Polygon3 first;
    ClipToHalfPlane3(hexagon, plane, first);
    for (size_t r = 1; r < hexagon.size(); ++r) {
      // Builds the hexagon starting at vertex r, with the same cyclic order.
      Polygon3 rotated(hexagon.begin() + r, hexagon.end());
      rotated.insert(rotated.end(), hexagon.begin(), hexagon.begin() + r);
      Polygon3 out;
      ClipToHalfPlane3(rotated, plane, out);
      ASSERT_EQ(out.size(), first.size());
      // Find where the first output's first point went and compare cyclically.
      size_t shift = 0;
      while (shift < out.size() && out[shift] != first[0]) ++shift;
      // The search above uses exact equality, so the first point of the unrotated output must
      // appear bit for bit in the rotated one.
      ASSERT_LT(shift, out.size());
      // The modulo wraps the shifted index, comparing the two outlines point by point as cycles.
      for (size_t k = 0; k < out.size(); ++k) expect_near(out[(shift + k) % out.size()], first[k]);
    }
  }
}

// ------------------------------------------------------------------ line junctions

TEST(IntersectLinesAroundJunction, Table) {
  // In each case both line directions lie in the x-y plane; the expected point is where the lines
  // cross seen along z, with z taken from the junction: lines y = 2 and x = 5 with junction z 7
  // give (5,2,7).
  struct Case {
    const char* name;
    Line3 first, second;
    Point3 junction;
    bool ok;
    Point3 want;
  } cases[] = {
      {"crossing axes", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 1, 0}}, {5, 5, 5}, true, {0, 0, 5}},
      {"skew lines", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 2}, {0, 1, 0}}, {3, 3, 1}, true, {0, 0, 1}},
      {"offset skew lines", {{1, 2, 0}, {1, 0, 0}}, {{5, -3, 2}, {0, 3, 0}}, {0, 0, 7}, true, {5, 2, 7}},
      {"oblique lines", {{0, 0, 0}, {1, 1, 0}}, {{0, 0, 3}, {1, -1, 0}}, {9, -4, 2}, true, {0, 0, 2}},
      {"parallel", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {2, 0, 0}}, {0, 0, 0}, false, {}},
      {"opposite", {{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {-1, 0, 0}}, {0, 0, 0}, false, {}},
      {"zero direction", {{0, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {1, 0, 0}}, {0, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // On a false result the output must not change, which this value makes visible.
    const Point3 untouched = {-7, -7, -7};
    Point3 out = untouched;
    EXPECT_EQ(IntersectLinesAroundJunction(c.first, c.second, c.junction, out), c.ok);
    expect_near(out, c.ok ? c.want : untouched);
  }
}

// ------------------------------------------------------------------ bounding spheres

TEST(BoundingSphere, ExtendToPointTable) {
  // The sphere stores its squared radius; growing the unit sphere to (3,0,0) spans from its far
  // side (-1,0,0) to the point, centre (1,0,0), radius 2, so 4.
  struct Case {
    const char* name;
    Point3 p;
    bool always;  // ExtendBoundingSphereToPt1 rather than ExtendBoundingSphereToPt
    Sphere3 want;
  } cases[] = {
      {"on the sphere", {1, 0, 0}, false, {{0, 0, 0}, 1}},
      {"inside", {0.5, 0, 0}, false, {{0, 0, 0}, 1}},
      {"outside", {3, 0, 0}, false, {{1, 0, 0}, 4}},
      {"outside, off axis", {0, 0, -5}, false, {{0, 0, -2}, 9}},
      {"always, outside", {3, 0, 0}, true, {{1, 0, 0}, 4}},
      {"always, inside: far side to point", {0.5, 0, 0}, true, {{-0.25, 0, 0}, 0.5625}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the unit sphere at the origin.
    Sphere3 s = {{0, 0, 0}, 1};
    if (c.always)
      ExtendBoundingSphereToPt1(c.p, s);
    else
      ExtendBoundingSphereToPt(c.p, s);
    expect_near(s.c, c.want.c);
    EXPECT_NEAR(s.radius_sqr, c.want.radius_sqr, 1e-12);
  }
}

// The first sphere is added into the second; a squared radius of 0 marks an empty sphere, so an
// empty a leaves s as it is and an empty s becomes a.
TEST(BoundingSphere, ExtendToSphereTable) {
  struct Case {
    const char* name;
    Sphere3 a, s, want;
  } cases[] = {
      {"a encloses s", {{0, 0, 0}, 9}, {{1, 0, 0}, 1}, {{0, 0, 0}, 9}},
      {"s encloses a", {{1, 0, 0}, 1}, {{0, 0, 0}, 9}, {{0, 0, 0}, 9}},
      {"empty a", {{5, 5, 5}, 0}, {{0, 0, 0}, 1}, {{0, 0, 0}, 1}},
      {"empty s", {{5, 5, 5}, 4}, {{0, 0, 0}, 0}, {{5, 5, 5}, 4}},
      {"apart", {{4, 0, 0}, 1}, {{0, 0, 0}, 1}, {{2, 0, 0}, 9}},
      {"overlapping", {{0, 2, 0}, 4}, {{0, 0, 0}, 1}, {{0, 1.5, 0}, 6.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sphere3 s = c.s;
    ExtendBoundingSphereToSphere(c.a, s);
    expect_near(s.c, c.want.c);
    EXPECT_NEAR(s.radius_sqr, c.want.radius_sqr, 1e-12);
  }
}

// The expected spheres match a sphere on the lowest and highest point in the y-then-x-then-z
// order, grown to outliers the way the point test grows it: (3,0,0) stretches the unit sphere to
// centre (1,0,0), squared radius 4.
TEST(BoundingSphere, FastBoundingSphereTable) {
  struct Case {
    const char* name;
    std::vector<Point3> pts;
    Sphere3 want;
  } cases[] = {
      {"one point", {{1, 2, 3}}, {{1, 2, 3}, 0}},
      {"two points", {{0, 0, 4}, {0, 0, 0}}, {{0, 0, 2}, 4}},  // same y and x: sorted by z
      {"middle point inside", {{1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {{0, 0, 0}, 1}},
      {"middle point outside", {{0, 1, 0}, {3, 0, 0}, {0, -1, 0}}, {{1, 0, 0}, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sphere3 s;
    FastBoundingSphere(c.pts, s);
    expect_near(s.c, c.want.c);
    EXPECT_NEAR(s.radius_sqr, c.want.radius_sqr, 1e-12);
  }
  // An empty point list leaves the sphere exactly as it was.
  Sphere3 untouched = {{7, 7, 7}, 3};
  FastBoundingSphere({}, untouched);
  expect_near(untouched.c, {7, 7, 7});
  EXPECT_EQ(untouched.radius_sqr, 3);
}

TEST(BoundingSphere, FastBoundingSphereEnclosesEveryPoint) {
  // A fixed seed makes every run use the same points.
  std::mt19937 rng(12345);
  std::normal_distribution<double> gauss(0.0, 10.0);
  for (int round = 0; round < 20; ++round) {
    std::vector<Point3> pts(200);
    // y is squashed and z is moved out to 50, giving long clouds away from the origin.
    for (Point3& p : pts) p = {gauss(rng), gauss(rng) * 0.3, gauss(rng) + 50};
    Sphere3 s;
    FastBoundingSphere(pts, s);
    for (const Point3& p : pts) {
      const Vector3 d = p - s.c;
      // The relative slack of 1e-12 allows for rounding in the squared distances.
      EXPECT_LE(dot(d, d), s.radius_sqr * (1 + 1e-12));
    }
  }
}

TEST(BoundingSphere, SortOrderIsYThenXThenZ) {
  // Any lower y decides first, whatever x and z are.
  EXPECT_TRUE(lesser_y_then_x_then_z({9, 0, 9}, {0, 1, 0}));
  EXPECT_TRUE(lesser_y_then_x_then_z({0, 1, 9}, {1, 1, 0}));
  EXPECT_TRUE(lesser_y_then_x_then_z({1, 1, 0}, {1, 1, 1}));
  // Equal points compare false, as a strict ordering requires.
  EXPECT_FALSE(lesser_y_then_x_then_z({1, 1, 1}, {1, 1, 1}));
}
