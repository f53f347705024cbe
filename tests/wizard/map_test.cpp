// The tile picker's mouse rules: which tile a click hits, what it chooses, and what a drag paints.
#include <gtest/gtest.h>

#include <cstring>

#include "wizard/map.h"

namespace {

class MapMouse : public ::testing::Test {
 protected:
  int want[TILE_LON][TILE_LAT] = {};
  world_map_state st;

  // The centre of tile (lon, lat) in view units.
  static float cx(int lon) { return map_x0 + map_cell * lon + map_cell / 2.0f; }
  static float cy(int lat) { return map_y0 + map_cell * lat + map_cell / 2.0f; }
  // A press, frames held at the points given, and the release.
  int drag(std::initializer_list<std::pair<float, float>> points) {
    int changed = 0, first = 1;
    float x = 0, y = 0;
    for (auto& p : points) {
      x = p.first;
      y = p.second;
      changed |= world_map_mouse(want, x, y, first, 1, st);
      first = 0;
    }
    world_map_mouse(want, x, y, 0, 0, st);  // the release frame paints nothing
    return changed;
  }
  int count() const {
    int n = 0;
    for (auto& col : want)
      for (int v : col) n += v != 0;
    return n;
  }
};

TEST_F(MapMouse, ClickTogglesTheTileUnderTheMouse) {
  EXPECT_EQ(drag({{cx(6), cy(13)}}), 1);
  EXPECT_EQ(want[6][13], 1);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(drag({{cx(6), cy(13)}}), 1);
  EXPECT_EQ(want[6][13], 0);
  EXPECT_EQ(count(), 0);
  // The grid's corners: south-west and north-east tiles.
  drag({{map_x0 + 1.0f, map_y0 + 1.0f}});
  drag({{map_x0 + 503.0f, map_y0 + 251.0f}});
  EXPECT_EQ(want[0][0], 1);
  EXPECT_EQ(want[35][17], 1);
}

TEST_F(MapMouse, DragPaintsWithTheValueItsFirstTileChose) {
  want[3][3] = 1;  // already wanted: painted over with the same value
  EXPECT_EQ(drag({{cx(2), cy(2)}, {cx(3), cy(3)}, {cx(4), cy(4)}}), 1);
  for (int lon = 2; lon <= 4; ++lon)
    for (int lat = 2; lat <= 4; ++lat) EXPECT_EQ(want[lon][lat], 1) << lon << "," << lat;
  EXPECT_EQ(count(), 9);
  // Starting on a wanted tile deselects, also tiles the set has not got (nothing checks).
  drag({{cx(4), cy(4)}, {cx(5), cy(3)}});
  EXPECT_EQ(want[4][4], 0);
  EXPECT_EQ(want[4][3], 0);
  EXPECT_EQ(want[5][4], 0);
  EXPECT_EQ(want[3][3], 1);
}

TEST_F(MapMouse, ShrinkingTheRectangleKeepsWhatItPainted) {
  drag({{cx(10), cy(5)}, {cx(14), cy(9)}, {cx(11), cy(6)}});
  EXPECT_EQ(want[14][9], 1);
  EXPECT_EQ(want[12][8], 1);
  EXPECT_EQ(count(), 25);
}

TEST_F(MapMouse, DragFromOutsideTheGridUsesTheLastValueChosen) {
  // Nothing chosen yet: deselect.
  want[0][0] = 1;
  drag({{map_x0 - 20.0f, map_y0 - 20.0f}, {cx(1), cy(1)}});
  EXPECT_EQ(count(), 0);
  // A click that selected leaves "select" for the next drag from outside.
  drag({{cx(20), cy(10)}});
  drag({{map_x0 - 5.0f, cy(0)}, {cx(1), cy(0)}});
  EXPECT_EQ(want[0][0], 1);
  EXPECT_EQ(want[1][0], 1);
  EXPECT_EQ(want[20][10], 1);
  EXPECT_EQ(count(), 3);
  // A press outside that is released without moving paints nothing.
  EXPECT_EQ(drag({{map_x0 + 600.0f, cy(3)}}), 0);
}

TEST_F(MapMouse, ClickOnALineChoosesFromTheRightOrAboveAndPaintsNoTileAtFirst) {
  // The vertical line between tiles 4 and 5 of row 7: tile 5 (wanted) decides "deselect".
  want[5][7] = 1;
  const float line_x = map_x0 + map_cell * 5.0f;
  EXPECT_EQ(world_map_mouse(want, line_x, cy(7), 1, 1, st), 0);  // a point on a line: no overlap
  EXPECT_EQ(st.o_use, 0);
  EXPECT_EQ(want[5][7], 1);
  // Moving right into tile 5 now deselects it; tile 4 stays as it was.
  EXPECT_EQ(world_map_mouse(want, line_x + 3, cy(7), 0, 1, st), 1);
  EXPECT_EQ(want[5][7], 0);
  EXPECT_EQ(want[4][7], 0);
  world_map_mouse(want, line_x + 3, cy(7), 0, 0, st);

  // The corner shared by four tiles: the one above and to the right decides.
  want[8][9] = 0;
  want[7][8] = 1;
  world_map_mouse(want, map_x0 + map_cell * 8.0f, map_y0 + map_cell * 9.0f, 1, 0, st);
  EXPECT_EQ(st.o_use, 1);
}

TEST_F(MapMouse, ReleaseAndHoverChangeNothing) {
  want[1][1] = 1;
  int before[TILE_LON][TILE_LAT];
  std::memcpy(before, want, sizeof want);
  EXPECT_EQ(world_map_mouse(want, cx(1), cy(1), 0, 0, st), 0);
  EXPECT_EQ(world_map_mouse(want, cx(2), cy(1), 0, 0, st), 0);
  EXPECT_EQ(std::memcmp(before, want, sizeof want), 0);
}

}  // namespace

