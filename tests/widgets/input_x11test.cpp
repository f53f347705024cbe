// Clicks and typed keys from the X server reach the widgets through the shell's event pass, and
// the engine's two drawn questions answer what is clicked.
#include <filesystem>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "engine/choose.h"
#include "engine/stops.h"
#include "gl/draw.h"
#include "platform/window_events.h"
#include "runtime/alert.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/mbar.h"
#include "widgets/browser.h"
#include "wizard/questions.h"
#include "wizard/wizard.h"
#include "x11_rig.h"

namespace {

class WidgetInputTest : public ::testing::Test {
 protected:
  std::string win;
  std::string shots;

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server (Xvfb)";
    ASSERT_TRUE(widget_gl_start(1024, 768));
    wins.start_win(0);
    RUVIDI_event_proc();
    win = widget_x_window();
    ASSERT_FALSE(win.empty());
    shots = std::string(VELORN_BINARY_DIR) + "/widget_screens";
    std::filesystem::create_directories(shots);
    wiz_install_questions();
    app_done = 0;
  }
  void TearDown() override {
    app_done = 0;
    if (wins.win_now != 0) wins.start_win(0);
  }
  std::string shot(const std::string& name) {
    return "import -window " + win + " '" + shots + "/" + name + ".png'";
  }
};

TEST_F(WidgetInputTest, ClicksAndKeysReachTheWidgets) {
  wins.start_win(2);  // a modal sub-window, as the preferences window is
  int presses = 0, ticked = 0, os = 0;
  std::string text;
  WidgetDriver d(win);
  d.start([&](UiDriver& ui) {
    if (!(ui.click("Press me") && ui.click("Tick") && ui.click("System"))) return false;
    run_command(shot("input_popup"));  // the frame with the open list is on the screen
    if (!(ui.click("Linux") && ui.click("Name"))) return false;
    // A key that types the accent of its own: xdotool would otherwise remap a spare key for
    // the moment of the press, and the release can race the remapping back.
    run_command("xmodmap -e 'keycode 250 = eacute Eacute'");
    // The test's frames wait for the text these keys make.
    return run_command("xdotool type --delay 100 'h\xC3\xA9llo' && xdotool key --delay 100 "
                       "BackSpace Left Left && xdotool type --delay 100 X") == 0;
  });
  WallClock clock(120);
  while (clock.running() && !(d.done() && presses == 1 && ticked && os == 2 && text == "h\xC3\xA9Xll")) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    if (BTN_action(100, 300, 100, 0, 1, "Press me", "-")) ++presses;
    BTN_bool(100, 250, &ticked, "Tick|", 0);
    BTN_textlist(400, 250, &os, "Macintosh-Windows-Linux", "System|", '-');
    BTN_enterstring(100, 200, &text, 40, "Name|", 200, 0);
    RUVIDI_event_proc();
    ASSERT_EQ(wins.win_now, 2);
  }
  // The frame that shows the text, as a picture.
  OGL_plot_back_col();
  BTN_fillwin(1, 24);
  BTN_action(100, 300, 100, 0, 1, "Press me", "-");
  BTN_bool(100, 250, &ticked, "Tick|", 0);
  BTN_textlist(400, 250, &os, "Macintosh-Windows-Linux", "System|", '-');
  BTN_enterstring(100, 200, &text, 40, "Name|", 200, 0);
  widget_save_screen(shots + "/input_done.png");
  RUVIDI_event_proc();
  EXPECT_TRUE(d.finish()) << d.error();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(os, 2);
  EXPECT_EQ(text, "h\xC3\xA9Xll");
}

// Frames of the main view until the driver's steps end: a question that was answered returns
// before the frame that reports its answer.
void frames_until_done(WidgetDriver& d) {
  WallClock clock(60);
  while (!d.done() && clock.running()) RUVIDI_event_proc();
}

TEST_F(WidgetInputTest, ModifiedFileQuestionAnswersWhatIsClicked) {
  const struct {
    const char* label[2];  // of a changed file, of a file no longer used
    int answer;
  } buttons[] = {{{"OVERWRITE THE OLD FILE", "DELETE THE OLD FILE"}, 1},
                 {{"KEEP THE OLD FILE", "KEEP THE OLD FILE"}, 2},
                 {{"CANCEL THE WHOLE INSTALLATION!", "CANCEL THE WHOLE INSTALLATION!"}, 3},
                 {{"OVERWRITE EVERY OLD FILE IN THIS DIRECTORY",
                   "DELETE EVERY OLD FILE IN THIS DIRECTORY"}, 4},
                 {{"KEEP EVERY OLD FILE IN THIS DIRECTORY",
                   "KEEP EVERY OLD FILE IN THIS DIRECTORY"}, 5}};
  WidgetDriver d(win);
  for (int gone = 0; gone < 2; ++gone) {
    for (const auto& b : buttons) {
      const std::string label = b.label[gone];
      d.start([&](UiDriver& ui) {
        if (!ui.wait_view(996)) return false;
        if (b.answer == 1) run_command(shot(gone ? "question_delete" : "question_overwrite"));
        return ui.click(label);
      });
      EXPECT_EQ(select_alert("/home/user/Velorn/Resources/some modified file.txt", gone), b.answer)
          << label;
      EXPECT_EQ(wins.win_now, 0);
      frames_until_done(d);
      EXPECT_TRUE(d.finish()) << d.error();
    }
  }
}

