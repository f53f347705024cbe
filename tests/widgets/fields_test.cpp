// The digit wheel and its family, the character field and the longitude/latitude entry.
#include <cmath>

#include "widget_fixture.h"
#include "widgets/fields.h"

namespace {

class FieldsTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    BTN_number_hot_digit() = 0;
    BTN_chars_hot_digit() = 0;
  }
  // Clicks cell k of a number field at (x, y) (the row's cells start 2 units in).
  void click_cell(float x, float y, int k) {
    click_at(x + 2 + 10 * float(k) + 4, y + 3);
  }
  // Queues keys against this frame's ring; the next frame takes them.
  void keys(std::initializer_list<std::pair<int, int>> ks) {
    for (auto k : ks) BTN_dispatch_to_focus(k.first, k.second, 8);
    frame();
  }
};

const std::pair<int, int> kUp{30, 38}, kDown{31, 40}, kLeft{28, 37}, kRight{29, 39};
std::pair<int, int> ch(char c) { return {c, c >= 'a' && c <= 'z' ? c - 32 : c}; }

TEST_F(FieldsTest, DigitWheelKeysFollowTheCellsPlaceValues) {
  // 4 digits, 1 decimal, 0..500, from 123.4.
  float v = 123.4f;
  click_cell(100, 100, 1);
  EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 500, ""), 0);
  EXPECT_EQ(BTN_number_hot_digit(), 1);
  keys({ch('7')});
  EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 500, ""), 1);
  EXPECT_FLOAT_EQ(v, 173.4f);
  EXPECT_EQ(BTN_number_hot_digit(), 2);
  EXPECT_TRUE(called("fillrect 66 122.0"));  // the hot cell's highlight
  keys({kUp});
  BTN_flt_range(100, 100, &v, 4, 1, 0, 500, "");
  EXPECT_FLOAT_EQ(v, 174.4f);
  keys({kLeft, kLeft, kDown});
  BTN_flt_range(100, 100, &v, 4, 1, 0, 500, "");
  EXPECT_FLOAT_EQ(v, 74.4f);
  keys({kDown});  // -25.6, brought up to the range
  EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 500, ""), 1);
  EXPECT_FLOAT_EQ(v, 0);
  // Left from the first cell wraps to the last, Right from the last to the first.
  keys({kLeft});
  BTN_flt_range(100, 100, &v, 4, 1, 0, 500, "");
  EXPECT_EQ(BTN_number_hot_digit(), 3);
  keys({kRight});
  EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 1, 0, 500, ""), 0);  // moving is no change
  EXPECT_EQ(BTN_number_hot_digit(), 0);
  // 499 and Up on the first cell: 599, brought back to 500.
  v = 499;
  keys({kUp});
  BTN_flt_range(100, 100, &v, 4, 1, 0, 500, "");
  EXPECT_FLOAT_EQ(v, 500);
  // Typed digits wrap from the last cell to the first.
  v = 0;
  keys({ch('1'), ch('2'), ch('3'), ch('4'), ch('5')});
  BTN_flt_range(100, 100, &v, 4, 1, 0, 500, "");
  EXPECT_FLOAT_EQ(v, 500);  // 123.4, then 5 over the first cell: 523.4, held at the range
}

