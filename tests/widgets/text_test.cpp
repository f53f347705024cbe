// Text: UTF-8 stepping, where lines break, the glyph cache and its atlas, the string drawer and
// the fixed-cell numbers.
#include <cmath>
#include <cstring>

#include "widget_fixture.h"
#include "widgets/text_layout.h"

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(Utf8Test, DecodesAndStepsByWholeCharacters) {
  struct row {
    const char* text;
    unsigned first;  // decoded code point at the start
    int step;        // bytes to the next character
  };
  const row rows[] = {
      {"A", 'A', 1},
      {"\xC3\xA9x", 0xE9, 2},                // é
      {"\xE2\x9C\x93x", 0x2713, 3},          // a check mark
      {"\xF0\x9F\x98\x80x", 0x1F600, 4},     // beyond the basic plane
      {"\x80x", 0, 1},                       // stray continuation byte
      {"\xFFx", 0, 1},                       // never valid
      {"\xC3x", (0x03u << 6) | ('x' & 0x3F), 1},  // lead byte without its continuation
  };
  for (const row& r : rows) {
    const unsigned char* b = U(r.text);
    const unsigned char* e = b + std::strlen(r.text);
    EXPECT_EQ(TT_utf8_decode(b, e), r.first) << r.text;
    EXPECT_EQ(TT_utf8_next(b, b, e) - b, r.step) << r.text;
  }
  // Stepping from inside a character goes to the start of the next one.
  const unsigned char* t = U("a\xE2\x9C\x93z");
  EXPECT_EQ(TT_utf8_next(t, t + 2, t + 5) - t, 4);
  // A character cut off by the end never steps past it.
  const unsigned char* cut = U("\xE2\x9C");
  EXPECT_EQ(TT_utf8_next(cut, cut, cut + 2), cut + 2);
}

TEST(Utf8Test, CutsOnlyBetweenCharacters) {
  const std::string s = "ab\xC3\xA9\xE2\x9C\x93";  // a b é ✓ : 2 + 2 + 3 bytes
  EXPECT_EQ(TT_utf8_cut(s, 2), 2u);
  EXPECT_EQ(TT_utf8_cut(s, 3), 2u);  // inside é
  EXPECT_EQ(TT_utf8_cut(s, 4), 4u);
  EXPECT_EQ(TT_utf8_cut(s, 6), 4u);  // inside ✓
  EXPECT_EQ(TT_utf8_cut(s, 7), 7u);
  EXPECT_EQ(TT_utf8_cut(s, 99), 99u);
}

// Every character 10 units wide.
float ten(void*, unsigned) { return 10.5f; }

struct layout_case {
  const char* text;
  float wrap;
  std::vector<std::string> lines;  // the lines as drawn
};

// Runs OGL_string's line loop over the layout rule alone.
std::vector<std::string> lines_of(const std::string& text, float wrap) {
  std::vector<std::string> out;
  const unsigned char* b = U(text.c_str());
  const unsigned char* e = b + text.size();
  const unsigned char* p = b;
  while (true) {
    const TT_line l = TT_layout_line(b, p, e, wrap, 0, ten, nullptr);
    out.emplace_back(reinterpret_cast<const char*>(p), size_t(l.end - p));
    p = l.end;
    if (p < e && (*p == 13 || *p == 10)) p = TT_utf8_next(b, p, e);
    while (p < e && *p == 32) ++p;
    if (p >= e) return out;
  }
}