#include "files/translate.h"
#include "runtime/mnw.h"
#include "widgets/font.h"
#include "wizard/language_fixture.h"
#include "wizard/text_format.h"
#include "wizard/wizard.h"

namespace {

// Select All and Select None stand right of the disk-space panel's first two lines in every
// language, with their whole labels inside them; English keeps the sheet's spans. The French,
// German and Italian spans are so wide that the pair covered the panel's lines.
TEST(WorldMapButtons, StayRightOfTheDiskSpacePanelInEveryLanguage) {
  for (int lang = 0; lang < 6; ++lang) {
    use_language(lang);
    const world_map_buttons b = world_map_button_cols(lang);
    if (lang == 0) {
      EXPECT_EQ(b.all_u0, btn_cuts[3][0]);
      EXPECT_EQ(b.all_u1, btn_cuts[4][0]);
      EXPECT_EQ(b.none_u0, btn_cuts[4][0]);
      EXPECT_EQ(b.none_u1, btn_cuts[5][0]);
    }
    const float frame_left = 765 - (b.none_u1 - b.none_u0 + 20) - (b.all_u1 - b.all_u0) - 10;
    EXPECT_GE(frame_left, world_map_buttons_min_x) << "language " << lang;

    // The labels' ink lies within the columns drawn, and the columns within the label's span.
    float l = 0, r = 0;
    ASSERT_TRUE(btn_label_ink(3, lang, &l, &r)) << "language " << lang;
    EXPECT_GT(r - l, 20) << "language " << lang;
    EXPECT_LE(b.all_u0, l);
    EXPECT_GE(b.all_u1, r);
    EXPECT_GE(b.all_u0, btn_cuts[3][lang]);
    EXPECT_LE(b.all_u1, btn_cuts[4][lang]);
    ASSERT_TRUE(btn_label_ink(4, lang, &l, &r));
    EXPECT_LE(b.none_u0, l);
    EXPECT_GE(b.none_u1, r);
    EXPECT_GE(b.none_u0, btn_cuts[4][lang]);
    EXPECT_LE(b.none_u1, btn_cuts[5][lang]);

    // The panel's first two lines fit their room even for a large disk (18000 GB, 9000 GB free).
    std::string text;
    disk_space_text(18000ull * 1073741824ull, 9000ull * 1073741824ull, 5e6f, "", "", &text);
    for (int line = 0; line < 2; ++line) {
      const size_t from = line == 0 ? 0 : text.find('\n') + 1;
      const std::string one = text.substr(from, text.find('\n', from) - from);
      EXPECT_LE(OGL_measure_string(one), world_map_panel_room) << one;
    }
  }
  use_language(0);
}

}  // namespace
