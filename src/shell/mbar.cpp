// The drawn menu bar: slots, layout, mouse handling and the pop-up list. Drawing is in
// mbar_draw.cpp, the menus file in menus_file.cpp.
//
// Index: slots and items; mouse; pop-up lists.
#include "shell/mbar.h"

#include "runtime/alert.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/mbar_internal.h"
#include "shell/wins.h"

// The one menu bar of the program; its menus vector stays empty until mbar_nuke_menus(1) or
// mbar_read_menus fills the 1520 slots.
mbar_class mbar;

// Called by mbar_select_an_item with the cmnd_id of the chosen bar or submenu item; pop-up choices
// never reach it.
std::function<void(int cmnd_id)> APP_handlemenu_hook;

namespace {
bool has_text(const mbar_class::item_struct& it) { return !it.text.empty(); }
bool choosable(const mbar_class::item_struct& it) {
  // Separators ("-") and labels ("=") are drawn but never chosen, so clicks and hover pass through
  // them.
  return !it.text.empty() && it.text[0] != '-' && it.text[0] != '=';
}
template <class R>
bool holds(const R& r, float x, float y) {
  // Inclusive on every edge, so a point on the edge shared by two stacked items lies in both.
  return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}
}  // namespace

// ---------------------------------------------------------------- slots and items
void mbar_class::mbar_nuke_menus(int mode) {
  if (mode != 1) return;
  // Any mode other than 1 leaves the slots untouched; mbar_read_menus calls it with 2.
  menus.assign(mbar_slot_count, menu_struct());
}

void mbar_class::mbar_nuke_menu(int slot) {
  if (slot < 0 || size_t(slot) >= menus.size()) return;
  menus[size_t(slot)] = menu_struct();
}

void mbar_class::mbar_create_menu(int slot, int anchor, std::string title) {
  if (slot > mbar_popup_slot)
    RUVIDI_alert(wins.win_now, "Menu index out of range in create_menu!", "", "", title, t_crash,
                 __FILE__, __LINE__);
  // The alert above does not stop the call; a slot outside the vector still returns here.
  if (slot < 0 || size_t(slot) >= menus.size()) return;
  if (title.size() >= 40) title.resize(40);
  menu_struct& m = menus[size_t(slot)];
  m.title = title;
  if (anchor == 0) {
    m.parent = -1;
    if (slot == 0) title_x_ = 0;
    m.left = int16_t(int(title_x_));
    // Each bar title takes its text width plus 30 units, so titles sit side by side from x = 0,
    // restarting whenever slot 0 is created.
    title_x_ += mbar_measure(title) + 30;
    m.right = int16_t(int(title_x_));
    m.bottom = int16_t(wins.y_res_now - 18);
    m.top = int16_t(wins.y_res_now);
    // Titles after "Plugins" start where it starts.
    if (title == "Plugins") title_x_ = m.left;
  } else {
    // The anchor packs parent slot and item as parent * 300 + item; for example 905 hangs the
    // submenu from item 5 of slot 3.
    m.parent = anchor / 300;
    const int item = anchor % 300;
    // An anchor naming no item hangs the submenu nowhere: its rectangle stays empty.
    m.left = m.bottom = m.right = m.top = 0;
    if (m.parent >= 0 && size_t(m.parent) < menus.size() && item >= 0 &&
        size_t(item) < menus[size_t(m.parent)].items.size()) {
      const item_struct& it = menus[size_t(m.parent)].items[size_t(item)];
      m.left = it.left;
      m.bottom = it.bottom;
      m.right = it.right;
      m.top = it.top;
    }
  }
}

void mbar_class::mbar_append_menu_item(int slot, int item, int cmnd_id, std::string text) {
  if (slot < 0) return;
  if (slot > mbar_popup_slot)
    RUVIDI_alert(wins.win_now, "Menu index out of range in append_menu!", "", "", "", t_crash,
                 __FILE__, __LINE__);
  if (item < 0) return;
  if (item >= mbar_item_count)
    RUVIDI_alert(wins.win_now, "Item index out of range in append_menu!", "", "", "", t_crash,
                 __FILE__, __LINE__);
  if (size_t(slot) >= menus.size() || item >= mbar_item_count) return;
  menu_struct& m = menus[size_t(slot)];
  // Setting item 7 of an empty menu also creates items 0 to 6 with empty text, which are not
  // drawn.
  if (size_t(item) >= m.items.size()) m.items.resize(size_t(item) + 1);
  item_struct& it = m.items[size_t(item)];
  it.text = text;
  it.cmnd_id = cmnd_id;

  // A separator row is 2 units high, any other row 12.
  const int h = (!text.empty() && text[0] == '-') ? 2 : 12;
  if (item == 0) {
    if (m.parent == -1) {
      // The first item of a bar menu starts 2 units below the bar title and grows downwards by its
      // height.
      it.bottom = int16_t(m.bottom - h - 2);
      it.top = int16_t(m.bottom - 2);
    } else {
      // The first item of a submenu takes the anchor item's rectangle moved down 2 units, whatever
      // its own height.
      it.bottom = int16_t(m.bottom - 2);
      it.top = int16_t(m.top - 2);
    }
  } else {
    const item_struct& prev = m.items[size_t(item) - 1];
    it.bottom = int16_t(prev.bottom - h);
    it.top = prev.bottom;
    it.left = prev.left;
    it.right = prev.right;
  }
  float width = 40;
  // The menu is as wide as its widest text up to this item plus 40, never under 40; texts
  // measuring 50 and 80 give 120.
  for (int i = 0; i <= item; ++i) {
    const float w = mbar_measure(m.items[size_t(i)].text) + 40;
    if (w > width) width = w;
  }
  // Every item up to this one gets the new width and the menu's left edge, so a wider item widens
  // the whole column.
  for (int i = 0; i <= item; ++i) {
    m.items[size_t(i)].left = m.left;
    m.items[size_t(i)].right = int16_t(int(m.left + width));
  }
}

