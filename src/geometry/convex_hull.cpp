// Hulls as planes and triangles: the all-points build, the two-stage build and the trim by planes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_set>

#include "geometry/chull.h"

namespace {

// A grid cell: the coordinates times 1024, truncated towards zero. Kept as integral doubles so
// that clouds far from the origin (beyond about two million units, where an int would
// overflow) still get one cell per distinct point; within int range the cells are the same.
struct GridKey {
  double x, y, z;
  bool operator==(const GridKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct GridKeyHash {
  size_t operator()(const GridKey& k) const {
    std::hash<double> h;
    size_t v = h(k.x);
    v = v * 0x9E3779B97F4A7C15ull ^ h(k.y);
    v = v * 0x9E3779B97F4A7C15ull ^ h(k.z);
    return v;
  }
};

// Snaps to the 1/1024 grid so exact and near duplicates merge before the build; the incremental
// builder does badly with repeated points. Adding 0.0 turns a negative zero into zero, so that
// -0.0001 and 0.0001 share the cell of 0 and hash alike.
double grid_of(float v) { return std::trunc(static_cast<double>(v) * 1024.0) + 0.0; }

void plane_of_triangle(const float* t, float* plane) {
  const float ux = t[3] - t[0], uy = t[4] - t[1], uz = t[5] - t[2];
  const float vx = t[6] - t[0], vy = t[7] - t[1], vz = t[8] - t[2];
  const float a = uy * vz - uz * vy;
  const float b = uz * vx - ux * vz;
  const float c = ux * vy - uy * vx;
  plane[0] = a;
  plane[1] = b;
  plane[2] = c;
  plane[3] = -(a * t[0] + b * t[1] + c * t[2]);
}

}  // namespace

void UTL_trim_to_inside_hull(const std::vector<float>& planes, std::vector<float>& points, bool keep_inside) {
  const size_t n_planes = planes.size() / 4;
  // No planes, no hull: "strictly inside every plane" would hold vacuously and wipe the list.
  if (n_planes == 0) return;
  size_t out = 0;
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    const float x = points[i], y = points[i + 1], z = points[i + 2];
    bool remove = !keep_inside;
    for (size_t k = 0; k < n_planes; ++k) {
      const float* p = &planes[4 * k];
      const float s = p[0] * x + p[1] * y + p[2] * z + p[3];
      if (keep_inside && s < 0.0f) {
        remove = true;
        break;
      }
      if (!keep_inside && !(s > 0.0f)) {
        remove = false;
        break;
      }
    }
    if (!remove) {
      points[out] = x;
      points[out + 1] = y;
      points[out + 2] = z;
      out += 3;
    }
  }
  points.resize(out);
}

void UTL_create_ch_brute_force(const std::vector<float>& points, std::vector<float>& planes,
                               std::vector<float>& triangles) {
  planes.clear();
  triangles.clear();
  if (points.size() < 9) return;

  std::vector<float> grid;
  grid.reserve(points.size());
  std::unordered_set<GridKey, GridKeyHash> seen;
  seen.reserve(points.size() / 3);
  for (size_t i = 0; i + 2 < points.size(); i += 3) {
    // An infinite or NaN coordinate has no grid cell; such a point would only poison every
    // volume it takes part in (and, as a corner of the starting triangle, the whole build).
    if (!std::isfinite(points[i]) || !std::isfinite(points[i + 1]) || !std::isfinite(points[i + 2])) continue;
    const GridKey k = {grid_of(points[i]), grid_of(points[i + 1]), grid_of(points[i + 2])};
    if (!seen.insert(k).second) continue;
    // Scaled back before narrowing: a cell of a coordinate near the top of the float range does
    // not fit a float itself. Scaling by a power of two commutes with the rounding, so every other
    // point lands where a single-precision product would put it.
    grid.push_back(static_cast<float>(k.x * (1.0 / 1024.0)));
    grid.push_back(static_cast<float>(k.y * (1.0 / 1024.0)));
    grid.push_back(static_cast<float>(k.z * (1.0 / 1024.0)));
  }

  Chull3D hull(grid.data(), static_cast<int>(grid.size() / 3));
  hull.compute();
  float* verts = nullptr;
  int* faces = nullptr;
  int n_verts = 0, n_faces = 0;
  if (!hull.get_convex_hull(&verts, &n_verts, &faces, &n_faces)) return;

  triangles.reserve(9 * static_cast<size_t>(n_faces));
  for (int f = 0; f < n_faces; ++f) {
    // Reversed corners: clockwise from outside, so the plane normals below point inwards.
    for (int k = 2; k >= 0; --k) {
      const int v = faces[3 * f + k];
      triangles.push_back(verts[3 * v]);
      triangles.push_back(verts[3 * v + 1]);
      triangles.push_back(verts[3 * v + 2]);
    }
  }
  std::free(verts);
  std::free(faces);

  planes.resize(4 * static_cast<size_t>(n_faces));
  for (int f = 0; f < n_faces; ++f) plane_of_triangle(&triangles[9 * static_cast<size_t>(f)], &planes[4 * static_cast<size_t>(f)]);
}

void UTL_create_ch_two_stage(const std::vector<float>& points, std::vector<float>& planes,
                             std::vector<float>& triangles) {
  const size_t n = points.size() / 3;
  // Extremes by strict comparison, so the first point to reach an extreme keeps it.
  size_t max_i[3] = {0, 0, 0}, min_i[3] = {0, 0, 0};
  for (size_t i = 1; i < n; ++i) {
    for (int a = 0; a < 3; ++a) {
      const float v = points[3 * i + a];
      if (v > points[3 * max_i[a] + a]) max_i[a] = i;
      if (v < points[3 * min_i[a] + a]) min_i[a] = i;
    }
  }
  if (n == 0 || max_i[0] == min_i[0] || max_i[1] == min_i[1] || max_i[2] == min_i[2]) {
    UTL_create_ch_brute_force(points, planes, triangles);
    return;
  }

  std::vector<float> seeds;
  seeds.reserve(18);
  for (size_t idx : {min_i[0], min_i[1], min_i[2], max_i[0], max_i[1], max_i[2]})
    seeds.insert(seeds.end(), points.begin() + 3 * idx, points.begin() + 3 * idx + 3);

  std::vector<float> seed_planes, seed_triangles;
  UTL_create_ch_brute_force(seeds, seed_planes, seed_triangles);

  std::vector<float> trimmed(points);
  UTL_trim_to_inside_hull(seed_planes, trimmed, false);
  trimmed.insert(trimmed.end(), seeds.begin(), seeds.end());
  std::printf("Would have done %d, really doing %d.\n", static_cast<int>(points.size()),
              static_cast<int>(trimmed.size()));

  UTL_create_ch_brute_force(trimmed, planes, triangles);
}