TEST_F(FieldsTest, SignsAndRanges) {
  const struct {
    char key;
    float min, max, start, want;
    int changed;
  } cases[] = {
      {'-', 0, 500, 12, 0, 1},      // -12, brought back to 0
      {'+', 0, 500, 12, 12, 0},     // no negative range: nothing
      {'-', -50, 50, 12, -12, 1},
      {'+', -50, 50, -12, 12, 1},
      {'-', -50, -10, -12, -12, 0}, // max below 0: "-" does nothing
      {'+', -50, -10, -12, -10, 1}, // +12, held at the range
  };
  for (const auto& c : cases) {
    float v = c.start;
    click_cell(100, 100, 0);
    BTN_flt_range(100, 100, &v, 3, 0, c.min, c.max, "");
    keys({ch(c.key)});
    EXPECT_EQ(BTN_flt_range(100, 100, &v, 3, 0, c.min, c.max, ""), c.changed) << c.key << c.min;
    EXPECT_FLOAT_EQ(v, c.want) << c.key << " " << c.min << ".." << c.max;
  }
  // What the cells can show, and the family's default ranges.
  const struct {
    int digits, decimals;
    float lim;
  } lims[] = {{3, 0, 999}, {4, 1, 999.9f}, {2, 2, 0.99f}, {1, 0, 9}, {10, 0, 9999999999.0f}};
  for (const auto& l : lims) EXPECT_FLOAT_EQ(BTN_number_lim(l.digits, l.decimals), l.lim);
  float v = 5000;
  BTN_flt(100, 100, &v, 3, 0, 1, "");
  EXPECT_FLOAT_EQ(v, 999);
  v = -5000;
  BTN_flt(100, 100, &v, 3, 0, 1, "");
  EXPECT_FLOAT_EQ(v, -999);
  v = -5;
  BTN_flt(100, 100, &v, 3, 0, 0, "");
  EXPECT_FLOAT_EQ(v, 0);
  // Snapped to the shown decimals, halves away from zero.
  v = 1.25f;
  BTN_flt(100, 100, &v, 3, 1, 1, "");
  EXPECT_FLOAT_EQ(v, 1.3f);
  v = -1.25f;
  BTN_flt(100, 100, &v, 3, 1, 1, "");
  EXPECT_FLOAT_EQ(v, -1.3f);
}

TEST_F(FieldsTest, ArrowClicksStepTheCellsUnderTheMouseWithoutFocus) {
  const struct {
    float mx, my;
    float want;
    int cursor;
  } clicks[] = {
      {125, 112, 10, 20},   // cell 2 of 4, upper band: +10 (x 120..130)
      {125, 90, -10, 21},   // lower band: -10
      {120, 120, 110, 20},  // on the boundary of cells 1 and 2: both step
      {100, 124, 1000, 20}, // first cell's left edge
      {140, 83, -1, 21},    // last cell's right edge, bottom of the band
      {141, 110, 0, 0},     // right of the row: nothing
      {125, 125, 0, 0},     // above the band
  };
  for (const auto& c : clicks) {
    float v = 0;
    click_at(c.mx, c.my);
    const int changed = BTN_flt_range(100, 100, &v, 4, 0, -9999, 9999, "");
    EXPECT_FLOAT_EQ(v, c.want) << c.mx << "," << c.my;
    EXPECT_EQ(changed, c.want != 0 ? 1 : 0);
    EXPECT_EQ(mnw.cursor_kind, c.cursor) << c.mx << "," << c.my;
    EXPECT_EQ(focus_id, 0);
  }
  // With decimals the places divide down: cell 3 of 4 with 2 decimals is 0.01.
  float v = 0;
  click_at(135, 110);
  BTN_flt_range(100, 100, &v, 4, 2, 0, 99, "");
  EXPECT_FLOAT_EQ(v, 0.01f);
  // A menu open: no band.
  mbar.open_menu = 3;
  click_at(135, 110);
  EXPECT_EQ(BTN_flt_range(100, 100, &v, 4, 2, 0, 99, ""), 0);
}

