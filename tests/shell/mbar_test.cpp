// The drawn menu bar's layout, mouse rules and the choice lists' pop-up.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "widgets/font.h"

namespace {
class MenuBarTest : public ::testing::Test {
 protected:
  mbar_class m;
  int saved_y_res = 0, saved_win = 0;
  float saved_dy = 0;
  void SetUp() override {
    saved_y_res = wins.y_res_now;
    saved_dy = wins.win_dy;
    saved_win = wins.win_now;
    wins.y_res_now = 1024;
    wins.win_dy = 768;
    wins.win_now = 0;
    m.mbar_nuke_menus(1);
  }
  void TearDown() override {
    wins.y_res_now = saved_y_res;
    wins.win_dy = saved_dy;
    wins.win_now = saved_win;
  }
  void mouse(float x, float y) {
    mnw.mouse_x = x;
    mnw.mouse_y = y;
  }
  // A bar menu "File" with a text, a separator and another text.
  void make_file_menu() {
    m.mbar_create_menu(0, 0, "File");
    m.mbar_append_menu_item(0, 0, 100, "Open");
    m.mbar_append_menu_item(0, 1, 0, "-");
    m.mbar_append_menu_item(0, 2, 101, "Quit");
  }
};

TEST_F(MenuBarTest, PopupRowsStackAroundTheChosenLine) {
  int choice = 2;
  m.mbar_fill_popup(100, 300, 80, {"a", "b", "c", "d", "e"}, &choice);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(m.open_menu, 1519);
  const mbar_class::menu_struct& p = m.menus[1519];
  EXPECT_EQ(p.parent, -1);
  EXPECT_EQ(p.bottom, 276);
  EXPECT_EQ(p.top, 336);
  EXPECT_EQ(p.left, 58);
  EXPECT_EQ(p.right, 144);
  ASSERT_EQ(p.items.size(), 5u);
  EXPECT_EQ(p.items[0].bottom, 321);
  EXPECT_EQ(p.items[0].top, 333);
  EXPECT_EQ(p.items[2].bottom, 297);
  EXPECT_EQ(p.items[2].top, 309);
  EXPECT_EQ(p.items[4].text, "e");
  EXPECT_EQ(p.items[4].left, 58);

  // A shorter list next pass replaces the rows.
  m.mbar_fill_popup(100, 300, 80, {"x"}, &choice);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(m.menus[1519].items.size(), 1u);

  // Every view switch puts the slot's rectangle out of the way.
  m.mbar_init_popup();
  EXPECT_EQ(m.menus[1519].left, -1);
  EXPECT_EQ(m.menus[1519].top, -1);
}

TEST_F(MenuBarTest, PopupSlidesIntoTheViewAndKeepsItsChoiceOnTheList) {
  struct row {
    const char* what;
    float y;
    int n, start;
    float view_height;
    std::vector<int> choices;  // after each pass
  };
  const std::vector<row> rows = {
      {"below the bottom: one row per pass until it fits", 20, 5, 0, 768, {1, 2, 3, 3, 3}},
      {"above the top, stopping at the first entry", 760, 5, 4, 768, {3, 2, 1, 0, 0, 0}},
      {"a list that fits a 380-high view stays put", 200, 3, 1, 380, {1, 1, 1, 1}},
      {"a list taller than the view settles", 190, 40, 20, 380, {20, 20, 20}},
      {"a choice past the end is held to the last entry", 300, 3, 9, 768, {2, 2}},
      {"a negative choice is held to the first entry", 300, 3, -4, 768, {0, 0}},
  };
  for (const row& r : rows) {
    wins.win_dy = r.view_height;
    std::vector<std::string> texts(size_t(r.n), "entry");
    int choice = r.start;
    for (size_t pass = 0; pass < r.choices.size(); ++pass) {
      m.mbar_fill_popup(300, r.y, 100, texts, &choice);
      EXPECT_EQ(choice, r.choices[pass]) << r.what << ", pass " << pass;
      ASSERT_GE(choice, 0);
      ASSERT_LT(choice, r.n);
    }
  }
}

TEST_F(MenuBarTest, PopupChoiceGoesBackToItsOwner) {
  wins.win_now = 2;  // a choice list of the preferences window
  const int owner = int(300.0f) * 1024 + 100;
  m.popup_owner = owner;
  int choice = 1;
  const std::vector<std::string> texts = {"one", "-", "=label", "four"};
  m.mbar_fill_popup(100, 300, 80, texts, &choice);

  // A separator or a label is never chosen; the pop-up stays open.
  mouse(100, m.menus[1519].items[1].bottom + 1);
  EXPECT_EQ(m.mbar_select_an_item_release(), 0);
  mouse(100, m.menus[1519].items[2].bottom + 1);
  EXPECT_EQ(m.mbar_select_an_item_release(), 0);
  EXPECT_EQ(m.open_menu, 1519);

  mnw.click_now = 1;
  mouse(100, m.menus[1519].items[3].bottom + 1);
  EXPECT_EQ(m.mbar_select_an_item_release(), 1);
  EXPECT_EQ(m.popup_choice, 3);
  EXPECT_EQ(m.popup_done_owner, owner);
  EXPECT_EQ(m.popup_owner, 0);
  EXPECT_EQ(m.open_menu, -1);
  EXPECT_EQ(mnw.click_now, 0);

  // A click outside an open pop-up closes it and chooses nothing.
  m.popup_done_owner = 0;
  m.popup_owner = owner;
  m.mbar_fill_popup(100, 300, 80, texts, &choice);
  mouse(500, 500);
  EXPECT_EQ(m.mbar_select_an_item_click(), 0);
  EXPECT_EQ(m.open_menu, -1);
  EXPECT_EQ(m.popup_done_owner, 0);
}

TEST_F(MenuBarTest, ItemsStackBelowTheTitleAndCloseGapsWhenRemoved) {
  make_file_menu();
  const mbar_class::menu_struct& f = m.menus[0];
  EXPECT_EQ(f.parent, -1);
  EXPECT_EQ(f.bottom, 1006);
  EXPECT_EQ(f.top, 1024);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(f.right, int(OGL_measure_string("File") + 30));
  ASSERT_EQ(f.items.size(), 3u);
  const int spans[3][2] = {{992, 1004}, {990, 992}, {978, 990}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.items[size_t(i)].bottom, spans[i][0]) << i;
    EXPECT_EQ(f.items[size_t(i)].top, spans[i][1]) << i;
  }
  // One width for the column: the widest text plus 40, at least 40.
  const int width = std::max(40, int(std::max(OGL_measure_string("Open"),
                                              OGL_measure_string("Quit")) + 40));
  for (const auto& it : f.items) {
    EXPECT_EQ(it.left, f.left);
    EXPECT_EQ(it.right, f.left + width);
  }

