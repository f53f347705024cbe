// The editing engine with a host of fixed-width characters (every byte 10 units, a UTF-8
// character as wide as one byte per character), so that every offset is easy to reason about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/font.h"
#include "widgets/ogle.h"

namespace {

struct host : OGLE {
  std::string text;
  float wrap = 1000;        // logical width
  float vis[4] = {0, 0, 100, 22};
  float scroll[2] = {0, 0};
  std::vector<std::vector<float>> selections;  // DrawSelection calls
  std::vector<std::string> drawn;              // DrawString calls
  float height = 0;

  static int chars(const char* a, const char* b) {
    int n = 0;
    for (const char* p = a; p < b; ++p) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
  }
  void GetVisibleBounds(float b[4]) override { std::copy(vis, vis + 4, b); }
  void GetLogicalBounds(float b[4]) override {
    b[0] = vis[0] - scroll[0];
    b[1] = vis[1] - scroll[1];
    b[2] = b[0] + wrap;
    b[3] = vis[3] - scroll[1];
  }
  void SetLogicalHeight(float h) override { height = h; }
  void ScrollTo(float o[2]) override {
    scroll[0] = o[0];
    scroll[1] = o[1];
  }
  void GetText(const char** b, const char** e) override {
    *b = text.data();
    *e = text.data() + text.size();
  }
  void ReplaceText(int a, int b, const char* p, const char* q) override {
    text.replace(size_t(a), size_t(b - a), p ? std::string(p, q) : std::string());
  }
  float GetLineHeight() override { return 11; }
  float MeasureString(const char* a, const char* b) override { return 10.0f * chars(a, b); }
  int FitStringFwd(const char* a, const char* b, float w) override {
    const char* p = a;
    float sum = 0;
    while (p < b) {
      const char* n = MBCS_Next(p);
      sum += 10;
      if (sum > w) break;
      p = n;
    }
    return int(p - a);
  }
  int FitStringRev(const char*, const char*, float) override { return 0; }
  void DrawString(const char* a, const char* b, float, float) override { drawn.emplace_back(a, b); }
  void DrawSelection(float r[4]) override { selections.push_back({r[0], r[1], r[2], r[3]}); }
  const char* WordBreak(const char* p, const char* end) override {
    while (p < end && *p == ' ') ++p;
    while (p < end && *p != ' ' && *p != '\n' && *p != '\r') ++p;
    return p;
  }
  const char* MBCS_Next(const char* p) override {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text.data());
    return reinterpret_cast<const char*>(
        TT_utf8_next(b, reinterpret_cast<const unsigned char*>(p), b + text.size()));
  }
  int MBCS_NextPos(int o) override {
    if (o >= int(text.size())) return o + 1;
    return int(MBCS_Next(text.data() + o) - text.data());
  }
  int MBCS_PrevPos(int o) override {
    if (o <= 0) return -1;
    int p = o - 1;
    while (p > 0 && (static_cast<unsigned char>(text[size_t(p)]) & 0xC0) == 0x80) --p;
    return p;
  }

  OGLE_Rec* rec() { return rec_; }
  std::vector<int> lines() { return rec_->line_starts; }
  std::pair<int, int> sel() {
    int s, e;
    GetSelection(&s, &e);
    return {s, e};
  }
  void set(const std::string& t, float w = 1000) {
    text = t;
    wrap = w;
    Repaginate();
  }
};

