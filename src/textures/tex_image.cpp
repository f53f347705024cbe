// Image descriptor sizes and the pixel utilities.
//
// Sections: storage size per format; downscale; copy; alpha clean-up and edge filling; chroma
// key; gradient maps; compositing.
#include "textures/tex_image.h"

#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "textures/tex_gl.h"

namespace {

// Bytes per pixel of one level, and whether row_pad counts; 0 bytes: a block format or unknown.
struct fmt_info {
  int bpp;
  bool pad;
  // A non-zero dxt makes the size come from the block library; bpp and pad are then unused.
  int dxt;  // squish kind for block formats, else 0
};

fmt_info info_of(uint32_t f) {
  switch (f) {
    // row_pad is counted for colour formats only; the depth formats below are sized as tightly
    // packed.
    case GL_RED: case GL_ALPHA: case GL_COMPRESSED_ALPHA:
      return {1, true, 0};
    case GL_ALPHA16: case GL_RG: case GL_R16: case GL_R16F: case GL_R16I: case GL_ALPHA16F_ARB:
    case GL_ALPHA16I_EXT:
      return {2, true, 0};
    case GL_RGB: case GL_RGB8: case GL_BGR:
      return {3, true, 0};
    case GL_RGBA: case GL_RGBA8: case GL_BGRA: case GL_RG16: case GL_R32F: case GL_RG16F:
    case GL_RG16I: case GL_ALPHA32F_ARB: case GL_RED_INTEGER: case GL_ALPHA_INTEGER_EXT:
      return {4, true, 0};
    case GL_RGB16: case GL_RGB16F: case GL_RGB16I:
      return {6, true, 0};
    case GL_RGBA16: case GL_RG_INTEGER: case GL_RG32F: case GL_RGBA16F: case GL_RGBA16I:
      return {8, true, 0};
    case GL_RGB32F: case GL_RGB_INTEGER:
      return {12, true, 0};
    case GL_RGBA32F: case GL_RGBA_INTEGER:
      return {16, true, 0};
    case GL_DEPTH_COMPONENT16:
      return {2, false, 0};
    case GL_DEPTH_COMPONENT24:
      return {3, false, 0};
    case GL_DEPTH_COMPONENT: case GL_DEPTH_COMPONENT32:
      return {4, false, 0};
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    // The generic compressed formats are sized as DXT1 blocks.
    case GL_COMPRESSED_RGB: case GL_COMPRESSED_RGBA:
      return {0, false, squish::kDxt1};
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
      return {0, false, squish::kDxt3};
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
      return {0, false, squish::kDxt5};
    default:
      return {0, false, 0};
  }
}

// Smallest n with 2^n >= v: 1 gives 0, 2 gives 1, 3 gives 2, 4 gives 2.
int ceil_log2(int v) {
  int n = 0;
  while ((1 << n) < v) ++n;
  return n;
}

// Every format other than GL_RGBA is taken as 3 bytes per pixel.
inline int bpp_rgba_rgb(uint32_t f) { return f == GL_RGBA ? 4 : 3; }

}  // namespace

int TEX_bytes_needed_for_image(const TEX_image_desc& desc) {
  fmt_info fi = info_of(desc.format);
  if (fi.bpp == 0 && fi.dxt == 0) return 0;
  int64_t total = 0;
  int w = desc.width, h = desc.height;
  for (;;) {
    if (fi.dxt)
      total += squish::GetStorageRequirements(w, h, fi.dxt);
    else if (fi.pad)
      total += (int64_t)h * ((int64_t)fi.bpp * w + desc.row_pad);
    else
      total += (int64_t)w * h * fi.bpp;
    // Example: 4 x 2 GL_RGB, no padding, with mips: 24 + 6 (2 x 1) + 3 (1 x 1) = 33 bytes. A DXT1
    // level of 1 x 1 still costs one 8-byte block, because the library rounds up to 4 x 4.
    if ((w <= 1 && h <= 1) || !desc.has_mips) break;
    if (w >= 2) w /= 2;
    if (h > 1) h /= 2;
  }
  return (int)total;
}