  m.mbar_rename_menu_item(0, 2, "Quit Now");
  EXPECT_EQ(m.menus[0].items[2].cmnd_id, 101);

  m.mbar_remove_menu_item(0, 0);
  ASSERT_EQ(m.menus[0].items.size(), 2u);
  EXPECT_EQ(m.menus[0].items[0].text, "-");
  EXPECT_EQ(m.menus[0].items[0].bottom, 1002);
  EXPECT_EQ(m.menus[0].items[0].top, 1004);
  EXPECT_EQ(m.menus[0].items[1].bottom, 990);
  EXPECT_EQ(m.menus[0].items[1].top, 1002);
  m.mbar_remove_menu_item(0, 7);   // an item the menu lacks: nothing
  m.mbar_remove_menu_item(0, -1);  // negative: nothing
  m.mbar_append_menu_item(-1, 0, 0, "x");
  m.mbar_append_menu_item(0, -1, 0, "x");
  EXPECT_EQ(m.menus[0].items.size(), 2u);

  // The window's live resize moves everything by the change of height.
  m.mbar_shift_menu_bar(-24.5f);
  EXPECT_EQ(m.menus[0].top, 999);
  EXPECT_EQ(m.menus[0].items[1].bottom, 965);
}

TEST_F(MenuBarTest, TitlesAndSubmenus) {
  m.mbar_create_menu(0, 0, std::string(50, 'T'));
  EXPECT_EQ(m.menus[0].title, std::string(40, 'T'));
  m.mbar_create_menu(1, 0, "Plugins");
  EXPECT_EQ(m.menus[1].left, m.menus[0].right);
  m.mbar_create_menu(2, 0, "Help");
  EXPECT_EQ(m.menus[2].left, m.menus[1].left);  // after "Plugins" the next title starts there

  for (int i = 0; i < 3; ++i) m.mbar_append_menu_item(1, i, 10 + i, "item");
  m.mbar_create_menu(3, 302, "Sub");
  const mbar_class::menu_struct& s = m.menus[3];
  EXPECT_EQ(s.parent, 1);
  EXPECT_EQ(s.bottom, m.menus[1].items[2].bottom);
  EXPECT_EQ(s.top, m.menus[1].items[2].top);
  m.mbar_append_menu_item(3, 0, 50, "deep");
  EXPECT_EQ(s.items[0].bottom, s.bottom - 2);
  EXPECT_EQ(s.items[0].top, s.top - 2);

  // Slot 0 restarts the row of titles.
  m.mbar_create_menu(0, 0, "Again");
  EXPECT_EQ(m.menus[0].left, 0);

  // Mode 2 leaves every slot as it was.
  const std::string before = m.menus[3].title;
  m.mbar_nuke_menus(2);
  EXPECT_EQ(m.menus.size(), 1520u);
  EXPECT_EQ(m.menus[3].title, before);
  m.mbar_nuke_menu(3);
  EXPECT_TRUE(m.menus[3].title.empty());
  EXPECT_EQ(m.menus[3].parent, -1);
}

