// The vertical scroll bar and the horizontal slider: knob positions, clicks, auto-repeat, drags
// and the drag state shared by sliders of one index.
#include <algorithm>

#include "widget_fixture.h"
#include "widgets/slider.h"

namespace {

class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    mnw.held_quarter = 0;
    xtim.act_tick5 = 0;
    release();
  }
  // Lets go of every drag state.
  void release() {
    mnw.button_held = 0;
    mnw.mouse_x = mnw.mouse_y = -1000;
    int v = 0;
    for (int i = 0; i < 4; ++i) BTN_vert_slider(i, 0, 0, 100, 0, 1, &v);
  }
  void press_at(float x, float y) {
    frame();
    mnw.mouse_x = x;
    mnw.mouse_y = y;
    mnw.click_now = 1;
    mnw.button_held = 1;
  }
  void hold_at(float x, float y) {
    frame();
    mnw.mouse_x = x;
    mnw.mouse_y = y;
    mnw.button_held = 1;
  }
  // Centre of the n-th skin quad from the end of this frame's drawing.
  float quad_centre_y(size_t from_end) const {
    const WID_recorded_quad& q = rec.quads[rec.quads.size() - 1 - from_end];
    return (*std::min_element(q.y, q.y + 4) + *std::max_element(q.y, q.y + 4)) / 2;
  }
  float quad_centre_x(size_t from_end) const {
    const WID_recorded_quad& q = rec.quads[rec.quads.size() - 1 - from_end];
    return (*std::min_element(q.x, q.x + 4) + *std::max_element(q.x, q.x + 4)) / 2;
  }
};

TEST_F(SliderTest, KnobPositionFollowsTheValueFromTopToBottom) {
  const struct {
    int value;
    float knob_y;
  } cases[] = {{0, 280}, {10, 79}, {5, 179.5f}, {-4, 280}, {14, 79}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(BTN_vert_slider_knob_y(70, 290, 0, 10, c.value), c.knob_y) << c.value;
    frame();
    int v = c.value;
    EXPECT_EQ(BTN_vert_slider(0, 100, 70, 290, 0, 10, &v), 0);
    // Up arrow, knob, down arrow are the last three quads; values outside are clamped.
    EXPECT_FLOAT_EQ(quad_centre_y(1), c.knob_y) << c.value;
    EXPECT_FLOAT_EQ(quad_centre_y(2), 290 + 8);
    EXPECT_FLOAT_EQ(quad_centre_y(0), 70 - 10);
    EXPECT_EQ(v, std::clamp(c.value, 0, 10));
  }
  // Ends a float cannot tell apart put the knob in the middle of its run.
  EXPECT_FLOAT_EQ(BTN_vert_slider_knob_y(70, 290, 1 << 30, (1 << 30) + 1, 5), (280 + 79) / 2.0f);
}

TEST_F(SliderTest, ArrowsStepByOneAndTheTrackPagesByTen) {
  const struct {
    float mouse_y;
    int start, want;
  } cases[] = {
      {295, 5, 4},    // 5 above the top: the up arrow
      {60, 5, 6},     // below the bottom: the down arrow
      {250, 5, 0},    // track above the knob (knob at 179.5): toward min, clamped at 0
      {250, 20, 10},  // above the range: knob at the bottom, 20 - 10 stays at max
      {100, 2, 10},   // track below the knob: +10, clamped
      {200, 5, 0},    // still above the knob: -10
      {330, 5, 5},    // beyond the arrow: nothing
  };
  for (const auto& c : cases) {
    release();
    press_at(100, c.mouse_y);
    int v = c.start;
    EXPECT_EQ(BTN_vert_slider(0, 100, 70, 290, 0, 10, &v), 0) << c.mouse_y;
    EXPECT_EQ(v, c.want) << c.mouse_y << " from " << c.start;
  }
  // More than 11 units to the side is outside every zone.
  release();
  press_at(112, 295);
  int v = 5;
  BTN_vert_slider(0, 100, 70, 290, 0, 10, &v);
  EXPECT_EQ(v, 5);
}

TEST_F(SliderTest, HoldingTheButtonRepeatsOnTheFiveTimesASecondTick) {
  int v = 5;
  press_at(100, 295);
  BTN_vert_slider(0, 100, 70, 290, 0, 10, &v);
  EXPECT_EQ(v, 4);
  // Held, but not yet a quarter second: nothing, tick or not.
  hold_at(100, 295);
  xtim.act_tick5 = 1;
  BTN_vert_slider(0, 100, 70, 290, 0, 10, &v);
  EXPECT_EQ(v, 4);
  // After a quarter second only the passes with the tick step.
  mnw.held_quarter = 1;
  int steps = 0;
  for (int pass = 0; pass < 6; ++pass) {
    hold_at(100, 295);
    xtim.act_tick5 = pass % 2;
    const int before = v;
    BTN_vert_slider(0, 100, 70, 290, 0, 10, &v);
    steps += before - v;
  }
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(v, 1);
}