void mbar_class::mbar_rename_menu_item(int slot, int item, std::string text) {
  // A missing item gets command 0, so renaming it creates an item with no command.
  int id = 0;
  if (slot >= 0 && item >= 0 && size_t(slot) < menus.size() &&
      size_t(item) < menus[size_t(slot)].items.size())
    id = menus[size_t(slot)].items[size_t(item)].cmnd_id;
  mbar_append_menu_item(slot, item, id, text);
}

void mbar_class::mbar_remove_menu_item(int slot, int item) {
  if (slot < 0 || item < 0) return;
  if (slot > mbar_popup_slot || item >= mbar_item_count)
    RUVIDI_alert(wins.win_now, "Menu index out of range in remove_menu_item!", "", "", "", t_crash,
                 __FILE__, __LINE__);
  if (size_t(slot) >= menus.size()) return;
  std::vector<item_struct>& items = menus[size_t(slot)].items;
  // An item the menu does not have: nothing to remove.
  if (size_t(item) >= items.size()) return;
  // With y upwards, adding the removed row's height to each later row moves it up into the gap;
  // removing a 12-unit row lifts a row at 60..72 to 72..84.
  const int h = items[size_t(item)].top - items[size_t(item)].bottom;
  items.erase(items.begin() + item);
  for (size_t i = size_t(item); i < items.size(); ++i) {
    items[i].bottom = int16_t(items[i].bottom + h);
    items[i].top = int16_t(items[i].top + h);
  }
}

void mbar_class::mbar_shift_menu_bar(float dy) {
  for (menu_struct& m : menus) {
    // Coordinates are kept as int16_t, so fractional parts of dy are dropped at each call.
    m.bottom = int16_t(int(m.bottom + dy));
    m.top = int16_t(int(m.top + dy));
    for (item_struct& it : m.items) {
      it.bottom = int16_t(int(it.bottom + dy));
      it.top = int16_t(int(it.top + dy));
    }
  }
}

// ---------------------------------------------------------------- mouse
int mbar_class::chosen_item_at(int slot, float x, float y) const {
  if (slot < 0 || size_t(slot) >= menus.size()) return -1;
  const std::vector<item_struct>& items = menus[size_t(slot)].items;
  // The first matching row wins; rows that only share an edge resolve to the upper one.
  for (size_t i = 0; i < items.size(); ++i)
    if (choosable(items[i]) && holds(items[i], x, y)) return int(i);
  return -1;
}

int mbar_class::title_under_mouse() const {
  const size_t n = menus.size() < size_t(mbar_popup_slot) ? menus.size() : size_t(mbar_popup_slot);
  for (size_t s = 0; s < n; ++s) {
    const menu_struct& m = menus[s];
    // Every bar menu is tested, but a submenu only while its parent is the open menu.
    if (m.parent != -1 && (open_menu == -1 || m.parent != open_menu)) continue;
    if (holds(m, mnw.mouse_x, mnw.mouse_y)) return int(s);
  }
  return -1;
}

int mbar_class::mbar_in_any_menu() {
  if (open_menu == -1) return 0;
  const size_t n = menus.size() < size_t(mbar_popup_slot) ? menus.size() : size_t(mbar_popup_slot);
  for (size_t s = 0; s < n; ++s) {
    // Only other bar titles count, so sliding along the bar while a menu is open can be detected.
    if (int(s) == open_menu || menus[s].parent != -1) continue;
    if (holds(menus[s], mnw.mouse_x, mnw.mouse_y)) return 1;
  }
  return 0;
}

int mbar_class::mbar_select_an_item() {
  if (open_menu == -1) return 0;
  const int i = chosen_item_at(open_menu, mnw.mouse_x, mnw.mouse_y);
  if (i < 0) return 0;
  if (open_menu == mbar_popup_slot) {
    popup_choice = i;
    // Hands the choice to the list that opened the pop-up and closes the protocol's open state, as
    // described for choice lists.
    popup_done_owner = popup_owner;
    popup_owner = 0;
  } else {
    if (APP_handlemenu_hook) APP_handlemenu_hook(menus[size_t(open_menu)].items[size_t(i)].cmnd_id);
  }
  open_menu = -1;
  // Clearing click_now keeps the widgets under the menu from taking the same click.
  mnw.click_now = 0;
  return 1;
}

