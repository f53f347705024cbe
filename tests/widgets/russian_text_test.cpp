// Russian text is drawn narrowed; its wrapped lines must still stay inside their wrap width, as
// lines in the other languages do.
#include <algorithm>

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

}  // namespace
