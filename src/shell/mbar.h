// The drawn menu bar: menus drawn with OpenGL inside the program's window, and the pop-up list of
// the choice lists.
//
// Sections: records; slot and item editing; drawing; mouse handling; pop-up lists; the menus
// file.
//
// 1520 menu slots, 0..1519; slot 1519 is the pop-up of the choice lists and never belongs to the
// bar. Coordinates are view units with y upwards; rectangles are {left, bottom, right, top}.
// The updater makes no menus of its own: only the pop-up slot is used, by the choice lists.
//
// Choice-list protocol: a list whose id is int(y) * 1024 + x opens its pop-up by setting
// popup_owner to its id, calls mbar_fill_popup every pass while popup_owner equals its id, and
// takes popup_choice when popup_done_owner equals its id (then sets popup_done_owner to 0).
// While open_menu is not -1 the widgets ignore clicks.
//
// Out-of-range slots and items raise crash alerts. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum { mbar_slot_count = 1520, mbar_popup_slot = 1519, mbar_item_count = 300 };

class mbar_class {
 public:
  struct item_struct {
    std::string text;  // empty: not drawn; "-...": separator; "=...": label, never chosen
    int cmnd_id = 0;   // handed to the application's menu hook when chosen
    int16_t left = 0, bottom = 0, right = 0, top = 0;
  };
  struct menu_struct {
    std::string title;  // at most 40 characters; empty for a free slot
    int parent = -1;    // -1 for a bar menu (and free slots and the pop-up); else the parent slot
    int16_t left = 0, bottom = 0, right = 0, top = 0;  // the title in the bar, or the item a
                                                        // submenu hangs from
    std::vector<item_struct> items;
  };

  std::vector<menu_struct> menus;  // 1520 slots once start-up made them
  int open_menu = -1;              // slot of the open menu; -1 none; 1519 the pop-up
  int popup_owner = 0;             // id of the choice list whose pop-up shows; 0 none
  int popup_done_owner = 0;        // id of the choice list whose pop-up just chose; 0 none
  int popup_choice = 0;            // the chosen pop-up index

  // ------------------------------------------------------------ slots and items
  // 1: exactly 1520 empty slots; any other value: nothing.
  void mbar_nuke_menus(int mode);
  // Empties one slot (title, parent -1, rectangle 0, items).
  void mbar_nuke_menu(int slot);
  // A bar menu (anchor 0) or a submenu (anchor = parent slot * 300 + item) in the slot. A slot
  // above 1519 raises a crash alert.
  void mbar_create_menu(int slot, int anchor, std::string title);
  // Sets item `item` of the slot and lays the menu out; the menu grows as needed. Negative
  // indices do nothing; slot > 1519 or item > 299 raises a crash alert.
  void mbar_append_menu_item(int slot, int item, int cmnd_id, std::string text);
  // Re-sets an item's text, keeping its command.
  void mbar_rename_menu_item(int slot, int item, std::string text);
  // Removes an item; later items move up into its place.
  void mbar_remove_menu_item(int slot, int item);
  // Moves every menu and item up by dy (the window's live resize).
  void mbar_shift_menu_bar(float dy);

  // ------------------------------------------------------------ drawing (end of every pass)
  void mbar_draw_menu_bar();
  void mbar_draw_menus();

  // ------------------------------------------------------------ mouse
  // 1 while a menu is open and the mouse lies on another bar title.
  int mbar_in_any_menu();
  // Mouse-down handler; the shell calls it first on every mouse-down.
  int mbar_select_an_item_click();
  // Mouse-up handler; the shell skips it for a quick click (under a second, under 3 units).
  int mbar_select_an_item_release();
  // Chooses the open menu's item under the mouse; 1 when one was chosen.
  int mbar_select_an_item();
  // 1 when a menu is open and the point lies in the box of its items.
  int mbar_check_point(int x, int y);
  // Check marks and shortcut texts are not kept: nothing.
  void mbar_get_check_cmnd(int slot, int item, int* checked, std::string* shortcut);
  int menu_get_unused_id();

  // ------------------------------------------------------------ pop-up lists
  // Shows `texts` in the pop-up slot for this pass, entry *choice on the list's own line at y,
  // edges at x - width/2 - 2 and x + width/2 + 4, 12 units per entry. A list reaching below the
  // view's bottom or above its top moves *choice by one per pass until it fits; *choice is kept
  // within 0..n-1.
  void mbar_fill_popup(float x, float y, float width, std::vector<std::string> texts,
                       int* choice);
  // Resets the pop-up slot's rectangle to -1 (every view switch).
  void mbar_init_popup();

  // ------------------------------------------------------------ the menus file
  // Reads folder + "menus/" + the language folder + name into the slots. A missing or unreadable
  // file raises a fatal alert; malformed lines are logged and skipped.
  void mbar_read_menus(std::string folder, std::string name);

 private:
  float title_x_ = 0;  // left edge of the next bar title
  // Index of the item under (x, y) that can be chosen; -1 when none.
  int chosen_item_at(int slot, float x, float y) const;
  // The same scan as a click: the first bar menu or submenu of the open menu under the mouse.
  int title_under_mouse() const;
};

extern mbar_class mbar;

// The application's menu hook: asked with the command number of a chosen menu item. The wizard
// installs its APP_handlemenu (wiz_install_app_hooks), which has nothing to do in this program.
// Empty: nothing happens.
extern std::function<void(int cmnd_id)> APP_handlemenu_hook;
