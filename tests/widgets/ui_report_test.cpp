// The interface report that window tests click by: what the toolkit's controls put in it, in
// window pixels, when it is written and what a reader makes of it.
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"
#include "support/ui_driver.h"
#include "widget_fixture.h"
#include "widgets/ui_report.h"

namespace {

class UiReportTest : public WidgetTest {
 protected:
  TempDir dir{"ui-report"};
  std::string path;
  void SetUp() override {
    WidgetTest::SetUp();
    path = dir / "ui.txt";
    // A view of 400 x 200 units at (100, 50) of a 800 x 600 window.
    wins.org_x = 100;
    wins.org_y = 50;
  }
  void TearDown() override {
    UIR_open("");
    WidgetTest::TearDown();
  }
  bool written() const { return access(path.c_str(), F_OK) == 0; }
  UiState report() const { return parse_ui_report(read_text_file(path)); }
};

TEST_F(UiReportTest, NothingIsRecordedOrWrittenUnlessATestAsks) {
  frame();
  int on = 0;
  BTN_action(200, 100, 80, 0, 1, "Continue", "-");
  BTN_bool(50, 50, &on, "|Tick", 0);
  UIR_end_frame();
  EXPECT_FALSE(UIR_on);
  EXPECT_FALSE(written());
  // Controls drawn while it was off do not turn up in the first report.
  UIR_open(path);
  UIR_end_frame();
  EXPECT_TRUE(report().controls.empty()) << read_text_file(path);
}

TEST_F(UiReportTest, ControlsComeWithTheirLabelsAsDrawnAndTheirClickRectangles) {
  UIR_open(path);
  frame();
  int box = 1, radio = 0, list = 2;
  std::string text;
  BTN_action(200, 100, 80, 0, 1, "-KEEP THE OLD FILE{keeps it", "-");
  BTN_bool(50, 60, &box, "|I accept{help", 0);
  BTN_is_int(50, 40, &radio, 1, "Left side|right side");
  BTN_textlist(300, 30, &list, "Macintosh-Windows-Linux", "System|", '-');
  BTN_enterstring(20, 10, &text, 40, "Name|", 200, 0);
  UIR_end_frame();
  const UiState s = report();
  ASSERT_TRUE(s.valid) << read_text_file(path);
  EXPECT_EQ(s.view, 0);
  ASSERT_EQ(s.controls.size(), 5u) << read_text_file(path);

  // The button takes clicks 40 units either side of its centre and 10 above and below; the
  // window's rows run downwards from its top.
  const UiControl* b = s.find("KEEP THE OLD FILE");
  ASSERT_NE(b, nullptr) << read_text_file(path);
  EXPECT_EQ(b->kind, "button");
  EXPECT_TRUE(b->enabled);
  EXPECT_EQ(b->left, 100 + 200 - 40);
  EXPECT_EQ(b->width, 81);
  EXPECT_EQ(b->top, 600 - (50 + 100 + 10));
  EXPECT_EQ(b->height, 21);
  EXPECT_EQ(b->centre_x(), 300);
  EXPECT_EQ(b->centre_y(), 600 - 150);

  const UiControl* c = s.find("I accept");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, "check");
  EXPECT_EQ(c->value, 1);
  const UiControl* r = s.find("Left side right side");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, "radio");
  EXPECT_EQ(r->value, 0);
  const UiControl* l = s.find("System");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->kind, "choice");
  EXPECT_EQ(l->value, 2);
  const UiControl* f = s.find("Name");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->kind, "field");
}

TEST_F(UiReportTest, AClickIsReportedAsTheActionOfItsControlAndTheNextFrameAsDrawnAfterIt) {
  UIR_open(path);
  frame();
  BTN_action(200, 100, 80, 0, 0, "Continue", "-");
  UIR_end_frame();
  const long before = report().acted;  // the counts run for the whole process

  click_at(210, 95);
  EXPECT_EQ(BTN_action(200, 100, 80, 0, 0, "Continue", "-"), 1);
  UIR_end_frame();
  UiState s = report();
  EXPECT_EQ(s.acted, before + 1);
  EXPECT_EQ(s.acted_label, "Continue");
  EXPECT_LT(s.drawn, s.acted) << "the frame of the click drew what was there before it";

  frame();
  UIR_end_frame();
  s = report();
  EXPECT_EQ(s.drawn, before + 1);
  EXPECT_TRUE(s.controls.empty()) << "the next frame drew no button";

  // A click beside the button is no action of it.
  click_at(300, 95);
  EXPECT_EQ(BTN_action(200, 100, 80, 0, 0, "Continue", "-"), 0);
  UIR_end_frame();
  EXPECT_EQ(report().acted, before + 1);
}

// The browser's folder pop-up has no label: a test finds it by the folder it shows, and its
// click is the action of that name, so that clicking it by that name lands.
TEST_F(UiReportTest, AChoiceListWithoutALabelGoesByTheEntryItShows) {
  UIR_open(path);
  frame();
  int list = 1;
  BTN_textlist(300, 30, &list, "tmp-my plane-beta", "", '-');
  UIR_end_frame();
  UiState s = report();
  ASSERT_EQ(s.controls.size(), 1u) << read_text_file(path);
  EXPECT_EQ(s.controls[0].kind, "choice");
  EXPECT_EQ(s.controls[0].label, "my plane");
  const long before = s.acted;

  click_at(310, 33);
  BTN_textlist(300, 30, &list, "tmp-my plane-beta", "", '-');
  UIR_end_frame();
  s = report();
  EXPECT_EQ(s.acted, before + 1);
  EXPECT_EQ(s.acted_label, "my plane");
}

// A drag waits for the pointer to arrive at each step: the report gives it where the view's
// point the shell took it at lies in the window.
TEST_F(UiReportTest, ThePointerIsReportedInWindowPixels) {
  UIR_open(path);
  frame();
  mnw.mouse_x = 20;
  mnw.mouse_y = 30;
  UIR_end_frame();
  UiState s = report();
  EXPECT_EQ(s.pointer_x, 100 + 20);
  EXPECT_EQ(s.pointer_y, 600 - (50 + 30));
  // It moves with the mouse, and a frame that differs only there is written.
  frame();
  mnw.mouse_x = 21;
  UIR_end_frame();
  EXPECT_EQ(report().pointer_x, 121);
}

TEST_F(UiReportTest, OnlyTheCurrentViewsControlsCountAndAnUnchangedFrameIsNotWrittenAgain) {
  UIR_open(path);
  frame();
  BTN_action(200, 100, 80, 0, 0, "Continue", "-");  // the main view's, before a question opens
  wins.win_now = 996;
  BTN_action(90, 20, 160, 0, 0, "KEEP THE OLD FILE", "-");
  UIR_end_frame();
  UiState s = report();
  EXPECT_EQ(s.view, 996);
  EXPECT_FALSE(s.shows("Continue"));
  EXPECT_TRUE(s.shows("KEEP THE OLD FILE"));

  ASSERT_EQ(unlink(path.c_str()), 0);
  frame();
  BTN_action(90, 20, 160, 0, 0, "KEEP THE OLD FILE", "-");
  UIR_end_frame();
  EXPECT_FALSE(written()) << "the same frame again";
  frame();
  BTN_action(90, 20, 160, 0, 0, "KEEP THE OLD FILE", "-");
  UIR_input(true, false, false, false);
  UIR_end_frame();
  ASSERT_TRUE(written());
  EXPECT_EQ(report().presses, s.presses + 1);
  EXPECT_FALSE(written() && access((path + ".new").c_str(), F_OK) == 0) << "left its temporary file";
}

}  // namespace
