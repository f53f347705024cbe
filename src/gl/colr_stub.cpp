// Least body of the palette until the GL layer exists: slots without defaults.
#include "gl/colr.h"

colr_class colr;

void colr_class::col_assign(int slot, float r, float g, float b) {
  col[slot][0] = r;
  col[slot][1] = g;
  col[slot][2] = b;
}
