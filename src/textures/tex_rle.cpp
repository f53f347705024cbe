// Run-length packing of RGBA pictures into tile-column segments, and the decoders.
#include "textures/tex_rle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Reads the four bytes as one word through memcpy, so the source needs no 4-byte alignment; equal
// pixels give equal words, which is all the run search below compares.
inline uint32_t px_at(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Steps over whole runs until `count` pixels are passed or the end code is reached (the stream
// then stays on it).
void skip_pixels(const int32_t*& s, int count) {
  // Runs are passed whole, so count can end below zero when a run straddles it; the segment
  // layout, where no run crosses a tile column, makes skips of whole segments land on run edges.
  // Example: count 5 over a literal run of 3 then a repeat of 4 moves 4 words (count 2), then 2
  // words (count -2).
  while (count > 0) {
    const int32_t c = *s;
    if (c == 0) return;
    if (c > 0) {
      s += c + 1;
      count -= c;
    } else {
      s += 2;
      count += c;
    }
  }
}

}  // namespace

void TEX_pack_image_rle(const TEX_image_desc& desc, const unsigned char* pixels, int canvas_w,
                        int canvas_h, int tile_w, int32_t*& out) {
  // The stream is built in a vector and copied into a malloc'd block at the end, since its length
  // is unknown until every segment is packed.
  std::vector<int32_t> words;
  const int cols = canvas_w / tile_w;
  // row_pad is in bytes and pixels are 4 bytes. Example: width 300 with row_pad 848 gives a stride
  // of 512 pixels.
  const int64_t stride = (int64_t)desc.width + desc.row_pad / 4;  // in pixels
  for (int row = 0; row < desc.height; ++row) {
    const unsigned char* row_bytes = pixels + row * stride * 4;
    for (int k = 0; k < cols; ++k) {
      const int start = k * tile_w;
      // Source pixels in this tile column, clamped to 0..tile_w. Example: width 300, tile 256
      // gives 256 for column 0, 44 for column 1 and 0 for any column beyond.
      const int s = std::max(0, std::min(tile_w, desc.width - start));
      const unsigned char* seg = row_bytes + (int64_t)start * 4;
      int pos = 0;
      while (pos < s) {
        int p = -1;
        // Finds the first three equal pixels from pos. A repeat run costs two words, so only three
        // or more equal pixels are stored as one; shorter repeats stay literal.
        for (int q = pos; q + 2 < s; ++q) {
          uint32_t a = px_at(seg + q * 4);
          if (a == px_at(seg + (q + 1) * 4) && a == px_at(seg + (q + 2) * 4)) {
            p = q;
            break;
          }
        }
        // No triple left, so the rest of the segment goes out as one literal run and the segment
        // is finished.
        if (p < 0) {
          words.push_back(s - pos);
          for (int q = pos; q < s; ++q) words.push_back((int32_t)px_at(seg + q * 4));
          pos = s;
          break;
        }
        // Pixels before the repeat go out as a literal run first.
        if (p > pos) {
          words.push_back(p - pos);
          for (int q = pos; q < p; ++q) words.push_back((int32_t)px_at(seg + q * 4));
        }
        const uint32_t v = px_at(seg + p * 4);
        // The run grows only up to s, so it never reaches into the next tile column.
        int n = 3;
        while (p + n < s && px_at(seg + (p + n) * 4) == v) ++n;
        words.push_back(-n);
        words.push_back((int32_t)v);
        pos = p + n;
      }
      // The part of a tile column past the source width becomes a zero repeat run, so every
      // segment decodes to exactly tile_w pixels. Example: column 1 above has s 44, filler 212,
      // words -212 and 0.
      const int filler = tile_w - s;
      if (filler > 0) {
        words.push_back(-filler);
        words.push_back(0);
      }
    }
  }
  // Rows from desc.height on are not stored; the end code stands for them, and every decoder
  // treats it as zeros from there on.
  if (desc.height < canvas_h) words.push_back(0);
  // At least one word is requested so malloc is never asked for zero bytes.
  out = static_cast<int32_t*>(std::malloc(std::max<size_t>(1, words.size()) * sizeof(int32_t)));
  if (out && !words.empty()) std::memcpy(out, words.data(), words.size() * sizeof(int32_t));
}

void TEX_unpack_image_rle(const int32_t* s, int skip_first, int skip_after, int width, int rows,
                          void* out_v) {
  uint32_t* out = static_cast<uint32_t*>(out_v);
  skip_pixels(s, skip_first);
  for (int r = 0; r < rows; ++r) {
    int left = width;
    while (left > 0) {
      const int32_t c = *s;
      // The end code fills the rest of the row with zeros and s stays on it, so later rows also
      // come out zero and skip_pixels returns at once.
      if (c == 0) {
        std::fill(out, out + left, 0u);
        out += left;
        left = 0;
        break;
      }
      if (c > 0) {
        std::memcpy(out, s + 1, (size_t)c * 4);
        out += c;
        left -= c;
        s += c + 1;
      } else {
        std::fill(out, out + (-c), (uint32_t)s[1]);
        out += -c;
        left += c;
        s += 2;
      }
    }
    // Steps over the rest of the canvas row to the start of this tile in the next row.
    skip_pixels(s, skip_after);
  }
}

namespace {
inline void blend(uint32_t src, uint32_t* dst, int opacity) {
  const uint32_t sa = src >> 24;
  if (sa == 0) return;
  const uint32_t d = *dst;
  // k is the source weight out of 256. Example: alpha 255, opacity 256 gives k 256, m 0 and the
  // source exactly; alpha 127, opacity 128 gives k 64.
  const int k = (int)(((sa + 1) * (uint32_t)opacity) >> 8), m = 256 - k;
  uint32_t r = ((d & 0xFF) * m + (src & 0xFF) * k) >> 8;
  uint32_t g = (((d >> 8) & 0xFF) * m + ((src >> 8) & 0xFF) * k) >> 8;
  uint32_t b = (((d >> 16) & 0xFF) * m + ((src >> 16) & 0xFF) * k) >> 8;
  // Alpha is not blended: the two alphas are added and capped at 255.
  uint32_t a = std::min<uint32_t>(sa + (d >> 24), 255);
  *dst = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | (a << 24);
}
}  // namespace

void TEX_unpack_composite_rle(const int32_t* s, int skip_first, int skip_after, int width,
                              int rows, void* out_v, int opacity) {
  if (opacity == 0) return;
  uint32_t* out = static_cast<uint32_t*>(out_v);
  skip_pixels(s, skip_first);
  for (int r = 0; r < rows; ++r) {
    int left = width;
    while (left > 0) {
      const int32_t c = *s;
      // Unlike TEX_unpack_image_rle, the end code leaves the remaining output as it was and stops
      // every row.
      if (c == 0) return;
      if (c > 0) {
        for (int i = 0; i < c; ++i) blend((uint32_t)s[1 + i], out + i, opacity);
        out += c;
        left -= c;
        s += c + 1;
      } else {
        const uint32_t v = (uint32_t)s[1];
        // Zero repeat runs are passed without a call; blend would return at once for them anyway.
        if (v != 0)
          for (int i = 0; i < -c; ++i) blend(v, out + i, opacity);
        out += -c;
        left += c;
        s += 2;
      }
    }
    skip_pixels(s, skip_after);
  }
}

void unpack_and_mix(uint32_t w, const int c0[4], const int c1[4], const int c2[4],
                    const int c3[4], const int bias[4], int k[4]) {
  const int b0 = w & 0xFF, b1 = (w >> 8) & 0xFF, b2 = (w >> 16) & 0xFF, b3 = (w >> 24) & 0xFF;
  for (int j = 0; j < 4; ++j) {
    // Example: weight byte b0 255 with c0[j] 256 gives 255; with bias 0 and the other bytes 0,
    // k[j] is 255.
    int v = ((b0 * c0[j]) >> 8) + bias[j] + ((b1 * c1[j]) >> 8) + ((b2 * c2[j]) >> 8) +
            ((b3 * c3[j]) >> 8);
    k[j] = std::max(0, std::min(256, v));
  }
}

namespace {

// A cursor over one stream that hands out pixels one at a time.
struct run_reader {
  // A reference to the caller's stream pointer, so progress through the stream survives from one
  // row to the next.
  const int32_t*& s;
  int left = 0;       // pixels left in the current run
  bool literal = false;
  bool ended = false;
  explicit run_reader(const int32_t*& stream) : s(stream) {}
  // Loads the next run when the current one is used up; false at the end code.
  bool fill() {
    if (left > 0) return true;
    const int32_t c = *s;
    if (c == 0) {
      ended = true;
      return false;
    }
    literal = c > 0;
    left = literal ? c : -c;
    // After fill, s points at the first literal pixel word or at the repeat's single value word.
    ++s;
    return true;
  }
  uint32_t peek() const { return (uint32_t)*s; }
  bool zero_repeat() const { return !literal && *s == 0; }
  void advance(int n) {
    left -= n;
    // A literal run moves to the next pixel word; a repeat stays on its value word until the run
    // is used up, then steps past it.
    if (literal) s += n;
    if (left == 0 && !literal) ++s;
  }
};

}  // namespace

int unpack_mix(const int32_t*& colour, const int32_t*& weight, uint32_t* out, int count,
               const int c0[4], const int c1[4], const int c2[4], const int c3[4],
               const int bias[4]) {
  run_reader cr(colour), wr(weight);
  int i = 0;
  while (i < count) {
    // The colour stream ended: the rest of the row is zero and 1 tells the caller.
    if (!cr.fill()) {
      std::fill(out + i, out + count, 0u);
      return 1;
    }
    if (cr.zero_repeat()) {
      // A transparent repeat run: zeros, and the weights step over the same pixels.
      int n = std::min(cr.left, count - i);
      std::fill(out + i, out + i + n, 0u);
      cr.advance(n);
      int m = n;
      // The weight stream is moved over the same n pixels run by run, so both streams stay on the
      // same pixel.
      while (m > 0 && wr.fill()) {
        int step = std::min(m, wr.left);
        wr.advance(step);
        m -= step;
      }
      i += n;
      continue;
    }
    const uint32_t px = cr.peek();
    cr.advance(1);
    // With no weight left, the colour pixel is copied unscaled.
    if (!wr.fill()) {
      out[i++] = px;
      continue;
    }
    const uint32_t wv = wr.peek();
    wr.advance(1);
    int k[4];
    unpack_and_mix(wv, c0, c1, c2, c3, bias, k);
    uint32_t o = 0;
    // Each byte is scaled by k/256: k 256 keeps it, k 128 halves it (200 becomes 100).
    for (int j = 0; j < 4; ++j) o |= (((px >> (8 * j)) & 0xFF) * (uint32_t)k[j] >> 8) << (8 * j);
    out[i++] = o;
  }
  return 0;
}

void TEX_unpack_multi_mix_rle(const int32_t* colour, const int32_t* weight, int skip_first,
                              int skip_after, int width, int rows, void* out_v, const int c0[4],
                              const int c1[4], const int c2[4], const int c3[4],
                              const int bias[4]) {
  uint32_t* out = static_cast<uint32_t*>(out_v);
  // Both streams share the canvas layout, so they are skipped by the same counts.
  skip_pixels(colour, skip_first);
  skip_pixels(weight, skip_first);
  for (int r = 0; r < rows; ++r) {
    unpack_mix(colour, weight, out, width, c0, c1, c2, c3, bias);
    out += width;
    skip_pixels(colour, skip_after);
    skip_pixels(weight, skip_after);
  }
}

void TEX_pack_rgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                   const unsigned char* a, int count, void* out_v) {
  unsigned char* out = static_cast<unsigned char*>(out_v);
  for (int i = 0; i < count; ++i, out += 4) {
    out[0] = r ? r[i] : 0;
    out[1] = g ? g[i] : 0;
    out[2] = b ? b[i] : 0;
    out[3] = a ? a[i] : 0;
  }
}
