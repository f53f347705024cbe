// Small image fixtures for the texture tests: PNG files written with libpng's own writer (so
// every colour type, depth, chunk and comment can be chosen), BMP and DDS bytes built by hand,
// and helpers to drop bytes into files of a private folder.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/xmap.h"
#include "support/temp_dir.h"

namespace texfix {

using bytes = std::vector<unsigned char>;

inline void put16(bytes& b, size_t at, uint32_t v) {
  b[at] = (unsigned char)v;
  b[at + 1] = (unsigned char)(v >> 8);
}
inline void put32(bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (unsigned char)(v >> (8 * i));
}
inline uint32_t get32(const bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

inline void write_file(const std::string& path, const bytes& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
}
inline bytes read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What a fixture PNG holds.
struct png_shape {
  int width = 2, height = 2;
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  double gamma = 0;                 // gAMA chunk when > 0
  bool trns = false;                // a tRNS chunk (RGB: colour (0,0,0); grey: 0; palette: entry 0)
  std::vector<std::pair<std::string, std::string>> texts;  // tEXt chunks before the image
  bool interlace = false;
  // Sample value of (x, y) in channel c, y counted from the top of the file (file order).
  int (*sample)(int x, int y, int c) = [](int x, int y, int c) { return (x * 40 + y * 7 + c * 60) & 255; };
};

inline void png_mem_write(png_structp png, png_bytep data, png_size_t n) {
  bytes* out = static_cast<bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
inline void png_mem_flush(png_structp) {}

inline int channels_of(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    default: return 1;  // palette
  }
}

inline bytes make_png(const png_shape& s) {
  bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, png_mem_write, png_mem_flush);
  png_set_IHDR(png, info, s.width, s.height, s.bit_depth, s.color_type,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (s.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_color pal[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, pal, 4);
  }
  if (s.gamma > 0) png_set_gAMA(png, info, s.gamma);
  if (s.trns) {
    png_color_16 c = {};
    png_byte alpha[1] = {0};
    if (s.color_type == PNG_COLOR_TYPE_PALETTE)
      png_set_tRNS(png, info, alpha, 1, nullptr);
    else
      png_set_tRNS(png, info, nullptr, 0, &c);
  }
  std::vector<png_text> texts;
  for (auto& t : s.texts) {
    png_text pt = {};
    pt.compression = PNG_TEXT_COMPRESSION_NONE;
    pt.key = const_cast<char*>(t.first.c_str());
    pt.text = const_cast<char*>(t.second.c_str());
    texts.push_back(pt);
  }
  if (!texts.empty()) png_set_text(png, info, texts.data(), (int)texts.size());
  png_write_info(png, info);
  if (s.bit_depth < 8) png_set_packing(png);
  if (s.bit_depth == 16) png_set_swap(png);  // rows below are little-endian 16-bit
  const int ch = channels_of(s.color_type);
  const int bps = s.bit_depth == 16 ? 2 : 1;
  std::vector<bytes> rows(s.height, bytes((size_t)s.width * ch * bps));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < ch; ++c) {
        int v = s.sample(x, y, c);
        if (s.bit_depth < 8) v &= (1 << s.bit_depth) - 1;
        if (s.color_type == PNG_COLOR_TYPE_PALETTE) v &= 3;
        if (bps == 2) {
          rows[y][(x * ch + c) * 2] = (unsigned char)(v * 257);
          rows[y][(x * ch + c) * 2 + 1] = (unsigned char)((v * 257) >> 8);
        } else {
          rows[y][x * ch + c] = (unsigned char)v;
        }
      }
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(r.data());
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A 24-bit BMP of w x h whose file pixel (x, y) (y from the bottom, file order) is px(x, y) as
// blue, green, red.
struct bgr {
  unsigned char b, g, r;
};
inline bytes make_bmp(int w, int h, bgr (*px)(int, int), int bits = 24, int compression = 0) {
  const int row = (3 * w + 3) & ~3;
  bytes b(54 + (size_t)row * (h > 0 ? h : 0), 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, (uint32_t)b.size());
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, (uint32_t)w);
  put32(b, 22, (uint32_t)h);
  put16(b, 26, 1);
  put16(b, 28, (uint32_t)bits);
  put32(b, 30, (uint32_t)compression);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bgr p = px(x, y);
      size_t at = 54 + (size_t)y * row + 3 * x;
      b[at] = p.b;
      b[at + 1] = p.g;
      b[at + 2] = p.r;
    }
  return b;
}

// A DDS header (128 bytes) followed by `data_bytes` bytes of pattern.
inline bytes make_dds(int w, int h, const char* fourcc, uint32_t pflags, uint32_t hflags,
                      uint32_t caps1, size_t data_bytes) {
  bytes b(128 + data_bytes, 0);
  b[0] = 'D'; b[1] = 'D'; b[2] = 'S'; b[3] = ' ';
  put32(b, 4, 124);
  put32(b, 8, hflags);
  put32(b, 12, (uint32_t)h);
  put32(b, 16, (uint32_t)w);
  put32(b, 76, 32);
  put32(b, 80, pflags);
  if (fourcc) for (int i = 0; i < 4; ++i) b[84 + i] = (unsigned char)fourcc[i];
  put32(b, 108, caps1);
  for (size_t i = 0; i < data_bytes; ++i) b[128 + i] = (unsigned char)(i * 7 + 1);
  return b;
}

// A mapped view of bytes written to a file of the folder.
struct mapped {
  std::string path;
  xmap_class map;
  mapped(const TempDir& dir, const std::string& name, const bytes& data)
      : path(dir / name), map() {
    write_file(path, data);
    map.retry(path, 0, 0);
  }
};

}  // namespace texfix


// A death test whose body runs in a private folder; the alert's first line must appear.
#define TEX_EXPECT_ALERT_DEATH(statement, regex)                                   \
  EXPECT_DEATH(                                                                    \
      {                                                                            \
        std::string tex_dir__ = make_temp_dir("texdeath");                         \
        if (!tex_dir__.empty() && chdir(tex_dir__.c_str()) != 0) std::abort();     \
        statement;                                                                 \
      },                                                                           \
      regex)