TEST_F(FieldsTest, FamilyMembersPassTheirValuesAsTheySay) {
  // BTN_int: 42 in two digits; Up on the first cell gives 52.
  int i = 42;
  click_cell(100, 100, 0);
  BTN_int(100, 100, &i, 2, 0, "");
  keys({kUp});
  EXPECT_EQ(BTN_int(100, 100, &i, 2, 0, ""), 1);
  EXPECT_EQ(i, 52);
  // Ints are written back truncated toward zero every frame.
  i = -7;
  BTN_int_range(100, 100, &i, 2, -5, 5, "");
  EXPECT_EQ(i, -5);
  // BTN_dob_range leaves an untouched double alone, even outside its range; BTN_dob snaps it.
  double d = 0.123456789, e = 0.123456789, far = 7.5;
  frame();
  EXPECT_EQ(BTN_dob_range(300, 100, &d, 4, 3, 0, 1, ""), 0);
  EXPECT_EQ(d, 0.123456789);
  EXPECT_EQ(BTN_dob_range(300, 100, &far, 4, 3, 0, 1, ""), 0);
  EXPECT_EQ(far, 7.5);
  BTN_dob(300, 100, &e, 4, 3, 0, "");
  EXPECT_EQ(e, double(0.123f));
  // A change writes the double back.
  click_at(300 + 35, 110);  // upper band of cell 3: +0.001
  EXPECT_EQ(BTN_dob_range(300, 100, &d, 4, 3, 0, 1, ""), 1);
  EXPECT_EQ(d, double(0.124f));
  // Grid forms: column 2, row 3, 4 digits at (185, 175).
  float f = 0;
  click_at(185 + 5, 175 + 3);
  BTN_fltij(2, 3, &f, 4, 0, 0, "");
  EXPECT_EQ(focus_id, 185 * 8192 + 175);
  click_at(185 + 5, 175 + 3);
  BTN_flt_rangeij(2, 3, &f, 4, 0, 0, 10, "");
  EXPECT_EQ(focus_id, 185 * 8192 + 175);
  // BTN_weight never goes below 0.
  f = -3;
  BTN_weight(100, 100, &f, 3, 1, "");
  EXPECT_FLOAT_EQ(f, 0);
}

TEST_F(FieldsTest, CoordinateFieldsComposeTheirHelp) {
  float v = 1;
  mnw.mouse_x = 105;
  mnw.mouse_y = 103;
  BTN_xyz(100, 100, &v, -10, 10, "tail|m{tail", 'x', 3, 1);
  EXPECT_EQ(help, "This is how far to the side of the reference point the tail is. The reference "
                  "point may be any point on the aircraft, but you have to use the SAME reference "
                  "point for ALL the data you enter on the aircraft. The nose of the aircraft is "
                  "a typical reference point.");
  EXPECT_EQ(global_c_str_ram.substr(0, 14), "tail|m { This ");
  BTN_xyz(100, 100, &v, 1, "a|b{c", 'q', 3, 1);
  EXPECT_EQ(help.substr(0, 4), "c is");
  BTN_xyz(100, 100, &v, 1, "a|b{just this", '-', 3, 1);
  EXPECT_EQ(help, "just this");
}

TEST_F(FieldsTest, TypingOverHugeValuesStaysDefined) {
  // |value| x 10^decimals beyond 2^31 is held just below it before the digit arithmetic.
  const struct {
    float start;
    int digits, decimals, hot;
    char key;
    float want;
  } cases[] = {
      {3e9f, 10, 0, 0, '1', 1147483520.0f},    // 2147483520 with its top digit 2 -> 1
      {3e9f, 10, 0, 9, '7', 2147483520.0f},    // last digit 0 -> 7: below float precision
      {-3e9f, 10, 0, 0, '0', -147483520.0f},   // the sign is kept
      {25000000.0f, 10, 2, 1, '9', 29474835.2f},   // 21474835.20 with its second digit 1 -> 9
  };
  for (const auto& c : cases) {
    float v = c.start;
    click_cell(100, 100, c.hot);
    BTN_flt_range(100, 100, &v, c.digits, c.decimals, -1e12f, 1e12f, "");
    v = c.start;
    keys({ch(c.key)});
    BTN_flt_range(100, 100, &v, c.digits, c.decimals, -1e12f, 1e12f, "");
    EXPECT_FLOAT_EQ(v, c.want) << c.start << " key " << c.key;
    EXPECT_TRUE(std::isfinite(v));
  }
}

