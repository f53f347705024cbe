// Raster drawing for the resource generator.
//
// Index of this file:
//   Colour, hex()        straight-alpha float colours and a "#RRGGBB" helper
//   Canvas               an RGBA float image with v counted from the BOTTOM row, as the program
//                        addresses its textures; every fill is clipped to the current clip rect
//   shapes               rounded rectangles, circles, capsules and polygons with analytic or
//                        supersampled anti-aliasing, and soft shadows
//   write_png()          8-bit RGBA or RGB output with fixed settings, so equal pixels give equal bytes
//
// Everything is deterministic: no clock, no random source, no threads.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace res {

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
  Colour with_alpha(float na) const { return Colour{r, g, b, na}; }
};

inline Colour hex(const char* s, float a = 1.0f) {
  unsigned v = 0;
  std::sscanf(s + (s[0] == '#' ? 1 : 0), "%x", &v);
  return Colour{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

inline Colour mix(const Colour& a, const Colour& b, float t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Pt {
  float x, y;
};

// A rectangle in pixel edges: x0 <= u < x1, y0 <= v < y1.
struct Rect {
  int x0, y0, x1, y1;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Signed distance from (px, py) to a rounded box given by its edges and corner radius.
inline float sdf_rrect(float px, float py, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float sdf_segment(float px, float py, Pt a, Pt b) {
  float bx = b.x - a.x, by = b.y - a.y, ax = px - a.x, ay = py - a.y;
  float l = bx * bx + by * by;
  float t = l > 0 ? clamp01((ax * bx + ay * by) / l) : 0;
  float dx = ax - bx * t, dy = ay - by * t;
  return std::sqrt(dx * dx + dy * dy);
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) { clip_ = Rect{0, 0, w, h}; }
  int width() const { return w_; }
  int height() const { return h_; }

  Colour& at(int u, int v) { return px_[size_t(v) * w_ + u]; }
  const Colour& at(int u, int v) const { return px_[size_t(v) * w_ + u]; }

  void set_clip(Rect r) {
    clip_ = Rect{std::max(0, r.x0), std::max(0, r.y0), std::min(w_, r.x1), std::min(h_, r.y1)};
  }
  void no_clip() { clip_ = Rect{0, 0, w_, h_}; }
  const Rect& clip() const { return clip_; }

  // Source-over compositing with straight alpha; `cov` scales the source alpha.
  void blend(int u, int v, const Colour& c, float cov) {
    if (u < clip_.x0 || u >= clip_.x1 || v < clip_.y0 || v >= clip_.y1) return;
    float sa = c.a * cov;
    if (sa <= 0) return;
    Colour& d = at(u, v);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
      d = Colour{};
      return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
  }
  void put(int u, int v, const Colour& c) {
    if (u < clip_.x0 || u >= clip_.x1 || v < clip_.y0 || v >= clip_.y1) return;
    at(u, v) = c;
  }
  void fill_rect(Rect r, const Colour& c) {
    for (int v = r.y0; v < r.y1; ++v)
      for (int u = r.x0; u < r.x1; ++u) blend(u, v, c, 1);
  }
  void clear_rect(Rect r) {
    for (int v = std::max(0, r.y0); v < std::min(h_, r.y1); ++v)
      for (int u = std::max(0, r.x0); u < std::min(w_, r.x1); ++u) at(u, v) = Colour{};
  }

  // Coverage of a shape given by a signed distance: half a pixel of ramp either side.
  template <class F>
  void fill_sdf(float x0, float y0, float x1, float y1, const Colour& c, F sdf) {
    int u0 = std::max(clip_.x0, int(std::floor(x0)) - 1), u1 = std::min(clip_.x1, int(std::ceil(x1)) + 1);
    int v0 = std::max(clip_.y0, int(std::floor(y0)) - 1), v1 = std::min(clip_.y1, int(std::ceil(y1)) + 1);
    for (int v = v0; v < v1; ++v)
      for (int u = u0; u < u1; ++u) {
        float d = sdf(u + 0.5f, v + 0.5f);
        float cov = clamp01(0.5f - d);
        if (cov > 0) blend(u, v, c, cov);
      }
  }

  void rrect(float x0, float y0, float x1, float y1, float r, const Colour& c) {
    fill_sdf(x0, y0, x1, y1, c, [&](float px, float py) { return sdf_rrect(px, py, x0, y0, x1, y1, r); });
  }
  // A rounded box with a one-pixel (or `bw`) border inside its edges.
  void rrect_bordered(float x0, float y0, float x1, float y1, float r, const Colour& fill, const Colour& border,
                      float bw = 1) {
    rrect(x0, y0, x1, y1, r, border);
    rrect(x0 + bw, y0 + bw, x1 - bw, y1 - bw, std::max(0.0f, r - bw), fill);
  }
  // Only the outline of a rounded box: a band `bw` wide inside its edges.
  void rrect_outline(float x0, float y0, float x1, float y1, float r, float bw, const Colour& c) {
    fill_sdf(x0, y0, x1, y1, c, [&](float px, float py) {
      return std::fabs(sdf_rrect(px, py, x0, y0, x1, y1, r) + bw * 0.5f) - bw * 0.5f;
    });
  }
  // A soft shadow: alpha falls from `a` at the box edge to 0 at `blur` pixels out.
  void shadow(float x0, float y0, float x1, float y1, float r, float blur, const Colour& c) {
    int u0 = std::max(clip_.x0, int(std::floor(x0 - blur)) - 1), u1 = std::min(clip_.x1, int(std::ceil(x1 + blur)) + 1);
    int v0 = std::max(clip_.y0, int(std::floor(y0 - blur)) - 1), v1 = std::min(clip_.y1, int(std::ceil(y1 + blur)) + 1);
    for (int v = v0; v < v1; ++v)
      for (int u = u0; u < u1; ++u) {
        float d = sdf_rrect(u + 0.5f, v + 0.5f, x0, y0, x1, y1, r);
        float cov = d <= 0 ? 1.0f : 1.0f - smooth(0, blur, d);
        if (cov > 0) blend(u, v, c, cov);
      }
  }
  void circle(float cx, float cy, float rad, const Colour& c) {
    fill_sdf(cx - rad, cy - rad, cx + rad, cy + rad, c, [&](float px, float py) {
      return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - rad;
    });
  }
  void ring(float cx, float cy, float rad, float width, const Colour& c) {
    fill_sdf(cx - rad - width, cy - rad - width, cx + rad + width, cy + rad + width, c, [&](float px, float py) {
      return std::fabs(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - rad) - width * 0.5f;
    });
  }
  // A stroke with round ends through the given points.
  void polyline(const std::vector<Pt>& pts, float width, const Colour& c) {
    if (pts.empty()) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Pt& p : pts) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    float hw = width * 0.5f;
    fill_sdf(x0 - hw, y0 - hw, x1 + hw, y1 + hw, c, [&](float px, float py) {
      float d = 1e9f;
      for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, sdf_segment(px, py, pts[i], pts[i + 1]));
      if (pts.size() == 1) d = sdf_segment(px, py, pts[0], pts[0]);
      return d - hw;
    });
  }
  // Even-odd polygon fill with 4 x 4 samples per pixel.
  void polygon(const std::vector<Pt>& pts, const Colour& c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Pt& p : pts) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    int u0 = std::max(clip_.x0, int(std::floor(x0))), u1 = std::min(clip_.x1, int(std::ceil(x1)));
    int v0 = std::max(clip_.y0, int(std::floor(y0))), v1 = std::min(clip_.y1, int(std::ceil(y1)));
    for (int v = v0; v < v1; ++v)
      for (int u = u0; u < u1; ++u) {
        int in = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            float px = u + (sx + 0.5f) / 4, py = v + (sy + 0.5f) / 4;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
              const Pt &a = pts[i], &b = pts[j];
              if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            in += inside;
          }
        if (in) blend(u, v, c, in / 16.0f);
      }
  }

  // Copies a rectangle of another canvas (or this one) to (du, dv).
  void copy_from(const Canvas& src, Rect s, int du, int dv) {
    std::vector<Colour> tmp;
    tmp.reserve(size_t(s.w()) * s.h());
    for (int v = s.y0; v < s.y1; ++v)
      for (int u = s.x0; u < s.x1; ++u) tmp.push_back(src.at(u, v));
    size_t i = 0;
    for (int v = 0; v < s.h(); ++v)
      for (int u = 0; u < s.w(); ++u) put(du + u, dv + v, tmp[i++]);
  }

 private:
  int w_, h_;
  std::vector<Colour> px_;
  Rect clip_;
};

