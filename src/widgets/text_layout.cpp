#include "widgets/text_layout.h"

#include "widgets/font.h"

TT_line TT_layout_line(const unsigned char* begin, const unsigned char* p,
                       const unsigned char* end, float wrap, float fixed, TT_advance_fn advance,
                       void* context) {
  const bool wrapping = wrap > 0;
  float sum = 0;
  const unsigned char* blank = nullptr;
  float blank_width = 0;
  const unsigned char* q = p;
  while (q < end) {
    if (wrapping && sum >= wrap) break;
    const unsigned cp = TT_utf8_decode(q, end);
    if (cp == 13 || cp == 10) return {q, sum};
    if (cp == 32) {
      blank = q;
      blank_width = sum;
    }
    // Truncated to whole units, as the pen lands on whole pixels.
    sum += fixed > 0 ? fixed : float(int(advance(context, cp)));
    q = TT_utf8_next(begin, q, end);
  }
  if (q >= end || !blank || blank <= p) return {q, sum};
  return {blank, blank_width};
}