void TEX_downscale(TEX_image_desc& desc, unsigned char* pixels, int fx, int fy) {
  const int bpp = desc.format == GL_RGBA ? 4 : desc.format == GL_RGB ? 3 : 1;
  // For 2 x 2 the shift is 2, an exact mean of 4 samples; for 3 x 3 it is 4, so 9 samples are
  // divided by 16.
  const int shift = ceil_log2(fx) + ceil_log2(fy);
  const int nw = desc.width / fx, nh = desc.height / fy;
  const int64_t in_stride = (int64_t)bpp * desc.width + desc.row_pad;
  // The reduced rows keep the same row_pad as the input, which is what the updated descriptor
  // describes.
  const int64_t out_stride = (int64_t)bpp * nw + desc.row_pad;
  // Output row r only ever overwrites bytes at or before input row fy*r, which has been read by
  // then, so the reduction is safe in place.
  for (int r = 0; r < nh; ++r) {
    unsigned char* out = pixels + r * out_stride;
    for (int c = 0; c < nw; ++c) {
      // The 4 x 8-bit sums cannot overflow an unsigned for any factors whose product is below
      // 2^24.
      unsigned sum[4] = {0, 0, 0, 0};
      for (int y = 0; y < fy; ++y) {
        const unsigned char* in = pixels + (int64_t)(fy * r + y) * in_stride + (int64_t)bpp * fx * c;
        for (int x = 0; x < fx; ++x)
          for (int k = 0; k < bpp; ++k) sum[k] += in[x * bpp + k];
      }
      for (int k = 0; k < bpp; ++k) out[c * bpp + k] = (unsigned char)(sum[k] >> shift);
    }
  }
  desc.width = nw;
  desc.height = nh;
}

void TEX_copy(const TEX_image_desc& src_desc, const TEX_image_desc& dst_desc,
              const unsigned char* src, unsigned char* dst, int x, int y) {
  const int bpp = bpp_rgba_rgb(src_desc.format);
  const int64_t ss = (int64_t)bpp * src_desc.width + src_desc.row_pad;
  const int64_t ds = (int64_t)bpp * dst_desc.width + dst_desc.row_pad;
  for (int r = 0; r < src_desc.height; ++r)
    std::copy(src + r * ss, src + r * ss + (int64_t)bpp * src_desc.width,
              dst + (int64_t)(y + r) * ds + (int64_t)bpp * x);
}

void TEX_zap_alpha(const TEX_image_desc& desc, unsigned char* pixels) {
  unsigned char* p = pixels;
  for (int r = 0; r < desc.height; ++r) {
    for (int c = 0; c < desc.width; ++c, p += 4)
      if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    // p has stepped over the row's pixels, 4 bytes each, so adding row_pad lands on the next row.
    p += desc.row_pad;
  }
}

void TEX_clean_edge(const TEX_image_desc& desc, unsigned char* pixels) {
  const int w = desc.width, h = desc.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = pixels + ((int64_t)y * w + x) * 4;
      // Filled pixels keep alpha 0 and are therefore skipped as sources, so each fill uses only
      // pixels that were opaque to begin with and the scan order does not matter.
      if (p[3] != 0) continue;
      unsigned sr = 0, sg = 0, sb = 0, n = 0;
      for (int yy = std::max(0, y - 2); yy <= std::min(h - 1, y + 2); ++yy)
        for (int xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
          const unsigned char* q = pixels + ((int64_t)yy * w + xx) * 4;
          if (q[3] == 0) continue;
          sr += q[0];
          sg += q[1];
          sb += q[2];
          ++n;
        }
      // A transparent pixel with no opaque neighbour within 2 pixels keeps its colour.
      if (n) {
        p[0] = (unsigned char)(sr / n);
        p[1] = (unsigned char)(sg / n);
        p[2] = (unsigned char)(sb / n);
      }
    }
}

void TEX_chroma_key(const TEX_image_desc& desc, unsigned char* pixels, const unsigned char* rgb,
                    int tolerance) {
  unsigned char* p = pixels;
  for (int r = 0; r < desc.height; ++r) {
    for (int c = 0; c < desc.width; ++c, p += 4) {
      // Example: pixel (10,20,30) with key (12,20,25) gives 2 + 0 + 5 = 7, which is keyed for a
      // tolerance of 8 or more; a tolerance of 0 keys nothing.
      int d = std::abs(p[0] - rgb[0]) + std::abs(p[1] - rgb[1]) + std::abs(p[2] - rgb[2]);
      if (d < tolerance) p[3] = 0;
    }
    p += desc.row_pad;
  }
}

void TEX_make_gradient(float* pixels, const TEX_image_desc& desc, float scale) {
  const int ch = desc.format == GL_RGBA ? 4 : 3;
  const int w = desc.width, h = desc.height;
  const int64_t stride = (int64_t)ch * w + desc.row_pad;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float* p = pixels + y * stride + (int64_t)x * ch;
      float hh = p[2];
      // Only channels 0 and 1 are written while channel 2 is only read, so working in place leaves
      // every neighbour's height intact. The last column wraps to column 0 and the top row to row
      // 0.
      float right = pixels[y * stride + (int64_t)((x + 1) % w) * ch + 2];
      float up = pixels[((y + 1) % h) * stride + (int64_t)x * ch + 2];
      p[0] = (right - hh) * scale + 0.5f;
      p[1] = (up - hh) * scale + 0.5f;
    }
}

