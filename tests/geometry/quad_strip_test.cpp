// Bezier sampling, widening chains into quad strips, and trimming strips from either end.
#include "geometry/quad_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A strip stores one pair per cross-section: even indices on one side, odd indices on the other.
typedef std::vector<Point3> Pts;

// The same checks as in the geometry tests, with the size asserted first so the loop never reads
// past the shorter vector.
void expect_points3(const Pts& got, const Pts& want, double tol = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_NEAR(got[i].x, want[i].x, tol);
    EXPECT_NEAR(got[i].y, want[i].y, tol);
    EXPECT_NEAR(got[i].z, want[i].z, tol);
  }
}

// The cubic Bezier in plain double precision, to check the sampler against.
Point3 bezier_at(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3, double t) {
  // These are the Bernstein weights, which sum to 1 for every t.
  const double s = 1 - t;
  const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
  return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
          w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
}

// One quad 10 long and 1 wide, then the same length split into two quads by a middle pair at x =
// 5.
const Pts kRect = {{0, 0, 0}, {0, 1, 0}, {10, 0, 0}, {10, 1, 0}};
const Pts kRect3 = {{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}};

}  // namespace

// ------------------------------------------------------------------ Bezier sampling

TEST(BezierCurve, StraightCurvesGiveTheirTwoEndPoints) {
  // Handles (2,1) and (8,4), like (-2,-1), lie on the line y = x/2 through both end points, so the
  // curve is straight; a real handle with 0 or 1 segments also gives just the two ends.
  const Point3 a = {0, 0, 0}, b = {4, 2, 0};
  struct Case {
    const char* name;
    bool has_start, has_end;
    Point3 start_handle, end_handle;
    int segments;
  } cases[] = {
      {"no handles", false, false, {}, {}, 8},
      {"handles on the chord", true, true, {2, 1, 0}, {8, 4, 0}, 8},
      {"one handle on the chord", true, false, {-2, -1, 0}, {}, 8},
      {"handle is the start point", true, false, {0, 0, 0}, {}, 8},
      {"real handle, no segments", true, false, {0, 5, 0}, {}, 0},
      {"real handle, one segment", true, false, {0, 5, 0}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stray point checks that the output is cleared before writing.
    Pts out = {{9, 9, 9}};
    // The zeros after the segment count are the start and end skip radii.
    BezierCurve(a, b, c.has_start, c.has_end, c.start_handle, c.end_handle, c.segments, 0, 0, out);
    expect_points3(out, {a, b}, 0);
  }
}

TEST(BezierCurve, SamplesAtEvenParameterSteps) {
  // Four segments give inner samples at t = 0.25, 0.5 and 0.75 between the exact end points.
  const Point3 start = {0, 0, 0}, end = {4, 0, 1}, h = {0, 4, 0};
  struct Case {
    const char* name;
    bool has_start, has_end;
    // These are the handles passed in, and also the inner control points of the reference curve.
    Point3 a, b;  // the effective handles
  } cases[] = {
      {"start handle only", true, false, h, end},
      {"end handle only", false, true, start, h},
      {"both handles", true, true, {1, 2, 0}, {3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts out;
    BezierCurve(start, end, c.has_start, c.has_end, c.a, c.b, 4, 0, 0, out);
    Pts want = {start};
    for (double t : {0.25, 0.5, 0.75}) want.push_back(bezier_at(start, c.a, c.b, end, t));
    want.push_back(end);
    expect_points3(out, want, 1e-6);  // single-precision weights
    EXPECT_EQ(out.front(), start);
    EXPECT_EQ(out.back(), end);
  }
}

// The point at t = .25 lies sqrt(0.90625² + 1.125²), about 1.445, from the start, so a skip radius
// of 1.5 drops it and 1.44 keeps it.
TEST(BezierCurve, SkipRadiiDropInnerPointsNearTheEnds) {
  // Inner points at t = .25, .5, .75: (0.90625, 1.125), (2, 1.5), (3.09375, 1.125); the outer two lie
  // about 1.445 from their end points.
  const Point3 start = {0, 0, 0}, end = {4, 0, 0};
  const Point3 p25 = {0.90625, 1.125, 0}, p50 = {2, 1.5, 0}, p75 = {3.09375, 1.125, 0};
  struct Case {
    const char* name;
    double start_skip, end_skip;
    Pts want;
  } cases[] = {
      {"no skipping", 0, 0, {start, p25, p50, p75, end}},
      {"start radius", 1.5, 0, {start, p50, p75, end}},
      {"end radius", 0, 1.5, {start, p25, p50, end}},
      {"negative radius acts by its square", -1.5, 0, {start, p50, p75, end}},
      {"radius just short of the point", 1.44, 1.44, {start, p25, p50, p75, end}},
      {"radii past every inner point", 10, 0, {start, end}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts out;
    BezierCurve(start, end, true, true, {1, 2, 0}, {3, 2, 0}, 4, c.start_skip, c.end_skip, out);
    expect_points3(out, c.want, 1e-6);
  }
}

// ------------------------------------------------------------------ widening chains

TEST(ChainToQuadStrip, Table) {
  // With up along +z, each chain point yields a pair, right side first; the width is the full
  // width, so 2 gives offsets of ±1 and the second point of the next case gets ±2.
  const Vector3 up = {0, 0, 1};
  struct Case {
    const char* name;
    Pts chain;
    std::vector<double> widths;
    Pts want;
  } cases[] = {
      {"straight", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {2, 2, 2},
       {{0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}, {2, -1, 0}, {2, 1, 0}}},
      {"two points, own widths", {{0, 0, 0}, {0, 3, 0}}, {2, 4}, {{1, 0, 0}, {-1, 0, 0}, {2, 3, 0}, {-2, 3, 0}}},
      {"left turn mitres", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {2, 2, 2},
       {{0, -1, 0}, {0, 1, 0}, {3, -1, 0}, {1, 1, 0}, {3, 2, 0}, {1, 2, 0}}},
      {"right turn mitres", {{0, 0, 0}, {2, 0, 0}, {2, -2, 0}}, {2, 2, 2},
       {{0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {3, 1, 0}, {1, -2, 0}, {3, -2, 0}}},
      {"nearly straight keeps the incoming side", {{0, 0, 0}, {1, 0, 0}, {2, 0.01, 0}}, {2, 2, 2},
       {{0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}, {2 + 0.01 / std::hypot(1, 0.01), 0.01 - 1 / std::hypot(1, 0.01), 0},
        {2 - 0.01 / std::hypot(1, 0.01), 0.01 + 1 / std::hypot(1, 0.01), 0}}},
      {"turning back doubles the pair", {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {2, 2, 2},
       {{0, -1, 0}, {0, 1, 0}, {2, -1, 0}, {2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {0, 1, 0}, {0, -1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts out = {{9, 9, 9}};
    // One up vector per chain point, as the chain requires.
    ChainToQuadStrip(c.chain, std::vector<Vector3>(c.chain.size(), up), c.widths, out);
    expect_points3(out, c.want);
  }
}

TEST(ChainToQuadStrip, MitreCornerLiesInThePlaneAcrossUp) {
  // A corner on a slope: the corner points stay level with the chain point along up.
  const Pts chain = {{0, 0, 0}, {2, 0, 1}, {2, 2, 2}};
  const std::vector<Vector3> ups(3, {0, 0, 1});
  Pts out;
  ChainToQuadStrip(chain, ups, {2, 2, 2}, out);
  ASSERT_EQ(out.size(), 6u);
  // The corner pair keeps the chain point's height z = 1, so the mitre is built across up.
  EXPECT_NEAR(out[2].z, 1.0, 1e-12);
  EXPECT_NEAR(out[3].z, 1.0, 1e-12);
  // Outer corner beyond the chain point, inner corner short of it.
  EXPECT_GT(out[2].x, 2.0);
  EXPECT_LT(out[3].x, 2.0);
}

// Unlike valid calls, which clear the output, these inputs leave it as it was.
TEST(ChainToQuadStrip, ChainsItCannotWidenLeaveTheOutputAlone) {
  const Pts sentinel = {{1, 2, 3}, {4, 5, 6}};
  const Pts three = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  struct Case {
    const char* name;
    Pts chain;
    size_t ups, widths;
  } cases[] = {
      {"no points", {}, 0, 0},
      {"one point", {{0, 0, 0}}, 1, 1},
      {"too few up vectors", three, 2, 3},
      {"too few widths", three, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts out = sentinel;
    ChainToQuadStrip(c.chain, std::vector<Vector3>(c.ups, {0, 0, 1}), std::vector<double>(c.widths, 1), out);
    expect_points3(out, sentinel, 0);
  }
}

// ------------------------------------------------------------------ strip ends

TEST(LongerSideOfQuad, Table) {
  // The sides of the first quad are the even points and the odd points; (0,0) to (10,0) is 10 long
  // against 9 for (1,1) to (10,1), giving 1.
  struct Case {
    const char* name;
    Pts strip;
    double want;
  } cases[] = {
      {"even side overhangs", {{0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {10, 1, 0}}, 1},
      {"odd side overhangs", {{1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {10, 1, 0}}, -1},
      {"square end", kRect, 0},
      {"square end, longer strip", kRect3, 0},
      {"no quad", {{0, 0, 0}, {0, 1, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(LongerSideOfQuad(c.strip), c.want, 1e-12);
  }
}

TEST(ReverseQuadStrip, ReversesPairsAndRestoresWhenAppliedTwice) {
  Pts strip = kRect3;
  ReverseQuadStrip(strip);
  // Pair order is reversed and each pair's two points are swapped, so the sides stay on the same
  // hand of the new direction.
  expect_points3(strip, {{10, 1, 0}, {10, 0, 0}, {5, 1, 0}, {5, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0);
  ReverseQuadStrip(strip);
  expect_points3(strip, kRect3, 0);
}

// A cut inserts a new pair on both sides at the given length; the removed piece ends with that
// pair and the strip starts with it, and lengths of 0, less, or the whole side or more remove
// nothing.
TEST(RemoveFromQuadStrip, FrontTable) {
  struct Case {
    const char* name;
    Pts strip;
    double length;
    bool square;
    Pts want_strip, want_removed;
  } cases[] = {
      {"part of one quad", kRect, 4, false, {{4, 0, 0}, {4, 1, 0}, {10, 0, 0}, {10, 1, 0}},
       {{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {4, 1, 0}}},
      {"the full side length", kRect, 10, false, kRect, {}},
      {"past the end", kRect, 12, false, kRect, {}},
      {"zero length", kRect, 0, false, kRect, {}},
      {"negative length", kRect, -3, false, kRect, {}},
      {"too few points", {{0, 0, 0}, {0, 1, 0}}, 1, false, {{0, 0, 0}, {0, 1, 0}}, {}},
      {"into the second quad", kRect3, 7, false, {{7, 0, 0}, {7, 1, 0}, {10, 0, 0}, {10, 1, 0}},
       {{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}, {7, 0, 0}, {7, 1, 0}}},
      {"exactly at an inner pair", kRect3, 5, false, {{5, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}},
       {{0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}}},
      {"square end moves the longer side's cut", {{0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {10, 1, 0}}, 4, true,
       {{5, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {5, 1, 0}}},
      {"square end, odd side longer", {{1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {10, 1, 0}}, 4, true,
       {{5, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {5, 1, 0}}},
      {"without square end the cut is skewed", {{0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {10, 1, 0}}, 4, false,
       {{4, 0, 0}, {5, 1, 0}, {10, 0, 0}, {10, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {4, 0, 0}, {5, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts strip = c.strip;
    // The stray point shows that removed is cleared even when nothing is cut.
    Pts removed = {{9, 9, 9}};
    RemoveFromQuadStripFront(strip, c.length, removed, c.square);
    expect_points3(strip, c.want_strip, 1e-12);
    expect_points3(removed, c.want_removed, 1e-12);
  }
}

TEST(RemoveFromQuadStrip, BackTable) {
  struct Case {
    const char* name;
    Pts strip;
    double length;
    Pts want_strip, want_removed;
  } cases[] = {
      // The removed piece runs from the old last pair inwards, each pair's points exchanged.
      {"part of one quad", kRect, 4, {{0, 0, 0}, {0, 1, 0}, {6, 0, 0}, {6, 1, 0}},
       {{10, 1, 0}, {10, 0, 0}, {6, 1, 0}, {6, 0, 0}}},
      {"into the second quad", kRect3, 7, {{0, 0, 0}, {0, 1, 0}, {3, 0, 0}, {3, 1, 0}},
       {{10, 1, 0}, {10, 0, 0}, {5, 1, 0}, {5, 0, 0}, {3, 1, 0}, {3, 0, 0}}},
      {"past the end", kRect3, 11, kRect3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts strip = c.strip;
    Pts removed;
    // The last argument turns the square end off in these cases.
    RemoveFromQuadStripBack(strip, c.length, removed, false);
    expect_points3(strip, c.want_strip, 1e-12);
    expect_points3(removed, c.want_removed, 1e-12);
  }
}

TEST(RemoveFromQuadStrip, PiecesOfAWidenedChainAddUp) {
  // Trimming both ends of a widened L-shaped chain leaves a strip whose pairs keep their sides.
  const Pts chain = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  Pts strip;
  // Width 2 around the L-shaped chain puts the corner pair at (11,-1) on the outside and (9,1) on
  // the inside.
  ChainToQuadStrip(chain, std::vector<Vector3>(3, {0, 0, 1}), {2, 2, 2}, strip);
  Pts front, back;
  // 3 units along each side from the start lands at x = 3; from the end, the last sides run from y
  // = -1 or 1 to y = 10, so 3 units back lands at y = 7.
  RemoveFromQuadStripFront(strip, 3, front, true);
  RemoveFromQuadStripBack(strip, 3, back, true);
  ASSERT_EQ(strip.size(), 6u);
  expect_points3(Pts{strip[0], strip[1]}, {{3, -1, 0}, {3, 1, 0}}, 1e-12);
  expect_points3(Pts{strip[4], strip[5]}, {{11, 7, 0}, {9, 7, 0}}, 1e-12);
  expect_points3(front, {{0, -1, 0}, {0, 1, 0}, {3, -1, 0}, {3, 1, 0}}, 1e-12);
  expect_points3(back, {{9, 10, 0}, {11, 10, 0}, {9, 7, 0}, {11, 7, 0}}, 1e-12);
}
