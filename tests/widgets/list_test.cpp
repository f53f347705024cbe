// The list with search: geometry, Up and Down, type-ahead with its one-second reset, clicks,
// double clicks and the wheel.
#include <algorithm>

#include "widget_fixture.h"
#include "widgets/list.h"

namespace {

std::vector<std::string> visible;  // names asked for in the last frame, in order

std::string recorded_name(int index, void* context) {
  std::string n = BTN_name_from_vector(index, context);
  visible.push_back(n);
  return n;
}

class ListTest : public WidgetTest {
 protected:
  std::vector<std::string> items;
  int centre = 0, selection = 0;

  void SetUp() override {
    WidgetTest::SetUp();
    xtim.real_time = 100;
    mnw.double_click = 0;
    mnw.wheel_clicks = 0;
    mnw.button_held = 0;
    for (int i = 0; i < 50; ++i) items.push_back("item " + std::to_string(i));
  }
  int draw(float x = 10, float y = 180, float w = 0, float h = 0, int first = 0, int last = -2,
           std::string* field = nullptr) {
    if (last == -2) last = int(items.size()) - 1;
    visible.clear();
    return BTN_list_and_search(0, x, y, w, h, &centre, &selection, first, last, field, "File:",
                               recorded_name, &items, nullptr, nullptr, nullptr, nullptr);
  }
  // Focuses the list at (10, 180) with a click on its middle row.
  void focus() {
    click_at(100, 180);
    draw();
    mnw.click_now = 0;
  }
  // Keys are queued against the ring of the frame just drawn and taken in the next one.
  void keys(std::initializer_list<std::pair<int, int>> ks) {
    for (auto k : ks) BTN_dispatch_to_focus(k.first, k.second, 8);
    frame();
    draw();
  }
  bool slider_drawn_at(float x) const {
    for (const WID_recorded_quad& q : rec.quads)
      if ((*std::min_element(q.x, q.x + 4) + *std::max_element(q.x, q.x + 4)) / 2 == x)
        return true;
    return false;
  }
};

TEST_F(ListTest, DefaultBoxRowsAndSlider) {
  centre = 25;
  draw();
  // 21 rows: items 15 to 35, the middle row on item 25.
  ASSERT_EQ(visible.size(), 21u);
  EXPECT_EQ(visible.front(), "item 15");
  EXPECT_EQ(visible.back(), "item 35");
  EXPECT_TRUE(slider_drawn_at(316));
  // The box is x 10..300, y 70..290: a click just inside takes the focus, just outside not.
  const struct {
    float x, y;
    bool inside;
  } clicks[] = {{10, 70, true},    {300, 290, true},  {9, 180, false},
                 {301, 180, false}, {100, 69, false}, {100, 291, false}};
  for (const auto& c : clicks) {
    click_at(c.x, c.y);
    draw();
    EXPECT_EQ(focus_id == 10 * 8192 + 180, c.inside) << c.x << "," << c.y;
  }
  // Heights: 30 shows the middle row only, below 20 none; one item has no slider.
  const struct {
    float h;
    int first, last;
    size_t rows;
    bool slider;
  } sizes[] = {{30, 0, 49, 1, true}, {19, 0, 49, 0, true}, {0, 7, 7, 1, false}};
  for (const auto& s : sizes) {
    frame();
    centre = 7;
    draw(10, 180, 100, s.h, s.first, s.last);
    EXPECT_EQ(visible.size(), s.rows) << s.h;
    EXPECT_EQ(slider_drawn_at(126), s.slider) << s.h;
  }
  // An empty range: no panel, only the text field, and never a double click.
  frame();
  std::string field = "name";
  mnw.mouse_x = 100;
  mnw.mouse_y = 180;
  mnw.click_now = 1;
  mnw.double_click = 1;
  EXPECT_EQ(draw(10, 180, 0, 0, 0, -1, &field), 0);
  EXPECT_TRUE(visible.empty());
  std::vector<BTN_piece> well;  // the text field's well is all the skin drawn
  BTN_frame1_pieces(9, 45 + 252 / 2 - 2, 49 + 3, 262, &well);
  EXPECT_EQ(quads_with_tex(TEX_SKIN), int(well.size()));
}

TEST_F(ListTest, UpAndDownMoveTheSelectionAndScrollByOneRow) {
  centre = 10;
  selection = 20;  // the bottom visible row
  focus();
  selection = 20;
  keys({{31, 40}});
  EXPECT_EQ(selection, 21);
  EXPECT_EQ(centre, 11);
  keys({{30, 38}, {30, 38}});
  EXPECT_EQ(selection, 19);
  EXPECT_EQ(centre, 11);
  // Down on the last item keeps it selected.
  centre = selection = 49;
  keys({{31, 40}});
  EXPECT_EQ(selection, 49);
  // Key-ups are dropped.
  BTN_dispatch_to_focus(30, 38, 16);
  frame();
  draw();
  EXPECT_EQ(selection, 49);
}

TEST_F(ListTest, TypeAheadSearchesNamesAndStartsAnewAfterASecond) {
  items = {"Alpha", "beta", "Beta2", "delta", "epsilon"};
  centre = selection = 0;
  focus();
  keys({{'b', 66}});
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(BTN_list_type_ahead(), "b");
  xtim.real_time += 0.9f;
  keys({{'E', 69}});  // case is ignored
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(BTN_list_type_ahead(), "bE");
  xtim.real_time += 0.9f;
  keys({{'t', 84}, {'a', 65}, {'2', 50}});  // "beta2" runs past beta to Beta2
  EXPECT_EQ(selection, 2);
  // More than a second later: a new search; a miss keeps the selection.
  xtim.real_time += 1.01f;
  keys({{'t', 84}});
  EXPECT_EQ(BTN_list_type_ahead(), "t");
  EXPECT_EQ(selection, 2);
  xtim.real_time += 0.5f;
  keys({{'x', 88}});  // the miss still collects
  EXPECT_EQ(BTN_list_type_ahead(), "tx");
  xtim.real_time += 2;
  keys({{'E', 69}});
  EXPECT_EQ(selection, 4);
  // Another list that takes the focus starts with an empty search.
  click_at(500, 180);
  visible.clear();
  BTN_list_and_search(1, 400, 180, 200, 0, &centre, &selection, 0, 4, nullptr, "",
                      recorded_name, &items, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(BTN_list_type_ahead(), "");
}

TEST_F(ListTest, ClicksSelectTheRowAndDoubleClicksAreReported) {
  centre = 25;
  selection = 0;
  const struct {
    float y;
    int want;
  } rows[] = {{190, 24}, {180, 25}, {176, 25}, {175, 26}, {185, 24}, {70, 36}};
  for (const auto& r : rows) {
    click_at(100, r.y);
    EXPECT_EQ(draw(), 0);
    EXPECT_EQ(selection, r.want) << r.y;
  }
  click_at(100, 190);
  mnw.double_click = 1;
  EXPECT_EQ(draw(), 1);
  EXPECT_EQ(selection, 24);
  // A click outside the box (on the slider, say) selects nothing and is no double click.
  click_at(316, 180);
  EXPECT_EQ(draw(), 0);
  EXPECT_EQ(selection, 24);
}

TEST_F(ListTest, TheWheelOverTheBoxScrollsAndIsConsumed) {
  centre = 25;
  frame();
  mnw.mouse_x = 100;
  mnw.mouse_y = 100;
  mnw.wheel_clicks = 3;
  draw();
  EXPECT_EQ(centre, 22);
  EXPECT_EQ(mnw.wheel_clicks, 0);
  mnw.wheel_clicks = -40;  // toward the end, clamped there
  draw();
  EXPECT_EQ(centre, 49);
  mnw.mouse_x = 400;  // not over the box: the count stays for someone else
  mnw.wheel_clicks = 2;
  draw();
  EXPECT_EQ(centre, 49);
  EXPECT_EQ(mnw.wheel_clicks, 2);
}

TEST_F(ListTest, IconsAndTheVectorCallbacks) {
  std::vector<int> types = {1, 0, 3, 7, 2, 11};
  std::vector<std::string> names = {"folder", "plain", "plane.acf", "thing.obj", "pic.png",
                                    "plan.fms"};
  centre = selection = 2;
  frame();
  BTN_list_and_search(0, 10, 180, 0, 0, &centre, &selection, 0, 5, nullptr, "",
                      BTN_name_from_vector, &names, nullptr, nullptr, BTN_type_from_vector,
                      &types);
  // One 12 x 12 skin cell per item with an icon type: folder, .ACF, .OBJ, .FMS.
  std::vector<float> cells;
  for (const WID_recorded_quad& q : rec.quads) {
    const float w = *std::max_element(q.x, q.x + 4) - *std::min_element(q.x, q.x + 4);
    const float h = *std::max_element(q.y, q.y + 4) - *std::min_element(q.y, q.y + 4);
    if (q.tex_ref == TEX_SKIN && w == 12 && h == 12) cells.push_back(q.s[0] * 512);
  }
  EXPECT_EQ(cells, (std::vector<float>{34, 48, 146, 132}));
  float s0 = 0, s1 = 0;
  EXPECT_FALSE(BTN_list_icon_cell(2, &s0, &s1));
  EXPECT_TRUE(BTN_list_icon_cell(5, &s0, &s1));
  EXPECT_EQ(s0, 90);
  EXPECT_EQ(s1, 102);
}

}  // namespace