TEST_F(MenuBarTest, ClicksOpenAndChooseInTheBar) {
  make_file_menu();
  m.mbar_create_menu(1, 0, "Edit");
  m.mbar_append_menu_item(1, 0, 200, "Copy");
  const auto& file = m.menus[0];

  // A quick click on a title opens the menu and leaves it open; a second click closes it.
  mouse(file.left + 5, 1015);
  mnw.click_now = 1;
  EXPECT_EQ(m.mbar_select_an_item_click(), 1);
  EXPECT_EQ(m.open_menu, 0);
  EXPECT_EQ(mnw.click_now, 0);
  EXPECT_EQ(mnw.down_x, file.left + 5);
  EXPECT_EQ(mnw.down_y, 1015);
  EXPECT_EQ(m.mbar_in_any_menu(), 0);
  mouse(m.menus[1].left + 5, 1015);  // sweeping onto the next title
  EXPECT_EQ(m.mbar_in_any_menu(), 1);
  mouse(file.left + 5, 1015);
  EXPECT_EQ(m.mbar_select_an_item_click(), 1);
  EXPECT_EQ(m.open_menu, -1);

  // Press on the title, release over a separator: nothing chosen, the menu stays open.
  m.mbar_select_an_item_click();
  ASSERT_EQ(m.open_menu, 0);
  EXPECT_EQ(m.mbar_check_point(file.left + 5, 991), 1);
  EXPECT_EQ(m.mbar_check_point(file.left + 5, 900), 0);
  mouse(file.left + 5, 991);
  EXPECT_EQ(m.mbar_select_an_item_release(), 0);
  EXPECT_EQ(m.open_menu, 0);
  // Releasing on the open menu's own title closes it.
  mouse(file.left + 5, 1015);
  m.mbar_select_an_item_release();
  EXPECT_EQ(m.open_menu, -1);
  // Release over an item: chosen, the menu closes.
  m.mbar_select_an_item_click();
  mouse(file.left + 5, 985);
  EXPECT_EQ(m.mbar_select_an_item_release(), 1);
  EXPECT_EQ(m.open_menu, -1);
  EXPECT_EQ(m.mbar_check_point(file.left + 5, 985), 0);
}

// A crash alert's lines, written to standard error so the dying child shows them.
void log_to_stderr() { xer.std::ios::rdbuf(std::cerr.rdbuf()); }

TEST_F(MenuBarTest, OutOfRangeSlotsAndItemsAreCrashes) {
  EXPECT_DEATH(
      {
        log_to_stderr();
        m.mbar_create_menu(1520, 0, "Late");
      },
      "Menu index out of range in create_menu!");
  EXPECT_DEATH(
      {
        log_to_stderr();
        m.mbar_append_menu_item(1520, 0, 0, "x");
      },
      "Menu index out of range in append_menu!");
  EXPECT_DEATH(
      {
        log_to_stderr();
        m.mbar_append_menu_item(3, 300, 0, "x");
      },
      "Item index out of range in append_menu!");
}
}  // namespace