TEST_F(WidgetInputTest, ClosingTheWindowDuringAQuestionCancels) {
  const std::string close = "python3 '" + std::string(VELORN_SOURCE_DIR) +
                            "/tests/support/wm_close.py' " + win;
  WidgetDriver d(win);
  d.start([&](UiDriver& ui) { return ui.wait_view(996) && run_command(close) == 0; });
  EXPECT_EQ(select_alert("/home/user/Velorn/file.txt", 0), sel_cancel);
  EXPECT_EQ(wins.win_now, 0);
  EXPECT_TRUE(d.finish()) << d.error();
  app_done = 0;
  d.start([&](UiDriver& ui) { return ui.wait_view(997) && run_command(close) == 0; });
  EXPECT_EQ(abort_alert("Stop?", "Stop", "the update.", "Continue", "the update process."), 3);
  EXPECT_TRUE(d.finish()) << d.error();
}

TEST_F(WidgetInputTest, AbortQuestionAnswersItsTwoButtons) {
  WidgetDriver d(win);
  for (int first = 1; first >= 0; --first) {
    d.start([&](UiDriver& ui) {
      if (!ui.wait_view(997)) return false;
      if (first) run_command(shot("abort_question"));
      return ui.click(first ? "Stop" : "Continue");
    });
    EXPECT_EQ(abort_alert(UTL_translate_string("Stop?"), "Stop", "the update.", "Continue",
                          "the update process."),
              first);
    frames_until_done(d);
    EXPECT_TRUE(d.finish()) << d.error();
  }
}

}  // namespace

// A termination signal that comes while a modal window waits for an answer ends that window's
// loop within a pass or two, whatever window it is, and the main view is current again; with no
// update function to end the run, the pass ends it.
namespace {

struct ModalCase {
  const char* name;
  std::function<bool()> run;  // opens the window; true when it returned the answer expected
};
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalSignalTest : public WidgetInputTest, public ::testing::WithParamInterface<ModalCase> {
 protected:
  void TearDown() override {
    PLAT_forget_stop_signal();
    WidgetInputTest::TearDown();
  }
};

TEST_P(ModalSignalTest, TerminationSignalEndsTheWindowAtOnce) {
  PLAT_catch_stop_signals();
  // The signal comes from outside, as a session manager sends it, once the report shows the
  // window up and waiting for an answer.
  std::atomic<bool> sending{false};
  std::atomic<long long> sent_at{0};
  WidgetDriver d(win);
  d.start([&](UiDriver& ui) {
    if (!ui.wait_for([](const UiState& st) { return st.view != 0; })) return false;
    sent_at = std::chrono::steady_clock::now().time_since_epoch().count();
    sending = true;
    return run_command("kill -TERM " + std::to_string(getpid())) == 0;
  });
  EXPECT_TRUE(GetParam().run());
  const auto returned = std::chrono::steady_clock::now();
  EXPECT_TRUE(sending) << "the window did not wait for an answer";
  EXPECT_TRUE(d.finish()) << d.error();
  EXPECT_EQ(PLAT_stop_signal(), SIGTERM);
  const double took =
      std::chrono::duration<double>(
          returned - std::chrono::steady_clock::time_point(
                         std::chrono::steady_clock::duration(sent_at.load())))
          .count();
  // A pass or two after the signal; the rest is room for a loaded machine.
  EXPECT_LT(took, 5.0);
  EXPECT_EQ(wins.win_now, 0);
  EXPECT_EQ(app_done, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ModalSignalTest,
    ::testing::Values(
        ModalCase{"changed_file_question",
                  [] { return select_alert("/home/user/Velorn/file.txt", 0) == sel_cancel; }},
        ModalCase{"stop_question",
                  [] {
                    return abort_alert("Stop?", "Stop", "the update.", "Continue",
                                       "the update process.") == 3;
                  }},
        ModalCase{"warning_alert",
                  [] {
                    ogl_inited = 1;  // the drawn alert, as once the interface is up
                    RUVIDI_alert(0, "A warning that waits.", "", "", "", t_warning, __FILE__,
                                 __LINE__);
                    return true;
                  }},
        ModalCase{"preferences",
                  [] {
                    handle_prefs();
                    return true;
                  }},
        ModalCase{"open_window",
                  [] {
                    std::string path = "/";
                    return BTN_opensave(998, 0, &path) == 0 && path == "/";
                  }}),
    [](const ::testing::TestParamInfo<ModalCase>& i) { return std::string(i.param.name); });

}  // namespace