TEST(LineLayoutTest, BreaksAtBlanksLineEndsAndLongWords) {
  const layout_case cases[] = {
      {"a\nb", 200, {"a", "b"}},
      {"a\n", 200, {"a"}},                 // a trailing line feed adds no line
      {"ab\r\ncd", 200, {"ab", "", "cd"}},  // CR LF: one line end, then an empty line
      {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"aaa bbb    ccc", 75, {"aaa bbb", "ccc"}},  // blanks at a line start are dropped
      {"  lead", 200, {"  lead"}},               // ...but not on the first line
      // 15 characters of 10 units at wrap 100: cut after the tenth, the one reaching 100.
      {"abcdefghijklmno", 100, {"abcdefghij", "klmno"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 20, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // cut between characters
  };
  for (const layout_case& c : cases) EXPECT_EQ(lines_of(c.text, c.wrap), c.lines) << c.text;
}

TEST(LineLayoutTest, WidthIsTruncatedAdvancesOrTheFixedCell) {
  const unsigned char* b = U("abc def");
  TT_line l = TT_layout_line(b, b, b + 7, 0, 0, ten, nullptr);
  EXPECT_EQ(l.end, b + 7);
  EXPECT_FLOAT_EQ(l.width, 70);  // 10.5 counts as 10
  l = TT_layout_line(b, b, b + 7, 0, 6, ten, nullptr);
  EXPECT_FLOAT_EQ(l.width, 42);
  // Ended by a line feed: the width of the characters before it.
  const unsigned char* n = U("ab\ncd");
  l = TT_layout_line(n, n, n + 5, 0, 0, ten, nullptr);
  EXPECT_EQ(l.end, n + 2);
  EXPECT_FLOAT_EQ(l.width, 20);
}

TEST(GlyphCopyTest, ReadsRowsThroughThePitch) {
  // A 3 x 2 glyph stored with rows padded to 8 bytes, and the same stored bottom row first.
  const unsigned char padded[16] = {0, 64, 128, 9, 9, 9, 9, 9, 192, 255, 0, 9, 9, 9, 9, 9};
  const unsigned char upward[16] = {192, 255, 0, 9, 9, 9, 9, 9, 0, 64, 128, 9, 9, 9, 9, 9};
  std::vector<unsigned char> a(size_t(TT_ATLAS_COLS) * 4, 7), b(a);
  TT_copy_glyph(padded, 2, 3, 8, false, a.data(), 5, 1);
  TT_copy_glyph(upward, 2, 3, -8, false, b.data(), 5, 1);
  const unsigned char want_top[3] = {0, 84, 146}, want_bottom[3] = {203, 255, 0};
  for (auto* atlas : {&a, &b}) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ((*atlas)[1 * TT_ATLAS_COLS + 5 + i], want_top[i]);
      EXPECT_EQ((*atlas)[2 * TT_ATLAS_COLS + 5 + i], want_bottom[i]);
    }
    EXPECT_EQ((*atlas)[1 * TT_ATLAS_COLS + 8], 7);  // nothing written past the glyph's width
  }
}

class FontTest : public WidgetTest {};

TEST_F(FontTest, CachesGlyphsOnceAndTabsNever) {
  TT_font_info* f = TT_get_font(0);
  const float a = f->require_char('A');
  EXPECT_GT(a, 5);
  const size_t cached = f->glyphs.size();
  const int dirty_rows = f->atlas_rows;
  EXPECT_EQ(f->require_char('A'), a);
  EXPECT_EQ(f->glyphs.size(), cached);
  EXPECT_EQ(f->atlas_rows, dirty_rows);
  EXPECT_EQ(f->require_char(9), 0);
  EXPECT_EQ(f->find(9), nullptr);
}

TEST_F(FontTest, AFullAtlasStartsOverInsteadOfGrowingPastItsBound) {
  TT_font_info f(1021);
  f.clear("RESOURCE:DejaVuSans.ttf", 10.5f);
  f.max_rows = 32;
  const int gen = f.generation;
  for (unsigned cp = 0x410; cp < 0x410 + 400; ++cp) {  // Cyrillic and beyond: many glyphs
    f.require_char(cp);
    ASSERT_LE(f.atlas_rows, 32);
    for (const auto& g : f.glyphs) {
      ASSERT_LE(g.second.y1, f.atlas_rows);
      ASSERT_LE(g.second.x1, TT_ATLAS_COLS);
    }
  }
  EXPECT_GT(f.generation, gen);
  // The string drawer measures again when its glyphs left the atlas: every visible glyph of
  // the line is drawn.
  TT_get_font(0)->max_rows = 16;
  std::string line;
  for (unsigned cp = 0x430; cp < 0x450; ++cp) {
    char buf[4];
    line.append(buf, size_t(BTN_utf8_encode(cp, buf)));
  }
  OGL_string(52, 10, 100, line, 9999, 0, 0);
  EXPECT_EQ(rec.quads.size(), 32u);
  tt_font[0]->max_rows = TT_SCRATCH_ROWS;
}

