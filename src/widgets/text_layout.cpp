#include "widgets/text_layout.h"

#include "widgets/font.h"

#include <cmath>
#include <cstddef>

TT_line TT_layout_line(const unsigned char* begin, const unsigned char* p,
                       const unsigned char* end, float wrap, float fixed, TT_advance_fn advance,
                       void* context) {
  const bool wrapping = wrap > 0;
  float sum = 0;
  // The line is drawn with the untruncated advances, so the wrap width is checked against their
  // sum: narrowed Russian glyphs have fractional advances, and checked against the truncated sum
  // every long Russian line came out wider than its wrap width and ran out of its box.
  float drawn = 0;
  const unsigned char* blank = nullptr;
  float blank_width = 0, blank_drawn = 0;
  const unsigned char* q = p;
  while (q < end) {
    if (wrapping && drawn >= wrap) break;
    const unsigned cp = TT_utf8_decode(q, end);
    if (cp == 13 || cp == 10) return {q, sum, drawn};
    if (cp == 32) {
      blank = q;
      blank_width = sum;
      blank_drawn = drawn;
    }
    // Measuring also caches the glyph for drawing. Truncated to whole units.
    const float a = advance(context, cp);
    sum += fixed > 0 ? fixed : float(int(a));
    drawn += fixed > 0 ? fixed : a;
    q = TT_utf8_next(begin, q, end);
  }
  if (q >= end || !blank || blank <= p) return {q, sum, drawn};
  return {blank, blank_width, blank_drawn};
}

namespace {
const unsigned char* coverage_curve() {
  static unsigned char table[256];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 256; ++i) table[i] = (unsigned char)(int)(std::pow(i / 255.0, 0.8) * 255);
    made = true;
  }
  return table;
}
}  // namespace

void TT_copy_glyph(const unsigned char* buffer, int rows, int width, int pitch, bool mono,
                   unsigned char* atlas, int x, int y) {
  const unsigned char* curve = coverage_curve();
  const size_t step = size_t(pitch < 0 ? -pitch : pitch);
  for (int i = 0; i < rows; ++i) {
    const unsigned char* src = buffer + size_t(pitch >= 0 ? i : rows - 1 - i) * step;
    unsigned char* dst = atlas + size_t(y + i) * TT_ATLAS_COLS + size_t(x);
    if (mono) {
      for (int c = 0; c < width; ++c) dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
    } else {
      for (int c = 0; c < width; ++c) dst[c] = curve[src[c]];
    }
  }
}
