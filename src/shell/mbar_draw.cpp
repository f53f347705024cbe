// Drawing of the menu bar and the open menu, at the end of every pass.
#include <string>

#include "gl/draw.h"
#include "shell/mbar.h"
#include "shell/mbar_internal.h"
#include "shell/mnw.h"
#include "shell/wins.h"
#include "widgets/widgets.h"

namespace {
// Palette slots: text, highlight, and the two strokes of etched lines.
enum { col_text = 47, col_hilite = 45, col_etch_dark = 44, col_etch_light = 46 };

void line(int col, float x1, float y1, float x2, float y2) {
  // One-unit strokes, horizontal or vertical.
  if (y1 == y2) OGL_fillrect(col, 1.0f, x1, y1, x2 - x1 + 1, 1);
  else OGL_fillrect(col, 1.0f, x1, y1, 1, y2 - y1 + 1);
}

void panel(float l, float b, float r, float t) {
  OGL_fillrect(col_etch_dark, 1.0f, l - 1, b - 1, r - l + 2, t - b + 2);
  OGL_fillrect(43, 0.95f, l, b, r - l, t - b);
}

bool has_text(const mbar_class::item_struct& it) { return !it.text.empty(); }
}  // namespace

float mbar_measure(const std::string& text) {
  // Regular-font advances average about 7 units at the interface size.
  return 7.0f * float(text.size());
}

void mbar_class::mbar_draw_menu_bar() {
  if (open_menu == -1 || open_menu == mbar_popup_slot) return;
  const float w = float(wins.x_res_now);
  panel(0, float(wins.y_res_now - 18), w, float(wins.y_res_now));
  for (const menu_struct& m : menus) {
    if (m.title.empty() || m.parent != -1) continue;
    OGL_string(col_text, float(m.left + 10), float(m.bottom + 5), m.title, 9999, 0, 0);
  }
}

void mbar_class::mbar_draw_menus() {
  if (open_menu < 0 || size_t(open_menu) >= menus.size()) return;
  const menu_struct& m = menus[size_t(open_menu)];

  // The box of the items with text.
  int l = 9999, r = 0, b = 9999, t = 0;
  bool any = false;
  for (const item_struct& it : m.items) {
    if (!has_text(it)) continue;
    any = true;
    if (it.left < l) l = it.left;
    if (it.right > r) r = it.right;
    if (it.bottom < b) b = it.bottom - 2;
    if (it.top > t) t = it.top + 2;
  }
  if (!any) l = r = b = t = 0;

  int hover = -999;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const item_struct& it = m.items[i];
    if (it.text.empty() || it.text[0] == '-' || it.text[0] == '=') continue;
    if (it.left <= mnw.mouse_x && mnw.mouse_x <= it.right && it.bottom <= mnw.mouse_y &&
        mnw.mouse_y <= it.top - 1)
      hover = int(i);
  }

  panel(float(l), float(b), float(r), float(t));
  if (open_menu != mbar_popup_slot)
    OGL_fillrect(col_hilite, 0.25f, m.left, m.bottom, m.right - m.left, m.top - m.bottom);
  if (hover >= 0) {
    const item_struct& h = m.items[size_t(hover)];
    OGL_fillrect(col_hilite, 0.25f, h.left, h.bottom, h.right - h.left, h.top - h.bottom);
  }
  if (m.items.size() > 1) {
    for (size_t i = 1; i < m.items.size(); ++i) {
      const item_struct& it = m.items[i];
      if (!has_text(it) || it.left == m.items[i - 1].left) continue;
      line(col_etch_dark, float(it.left - 1), float(b - 1), float(it.left - 1), float(t));
      line(col_etch_light, float(it.left), float(b - 1), float(it.left), float(t));
    }
  }
  for (const item_struct& it : m.items) {
    if (!has_text(it)) continue;
    if (it.text[0] == '-') {
      line(col_etch_dark, it.left, float(it.bottom + 1), float(it.right - 1), float(it.bottom + 1));
      line(col_etch_light, it.left, it.bottom, float(it.right - 1), it.bottom);
    } else {
      const float x = float(it.left) + (open_menu == mbar_popup_slot ? 3 : 18);
      OGL_string(col_text, x, float(it.bottom + 2), it.text, 9999, 0, 0);
    }
  }
}