int mbar_class::mbar_select_an_item_click() {
  // Outside window 0 the bar titles are not checked; the click can only choose an item of the open
  // menu, and anything else closes it.
  if (wins.win_now != 0) {
    const int chose = mbar_select_an_item();
    if (!chose) open_menu = -1;
    return chose;
  }
  const int s = title_under_mouse();
  if (s >= 0) {
    // Clicking the open menu's title closes it; clicking another title switches to that menu.
    open_menu = open_menu == s ? -1 : s;
    mnw.click_now = 0;
    // The press position and time let the shell tell a quick click from a drag, for which it skips
    // the release handler.
    mnw.down_x = mnw.mouse_x;
    mnw.down_y = mnw.mouse_y;
    mnw.down_time = xtim.real_time;
    return 1;
  }
  const int chose = mbar_select_an_item();
  if (!chose) open_menu = -1;
  return chose;
}

int mbar_class::mbar_select_an_item_release() {
  if (wins.win_now != 0) return mbar_select_an_item();
  const int s = title_under_mouse();
  if (s >= 0) {
    // Releasing over the open menu's own title closes it; over any other title the release does
    // nothing.
    if (s == open_menu) open_menu = -1;
    return 0;
  }
  // A release elsewhere chooses the item under the mouse, so pressing a title and dragging onto an
  // item selects it; a miss leaves the menu open.
  return mbar_select_an_item();
}

int mbar_class::mbar_check_point(int x, int y) {
  if (open_menu < 0 || size_t(open_menu) >= menus.size()) return 0;
  // The box spans all items with text; a menu with none reports no hit.
  int l = 9999, b = 9999, r = 0, t = 0;
  bool any = false;
  for (const item_struct& it : menus[size_t(open_menu)].items) {
    if (!has_text(it)) continue;
    any = true;
    if (it.left < l) l = it.left;
    if (it.bottom < b) b = it.bottom;
    if (it.right > r) r = it.right;
    if (it.top > t) t = it.top;
  }
  if (!any) return 0;
  return x >= l && x <= r && y >= b && y <= t ? 1 : 0;
}

void mbar_class::mbar_get_check_cmnd(int, int, int*, std::string*) {}

int mbar_class::menu_get_unused_id() { return -1; }

// ---------------------------------------------------------------- pop-up lists
void mbar_class::mbar_init_popup() {
  if (menus.size() != size_t(mbar_slot_count)) return;
  menu_struct& p = menus[mbar_popup_slot];
  // A rectangle of -1 on every edge marks the pop-up as not yet placed.
  p.left = p.bottom = p.right = p.top = -1;
}

void mbar_class::mbar_fill_popup(float x, float y, float width, std::vector<std::string> texts,
                                 int* choice) {
  if (menus.size() != size_t(mbar_slot_count) || choice == nullptr) return;
  const int n = int(texts.size());
  // A choice outside the list would place every row off its line; hold it to the list.
  if (*choice > n - 1) *choice = n - 1;
  // With an empty list the first clamp gives -1 and this one brings it back to 0.
  if (*choice < 0) *choice = 0;
  const int c = *choice;
  open_menu = mbar_popup_slot;
  menu_struct& p = menus[mbar_popup_slot];
  p.parent = -1;
  p.left = int16_t(int(x - width / 2) - 2);
  p.right = int16_t(int(x + width / 2) + 4);
  // The chosen row spans y - 3 to y + 9; for n = 3, c = 1, y = 100 the rectangle runs 88 to 124
  // and the rows 109..121, 97..109 and 85..97.
  p.bottom = int16_t(int(y - (12 * (n - c) - 12)));
  p.top = int16_t(p.bottom + 12 * n);
  p.items.assign(size_t(n), item_struct());
  if (n == 0) return;
  int lowest = 0, highest = 0;
  for (int i = 0; i < n; ++i) {
    item_struct& it = p.items[size_t(i)];
    it.left = p.left;
    it.right = p.right;
    it.bottom = int16_t(int(y - 12 * (i - c) - 3));
    it.top = int16_t(int(y - 12 * (i - c) + 9));
    it.text = texts[size_t(i)];
    if (i == 0 || it.bottom < lowest) lowest = it.bottom;
    if (i == 0 || it.top > highest) highest = it.top;
  }
  // Slide a list that leaves the view one row per pass. The extremes come from the rows alone
  // and the choice stays on the list, so a list taller than the view settles instead of running
  // its choice out of range.
  int next = c;
  // Raising the choice moves every row up by 12 on the next pass, lowering it moves them down; a
  // list out at both ends gets both steps and stays put.
  if (lowest < 0) ++next;
  if (highest > wins.win_dy) --next;
  if (next > n - 1) next = n - 1;
  if (next < 0) next = 0;
  *choice = next;
}