TEST_F(SliderTest, DraggingTheKnobMapsTheMouseSlightlyWiderThanTheKnobRuns) {
  int v = 0;
  press_at(100, 282);  // 2 above the knob's centre (280): grabbed
  EXPECT_EQ(BTN_vert_slider(1, 100, 70, 290, 0, 10, &v), 1);
  EXPECT_EQ(v, 0);
  const struct {
    float mouse_y;
    int want;
  } drag[] = {{279, 0}, {180, 5}, {81, 10}, {20, 10}, {400, 0}, {160, 6}};
  for (const auto& d : drag) {
    hold_at(500, d.mouse_y);  // far to the side: a grabbed knob still follows
    EXPECT_EQ(BTN_vert_slider(1, 100, 70, 290, 0, 10, &v), 1);
    EXPECT_EQ(v, d.want) << d.mouse_y;
    EXPECT_EQ(BTN_vert_slider_drag_value(70, 290, 0, 10, d.mouse_y), d.want);
  }
  // While grabbed the knob is drawn in the highlight colour.
  EXPECT_EQ(rec.quads.back().col, 56);
  // Button up: the drag ends, the value stays.
  frame();
  mnw.button_held = 0;
  EXPECT_EQ(BTN_vert_slider(1, 100, 70, 290, 0, 10, &v), 0);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(rec.quads.back().col, 61);
  // Moving onto the knob with the button already down grabs it too.
  hold_at(100, BTN_vert_slider_knob_y(70, 290, 0, 10, 6) + 10);
  EXPECT_EQ(BTN_vert_slider(1, 100, 70, 290, 0, 10, &v), 1);
}

TEST_F(SliderTest, SlidersOfOneIndexShareTheirDragState) {
  int a = 0, b = 0, c = 0;
  press_at(100, 280);
  EXPECT_EQ(BTN_vert_slider(2, 100, 70, 290, 0, 10, &a), 1);
  EXPECT_EQ(BTN_vert_slider(2, 300, 70, 290, 0, 10, &b), 1);  // not under the mouse
  EXPECT_EQ(BTN_vert_slider(3, 500, 70, 290, 0, 10, &c), 0);
  hold_at(100, 81);
  BTN_vert_slider(2, 100, 70, 290, 0, 10, &a);
  BTN_vert_slider(2, 300, 70, 290, 0, 10, &b);
  BTN_vert_slider(3, 500, 70, 290, 0, 10, &c);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(c, 0);
}

TEST_F(SliderTest, EmptyRangesDrawTheTrackOnlyAndBadIndicesCrash) {
  int v = 7;
  press_at(100, 180);
  EXPECT_EQ(BTN_vert_slider(0, 100, 70, 290, 5, 5, &v), 0);
  EXPECT_EQ(BTN_vert_slider(0, 100, 70, 290, 5, 4, &v), 0);
  EXPECT_EQ(v, 7);
  std::vector<BTN_piece> track;
  BTN_frame0_pieces(100, 180, 220, &track);
  EXPECT_EQ(rec.quads.size(), 2 * track.size());
  // An odd middle is rounded for the track (half away from zero) instead of refused.
  frame();
  EXPECT_EQ(BTN_vert_slider(0, 100, 70, 291, 0, 10, &v), 0);
  EXPECT_DEATH(BTN_vert_slider(4, 100, 70, 290, 0, 10, &v), "");
}

TEST_F(SliderTest, HorizontalSliderFillKnobAndDrag) {
  float v = 0.5f;
  // Fill of 50 units in slot 70, knob at x 50.
  EXPECT_EQ(BTN_horz_slider(0, 100, 100, 70, 0, 1, &v, 1, "lo|hi{tip", "Caption"), 0);
  float fill_lo = 1e9, fill_hi = -1e9;
  for (const WID_recorded_quad& q : rec.quads)
    if (q.col == 70)
      for (float x : q.x) fill_lo = std::min(fill_lo, x), fill_hi = std::max(fill_hi, x);
  EXPECT_FLOAT_EQ(fill_lo, 0);
  EXPECT_FLOAT_EQ(fill_hi, 50);
  EXPECT_FLOAT_EQ(quad_centre_x(0), 50);
  EXPECT_FLOAT_EQ(quad_centre_y(0), 102);

  // Colour 85: no fill; interactive 0: no knob and the mouse is ignored.
  frame();
  BTN_horz_slider(0, 100, 100, 85, 0, 1, &v, 1, "", "");
  const size_t with_knob = rec.quads.size();
  frame();
  hold_at(80, 100);
  EXPECT_EQ(BTN_horz_slider(0, 100, 100, 85, 0, 1, &v, 0, "", ""), 0);
  EXPECT_EQ(rec.quads.size(), with_knob - 1);
  EXPECT_FLOAT_EQ(v, 0.5f);

  // Held within 20 units of the bar: the value follows the mouse, clamped at the ends.
  const struct {
    float mx, my;
    int result;
    float want;
  } drag[] = {{80, 100, 1, 0.8f}, {110, 119, 1, 1.0f}, {-15, 85, 1, 0.0f}, {30, 125, 0, 0.0f}};
  for (const auto& d : drag) {
    hold_at(d.mx, d.my);
    EXPECT_EQ(BTN_horz_slider(0, 100, 100, 70, 0, 1, &v, 1, "", ""), d.result) << d.mx;
    EXPECT_FLOAT_EQ(v, d.want) << d.mx;
  }
  // The help text shows over the bar only.
  frame();
  help.clear();
  mnw.button_held = 0;
  mnw.mouse_x = 50;
  mnw.mouse_y = 106;
  BTN_horz_slider(0, 100, 100, 70, 0, 1, &v, 1, "{over the bar", "");
  EXPECT_EQ(help, "over the bar");
}

TEST_F(SliderTest, HorizontalEndsAreKeptApart) {
  // Equal ends become a reversed range 0.01 wide: the knob and drag run from the smaller end.
  float v = 0;
  hold_at(100, 0);
  BTN_horz_slider(0, 0, 100, 70, 2, 2, &v, 1, "", "");
  EXPECT_NEAR(v, 2.01f, 1e-5);
  hold_at(0, 0);
  BTN_horz_slider(0, 0, 100, 70, 2, 2.001f, &v, 1, "", "");
  EXPECT_FLOAT_EQ(v, 2);
  hold_at(100, 0);
  BTN_horz_slider(0, 0, 100, 70, 2, 2.001f, &v, 1, "", "");
  EXPECT_NEAR(v, 2.01f, 1e-5);
}

}  // namespace
