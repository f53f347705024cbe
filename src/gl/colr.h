// The colour palette `colr`: drawing code passes a slot number (0..114), never RGB values, and
// the palette turns the slot into a GL colour through one rule (lighting multipliers for slots
// 0..42, then fade towards red or green mode). It also owns the display gamma and its two
// conversion tables, and a false-colour spectrum.
#pragma once

enum { COLR_SLOTS = 115 };

class colr_class {
 public:
  float gamma = 0;                  // display gamma: 2.2 on Linux
  unsigned char gam_from_18[256];   // a channel authored for gamma 1.8, converted to `gamma`
  unsigned char gam_from_22[256];   // the same for channels authored for gamma 2.2
  float col[COLR_SLOTS][3];         // red, green, blue of each slot
  float lit_mult[6];                // 0, 2, 4 multiply red, green, blue of slots 0..42
  int green_mode = 0;               // non-zero: every drawn colour turns green
  float blink = 0;                  // pulse level 0.6..1.0, rewritten every frame by the clock
  float fade = 0;                   // above 0: drawn colours move towards red
  float spec_lo = 0, spec_hi = 0, spec_range = 0;  // the last scale spectrum_plot_scale drew
  float spectrum[1000][3];          // false-colour ramp, entry 0 for the low end

  // Fills the default colours, the spectrum, the gamma and its tables.
  colr_class();

  // Sets a slot's red, green and blue; no check, no clamping. Main thread.
  void col_assign(int slot, float r, float g, float b);
  // Slots 58..60 = slots 11, 14, 16 times slot 57, component by component.
  void set_lit_arc();
  // Recomputes both gamma tables from `gamma`.
  void rebuild_gamma();
  // Refills the spectrum: 0 rainbow, 1 red, 2 green, 3 blue ramp; other types change nothing.
  void spectrum_init(int type);
  // Draws a vertical colour bar at (x, y) of the given height with its end labels. Main thread.
  void spectrum_plot_scale(float x, float y, float height, float lo, float hi, int decimals);
  // Applies fade or green mode to a colour, in place.
  void tint(float& r, float& g, float& b) const;
  // Sets the GL current colour of a slot by the palette rule: three components when alpha is
  // above 0.99, four otherwise. Main thread, GL context current.
  void gl_slot_color(int slot, float alpha) const;
  // The colour gl_slot_color would send, without touching GL (r, g, b; a is the alpha, or 1
  // when the colour goes without alpha). Returns 4 or 3: how many components it sends.
  int slot_color(int slot, float alpha, float rgba[4]) const;
};
extern colr_class colr;
