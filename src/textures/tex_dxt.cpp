// Flipping DXT and plain images in place, DXT end-point gamma correction, and the block
// compression glue.
#include "textures/tex_dxt.h"

#include <squish.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/alert.h"
#include "textures/tex_gl.h"

namespace {

// Reads a little-endian 16-bit value byte by byte, so the result does not depend on the host's
// byte order or on p being aligned.
inline uint16_t rd16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
inline void wr16(unsigned char* p, uint16_t v) {
  p[0] = (unsigned char)v;
  p[1] = (unsigned char)(v >> 8);
}

// Colour block at byte address p (8 bytes), independent of the host's alignment.
void flip_col_rows(unsigned char* col) {
  // Bytes 4..7 hold one index byte per texel row, so swapping 4<->7 and 5<->6 turns the block
  // upside down; the end points in bytes 0..3 stay.
  std::swap(col[4], col[7]);
  std::swap(col[5], col[6]);
}

void gamma_correct_bytes(unsigned char* col, const unsigned char* table) {
  DXTColBlock b;
  // The row bytes come over by memcpy, but the end points are then read through rd16 so that they
  // are taken as little-endian whatever the host order; wr16 writes them back the same way.
  std::memcpy(&b, col, sizeof b);
  b.col0 = rd16(col);
  b.col1 = rd16(col + 2);
  nv_gamma_correct(&b, table);
  wr16(col, b.col0);
  wr16(col + 2, b.col1);
  std::memcpy(col + 4, b.row, 4);
}

uint16_t correct565(uint16_t c, const unsigned char* t) {
  unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Widens each field to 8 bits by repeating its top bits, e.g. red 31 -> 31*8 + 7 = 255 and green
  // 63 -> 63*4 + 3 = 255, so the table is indexed over the full 0..255 range; the result is cut
  // back to 5:6:5.
  unsigned r8 = r * 8 + r / 4, g8 = g * 4 + g / 16, b8 = b * 8 + b / 4;
  r8 = t[r8];
  g8 = t[g8];
  b8 = t[b8];
  return (uint16_t)(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

}  // namespace

bool IncColor565(uint16_t& c) {
  unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Green is tried first because it has the finest steps; e.g. 0x07E0 (green 63) becomes 0x07E1 by
  // raising blue.
  if (g < 63)
    ++g;
  else if (b < 31)
    ++b;
  else if (r < 31)
    ++r;
  else
    return false;
  c = (uint16_t)((r << 11) | (g << 5) | b);
  return true;
}

bool DecColor565(uint16_t& c) {
  unsigned r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  if (g > 0)
    --g;
  else if (b > 0)
    --b;
  else if (r > 0)
    --r;
  else
    return false;
  c = (uint16_t)((r << 11) | (g << 5) | b);
  return true;
}

void nv_gamma_correct(DXTColBlock* block, const unsigned char* table) {
  const uint16_t c0 = block->col0, c1 = block->col1;
  uint16_t n0 = correct565(c0, table), n1 = correct565(c1, table);
  // The mode depends only on the order of the end points, and the table may reorder them, so the
  // old mode is kept to compare with and to recode the indices.
  const bool was_three = c0 <= c1;
  if (was_three == (n0 <= n1)) {
    block->col0 = n0;
    block->col1 = n1;
    return;
  }
  // Swapping the corrected end points restores the old order and therefore the old mode; the index
  // loop below then remaps each texel to the same colour under the new order.
  if (n0 != n1) {
    block->col0 = n1;
    block->col1 = n0;
  } else {
    // Only a four-colour block gets here (c0 > c1 collapsing to one colour): keep it four-colour
    // with colour 0 one step above colour 1.
    uint16_t up = n1;
    // The nudge is needed because equal end points would read as three-colour mode; if colour 1 is
    // already white, colour 1 moves one step down instead.
    if (IncColor565(up)) {
      block->col0 = up;
      block->col1 = n1;
    } else {
      uint16_t down = n1;
      DecColor565(down);
      block->col0 = n1;
      block->col1 = down;
    }
  }
  for (int r = 0; r < 4; ++r) {
    unsigned char v = block->row[r], out = 0;
    for (int t = 0; t < 4; ++t) {
      // Texel t of a row sits in bits 2t..2t+1.
      unsigned idx = (v >> (2 * t)) & 3;
      if (!was_three)
        idx ^= 1;  // 0 <-> 1, 2 <-> 3
      else if (idx < 2)
        idx ^= 1;  // 0 <-> 1; 2 and 3 stay
      out |= (unsigned char)(idx << (2 * t));
    }
    block->row[r] = out;
  }
}

int nv_flip_blocks_dxtc1(DXTColBlock* blocks, int count, int found, const unsigned char* table) {
  unsigned char* p = reinterpret_cast<unsigned char*>(blocks);
  for (int i = 0; i < count; ++i, p += 8) {
    flip_col_rows(p);
    // The transparency scan runs on three-colour blocks only, before any gamma correction, and is
    // skipped once a block that uses index 3 has been seen.
    if (!found && rd16(p) <= rd16(p + 2)) {
      for (int k = 4; k < 8 && !found; ++k)
        for (int t = 0; t < 4; ++t)
          if (((p[k] >> (2 * t)) & 3) == 3) {
            // Setting found also ends the k loop, whose condition tests it, while the break leaves
            // the t loop.
            found = 1;
            break;
          }
    }
    if (table) gamma_correct_bytes(p, table);
  }
  return found;
}

int nv_flip_blocks_dxtc3(unsigned char* blocks, int count, int, const unsigned char* table) {
  unsigned char* p = blocks;
  for (int i = 0; i < count; ++i, p += 16) {
    // The DXT3 alpha half holds 2 bytes of 4-bit alpha per row, so swapping byte pairs 0-1 with
    // 6-7 and 2-3 with 4-5 reverses its four rows.
    std::swap(p[0], p[6]);
    std::swap(p[1], p[7]);
    std::swap(p[2], p[4]);
    std::swap(p[3], p[5]);
    flip_col_rows(p + 8);
    if (table) gamma_correct_bytes(p + 8, table);
  }
  return 0;
}

void nv_flip_dxt5_alpha(DXT5AlphaBlock* block) {
  unsigned char* r = block->row;
  uint32_t a = r[0] | (r[1] << 8) | ((uint32_t)r[2] << 16);
  uint32_t b = r[3] | (r[4] << 8) | ((uint32_t)r[5] << 16);
  // Each 24-bit group holds two 12-bit rows with the lower row in the low bits; the new first
  // group takes old row 3 low and old row 2 high, and the second takes rows 1 and 0, so 0,1,2,3
  // becomes 3,2,1,0.
  uint32_t na = (b >> 12) | ((b & 0xFFF) << 12);
  uint32_t nb = (a >> 12) | ((a & 0xFFF) << 12);
  r[0] = (unsigned char)na;
  r[1] = (unsigned char)(na >> 8);
  r[2] = (unsigned char)(na >> 16);
  r[3] = (unsigned char)nb;
  r[4] = (unsigned char)(nb >> 8);
  r[5] = (unsigned char)(nb >> 16);
}

int nv_flip_blocks_dxtc5(unsigned char* blocks, int count, int, const unsigned char* table) {
  unsigned char* p = blocks;
  for (int i = 0; i < count; ++i, p += 16) {
    nv_flip_dxt5_alpha(reinterpret_cast<DXT5AlphaBlock*>(p));
    flip_col_rows(p + 8);
    if (table) gamma_correct_bytes(p + 8, table);
  }
  return 0;
}

unsigned TEX_flip_y(const TEX_image_desc& in, unsigned char* pixels, const unsigned char* table) {
  TEX_image_desc d = in;
  // Clearing has_mips makes each size call return the bytes of the current level alone, which is
  // both the step to the next level and the base of the row stride.
  d.has_mips = 0;
  unsigned result = 0;
  unsigned char* level = pixels;
  std::vector<unsigned char> tmp;
  for (;;) {
    const int bytes = TEX_bytes_needed_for_image(d);
    switch (d.format) {
      case GL_ALPHA: case GL_RGB: case GL_RGBA: case GL_BGR: case GL_BGRA: {
        if (d.height <= 0) break;
        // stride includes row_pad, because the size of one level is height x (bpp x width +
        // row_pad).
        const int stride = bytes / d.height;
        // Only the first three bytes of each pixel go through the table, so the alpha byte of RGBA
        // and BGRA is left alone; since every colour byte uses the same table, the BGR order needs
        // no special case.
        if (table && d.format != GL_ALPHA) {
          const int bpp = (d.format == GL_RGB || d.format == GL_BGR) ? 3 : 4;
          for (int r = 0; r < d.height; ++r) {
            unsigned char* p = level + (int64_t)r * stride;
            for (int c = 0; c < d.width; ++c, p += bpp) {
              p[0] = table[p[0]];
              p[1] = table[p[1]];
              p[2] = table[p[2]];
            }
          }
        }
        tmp.resize(stride);
        for (int r = 0; r < d.height / 2; ++r) {
          unsigned char* a = level + (int64_t)r * stride;
          unsigned char* b = level + (int64_t)(d.height - 1 - r) * stride;
          std::memcpy(tmp.data(), a, stride);
          std::memcpy(a, b, stride);
          std::memcpy(b, tmp.data(), stride);
        }
        break;
      }
      case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
      case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: {
        const bool dxt1 = d.format == GL_COMPRESSED_RGB_S3TC_DXT1_EXT ||
                          d.format == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        const int bsize = dxt1 ? 8 : 16;
        // Block rows are swapped whole. For example, height 16 gives 4 block rows, paired (0,3)
        // and (1,2), and each row's blocks are flipped inside first.
        const int across = d.width / 4, rows = d.height / 4;
        const int row_bytes = across * bsize;
        tmp.resize(row_bytes);
        auto flip_row = [&](unsigned char* row) {
          // The flag found so far is passed on, so once one block is found the scan stops for
          // every later block and level.
          if (dxt1)
            result |= (unsigned)nv_flip_blocks_dxtc1(reinterpret_cast<DXTColBlock*>(row), across,
                                                     (int)result, table);
          else if (d.format == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT)
            nv_flip_blocks_dxtc3(row, across, 0, table);
          else
            nv_flip_blocks_dxtc5(row, across, 0, table);
        };
        for (int k = 0; k < rows / 2; ++k) {
          unsigned char* a = level + (int64_t)k * row_bytes;
          unsigned char* b = level + (int64_t)(rows - 1 - k) * row_bytes;
          flip_row(a);
          flip_row(b);
          std::memcpy(tmp.data(), a, row_bytes);
          std::memcpy(a, b, row_bytes);
          std::memcpy(b, tmp.data(), row_bytes);
        }
        break;
      }
      default:
        RUVIDI_alert(0, "Illegal format!", "", "", "", t_crash, __FILE__, __LINE__);
        return result;
    }
    // Levels follow the same halving as TEX_bytes_needed_for_image, so level stays in step with
    // the stored mip chain.
    if ((d.width == 1 && d.height == 1) || !in.has_mips) break;
    level += bytes;
    if (d.width > 1) d.width /= 2;
    if (d.height > 1) d.height /= 2;
  }
  return result;
}

namespace {
int squish_kind(uint32_t f) {
  if (f == GL_COMPRESSED_RGB_S3TC_DXT1_EXT || f == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT)
    return squish::kDxt1;
  if (f == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT) return squish::kDxt3;
  return squish::kDxt5;
}
}  // namespace

void TEX_encode_s3tc(const TEX_image_desc& in, const TEX_image_desc& out,
                     const unsigned char* rgba, unsigned char* blocks, int quality) {
  // Any quality other than fast or best picks cluster fit; the fit flag is ORed with the block
  // kind into the one flags word the library takes.
  int fit = quality == s3tc_fast ? squish::kColourRangeFit
            : quality == s3tc_best ? squish::kColourIterativeClusterFit
                                   : squish::kColourClusterFit;
  squish::CompressImage(rgba, in.width, in.height, blocks, fit | squish_kind(out.format));
}

void TEX_decode_s3tc(const TEX_image_desc& in, const TEX_image_desc&, const unsigned char* blocks,
                     unsigned char* rgba) {
  squish::DecompressImage(rgba, in.width, in.height, blocks, squish_kind(in.format));
}
