// Where OGL_string breaks its lines, apart from any font: the advance of a code point comes
// from a callback, so the rule can be checked with a fixed-width measure.
#pragma once

struct TT_line {
  const unsigned char* end;  // the line's end (a blank, CR, LF, the text end or a cut)
  float width;               // its width with the advances truncated to whole units
  float drawn;               // its width as the pen moves over it (advances not truncated)
};

typedef float (*TT_advance_fn)(void* context, unsigned cp);

// Measures the line that starts at p. wrap > 0 wraps at that width; fixed > 0 is the advance of
// every character (fixed-cell charsets). begin is the text's first byte (for stepping).
//   - a CR or LF ends the line at that byte;
//   - with wrapping, the scan stops before the character that finds the width reached; the
//     line then ends at the last blank after its first byte (width measured before it), or,
//     without one, where the scan stopped: a word longer than the line is cut after the
//     character that reached the width.
TT_line TT_layout_line(const unsigned char* begin, const unsigned char* p,
                       const unsigned char* end, float wrap, float fixed, TT_advance_fn advance,
                       void* context);

// Copies one rendered glyph into the 1024-column atlas at (x, y), through the coverage curve
// that raises partial coverage (64 -> 84, 128 -> 146, 192 -> 203). Rows are read through the
// bitmap's pitch: padded rows are skipped over, and a negative pitch (bottom row first in
// memory) is turned right side up. mono: one bit per pixel.
void TT_copy_glyph(const unsigned char* buffer, int rows, int width, int pitch, bool mono,
                   unsigned char* atlas, int x, int y);
