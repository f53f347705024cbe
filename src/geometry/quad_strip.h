// Ribbons from centre lines: cubic Bezier sampling into point chains, widening a chain into a
// quad strip, and trimming a strip from either end.
//
// A quad strip is a list of Point3 of even length read in pairs: pair k is points 2k and 2k+1,
// one cross-section of the ribbon; the even points form one side, the odd points the other, and
// quad k joins pairs k and k+1. Every routine keeps the pairs in this order.
//
// Like the other geometry helpers these keep no state, log nothing and report no errors;
// degenerate input gives whatever the arithmetic gives. Any thread may call them on its own data.
#pragma once

#include <vector>

#include "geometry/geometry.h"

// Samples the cubic Bezier from `start` to `end` into `out` (emptied first): the start point,
// up to segments − 1 inner points at t = i/segments, then the end point. A missing handle falls
// back to its end point; with neither handle, or with both handles on the line through the end
// points, the curve is the straight segment (two points). Inner points closer to the start
// than `start_skip` or to the end than `end_skip` are left out (0 skips nothing; the sign of a
// radius does not matter). Parameters and weights are single precision, positions double.
void BezierCurve(const Point3& start, const Point3& end, bool has_start_handle, bool has_end_handle,
                 const Point3& start_handle, const Point3& end_handle, int segments, double start_skip,
                 double end_skip, std::vector<Point3>& out);

// Widens a chain (points, per-point up vectors and widths, three lists of equal length) into a
// quad strip in `out`: one pair per point, the first point of each pair on the dir × up side,
// corners mitred, plus an extra pair wherever the chain turns straight back. A chain of fewer
// than 2 points, or up or width lists shorter than the chain, leave `out` untouched (not even
// emptied).
void ChainToQuadStrip(const std::vector<Point3>& pts, const std::vector<Vector3>& ups,
                      const std::vector<double>& widths, std::vector<Point3>& out);

// The signed overhang of the strip's first pair: positive when the even side reaches beyond the
// foot of point 1, negative when the odd side reaches beyond the foot of point 0, 0 for a
// square end. A strip of fewer than 4 points has no first quad and gives 0.
double LongerSideOfQuad(const std::vector<Point3>& strip);

// Reverses the strip so that it runs from its other end; every quad keeps its winding.
void ReverseQuadStrip(std::vector<Point3>& strip);

// Cuts `length` off the front of the strip, measured along each side from the first pair (with
// `square_end`, the longer side's cut moves on by the first pair's overhang so the cut runs
// square). `removed` (emptied first) receives the piece cut off, itself a quad strip from the
// old first pair to the cut pair; the strip then starts at the cut pair. When the length is
// not positive, the strip has fewer than 4 points, or the length runs past the end of either
// side, nothing changes and `removed` stays empty.
void RemoveFromQuadStripFront(std::vector<Point3>& strip, double length, std::vector<Point3>& removed,
                              bool square_end);

// The same from the back. The removed piece starts at the strip's old last pair, with the
// points of each pair exchanged (it is not turned back round).
void RemoveFromQuadStripBack(std::vector<Point3>& strip, double length, std::vector<Point3>& removed,
                             bool square_end);
