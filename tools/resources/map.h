// The world map, 512 x 1024 RGBA, in three bands of 504 x 252 (36 x 18 cells of 14 pixels,
// ten degrees each, equirectangular, south at the bottom): rows 0-251 the plain map, rows
// 252-503 the look of a tile the install set has but the user does not want, rows 504-755 the
// look of a wanted tile. The tile bands are the map itself with a cell overlay, so a chosen
// tile still shows its coastline.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "raster.h"
#include "theme.h"
#include "world.h"

namespace res {
namespace map {

constexpr int cell = 14, cols = 36, rows = 18, W = cols * cell, H = rows * cell;

inline const Colour ocean = hex("#D4E3F0");
inline const Colour land = hex("#F6F4EE");
inline const Colour coast = hex("#7F97AF");
inline const Colour grid = hex("#6F8AA6", 0.28f);

// Land mask from land rings, with lakes larger than `min_lake_deg` degrees across cut out again.
inline std::vector<float> land_mask(const std::string& land_file, const std::string& lake_file) {
  std::vector<Ring> rings = read_shapefile_rings(land_file);
  if (!lake_file.empty()) {
    for (Ring& r : read_shapefile_rings(lake_file))
      if (r.east - r.west >= 2.0 || r.north - r.south >= 2.0) rings.push_back(std::move(r));
  }
  return rasterise_rings(rings, W, H);
}

inline Canvas make_map(const std::vector<float>& mask) {
  Canvas c(512, 1024);
  auto m = [&](int u, int v) {
    u = std::max(0, std::min(W - 1, u));
    v = std::max(0, std::min(H - 1, v));
    return mask[size_t(v) * W + u];
  };
  for (int v = 0; v < H; ++v)
    for (int u = 0; u < W; ++u) {
      float a = m(u, v);
      Colour p = mix(ocean, land, a);
      // The coastline: where land coverage changes between neighbours.
      float edge = std::fabs(m(u + 1, v) - m(u - 1, v)) + std::fabs(m(u, v + 1) - m(u, v - 1));
      edge = std::min(1.0f, edge * 0.9f) * (a > 0.02f ? 1.0f : 0.55f);
      p = mix(p, coast, edge);
      p.a = 1;
      c.at(u, v) = p;
    }
  // Graticule every ten degrees: the first pixel row and column of each cell, and the far edges.
  for (int v = 0; v < H; ++v)
    for (int u = 0; u < W; ++u)
      if (u % cell == 0 || v % cell == 0 || u == W - 1 || v == H - 1) c.blend(u, v, grid, 1);
  // The equator and the prime meridian a shade stronger.
  for (int u = 0; u < W; ++u) c.blend(u, H / 2, grid, 0.6f);
  for (int v = 0; v < H; ++v) c.blend(W / 2, v, grid, 0.6f);

  // Tile bands.
  for (int band = 1; band <= 2; ++band) {
    int base = band * H;
    c.copy_from(c, Rect{0, 0, W, H}, 0, base);
    for (int lat = 0; lat < rows; ++lat)
      for (int lon = 0; lon < cols; ++lon) {
        int x0 = lon * cell, y0 = base + lat * cell;
        if (band == 1) {
          c.fill_rect(Rect{x0 + 1, y0 + 1, x0 + cell, y0 + cell}, hex("#5E6E82", 0.12f));
          c.set_clip(Rect{x0 + 1, y0 + 1, x0 + cell, y0 + cell});
          c.rrect_outline(x0 + 1, y0 + 1, x0 + cell, y0 + cell, 1.5f, 1, hex("#7B8798", 0.5f));
          c.no_clip();
        } else {
          c.fill_rect(Rect{x0 + 1, y0 + 1, x0 + cell, y0 + cell}, theme::accent.with_alpha(0.34f));
          c.set_clip(Rect{x0 + 1, y0 + 1, x0 + cell, y0 + cell});
          c.rrect_outline(x0 + 1, y0 + 1, x0 + cell, y0 + cell, 1.5f, 1, theme::accent_dark.with_alpha(0.9f));
          c.no_clip();
        }
      }
  }
  return c;
}

}  // namespace map
}  // namespace res
