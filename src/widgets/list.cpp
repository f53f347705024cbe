// The scrolling list with type-ahead search.
//
//   geometry and focus     BTN_list_and_search steps 1-2
//   keys                   Up, Down, type-ahead
//   scrolling and clicks   slider, wheel, row under the mouse
//   drawing                names, second column, icons, highlight, focus outline
//   callbacks              BTN_name_from_vector, BTN_type_from_vector
//
// The list keeps no copy of the names: the name callback runs for every visible row in every
// frame, and for a typed character over the items up to the first match.
#include "widgets/list.h"

#include <strings.h>

#include <cmath>
#include <vector>

#include "widgets/focus.h"
#include "widgets/host.h"
#include "widgets/skin.h"
#include "widgets/slider.h"
#include "widgets/text_entry.h"

namespace {

// The search text belongs to one list at a time (current_list_id); a pause of more than a
// second between typed characters empties it.
std::string type_ahead;
float last_type_ahead = -1.0f;
int current_list_id = 0;
int char_slot[64], vkey_slot[64], flag_slot[64], id_slot[64];
int ctr_slot = 0;

enum { vk_up = 38, vk_down = 40 };

float round_half_away(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// Scrolls just enough to keep the selection within the R rows either side of the centre.
void reveal(int selection, int* centre, int R) {
  if (selection > *centre + R) *centre = selection - R;
  if (selection < *centre - R) *centre = selection + R;
}

}  // namespace

bool BTN_list_icon_cell(int type, float* s0, float* s1) {
  static const struct {
    int type;
    float s0, s1;
  } cells[] = {{1, 34, 46},   {3, 48, 60},   {4, 62, 74},   {5, 90, 102},
               {9, 104, 116}, {10, 118, 130}, {11, 132, 144}, {7, 146, 158}};
  for (const auto& c : cells) {
    if (c.type != type) continue;
    *s0 = c.s0;
    *s1 = c.s1;
    return true;
  }
  return false;
}

const std::string& BTN_list_type_ahead() { return type_ahead; }

std::string BTN_name_from_vector(int index, void* context) {
  return (*static_cast<std::vector<std::string>*>(context))[size_t(index)];
}

int BTN_type_from_vector(int index, void* context) {
  return (*static_cast<std::vector<int>*>(context))[size_t(index)];
}

int BTN_list_and_search(int slider, float x, float y, float width, float height, int* centre,
                        int* selection, int first, int last, std::string* field,
                        const std::string& field_label, std::string (*name)(int, void*),
                        void* name_context, std::string (*second)(int, void*),
                        void* second_context, int (*icon)(int, void*), void* icon_context) {
  // 1. Geometry.
  const float X = round_half_away(x), Y = round_half_away(y);
  const float W = width > 0 ? width : io_dx;
  const float H = height > 0 ? height : io_dy;
  const int R = int(H / 20) - 1;
  const int id = int(X) * 8192 + int(Y);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool in_box = mx >= X && mx <= X + W && my >= Y - H / 2 && my <= Y + H / 2;

  // 2. Focus.
  const int ask = !WID_menu_open() && WID_click_now() && in_box;
  const int has = BTN_register_focus(id, char_slot, vkey_slot, flag_slot, id_slot, &ctr_slot, 64,
                                     0x1F0, ask);
  if (has && id != current_list_id) {
    type_ahead.clear();
    current_list_id = id;
  }

  // 3. Keys.
  BTN_take_keys(id, char_slot, vkey_slot, flag_slot, id_slot, &ctr_slot, 64,
                [&](int ch, int vkey, int flags) {
                  if (flags & 16) return;
                  if (vkey == vk_down) {
                    ++*selection;
                    reveal(*selection, centre, R);
                  } else if (vkey == vk_up) {
                    --*selection;
                    reveal(*selection, centre, R);
                  } else if (ch >= 32 && ch <= 126) {
                    const float now = WID_now();
                    if (now > last_type_ahead + 1.0f) type_ahead.clear();
                    last_type_ahead = now;
                    type_ahead += char(ch);
                    for (int item = first; last >= first && item <= last; ++item) {
                      const std::string n = name(item, name_context);
                      if (strncasecmp(n.c_str(), type_ahead.c_str(), type_ahead.size()) != 0)
                        continue;
                      *selection = item;
                      reveal(*selection, centre, R);
                      break;
                    }
                  }
                });

  // 4. The text field under the list.
  if (field) BTN_enterstring(X + 35, Y - 131, field, 36, field_label, 252, 1);

  // 5. Nothing more for an empty range.
  if (last < first) return 0;

  // 6. to 9. Panel, slider, wheel.
  BTN_frame2(19, X, Y - H / 2, W, H, "", 1.0f);
  if (last > first) BTN_vert_slider(slider, X + W + 16, Y - H / 2, Y + H / 2, first, last, centre);
  if (in_box) {
    *centre -= WID_wheel_clicks();
    WID_wheel_clicks() = 0;
  }
  if (*centre < first) *centre = first;
  if (*centre > last) *centre = last;

  // 10. and 11. The row under a click; a double click is the result.
  int result = 0;
  if (WID_click_now() && in_box) {
    *selection = *centre - int(round_half_away((my - Y) / 10));
    result = WID_double_click() ? 1 : 0;
  }
  if (*selection < first) *selection = first;
  if (*selection > last) *selection = last;

  // 12. Rows.
  const float ox = WID_org_x(), oy = WID_org_y();
  for (int i = -R; i <= R; ++i) {
    const int item = *centre + i;
    if (item < first || item > last) continue;
    const float row_y = Y - 10 * float(i);
    OGL_string(54, X + 20, row_y - 4, name(item, name_context), 9999, 0, 0);
    if (second) OGL_string(54, X + 242, row_y - 4, second(item, second_context), 9999, 0, 0);
    float s0 = 0, s1 = 0;
    if (icon && BTN_list_icon_cell(icon(item, icon_context), &s0, &s1)) {
      WID_quads_begin(TEX_SKIN, 61, 1.0f);
      const float l = X + 4 + ox, r = X + 16 + ox, b = row_y - 6 + oy, t = row_y + 6 + oy;
      WID_vertex(s0 / 512, 82.0f / 512, l, b);
      WID_vertex(s0 / 512, 94.0f / 512, l, t);
      WID_vertex(s1 / 512, 94.0f / 512, r, t);
      WID_vertex(s1 / 512, 82.0f / 512, r, b);
      WID_quads_end();
    }
    if (item == *selection) WID_fillrect(85, 0.25f, X + 18, row_y - 5, W - 22, 10);
  }

  // 13. The focus outline.
  if (has) WID_framerect(54, 1.0f, X, Y - H / 2, W, H);
  return result;
}
