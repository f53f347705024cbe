// The mouse help box and the cursor decisions, with the clock set by the test.
#include "widget_fixture.h"

namespace {

TEST(HelpLayoutTest, BoxHeightAndPlace) {
  EXPECT_EQ(HELP_box_height(0), 60);
  EXPECT_EQ(HELP_box_height(120), 60);
  EXPECT_EQ(HELP_box_height(250), 70);
  EXPECT_EQ(HELP_box_height(1500), 300);
  float x, y;
  // In the middle of a big screen: ends 5 left of the pointer, 15 above it.
  HELP_box_place(700, 300, 60, 0, 0, 1280, 1024, &x, &y);
  EXPECT_FLOAT_EQ(x, 285);
  EXPECT_FLOAT_EQ(y, 315);
  // Near the screen's left edge it is pushed right, 10 from the edge (the view's origin
  // counted), covering the pointer.
  HELP_box_place(50, 300, 60, 100, 0, 1280, 1024, &x, &y);
  EXPECT_FLOAT_EQ(x, -90);
  // Near the top it stays on the screen.
  HELP_box_place(700, 1000, 100, 0, 0, 1280, 1024, &x, &y);
  EXPECT_FLOAT_EQ(y, 1024 - 20 - 100);
  // At the bottom of a view placed high on the screen, the box may go below the view but not
  // below the screen.
  HELP_box_place(700, -300, 60, 0, 200, 1280, 1024, &x, &y);
  EXPECT_FLOAT_EQ(y, -190);
}

TEST(HelpLayoutTest, CursorKinds) {
  struct row {
    int kind;
    float idle;
    int window;
    float mx, my;
    int want;
  };
  const row rows[] = {
      {0, 11, 0, 100, 100, 2},    // idle in the main view: hidden
      {20, 11, 0, 100, 100, 2},
      {20, 11, 2, 100, 100, 20},  // idle in a sub-window: kept
      {20, 2, 0, 100, 100, 20},
      {20, 2, 996, 100, 100, 0},  // the shell's dialog windows always show the arrow
      {3, 20, 994, 100, 100, 0},
      {20, 2, 0, 790, 5, 0},      // the lower right corner
      {20, 2, 0, 785, 15, 0},
      {20, 2, 0, 784, 15, 20},
  };
  for (const row& r : rows)
    EXPECT_EQ(HELP_cursor_kind(r.kind, 100 + r.idle, 100, r.window, r.mx, r.my, 800), r.want)
        << r.kind << " " << r.idle << " " << r.window << " " << r.mx << "," << r.my;
  EXPECT_FLOAT_EQ(HELP_cursor_shape(18, 0).u0, 328);
  EXPECT_FLOAT_EQ(HELP_cursor_shape(18, 1).u0, 360);
  EXPECT_FLOAT_EQ(HELP_cursor_shape(40, 0).u0, 168);
}

class MouseHelpTest : public WidgetTest {
 protected:
  // One pass; the shell starts each with cursor kind 0 and widgets raise it.
  void pass(float now, int window = 0, int kind = 0) {
    mnw.cursor_kind = kind;
    rec.quads.clear();
    rec.calls.clear();
    xtim.real_time = now;
    help.mouse_help_per_wind(window);
  }
};

TEST_F(MouseHelpTest, ShownAfterASecondOfStillnessAndClearedEveryPass) {
  mnw.mouse_x = 500;
  mnw.mouse_y = 200;
  mnw.mouse_active_time = 10;
  help = "Some help";
  pass(10.5f);
  EXPECT_EQ(quads_with_tex(TEX_SKIN), 0);
  EXPECT_TRUE(help.empty());
  help = "Some help";
  pass(11.01f);
  EXPECT_GT(quads_with_tex(TEX_SKIN), 0);   // the panel
  EXPECT_GT(quads_with_tex(1021), 0);       // its text
  EXPECT_TRUE(help.empty());
  pass(12);
  EXPECT_EQ(rec.quads.size(), 0u);
}

TEST_F(MouseHelpTest, SystemCursorCallsStayBalanced) {
  mnw.mouse_x = 400;
  mnw.mouse_y = 300;
  mnw.mouse_active_time = 0;
  pass(11);  // idle in the main view
  EXPECT_TRUE(called("cursor hide"));
  pass(12);
  EXPECT_FALSE(called("cursor"));  // already hidden
  mnw.mouse_active_time = 12;
  pass(12.1f);
  EXPECT_TRUE(called("cursor show"));
  // A foreign shape (kind 1) then the arrow again: the arrow shape is restored once.
  pass(12.2f, 0, 1);
  EXPECT_FALSE(called("cursor"));
  pass(12.3f);
  EXPECT_TRUE(called("cursor arrow"));
  pass(12.4f);
  EXPECT_FALSE(called("cursor arrow"));
  // A skin shape hides the system cursor and is drawn at the pointer.
  pass(12.5f, 0, 20);
  EXPECT_TRUE(called("cursor hide"));
  ASSERT_EQ(rec.quads.size(), 1u);
  EXPECT_FLOAT_EQ(rec.quads[0].x[0], 400 - 15);
  // In a dialog window the arrow shows instead.
  pass(12.6f, 996, 20);
  EXPECT_TRUE(called("cursor show"));
  EXPECT_EQ(rec.quads.size(), 0u);
  EXPECT_EQ(mnw.cursor_kind, 0);
}

}  // namespace
