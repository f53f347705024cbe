// The mouse help box and the pointer.
#include "widgets/mouse_help.h"

#include <cmath>

#include "widgets/font.h"
#include "widgets/host.h"
#include "widgets/skin.h"

// The one pending help text: widgets assign to it while they are drawn, and mouse_help_per_wind
// reads it and empties it once per pass, so a text must be set again in each pass to stay up.
help_class help;

// Integer division, so up to 49 bytes add nothing: 230 bytes gives 4 * 10 + 20 = 60, 1000 bytes
// gives 220, and about 1400 bytes or more reach the 300 cap.
int HELP_box_height(size_t bytes) {
  long h = long(bytes / 50) * 10 + 20;
  if (h < 60) h = 60;
  if (h > 300) h = 300;
  return int(h);
}

void HELP_box_place(float mx, float my, int box_h, float org_x, float org_y, int screen_w,
                    int screen_h, float* x, float* y) {
  // The 420-unit box ends 5 units left of the pointer and sits above it, kept on the screen.
  float bx = mx - 415;
  // The left bound wins over the right one; the right limit, which uses 400 as the width, applies
  // only when the left edge is not pushed in.
  if (bx < 10 - org_x)
    bx = 10 - org_x;
  else
    bx = std::fmin(mx - 415, float(screen_w) - 10 - org_x - 400);
  // y grows upward here, so the box starts 15 units above the pointer and its top is kept 20 units
  // below the screen's top; the lower bound again takes priority.
  float by = my + 15;
  if (by < 10 - org_y)
    by = 10 - org_y;
  else
    by = std::fmin(my + 15, float(screen_h) - 20 - org_y - float(box_h));
  *x = bx;
  *y = by;
}

int HELP_cursor_kind(int kind, float now, float last_move, int window, float mx, float my,
                     float win_dx) {
  // Kind 2 is neither 1 or below nor 3 or above, so the system cursor is hidden and no skin shape
  // is drawn. The dialog-window and corner rules come after it and override it with 0.
  if (now - last_move > 10.0f && window == 0) kind = 2;
  if (window >= 992 && window <= 999) kind = 0;
  if (mx >= win_dx - 15 && mx <= win_dx && my >= 0 && my <= 15) kind = 0;
  return kind;
}

// u and v are pixels of the 512-pixel skin; the hot offsets shift the shape away from being
// centred on the pointer.
HELP_shape HELP_cursor_shape(int kind, int held) {
  switch (kind) {
    case 3: return {199, 261, 328, 357, 0, 0};
    case 4: return {199, 230, 328, 357, 6, 1};
    case 5: return {230, 261, 328, 357, -4, 1};
    case 6: return {199, 261, 291, 327, 0, 0};
    case 7: return {199, 230, 291, 327, 1, 1};
    case 8: return {230, 261, 291, 327, 0, 1};
    case 9: return {262, 326, 310, 357, 0, 0};
    case 10: return {262, 294, 310, 357, -3, 1};
    case 11: return {294, 326, 310, 357, 5, 1};
    case 12: return {487, 506, 309, 357, 0, 0};
    case 13: return {487, 506, 309, 333, 1, -5};
    case 14: return {487, 506, 333, 357, 1, 5};
    case 15: return {262, 326, 291, 309, 0, 0};
    case 16: return {262, 294, 291, 309, 0, 0};
    case 17: return {294, 326, 291, 309, 0, 0};
    case 18: return held ? HELP_shape{360, 390, 325, 355, 0, 0} : HELP_shape{328, 358, 325, 355, 0, 0};
    case 19: return held ? HELP_shape{360, 390, 293, 323, 0, 0} : HELP_shape{328, 358, 293, 323, 0, 0};
    case 21: return {168, 198, 293, 323, 0, 0};
    case 22: return {199, 239, 250, 290, 0, 0};
    case 23: return {456, 486, 325, 355, 0, 0};
    case 24: return {424, 454, 325, 355, 0, 0};
    default: return {168, 198, 325, 355, 0, 0};  // 20 and above
  }
}

void help_class::mouse_help_per_wind(int window) {
  static int OS_mouse_showing = 1;
  static int mouse_was_plugin = 0;
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const float now = WID_now();
  const float last_move = WID_last_move_time();

  if (!empty() && now - last_move > 1.0f) {
    const int h = HELP_box_height(size());
    float x, y;
    HELP_box_place(mx, my, h, WID_org_x(), WID_org_y(), WID_screen_w(), WID_screen_h(), &x, &y);
    BTN_frame2(17, x - 10, y - 10, 420, float(h + 20), "", 1.0f);
    OGL_string(56, x + 3, y + float(h) - 11, *this, 394, 0, 0);
  }
  clear();

  int& kind = WID_cursor_kind();
  kind = HELP_cursor_kind(kind, now, last_move, window, mx, my, WID_win_dx());

  // The static flag records the last state sent, so the system cursor is shown or hidden only when
  // it changes, not on every pass.
  if (kind <= 1) {
    if (!OS_mouse_showing) {
      WID_show_cursor(true);
      OS_mouse_showing = 1;
    }
  } else if (OS_mouse_showing) {
    WID_show_cursor(false);
    OS_mouse_showing = 0;
  }
  // On leaving kind 1, the arrow cursor is restored once.
  if (mouse_was_plugin && kind != 1) {
    mouse_was_plugin = 0;
    WID_arrow_cursor();
  }
  if (kind == 1) mouse_was_plugin = 1;

  if (kind >= 3) {
    const HELP_shape s = HELP_cursor_shape(kind, WID_button_held());
    const float w = s.u1 - s.u0, h = s.v1 - s.v0;
    // Centres the shape on the pointer less its hot offset; for kind 3, w = 62 and h = 29, so x0 =
    // mx - 31 and y0 = my - 14.
    const float x0 = mx - s.hot_x - std::floor(w / 2), y0 = my - s.hot_y - std::floor(h / 2);
    const float ox = WID_org_x(), oy = WID_org_y();
    // Vertices take the window origin to reach screen units, and texture coordinates are divided
    // by the 512-pixel skin size.
    WID_quads_begin(TEX_SKIN, 61, 1.0f);
    WID_vertex(s.u0 / 512, s.v0 / 512, x0 + ox, y0 + oy);
    WID_vertex(s.u0 / 512, s.v1 / 512, x0 + ox, y0 + h + oy);
    WID_vertex(s.u1 / 512, s.v1 / 512, x0 + w + ox, y0 + h + oy);
    WID_vertex(s.u1 / 512, s.v0 / 512, x0 + w + ox, y0 + oy);
    WID_quads_end();
  }
}