void TEX_make_gradient(unsigned char* pixels, const TEX_image_desc& desc, float scale) {
  const int ch = desc.format == GL_RGBA ? 4 : 3;
  const int w = desc.width, h = desc.height;
  const int64_t stride = (int64_t)ch * w + desc.row_pad;
  auto clamp = [](float v) -> unsigned char {
    if (v < 0) return 0;
    if (v > 255) return 255;
    return (unsigned char)(int)v;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = pixels + y * stride + (int64_t)x * ch;
      float hh = p[2] / 255.0f;
      float right = pixels[y * stride + (int64_t)((x + 1) % w) * ch + 2] / 255.0f;
      float up = pixels[((y + 1) % h) * stride + (int64_t)x * ch + 2] / 255.0f;
      // Equal heights give 127.5, stored as 127; a rise of 1 (255 bytes) at scale 1 gives 255, and
      // a fall of 1 gives 0.
      p[0] = clamp(((right - hh) * scale + 1.0f) * 127.5f);
      p[1] = clamp(((up - hh) * scale + 1.0f) * 127.5f);
    }
}

void TEX_composite(const TEX_image_desc& sd, const TEX_image_desc& dd, const unsigned char* src,
                   unsigned char* dst, float x1, float y1, float x2, float y2) {
  const int sb = bpp_rgba_rgb(sd.format), db = bpp_rgba_rgb(dd.format);
  const bool s_alpha = sd.format == GL_RGBA, d_alpha = dd.format == GL_RGBA;
  const int64_t ss = (int64_t)sb * sd.width + sd.row_pad;
  const int64_t ds = (int64_t)db * dd.width + dd.row_pad;
  // Destination pixels are clipped to [floor x1, ceil x2) and [floor y1, ceil y2), then to the
  // image.
  const int cx0 = std::max(0, (int)std::floor(x1)), cx1 = std::min(dd.width, (int)std::ceil(x2));
  const int cy0 = std::max(0, (int)std::floor(y1)), cy1 = std::min(dd.height, (int)std::ceil(y2));
  for (int y = cy0; y < cy1; ++y)
    for (int x = cx0; x < cx1; ++x) {
      // Maps destination x onto source pixels linearly, x1 to 0 and x2 to the source width; a
      // zero-width span samples the source centre.
      float sx = x1 == x2 ? sd.width * 0.5f : sd.width / (x2 - x1) * (x - x1);
      float sy = y1 == y2 ? sd.height * 0.5f : sd.height / (y2 - y1) * (y - y1);
      int ix = (int)std::floor(sx), iy = (int)std::floor(sy);
      float fx = sx - ix, fy = sy - iy;
      const int px[4] = {ix, ix + 1, ix, ix + 1};
      const int py[4] = {iy, iy, iy + 1, iy + 1};
      // Bilinear weights always sum to 1; e.g. fx 0.25, fy 0 gives 0.75 and 0.25 for the two
      // pixels of row iy.
      float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      const unsigned char* smp[4];
      for (int k = 0; k < 4; ++k) {
        // A tap outside the source gets weight 0, so along the source border the coverage drops
        // below 1 and more of the destination shows through.
        if (px[k] < 0 || px[k] >= sd.width || py[k] < 0 || py[k] >= sd.height) {
          wgt[k] = 0;
          smp[k] = nullptr;
        } else {
          smp[k] = src + py[k] * ss + (int64_t)px[k] * sb;
        }
      }
      unsigned char* d = dst + y * ds + (int64_t)x * db;
      // With alpha on both sides the destination alpha adds the weighted source alpha, and each
      // colour weight is then scaled by its tap's alpha, so transparent source texels add no
      // colour.
      if (s_alpha && d_alpha) {
        float a = d[3];
        for (int k = 0; k < 4; ++k)
          if (smp[k]) a += wgt[k] * smp[k][3];
        d[3] = (unsigned char)std::min(255.0f, std::max(0.0f, a));
        for (int k = 0; k < 4; ++k)
          if (smp[k]) wgt[k] *= smp[k][3] / 255.0f;
      } else if (d_alpha) {
        // An opaque source without alpha adds 255 times its coverage to the destination alpha.
        float a = d[3] + 255.0f * (wgt[0] + wgt[1] + wgt[2] + wgt[3]);
        d[3] = (unsigned char)std::min(255.0f, std::max(0.0f, a));
      }
      // keep is the share of the destination colour that stays; the weights after alpha scaling
      // decide how much source colour replaces it.
      const float keep = 1.0f - (wgt[0] + wgt[1] + wgt[2] + wgt[3]);
      for (int c = 0; c < 3; ++c) {
        float v = d[c] * keep;
        for (int k = 0; k < 4; ++k)
          if (smp[k]) v += wgt[k] * smp[k][c];
        d[c] = (unsigned char)(int)v;
      }
    }
}
