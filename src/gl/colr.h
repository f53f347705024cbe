// The colour palette, addressed by slot number (0..114).
#pragma once

enum { COLR_SLOTS = 115 };

class colr_class {
 public:
  float col[COLR_SLOTS][3] = {};
  float blink = 1.0f;  // pulse level 0.6..1.0, rewritten every frame by the clock

  // Sets a slot's red, green and blue; no check. Main thread.
  void col_assign(int slot, float r, float g, float b);
};
extern colr_class colr;