TEST_F(FontTest, RussianIsNarrowerAfterAReset) {
  TT_get_font(0);
  const float wide = OGL_measure_string("Wide text");
  mnw.language = 3;
  TT_reset_font(2);
  const float narrow = OGL_measure_string("Wide text");
  mnw.language = 0;
  TT_reset_font(2);
  // Drawn at 0.9 of the width and hinted to whole advances: narrower, by about a tenth.
  EXPECT_LT(narrow, wide);
  EXPECT_GE(narrow, wide * 0.85f);
  EXPECT_FLOAT_EQ(OGL_measure_string("Wide text"), wide);
}

TEST_F(FontTest, StringsReturnTheNextLineAndDrawOneQuadPerVisibleGlyph) {
  EXPECT_EQ(OGL_string(52, 10, 100, "", 200, 0, 0), 100);
  EXPECT_TRUE(rec.quads.empty());
  EXPECT_EQ(OGL_string(52, 10, 100, "   ", 200, 0, 0), 90);
  EXPECT_EQ(OGL_string(52, 10, 100, "a\nb", 9999, 0, 0), 100);
  ASSERT_EQ(rec.quads.size(), 2u);
  EXPECT_EQ(rec.quads[0].x[0], rec.quads[1].x[0] - (std::floor(10 + TT_get_font(0)->find('b')->left) -
                                                    std::floor(10 + TT_get_font(0)->find('a')->left)));
  rec.quads.clear();
  EXPECT_EQ(OGL_string(52, 10, 100, "a\nb", 200, 0, 0), 80);
  ASSERT_EQ(rec.quads.size(), 2u);
  EXPECT_FLOAT_EQ(rec.quads[0].y[0] - rec.quads[1].y[0],
                  10 + TT_get_font(0)->find('a')->bottom - TT_get_font(0)->find('b')->bottom);
  EXPECT_EQ(OGL_string(52, 10, 100, "a\r\nb", 200, 0, 0), 70);
  EXPECT_EQ(OGL_string(52, 10, 100, "a\n", 200, 0, 0), 90);
  // The window origin is added to what is drawn, not to what is returned.
  wins.org_x = 100;
  wins.org_y = 50;
  rec.quads.clear();
  EXPECT_EQ(OGL_string(52, 10, 100, "i", 200, 0, 0), 90);
  ASSERT_EQ(rec.quads.size(), 1u);
  EXPECT_GE(rec.quads[0].x[0], 110);
  EXPECT_GE(rec.quads[0].y[0], 149);
}

TEST_F(FontTest, FixedCellsAndJustification) {
  // Charset 4: every character, blanks and tabs included, takes 10 units.
  OGL_string(52, 0, 50, "1\t 1", 9999, 4, 0);
  ASSERT_EQ(rec.quads.size(), 2u);
  EXPECT_FLOAT_EQ(rec.quads[1].x[0] - rec.quads[0].x[0], 30);
  EXPECT_EQ(rec.quads[0].tex_ref, 1022);  // the bold face
  // Centred on x: a line ended by a line feed is centred on its own characters.
  rec.quads.clear();
  OGL_string(52, 200, 50, "MM\nMMMMMM", 9999, 0, 1);
  const float m = float(int(TT_get_font(0)->find('M')->advance));
  const float left = std::floor(TT_get_font(0)->find('M')->left);
  ASSERT_EQ(rec.quads.size(), 8u);
  EXPECT_FLOAT_EQ(rec.quads[0].x[0], std::floor(200 - m + left));
  EXPECT_FLOAT_EQ(rec.quads[2].x[0], std::floor(200 - 3 * m + left));
  rec.quads.clear();
  OGL_string(52, 200, 50, "M", 9999, 0, 2);
  EXPECT_FLOAT_EQ(rec.quads[0].x[0], std::floor(200 - m + left));
}

