// Buttons, check boxes, radio buttons and the choice list.
#include "widget_fixture.h"

namespace {

class ButtonTest : public WidgetTest {};

TEST_F(ButtonTest, PushButtons) {
  // Width 0 or less: the label's own width plus 21.
  EXPECT_FLOAT_EQ(BTN_action_width(0, "Go|right{help"), OGL_measure_string("Go") + 21);
  EXPECT_FLOAT_EQ(BTN_action_width(-5, "Go"), OGL_measure_string("Go") + 21);
  EXPECT_FLOAT_EQ(BTN_action_width(80, "Go"), 80);
  mnw.mouse_x = 145;
  mnw.mouse_y = 105;
  EXPECT_EQ(BTN_action(100, 100, 90, 0, 1, "Go{press it", "-"), 0);
  EXPECT_EQ(help, "press it");
  mnw.click_now = 1;
  EXPECT_EQ(BTN_action(100, 100, 90, 0, 1, "Go", "-"), 1);
  EXPECT_TRUE(called("swap"));  // the pressed look shows at once
  rec.calls.clear();
  EXPECT_EQ(BTN_action(100, 100, 90, 1, 1, "Go", "-"), 1);  // already on: no flash
  EXPECT_FALSE(called("swap"));
  mnw.mouse_x = 146;
  EXPECT_EQ(BTN_action(100, 100, 90, 0, 1, "Go", "-"), 0);
}

TEST_F(ButtonTest, ButtonWidthsInEveryLanguage) {
  // The same label measured in each language's font setting: Russian text is narrower.
  const char* label = "CANCEL THE WHOLE INSTALLATION!";
  float widths[6];
  for (int lang = 0; lang < 6; ++lang) {
    mnw.language = lang;
    TT_reset_font(2);
    widths[lang] = BTN_action_width(0, label);
  }
  mnw.language = 0;
  TT_reset_font(2);
  for (int lang = 1; lang < 6; ++lang)
    if (lang != 3) EXPECT_FLOAT_EQ(widths[lang], widths[0]);
  // Russian glyphs are 0.9 as wide, their advances rounded to whole units one by one.
  EXPECT_NEAR((widths[3] - 21) / (widths[0] - 21), 0.9f, 0.05f);
}

TEST_F(ButtonTest, CheckBoxesAndRadioButtons) {
  char c = 5;
  EXPECT_EQ(BTN_xchr(100, 100, &c, "Tick|me"), 0);
  EXPECT_EQ(quads_with_tex(TEX_SKIN), 2);  // ticked: the empty cell and the tick
  mnw.mouse_x = 108;
  mnw.mouse_y = 112;
  mnw.click_now = 1;
  EXPECT_EQ(BTN_xchr(100, 100, &c, "Tick"), 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(BTN_xchr(100, 100, &c, "Tick"), 1);
  EXPECT_EQ(c, 1);
  bool flag = false;
  EXPECT_EQ(BTN_xbol(100, 100, &flag, "x"), 1);
  EXPECT_TRUE(flag);
  unsigned char byte = 1;
  EXPECT_EQ(BTN_xbyt(100, 100, &byte, "x"), 1);
  EXPECT_EQ(byte, 0);
  // The label is not part of the box.
  mnw.mouse_x = 109;
  EXPECT_EQ(BTN_xchr(100, 100, &c, "Tick|long right label"), 0);
  EXPECT_EQ(c, 1);
  // Radio buttons: clicking the chosen one reports the click and changes nothing.
  int choice = 2;
  mnw.mouse_x = 100;
  EXPECT_EQ(BTN_is_int(100, 100, &choice, 2, "Two"), 1);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(BTN_is_int(100, 100, &choice, 3, "Three"), 1);
  EXPECT_EQ(choice, 3);
}

TEST_F(ButtonTest, ChoiceList) {
  std::vector<std::string> e;
  ASSERT_TRUE(BTN_textlist_entries("Macintosh-Windows-Linux", '-', &e));
  EXPECT_EQ(e, (std::vector<std::string>{"Macintosh", "Windows", "Linux"}));
  ASSERT_TRUE(BTN_textlist_entries("", '-', &e));
  EXPECT_EQ(e, std::vector<std::string>{""});
  EXPECT_FALSE(BTN_textlist_entries("a|b", '-', &e));
  EXPECT_FLOAT_EQ(BTN_textlist_frame_width(100, 2) + 28, 118);
  EXPECT_FLOAT_EQ(BTN_textlist_frame_width(100, 1), 95);
  EXPECT_FLOAT_EQ(BTN_textlist_frame_width(100, 0), 100);
  EXPECT_FLOAT_EQ(BTN_textlist_frame_width(10, 3), 20);

  int choice = 7;  // clamped, and "Linux" is shown
  EXPECT_EQ(BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-'), 0);
  EXPECT_EQ(choice, 2);
  const int id = int(100 * 1024 + 300);
  // A click on it opens the pop-up and takes the click from every other widget.
  mnw.mouse_x = 310;
  mnw.mouse_y = 104;
  mnw.click_now = 1;
  xtim.real_time = 42;
  EXPECT_EQ(BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-'), 0);
  EXPECT_EQ(WID_popup_owner(), id);
  EXPECT_EQ(mnw.click_now, 0);
  EXPECT_FLOAT_EQ(mnw.down_time, 42);
  EXPECT_FLOAT_EQ(mnw.down_x, 310);
  // The pick arrives: reported once, and shown in the same frame.
  WID_popup_owner() = 0;
  WID_popup_done_owner() = id;
  WID_popup_choice() = 1;
  rec.quads.clear();
  EXPECT_EQ(BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-'), 1);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(WID_popup_done_owner(), 0);
  EXPECT_EQ(BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-'), 0);
}

TEST_F(ButtonTest, ChoiceListHitBoxFollowsTheWidestEntry) {
  mnw.language = 2;
  int choice = 0;
  const float w = float(int(OGL_measure_string("Macintosh")));
  mnw.click_now = 1;
  mnw.mouse_y = 100;
  mnw.mouse_x = 300 + 10 + w / 2 + 15.5f;  // just outside
  BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-');
  EXPECT_EQ(WID_popup_owner(), 0);
  mnw.mouse_x = 300 + 10 + w / 2 + 14.5f;
  BTN_textlist(300, 100, &choice, "Macintosh-Windows-Linux", "OS", '-');
  EXPECT_NE(WID_popup_owner(), 0);
}

TEST(ButtonDeathTest, BarInChoices) {
  int choice = 0;
  EXPECT_DEATH(BTN_textlist(0, 0, &choice, "a|b", "", '-'), "");
}

}  // namespace