TEST(OgleLayoutTest, Pagination) {
  host h;
  h.set("");
  EXPECT_EQ(h.lines(), std::vector<int>{0});
  EXPECT_FLOAT_EQ(h.height, 11);
  h.set("abc def", 45);  // fits "abc " only: the blank stays on the first line
  EXPECT_EQ(h.lines(), (std::vector<int>{0, 4}));
  h.set("ab\ncd");
  EXPECT_EQ(h.lines(), (std::vector<int>{0, 3}));
  h.set("abcdefgh", 35);  // a word wider than the line: a character per line until it fits
  EXPECT_EQ(h.lines(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // A wide word of two-byte characters is never cut inside one.
  h.set("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 25);
  EXPECT_EQ(h.lines(), (std::vector<int>{0, 2, 4}));
  // A line end after blanks ends the line.
  h.set("ab  \ncd");
  EXPECT_EQ(h.lines(), (std::vector<int>{0, 5}));
  // Shorter text drops the lines it no longer has.
  h.set("aaa bbb ccc ddd", 45);
  EXPECT_EQ(h.lines().size(), 4u);
  h.set("aaa", 45);
  EXPECT_EQ(h.lines(), std::vector<int>{0});
  EXPECT_EQ(OGLE_CharPosToLine(h.rec(), 2), 0);
}

TEST(OgleLayoutTest, DrawsLinesWithTheirLineEndsAndTheSelection) {
  host h;
  h.set("ab\ncd");
  h.SetSelection(1, 4);
  h.Draw(1);
  EXPECT_EQ(h.drawn, (std::vector<std::string>{"ab\n", "cd"}));
  ASSERT_EQ(h.selections.size(), 2u);
  EXPECT_EQ(h.selections[0], (std::vector<float>{10, 11, 1000, 22}));
  EXPECT_EQ(h.selections[1], (std::vector<float>{0, 0, 10, 11}));
  // The caret of an empty text sits at the left of line 0.
  h.selections.clear();
  h.set("");
  h.SetSelection(0, 0);
  h.Draw(1);
  ASSERT_EQ(h.selections.size(), 1u);
  EXPECT_EQ(h.selections[0], (std::vector<float>{0, 11, 0, 22}));
}

TEST(OgleKeysTest, ArrowsBackspaceAndTyping) {
  host h;
  h.set("abcdef");
  h.SetSelection(2, 2);
  h.Key(29, 1);
  h.Key(29, 1);
  EXPECT_EQ(h.sel(), std::make_pair(2, 4));
  EXPECT_EQ(h.rec()->active, 1);
  h.Key(28, 1);
  h.Key(28, 1);
  h.Key(28, 1);
  EXPECT_EQ(h.sel(), std::make_pair(1, 2));
  EXPECT_EQ(h.rec()->active, 0);
  h.Key(28, 0);  // a selection collapses to its start without moving further
  EXPECT_EQ(h.sel(), std::make_pair(1, 1));
  h.Key(28, 0);
  h.Key(28, 0);
  EXPECT_EQ(h.sel(), std::make_pair(0, 0));
  h.Key(8, 0);  // Backspace at 0 changes nothing
  EXPECT_EQ(h.text, "abcdef");
  h.SetSelection(6, 6);
  h.Key(29, 0);
  EXPECT_EQ(h.sel(), std::make_pair(6, 6));
  h.SetSelection(1, 3);
  h.Key('X', 0);  // typing replaces the selection
  EXPECT_EQ(h.text, "aXdef");
  EXPECT_EQ(h.sel(), std::make_pair(2, 2));
  h.SetSelection(1, 3);
  h.Key(8, 0);
  EXPECT_EQ(h.text, "aef");
  EXPECT_EQ(h.sel(), std::make_pair(1, 1));
  // A two-byte character goes in whole and Backspace takes it out whole.
  char e_acute[2] = {'\xC3', '\xA9'};
  h.Key_MBCS(2, e_acute, 0);
  EXPECT_EQ(h.text, "a\xC3\xA9" "ef");
  EXPECT_EQ(h.sel(), std::make_pair(3, 3));
  h.Key(28, 0);
  EXPECT_EQ(h.sel(), std::make_pair(1, 1));
  h.Key(29, 0);
  h.Key(8, 0);
  EXPECT_EQ(h.text, "aef");
  EXPECT_EQ(h.sel(), std::make_pair(1, 1));
}

TEST(OgleKeysTest, UpAndDownKeepTheirColumn) {
  host h;
  h.set("aaaa\nb\ncccc");  // lines at 0, 5, 7
  h.SetSelection(3, 3);
  h.Key(31, 0);
  EXPECT_EQ(h.sel(), std::make_pair(6, 6));  // the short line's end, before its line feed
  h.Key(31, 0);
  EXPECT_EQ(h.sel(), std::make_pair(10, 10));  // back at the remembered column
  h.Key(30, 0);
  h.Key(30, 0);
  EXPECT_EQ(h.sel(), std::make_pair(3, 3));
  // Shift-Down on the last line selects to the end; Shift-Up on the first to 0.
  h.SetSelection(8, 8);
  h.Key(31, 1);
  EXPECT_EQ(h.sel(), std::make_pair(8, 11));
  h.SetSelection(2, 2);
  h.Key(30, 1);
  EXPECT_EQ(h.sel(), std::make_pair(0, 2));
  EXPECT_EQ(h.rec()->active, 0);
}

TEST(OgleMouseTest, ClicksDragsAndScrolling) {
  host h;
  h.set("abc\ndef");
  h.Click(25, 100, 0);  // above the text
  EXPECT_EQ(h.sel(), std::make_pair(0, 0));
  h.Click(25, -100, 0);  // below the last line
  EXPECT_EQ(h.sel(), std::make_pair(7, 7));
  h.Click(25, 15, 0);  // line 0, between b and c
  EXPECT_EQ(h.sel(), std::make_pair(2, 2));
  h.Click(5, 5, 1);  // extend to line 1's start
  EXPECT_EQ(h.sel(), std::make_pair(2, 4));
  h.Drag(5, 15);  // the active end crosses the other: they swap
  EXPECT_EQ(h.sel(), std::make_pair(0, 2));
  EXPECT_EQ(h.rec()->active, 0);
  // A caret beyond the visible right edge scrolls it into view.
  h.set("abcdefghijklmnop");
  h.SetSelection(15, 15);
  h.RevealSelection();
  EXPECT_FLOAT_EQ(h.scroll[0], 50);
}

TEST(OgleEditTest, ReplacingMovesTheSelectionWithTheText) {
  host h;
  h.set("hello world");
  h.SetSelection(6, 11);
  h.DoReplaceText(0, 5, "hi", "hi" + 2);  // before the selection: it shifts
  EXPECT_EQ(h.text, "hi world");
  EXPECT_EQ(h.sel(), std::make_pair(3, 8));
  const char* w = "WORLD!";
  h.DoReplaceText(3, 8, w, w + 6);  // the selection itself: the new text stays selected
  EXPECT_EQ(h.sel(), std::make_pair(3, 9));
  h.SetSelection(9, 9);
  h.DoReplaceText(9, 9, w, w + 1);  // at the caret: the caret after it
  EXPECT_EQ(h.sel(), std::make_pair(10, 10));
  h.SetSelection(4, 6);
  h.DoReplaceText(2, 8, nullptr, nullptr);  // deleting around the selection
  EXPECT_EQ(h.sel(), std::make_pair(2, 2));
  h.SetSelection(50, 40);  // out of range: ordered and clamped
  EXPECT_EQ(h.sel(), std::make_pair(int(h.text.size()), int(h.text.size())));
}

}  // namespace
