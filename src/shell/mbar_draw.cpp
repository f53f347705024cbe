// Drawing of the menu bar and the open menu, at the end of every pass.
#include <string>

#include "gl/draw.h"
#include "runtime/mnw.h"
#include "shell/mbar.h"
#include "shell/mbar_internal.h"
#include "shell/wins.h"
#include "widgets/font.h"
#include "widgets/skin.h"

namespace {
// Palette slots: text, highlight, and the two strokes of etched lines.
enum { col_text = 47, col_hilite = 45, col_etch_dark = 44, col_etch_light = 46 };

// Rows with empty text are skipped when drawing and in the item box.
bool has_text(const mbar_class::item_struct& it) { return !it.text.empty(); }
}  // namespace

float mbar_measure(const std::string& text) { return OGL_measure_string(text); }

// The bar and its titles are drawn only while a bar menu or submenu is open, never for the pop-up
// or with no menu open.
void mbar_class::mbar_draw_menu_bar() {
  if (open_menu == -1 || open_menu == mbar_popup_slot) return;
  BTN_frame1(0, float(wins.x_res_now) / 2, float(wins.y_res_now) - 9, float(wins.x_res_now), 61);
  for (const menu_struct& m : menus) {
    if (m.title.empty() || m.parent != -1) continue;
    // Only bar menus with a title are drawn, inset 10 units across and 5 up from their rectangle.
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
    // The box reaches 2 units below the lowest text row and 2 above the highest.
    if (it.bottom < b) b = it.bottom - 2;
    if (it.top > t) t = it.top + 2;
  }
  if (!any) l = r = b = t = 0;

  int hover = -999;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const item_struct& it = m.items[i];
    // Hover uses the same choosability rule as chosen_item_at, but leaves out each row's top unit;
    // with several matches the last row wins.
    if (it.text.empty() || it.text[0] == '-' || it.text[0] == '=') continue;
    if (it.left <= mnw.mouse_x && mnw.mouse_x <= it.right && it.bottom <= mnw.mouse_y &&
        mnw.mouse_y <= it.top - 1)
      hover = int(i);
  }

  BTN_frame2(20, float(l), float(b), float(r - l), float(t - b), "", 1.0f);
  // The pop-up's own rectangle is the whole list, so only menus highlight their title or anchor
  // item.
  if (open_menu != mbar_popup_slot)
    OGL_fillrect(col_hilite, 0.25f, m.left, m.bottom, m.right - m.left, m.top - m.bottom);
  if (hover >= 0) {
    const item_struct& h = m.items[size_t(hover)];
    OGL_fillrect(col_hilite, 0.25f, h.left, h.bottom, h.right - h.left, h.top - h.bottom);
  }
  if (m.items.size() > 1) {
    for (size_t i = 1; i < m.items.size(); ++i) {
      const item_struct& it = m.items[i];
      // A row whose left edge differs from the row before starts a new column, marked by a
      // two-stroke etched line the full height of the box.
      if (!has_text(it) || it.left == m.items[i - 1].left) continue;
      OGL_line(col_etch_dark, 1.0f, float(it.left - 1), float(b - 1), float(it.left - 1), float(t));
      OGL_line(col_etch_light, 1.0f, float(it.left), float(b - 1), float(it.left), float(t));
    }
  }
  for (const item_struct& it : m.items) {
    if (!has_text(it)) continue;
    if (it.text[0] == '-') {
      OGL_line(col_etch_dark, 1.0f, it.left, float(it.bottom + 1), float(it.right - 1),
               float(it.bottom + 1));
      OGL_line(col_etch_light, 1.0f, it.left, it.bottom, float(it.right - 1), it.bottom);
    } else {
      // Pop-up text sits 3 units in, menu text 18.
      const float x = float(it.left) + (open_menu == mbar_popup_slot ? 3 : 18);
      OGL_string(col_text, x, float(it.bottom + 2), it.text, 9999, 0, 0);
    }
  }
  // Arrows of the submenus that hang from this menu.
  for (const menu_struct& sub : menus) {
    if (sub.parent != open_menu) continue;
    // Each submenu's arrow sits 8 units inside the box's right edge at the height of the item it
    // hangs from.
    BTN_util_element(float(r - 8), float(sub.bottom + 6), 167, 187, 4.5f, 4.5f, 61);
  }
}
