// The skin: label splitting and breaking, bar and panel geometry, close boxes.
#include "widget_fixture.h"

namespace {

TEST(LabelTest, ExpandsLeftRightAndHelp) {
  struct row {
    const char* label;
    const char* left;
    const char* right;
    const char* help;
  };
  const row rows[] = {
      {"Proxy | port { the port number", "Proxy", "port", "the port number"},
      {"plain words", "plain words", "", ""},
      {"|right", "", "right", ""},
      {"left{help", "left", "", "help"},
      {"a  |b", "a ", "b", ""},             // one blank dropped per side
      {"a|b|c{h", "a|b", "c", "h"},          // the last bar counts
      {"a{x|y{h", "a{x", "y", "h"},
      {"a{h|x", "a{h", "", "h|x"},         // a bar after the last brace leaves no right text
  };
  for (const row& r : rows) {
    std::string l = "?", rt = "?", h = "?";
    BTN_expand_label(r.label, &l, &rt, &h);
    EXPECT_EQ(l, r.left) << r.label;
    EXPECT_EQ(rt, r.right) << r.label;
    EXPECT_EQ(h, r.help) << r.label;
  }
}

TEST(LabelTest, LongSideLabelsBreakNearTheirMiddle) {
  // 20 bytes with a blank at 9: two right-aligned lines, moved up by 5.
  BTN_label_layout l = BTN_layout_label(100, 50, 0, "abcdefghi jklmnopqrs");
  ASSERT_EQ(l.lines, 2);
  EXPECT_EQ(l.line[0], "abcdefghi");
  EXPECT_EQ(l.line[1], "jklmnopqrs");
  EXPECT_FLOAT_EQ(l.y[0], 54);
  EXPECT_FLOAT_EQ(l.y[1], 44);
  EXPECT_EQ(l.just, 2);
  // Centred labels are never broken.
  l = BTN_layout_label(100, 50, 1, "abcdefghi jklmnopqrs");
  ASSERT_EQ(l.lines, 1);
  EXPECT_FLOAT_EQ(l.y[0], 49);
  EXPECT_EQ(l.just, 1);
  // A slash or dash stays on the first line.
  l = BTN_layout_label(0, 0, 2, "install/remove things");
  ASSERT_EQ(l.lines, 2);
  EXPECT_EQ(l.line[0], "install/");
  EXPECT_EQ(l.line[1], "remove things");
  // A leading dash keeps the label whole and is not drawn; short labels stay whole.
  l = BTN_layout_label(0, 0, 0, "-a long label that stays");
  ASSERT_EQ(l.lines, 1);
  EXPECT_EQ(l.line[0], "a long label that stays");
  EXPECT_EQ(BTN_layout_label(0, 0, 0, "short label").lines, 1);
  EXPECT_EQ(BTN_layout_label(0, 0, 0, "").lines, 0);
  EXPECT_EQ(BTN_layout_label(0, 0, 5, "x").lines, 0);
}

float span(const std::vector<BTN_piece>& p) { return p.back().x1 - p.front().x0; }

TEST(FrameTest, BarsRoundTheirWidthAndAddTheStyleExtra) {
  std::vector<BTN_piece> p;
  ASSERT_TRUE(BTN_frame1_pieces(2, 100, 50, 95, &p));
  EXPECT_FLOAT_EQ(span(p), 96);
  EXPECT_FLOAT_EQ(p.front().x0, 52);
  EXPECT_FLOAT_EQ(p.front().y0, 37);
  EXPECT_FLOAT_EQ(p.front().y1, 63);
  EXPECT_FLOAT_EQ(p.front().u0, 304);  // left cap
  EXPECT_FLOAT_EQ(p.back().u0, 346);   // right cap from the tile on
  EXPECT_FLOAT_EQ(p.back().u1, 356);
  p.clear();
  ASSERT_TRUE(BTN_frame1_pieces(9, 100, 50, 95, &p));
  EXPECT_FLOAT_EQ(span(p), 100);
  // Width 84 for the button: 64 units between the caps, two whole middle pieces of 32, and a
  // last middle piece cut to nothing.
  p.clear();
  ASSERT_TRUE(BTN_frame1_pieces(2, 0, 0, 84, &p));
  ASSERT_EQ(p.size(), 5u);
  EXPECT_FLOAT_EQ(p[3].x1 - p[3].x0, 0);
  EXPECT_FLOAT_EQ(p[3].u1, 314);
  // Pieces tile the bar without gaps.
  for (size_t i = 1; i + 1 < p.size(); ++i) EXPECT_FLOAT_EQ(p[i].x0, p[i - 1].x1);
  // Menu bar styles drop by 3.
  p.clear();
  BTN_frame1_pieces(0, 0, 10, 100, &p);
  EXPECT_FLOAT_EQ(p[0].y0, 10 - 3 - 13);
  for (int bad : {-1, 6, 14}) EXPECT_FALSE(BTN_frame1_pieces(bad, 0, 0, 50, &p)) << bad;
}

TEST(FrameTest, PanelsAreNineSlicesAroundTheContent) {
  std::vector<BTN_piece> p;
  // Type 19 around 10 x 10: still a bottom row, one middle row and a top row (of a left and a
  // right slice each, the middle column having no room).
  ASSERT_TRUE(BTN_frame2_pieces(19, 100, 100, 10, 10, &p));
  EXPECT_EQ(p.size(), 6u);
  EXPECT_FLOAT_EQ(p.front().x0, 98);
  EXPECT_FLOAT_EQ(p.front().y0, 98);
  // The window frame around 400 x 200: outsets 9, 14 below and 4 above.
  p.clear();
  ASSERT_TRUE(BTN_frame2_pieces(14, 0, 0, 400, 200, &p));
  float minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
  for (const BTN_piece& q : p) {
    minx = std::min(minx, q.x0);
    maxx = std::max(maxx, q.x1);
    miny = std::min(miny, q.y0);
    maxy = std::max(maxy, q.y1);
    EXPECT_GE(q.u0, 1);
    EXPECT_LE(q.u1, 101);
    EXPECT_GE(q.v0, 358);
    EXPECT_LE(q.v1, 458);
  }
  EXPECT_FLOAT_EQ(minx, -9);
  EXPECT_FLOAT_EQ(maxx, 409);
  EXPECT_FLOAT_EQ(miny, -14);
  EXPECT_FLOAT_EQ(maxy, 204);
  EXPECT_FALSE(BTN_frame2_pieces(13, 0, 0, 10, 10, &p));
  EXPECT_FALSE(BTN_frame2_pieces(24, 0, 0, 10, 10, &p));
}

TEST(FrameTest, VerticalBarStacksCapsAndMiddles) {
  std::vector<BTN_piece> p;
  BTN_frame0_pieces(50, 100, 62, &p);  // H = 70: cap, three middles (the last cut to 10), cap
  ASSERT_EQ(p.size(), 5u);
  EXPECT_FLOAT_EQ(p[0].y0, 65);
  EXPECT_FLOAT_EQ(p[4].y1, 135);
  EXPECT_FLOAT_EQ(p[3].y1, 125);
  EXPECT_NEAR(p[3].v1, 248 + 10 + 10 * 2 / 3.0, 1e-4);
}

TEST(FrameDeathTest, MissingStylesAreCallersErrors) {
  EXPECT_DEATH(BTN_frame1(6, 0, 0, 10, 61), "");
  EXPECT_DEATH(BTN_frame0(6, 0.5f, 0, 10), "");
}

class SkinTest : public WidgetTest {};

TEST_F(SkinTest, SubPanelsFillTheRoomLeft) {
  float right = 0, top = 0;
  BTN_subwin(30, 19, -1, -1, -1, -1, "", &right, &top);
  // 10 from the left and right, 10 below, 28 plus the reserve above.
  EXPECT_FLOAT_EQ(right, 800);
  EXPECT_FLOAT_EQ(top, 600 - 28 - 30 + 10);
}

TEST_F(SkinTest, CloseBoxes) {
  wins.win_dx = 400;
  wins.win_dy = 300;
  // Exactly on x = 25 is still the left box; the right box is then not drawn.
  mnw.mouse_x = 25;
  mnw.mouse_y = 290;
  mnw.click_now = 1;
  EXPECT_EQ(BTN_zap_boxes(1), 1);
  EXPECT_EQ(rec.quads.size(), 1u);
  rec.quads.clear();
  mnw.mouse_x = 384;
  EXPECT_EQ(BTN_zap_boxes(1), 1);
  EXPECT_EQ(rec.quads.size(), 2u);
  mnw.mouse_x = 200;
  EXPECT_EQ(BTN_zap_boxes(1), 0);
  mnw.click_now = 0;
  mnw.mouse_x = 16;
  EXPECT_EQ(BTN_zap_boxes(1), 0);
}

TEST_F(SkinTest, HeadingDialFollowsTheHeldMouse) {
  float heading = 0;
  mnw.button_held = 1;
  mnw.mouse_x = 120;
  mnw.mouse_y = 100;
  plot_dir(100, 100, &heading, 0);
  EXPECT_NEAR(heading, 90, 0.01);
  mnw.mouse_x = 100;
  mnw.mouse_y = 80;
  plot_dir(100, 100, &heading, 0);
  EXPECT_NEAR(heading, 180, 0.01);
  mnw.mouse_x = 80;
  mnw.mouse_y = 100;
  plot_dir(100, 100, &heading, 0);
  EXPECT_NEAR(heading, 270, 0.01);
  mnw.mouse_x = 200;  // out of reach
  plot_dir(100, 100, &heading, 0);
  EXPECT_NEAR(heading, 270, 0.01);
}

TEST_F(SkinTest, TabsTakeClicksAndShowTheirLook) {
  int current = 0;
  mnw.mouse_x = 88 + 53;
  mnw.mouse_y = 600 - 38;
  mnw.click_now = 1;
  EXPECT_EQ(BTN_tab(1, 0, &current, 5, "Tab"), 1);
  EXPECT_EQ(current, 5);
  ASSERT_FALSE(rec.quads.empty());
  EXPECT_FLOAT_EQ(rec.quads[0].t[1] * 512, 512);  // the selected look
  EXPECT_EQ(BTN_tab(0, 0, &current, 3, "Other"), 0);
}

}  // namespace