TEST_F(FontTest, MeasureAndFit) {
  const std::string t = "hello world";
  const unsigned char* b = U(t.c_str());
  const unsigned char* e = b + t.size();
  const float w = OGL_measure_string(t);
  EXPECT_FLOAT_EQ(OGL_measure_range(b, e), w);
  EXPECT_EQ(OGL_measure_range(e, b), 0);
  EXPECT_EQ(OGL_measure_string(std::string("ab\0cd", 5)), OGL_measure_string("ab"));
  EXPECT_EQ(OGL_fit_forward(b, e, w), e);
  EXPECT_EQ(OGL_fit_reverse(b, e, w), b);
  EXPECT_EQ(OGL_fit_forward(b, b, 50), b);
  EXPECT_EQ(OGL_fit_forward(b, e, 1), b);  // not even the first character fits
  EXPECT_EQ(OGL_fit_reverse(b, e, 1), e);
  const float hello = OGL_measure_string("hello");
  EXPECT_EQ(OGL_fit_forward(b, e, hello + 0.01f), b + 5);
  EXPECT_EQ(OGL_fit_reverse(b, e, OGL_measure_string("world") + 0.01f), b + 6);
  // Fitting never splits a character.
  const std::string u = "\xC3\xA9\xC3\xA9\xC3\xA9";
  const unsigned char* ub = U(u.c_str());
  const unsigned char* r = OGL_fit_forward(ub, ub + 6, OGL_measure_string("\xC3\xA9") * 1.5f);
  EXPECT_EQ(r - ub, 2);
  r = OGL_fit_reverse(ub, ub + 6, OGL_measure_string("\xC3\xA9") * 1.5f);
  EXPECT_EQ(r - ub, 4);
}

// The pen position of each fixed-cell character drawn, from the quads (glyph left offsets
// taken off).
std::vector<std::pair<char, float>> cells(const WID_recorder& rec, const std::string& chars) {
  std::vector<std::pair<char, float>> out;
  TT_font_info* f = TT_get_font(1);
  size_t i = 0;
  for (const WID_recorded_quad& q : rec.quads) {
    const char c = chars[i++];
    out.push_back({c, q.x[0] - std::floor(f->find(static_cast<unsigned char>(c))->left)});
  }
  return out;
}

TEST_F(FontTest, NumbersInFixedCells) {
  OGL_number(54, 100, 40, 45, 3, 0, 4, format_plain, 0);
  EXPECT_EQ(cells(rec, "045"), (std::vector<std::pair<char, float>>{{'0', 100}, {'4', 110}, {'5', 120}}));
  rec.quads.clear();
  OGL_number(54, 100, 40, -45, 3, 0, 4, format_plain, 0);
  EXPECT_EQ(cells(rec, "-045"),
            (std::vector<std::pair<char, float>>{{'-', 91}, {'0', 100}, {'4', 110}, {'5', 120}}));
  rec.quads.clear();
  // 1,234.50: the separators in the half cells between the digits.
  OGL_number(54, 100, 40, 1234.5f, 6, 2, 4, format_plain, 0);
  EXPECT_EQ(cells(rec, ".,123450"),
            (std::vector<std::pair<char, float>>{{'.', 135}, {',', 105}, {'1', 100}, {'2', 110},
                                                 {'3', 120}, {'4', 130}, {'5', 140}, {'0', 150}}));
  rec.quads.clear();
  // An overflowing value draws zeros, never garbage.
  OGL_number(54, 100, 40, 1e30f, 3, 0, 4, format_plain, 0);
  EXPECT_EQ(rec.quads.size(), 3u);
}

}  // namespace

#include <malloc.h>

namespace {

TEST_F(FontTest, MeasuringCachedTextDoesNotAllocate) {
  const std::string text = "Measuring runs for every label of every frame: \xC3\xA9\xE2\x9C\x93";
  const unsigned char* b = U(text.c_str());
  OGL_measure_string(text);
  const size_t before = mallinfo2().uordblks;
  float sum = 0;
  for (int i = 0; i < 1000; ++i) {
    sum += OGL_measure_string(text);
    sum += float(OGL_fit_forward(b, b + text.size(), 100) - b);
    sum += float(OGL_fit_reverse(b, b + text.size(), 100) - b);
  }
  EXPECT_EQ(mallinfo2().uordblks, before);
  EXPECT_GT(sum, 0);
}

}  // namespace
