// The one-line text entry driven frame by frame as the shell drives it: keys are dispatched
// against the previous frame's ring, then the frame draws the entries, which take their keys.
#include "widget_fixture.h"

namespace {

class EntryTest : public WidgetTest {
 protected:
  std::string a = "alpha", b = "beta";
  int changed_a = 0, changed_b = 0;
  int maxlen = 20;

  void SetUp() override {
    WidgetTest::SetUp();
    BTN_unfocus_any();
    focused_field_id = 0;
  }
  // One frame with two entries, a at (100, 200) and b at (100, 170).
  void draw(int grab_a = 0) {
    frame_keep_click();
    changed_a = BTN_enterstring(100, 200, &a, maxlen, "Host|{the host name", 120, grab_a);
    changed_b = BTN_enterstring(100, 170, &b, maxlen, "Port", 120, 0);
  }
  void frame_keep_click() {
    rec.quads.clear();
    rec.calls.clear();
    BTN_begin_focus_ring();
  }
  void key(int ch, int vkey, int flags = down) { BTN_dispatch_to_focus(ch, vkey, flags); }
  void type(const std::string& s) {
    for (char c : s) key(static_cast<unsigned char>(c), 0);
  }
  // Clicks into entry a at x and draws the frame (the press clears the focus first).
  void click_a(float x) {
    mnw.mouse_x = x;
    mnw.mouse_y = 203;
    mnw.click_now = 1;
    BTN_unfocus_any();
    draw();
    mnw.click_now = 0;
  }
  std::pair<int, int> sel() {
    int s, e;
    OGLE_GetSelection(ogle, &s, &e);
    return {s, e};
  }
};

TEST_F(EntryTest, ClickPlacesTheCaretAndTabSelectsAll) {
  draw();
  click_a(100 + OGL_measure_string("al") + 1);
  EXPECT_EQ(focus_id, 100 * 8192 + 200);
  EXPECT_EQ(sel(), std::make_pair(2, 2));
  draw();
  key(9, 9);  // Tab: on to b, whose whole text is selected
  draw();
  EXPECT_EQ(focus_id, 100 * 8192 + 170);
  EXPECT_EQ(sel(), std::make_pair(0, 4));
  type("z");
  draw();
  EXPECT_EQ(b, "z");
  EXPECT_EQ(changed_b, 1);
  EXPECT_EQ(changed_a, 0);
  // Return and Escape are left to the shell.
  draw();
  EXPECT_EQ(BTN_dispatch_to_focus(13, 13, down), 0);
  EXPECT_EQ(BTN_dispatch_to_focus(27, 27, down), 0);
}

TEST_F(EntryTest, GrabTakesTheFocusOnlyWhenNothingHoldsIt) {
  draw(1);
  EXPECT_EQ(focus_id, 100 * 8192 + 200);
  EXPECT_EQ(sel(), std::make_pair(0, 5));
  focus_id = 100 * 8192 + 170;
  draw(1);
  EXPECT_EQ(focus_id, 100 * 8192 + 170);
  BTN_window_has_focus();
  focus_id = 0;
  frame_keep_click();
  BTN_window_has_focus();
  BTN_enterstring(100, 200, &a, maxlen, "", 120, 1);
  EXPECT_EQ(focus_id, 0);
}

TEST_F(EntryTest, EditingKeysAndMaxLength) {
  draw(1);
  type("x");  // replaces the selected text
  draw(1);
  EXPECT_EQ(a, "x");
  key(8, 8);
  key(8, 8);  // Backspace at 0 does nothing more
  draw(1);
  EXPECT_EQ(a, "");
  maxlen = 5;
  type("abcdefg");
  draw(1);
  EXPECT_EQ(a, "abcde");
  // A character that would cross the limit is cut whole, never in half.
  a = "abcd";
  focused_field_id = 0;
  draw(1);
  OGLE_SetSelection(ogle, 4, 4);
  key(0xE9, 0);  // é: two bytes, one over
  draw(1);
  EXPECT_EQ(a, "abcd");
  // Delete, Home and End.
  maxlen = 20;
  a = "abcd";
  focused_field_id = 0;
  draw(1);
  key(0x01, 36);  // Home
  key(0x7F, 46);  // Delete removes the character after the caret
  draw(1);
  EXPECT_EQ(a, "bcd");
  key(0x04, 35, down | shift);  // Shift-End from 0 selects everything
  draw(1);
  EXPECT_EQ(sel(), std::make_pair(0, 3));
  key(0x7F, 46);
  draw(1);
  EXPECT_EQ(a, "");
  // Key-ups are dropped.
  key('q', 81, up);
  draw(1);
  EXPECT_EQ(a, "");
}

TEST_F(EntryTest, ClipboardCommands) {
  BTN_text_to_clipboard("previous");
  draw(1);
  OGLE_SetSelection(ogle, 2, 2);
  key(3, 67, down | command);  // Command-C with nothing selected copies the empty text
  draw(1);
  std::string clip = "untouched";
  EXPECT_FALSE(BTN_text_from_clipboard(clip));
  EXPECT_EQ(clip, "untouched");
  key(24, 88, down | command);  // Command-X with nothing selected types its character
  draw(1);
  EXPECT_EQ(a, std::string("al\x18pha"));
  a = "alpha";
  focused_field_id = 0;
  draw(1);
  OGLE_SetSelection(ogle, 1, 3);
  key(24, 88, down | command);
  draw(1);
  EXPECT_EQ(a, "aha");
  ASSERT_TRUE(BTN_text_from_clipboard(clip));
  EXPECT_EQ(clip, "lp");
  EXPECT_EQ(BTN_is_text_on_clipboard(), 1);
  // Paste over a selection leaves the pasted text selected; a paste that overflows is cut in
  // the same frame.
  OGLE_SetSelection(ogle, 0, 1);
  key(22, 86, down | command);
  draw(1);
  EXPECT_EQ(a, "lpha");
  EXPECT_EQ(sel(), std::make_pair(0, 2));
  maxlen = 6;
  BTN_text_to_clipboard("0123456789");
  OGLE_SetSelection(ogle, 4, 4);
  key(22, 86, down | command);
  draw(1);
  EXPECT_EQ(a, "lpha01");
}

TEST_F(EntryTest, KeysOfALostFocusAndAShortenedText) {
  draw(1);
  type("zz");
  focus_id = 100 * 8192 + 170;  // b took the focus in the frame the keys were queued for a
  draw();
  EXPECT_EQ(a, "alpha");
  EXPECT_EQ(b, "beta");
  // The caller shortens the text while the entry has the focus: the selection follows.
  focus_id = 0;
  focused_field_id = 0;
  draw(1);
  OGLE_SetSelection(ogle, 5, 5);
  a = "al";
  draw(1);
  EXPECT_EQ(sel(), std::make_pair(2, 2));
  type("!");
  draw(1);
  EXPECT_EQ(a, "al!");
}

TEST_F(EntryTest, DrawsItsWellLabelsTextAndHelp) {
  mnw.mouse_x = 150;
  mnw.mouse_y = 210;
  draw();
  EXPECT_EQ(help, "the host name");
  EXPECT_TRUE(called("scissors 99"));
  EXPECT_GT(quads_with_tex(TEX_SKIN), 0);
  EXPECT_GT(quads_with_tex(1021), 0);
  // With the focus, the caret is drawn as a line.
  draw(1);
  OGLE_SetSelection(ogle, 1, 1);
  draw(1);
  EXPECT_TRUE(called("line 54"));
}

TEST_F(EntryTest, CharBufferForm) {
  char buf[8] = "abc";
  draw();
  frame_keep_click();
  BTN_enterstring(100, 140, buf, 7, "", 100, 1);
  key(8, 8);
  frame_keep_click();
  EXPECT_EQ(BTN_enterstring(100, 140, buf, 7, "", 100, 1), 1);
  EXPECT_EQ(buf[0], 0);  // everything was selected and deleted
}

TEST(Utf8EncodeTest, OneToFourBytesAndNothingBeyond) {
  char out[4];
  EXPECT_EQ(BTN_utf8_encode('a', out), 1);
  EXPECT_EQ(BTN_utf8_encode(0xE9, out), 2);
  EXPECT_EQ(std::string(out, 2), "\xC3\xA9");
  EXPECT_EQ(BTN_utf8_encode(0x2713, out), 3);
  EXPECT_EQ(std::string(out, 3), "\xE2\x9C\x93");
  EXPECT_EQ(BTN_utf8_encode(0x1F600, out), 4);
  EXPECT_EQ(std::string(out, 4), "\xF0\x9F\x98\x80");
  EXPECT_EQ(BTN_utf8_encode(0x110000, out), 0);
}

}  // namespace
