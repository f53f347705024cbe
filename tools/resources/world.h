// Coastlines for the world map: polygon rings read from an ESRI shapefile (the land and lake
// outlines that Debian ships with its cartography data), and a land mask rasterised from them
// in an equirectangular projection.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace res {

struct Ring {
  std::vector<double> lon, lat;
  double west = 0, east = 0, south = 0, north = 0;
};

namespace detail {
inline uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
inline uint32_t le32(const unsigned char* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
inline double led(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}
}  // namespace detail

// Reads every ring of every polygon record (shape type 5). Other record types are skipped.
inline std::vector<Ring> read_shapefile_rings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open coastline file " + path);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100 || detail::be32(d.data()) != 9994) throw std::runtime_error("not a shapefile: " + path);
  std::vector<Ring> rings;
  size_t pos = 100;
  while (pos + 8 <= d.size()) {
    size_t len = size_t(detail::be32(&d[pos + 4])) * 2;
    size_t rec = pos + 8;
    pos = rec + len;
    if (pos > d.size() || len < 44) break;
    if (detail::le32(&d[rec]) != 5) continue;
    uint32_t nparts = detail::le32(&d[rec + 36]), npoints = detail::le32(&d[rec + 40]);
    size_t parts_at = rec + 44, pts_at = parts_at + size_t(nparts) * 4;
    if (pts_at + size_t(npoints) * 16 > pos) throw std::runtime_error("truncated shapefile record in " + path);
    for (uint32_t k = 0; k < nparts; ++k) {
      uint32_t a = detail::le32(&d[parts_at + 4 * k]);
      uint32_t b = k + 1 < nparts ? detail::le32(&d[parts_at + 4 * (k + 1)]) : npoints;
      if (a >= b || b > npoints) continue;
      Ring r;
      for (uint32_t i = a; i < b; ++i) {
        r.lon.push_back(detail::led(&d[pts_at + 16 * i]));
        r.lat.push_back(detail::led(&d[pts_at + 16 * i + 8]));
      }
      r.west = r.east = r.lon[0];
      r.south = r.north = r.lat[0];
      for (size_t i = 0; i < r.lon.size(); ++i) {
        r.west = std::min(r.west, r.lon[i]), r.east = std::max(r.east, r.lon[i]);
        r.south = std::min(r.south, r.lat[i]), r.north = std::max(r.north, r.lat[i]);
      }
      rings.push_back(std::move(r));
    }
  }
  return rings;
}

// Coverage (0..1) per pixel of a w x h equirectangular raster (column 0 at 180 W, row 0 at
// 90 S), even-odd over all rings, 4 x 4 samples per pixel.
inline std::vector<float> rasterise_rings(const std::vector<Ring>& rings, int w, int h) {
  const int S = 4;
  std::vector<float> cov(size_t(w) * h, 0.0f);
  std::vector<float> xs;
  std::vector<int> acc(size_t(w) * S);
  for (int row = 0; row < h; ++row) {
    std::vector<int> count(w, 0);
    for (int sy = 0; sy < S; ++sy) {
      double py = (row + (sy + 0.5) / S) / h * 180.0 - 90.0;
      xs.clear();
      for (const Ring& r : rings) {
        if (py < r.south || py > r.north) continue;
        size_t n = r.lon.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
          double ay = r.lat[i], by = r.lat[j];
          if ((ay > py) != (by > py)) {
            double x = r.lon[i] + (py - ay) * (r.lon[j] - r.lon[i]) / (by - ay);
            xs.push_back(float((x + 180.0) / 360.0 * w * S));
          }
        }
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        int a = std::max(0, int(std::ceil(xs[k] - 0.5f))), b = std::min(w * S, int(std::ceil(xs[k + 1] - 0.5f)));
        for (int sx = a; sx < b; ++sx) ++count[sx / S];
      }
    }
    for (int u = 0; u < w; ++u) cov[size_t(row) * w + u] = std::min(1.0f, count[u] / float(S * S));
  }
  return cov;
}

}  // namespace res
