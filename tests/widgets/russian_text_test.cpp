// Russian text is drawn narrowed; its wrapped lines must still stay inside their wrap width, as
// lines in the other languages do.
#include <algorithm>
#include <cmath>

#include "widget_fixture.h"
#include "widgets/font.h"

namespace {

class RussianText : public WidgetTest {
 protected:
  void TearDown() override {
    mnw.language = 0;
    TT_reset_font(2);
    WidgetTest::TearDown();
  }
};

// A paragraph of the installer's Russian texts wrapped at 300 units from x 10: no glyph of any
// line may end further right than the wrap width plus one glyph (a line may end one character
// past the width). Drawn with fractional advances but measured with whole ones, the lines came
// out tens of units too wide and ran out of their boxes.
TEST_F(RussianText, WrappedLinesStayInsideTheWrapWidth) {
  const std::string text =
      "Щёлкните по карте мира, чтобы выбрать сценерии для установки.  Сценерии, с которых снят "
      "выбор, будут удалены; выбранные сценерии будут установлены.  Если вы полетите над районом "
      "без установленных сценерий, то увидите только океан.  Please read this agreement before "
      "you install Velorn 10.";
  for (int lang : {0, 3}) {
    mnw.language = lang;
    TT_reset_font(2);
    frame();
    OGL_string(52, 10, 500, text, 300, 0, 0);
    ASSERT_GT(rec.quads.size(), 100u);
    float right = 0, widest_glyph = 0;
    for (const WID_recorded_quad& q : rec.quads) {
      right = std::max({right, q.x[0], q.x[1], q.x[2], q.x[3]});
      widest_glyph = std::max(widest_glyph, std::max({q.x[0], q.x[1], q.x[2], q.x[3]}) -
                                                std::min({q.x[0], q.x[1], q.x[2], q.x[3]}));
    }
    EXPECT_LE(right, 10 + 300 + widest_glyph + 1) << "language " << lang;
  }
}

// Right-aligned and centred lines (the labels left of fields and pop-ups, titles) are placed by
// the width the pen covers, so a label ends exactly at its x. Placed by the truncated width, the
// narrowed Russian "Имя установки:" ran about seven units past its x into the field it names.
TEST_F(RussianText, AlignedLinesEndWhereTheyAreAligned) {
  const std::string texts[] = {"Install Name:", "Имя установки:",
                               "Операционная система для загрузки Velorn:"};
  for (int lang : {0, 3}) {
    mnw.language = lang;
    TT_reset_font(2);
    for (const std::string& text : texts) {
      frame();
      OGL_string(52, 0, 300, text, 9999, 0, 0);
      ASSERT_FALSE(rec.quads.empty());
      const float left_at_0 = rec.quads.front().x[0];
      const float width = OGL_measure_string(text);  // every advance as drawn
      for (int just : {1, 2}) {
        frame();
        OGL_string(52, 400, 300, text, 9999, 0, just);
        ASSERT_FALSE(rec.quads.empty());
        const float shift = rec.quads.front().x[0] - left_at_0;
        // Glyphs are placed on whole pixels, here and in the line at x 0: within one unit.
        EXPECT_NEAR(shift, 400 - (just == 2 ? width : width / 2), 1.0f)
            << "language " << lang << ", alignment " << just << ": " << text;
      }
    }
  }
}

// Russian is drawn narrower, yet every glyph still advances by whole units: with fractional
// advances each glyph was put down up to a pixel off its place, and words ran together ("rn"
// read "m", the blank between capitals vanished, a colon merged into the letter before it).
TEST_F(RussianText, NarrowGlyphsAdvanceByWholeUnits) {
  const std::string sample =
      "Внимание: Velorn 10 уже установлен. ОТМЕНИТЬ ВСЮ УСТАНОВКУ! /tmp/velorn-demo/settings.txt";
  float english = 0;
  for (int lang : {0, 3}) {
    mnw.language = lang;
    TT_reset_font(2);
    TT_font_info* f = TT_get_font(0);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(sample.data());
    const unsigned char* e = b + sample.size();
    for (const unsigned char* p = b; p < e; p = TT_utf8_next(b, p, e)) {
      const float a = f->require_char(TT_utf8_decode(p, e));
      EXPECT_EQ(a, std::floor(a)) << "language " << lang << ", code point " << TT_utf8_decode(p, e);
    }
    const float width = OGL_measure_string(sample);
    if (lang == 0) english = width;
    else EXPECT_LT(width, english * 0.97f) << "Russian is drawn narrower";
  }
}

}  // namespace