TEST_F(FieldsTest, CharacterWheel) {
  const struct {
    char c;
    int step;
    char want;
  } steps[] = {{'A', 1, 'B'}, {' ', -1, '-'}, {'-', 1, ' '}, {'0', -1, ' '},
               {'9', 1, 'A'}, {'z', 1, '-'},  {'?', 1, '1'},  {0, -1, ' '}};  // not in it: "0"
  for (const auto& s : steps) EXPECT_EQ(BTN_chars_step(s.c, s.step), s.want) << int(s.c);

  char text[4] = {'A', 'B', ' ', 0};
  click_at(100 + 3, 103);  // the first cell
  BTN_chars(100, 100, text, 3, "Code{help");
  EXPECT_EQ(BTN_chars_hot_digit(), 0);
  keys({kDown});
  BTN_chars(100, 100, text, 3, "");
  EXPECT_STREQ(text, "BB ");
  keys({kRight, kRight, kUp});
  BTN_chars(100, 100, text, 3, "");
  EXPECT_STREQ(text, "BB-");
  keys({kRight, ch('x'), ch('?'), ch('7'), ch('-')});
  BTN_chars(100, 100, text, 3, "");
  EXPECT_STREQ(text, "X7-");  // ? ignored; "-" wrote the third cell, wrapping to the first
  EXPECT_EQ(BTN_chars_hot_digit(), 0);
  EXPECT_EQ(text[3], 0);  // never the terminator
  // A click in a cell's upper band steps it back, the lower band forward; the row itself only
  // focuses.
  char zero[3] = {'0', 'Q', 0};
  click_at(104, 115);
  BTN_chars(200, 100, zero, 2, "");
  EXPECT_STREQ(zero, "0Q");  // not this field
  click_at(204, 115);
  BTN_chars(200, 100, zero, 2, "");
  EXPECT_EQ(zero[0], ' ');
  EXPECT_EQ(mnw.cursor_kind, 20);
  click_at(214, 90);
  BTN_chars(200, 100, zero, 2, "");
  EXPECT_EQ(zero[1], 'R');
  EXPECT_EQ(mnw.cursor_kind, 21);
  click_at(214, 103);
  BTN_chars(200, 100, zero, 2, "");
  EXPECT_EQ(zero[1], 'R');
  EXPECT_EQ(BTN_chars_hot_digit(), 1);
}

TEST_F(FieldsTest, LatitudeAndLongitudeInDegreesAndMinutes) {
  float x = 100, y = 400, lon = -0.5f, lat = 45.75f;
  EXPECT_EQ(enter_lat_lon(&x, &y, &lon, &lat), 0);
  EXPECT_FLOAT_EQ(y, 300);
  EXPECT_FLOAT_EQ(lon, -0.5f);
  EXPECT_FLOAT_EQ(lat, 45.75f);
  // The upper arrow of the latitude's first degree cell (x 110..120 at y 300): 55 degrees.
  y = 400;
  click_at(112, 315);
  EXPECT_EQ(enter_lat_lon(&x, &y, &lon, &lat), 1);
  EXPECT_FLOAT_EQ(lat, 55.75f);
  // The longitude's minutes (x 150, y 350, 5 digits, 3 decimals): its first cell steps 10
  // minutes; with 0 degrees the minutes keep the sign.
  y = 400;
  click_at(152, 340);
  enter_lat_lon(&x, &y, &lon, &lat);
  EXPECT_NEAR(lon, -40.0f / 60, 1e-6);
  // West of -1 the minutes count away from zero.
  lon = -1.5f;
  y = 400;
  click_at(152, 365);
  enter_lat_lon(&x, &y, &lon, &lat);
  EXPECT_NEAR(lon, -1 - 40.0f / 60, 1e-6);
}

}  // namespace