inline uint8_t to_byte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// Writes the canvas as an 8-bit PNG, top row first (the canvas keeps its bottom row first).
// Fixed filter and compression settings and no time chunk keep the bytes identical from run to
// run. The gAMA chunk says the pixels are authored for a 2.2 display, so a loader that corrects
// toward a 2.2 display leaves them as they are.
inline void write_png(const std::string& path, const Canvas& c, bool alpha) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    std::fclose(f);
    throw std::runtime_error("libpng: out of memory");
  }
  std::vector<uint8_t> row(size_t(c.width()) * (alpha ? 4 : 3));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("libpng failed writing " + path);
  }
  png_init_io(png, f);
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, c.width(), c.height(), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_gAMA_fixed(png, info, 45455);
  png_write_info(png, info);
  for (int v = c.height() - 1; v >= 0; --v) {
    uint8_t* o = row.data();
    for (int u = 0; u < c.width(); ++u) {
      const Colour& p = c.at(u, v);
      // Fully transparent pixels are stored as transparent black so that equal looks give equal bytes.
      bool clear = alpha && to_byte(p.a) == 0;
      *o++ = clear ? 0 : to_byte(p.r);
      *o++ = clear ? 0 : to_byte(p.g);
      *o++ = clear ? 0 : to_byte(p.b);
      if (alpha) *o++ = to_byte(p.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) throw std::runtime_error("cannot finish " + path);
}

}  // namespace res
