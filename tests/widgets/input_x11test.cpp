// Clicks and typed keys from the X server reach the widgets through the shell's event pass, and
// the engine's two drawn questions answer what is clicked.
#include <filesystem>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "engine/choose.h"
#include "engine/stops.h"
#include "gl/draw.h"
#include "platform/events.h"
#include "runtime/alert.h"
#include "shell/app.h"
#include "shell/event.h"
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
  const float list_x = 400, list_y = 250;
  widget_script("sleep 0.5; " + widget_click(win, 100, 300) + "; sleep 0.3; " +
                widget_click(win, 100, 250 + 3) + "; sleep 0.3; " +
                widget_click(win, list_x, list_y + 3) + "; sleep 0.5; " + shot("input_popup") +
                "; " + widget_click(win, list_x, list_y + 3 - 24) + "; sleep 0.3; " +
                widget_click(win, 110, 203) +
                // A key that types the accent of its own: xdotool would otherwise remap a spare
                // key for the moment of the press, and the release can race the remapping back.
                "; xmodmap -e 'keycode 250 = eacute Eacute'; sleep 0.3; xdotool type --delay 100 'h\xC3\xA9llo'; "
                "sleep 0.3; xdotool key --delay 100 BackSpace Left Left; xdotool type --delay 100 X; "
                "sleep 0.5; " + shot("input_done"));
  WallClock clock(20);
  while (clock.running() && !(presses == 1 && ticked && os == 2 && text == "h\xC3\xA9Xll")) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    if (BTN_action(100, 300, 100, 0, 1, "Press me", "-")) ++presses;
    BTN_bool(100, 250, &ticked, "Tick|", 0);
    BTN_textlist(list_x, list_y, &os, "Macintosh-Windows-Linux", "System|", '-');
    BTN_enterstring(100, 200, &text, 40, "Name|", 200, 0);
    RUVIDI_event_proc();
    ASSERT_EQ(wins.win_now, 2);
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(os, 2);
  EXPECT_EQ(text, "h\xC3\xA9Xll");
}

TEST_F(WidgetInputTest, ModifiedFileQuestionAnswersWhatIsClicked) {
  const struct {
    float x, y;
    int answer;
  } buttons[] = {{90, 40, 1}, {90, 20, 2}, {590, 20, 3}, {310, 40, 4}, {310, 20, 5}};
  for (int gone = 0; gone < 2; ++gone) {
    for (const auto& b : buttons) {
      // The question's view is centred; its origin is known once it is open, so the script
      // waits for the first frames and then clicks by the view's own geometry.
      int view_w = 750, view_h = 146;
      const float ox = float((wins.x_res_now - view_w) / 2), oy = float((wins.y_res_now - view_h) / 2);
      const int px = int(ox + b.x), py = int(wins.y_res_now - (oy + b.y));
      std::string cmd = "sleep 0.6; ";
      if (b.answer == 1) cmd += shot(gone ? "question_delete" : "question_overwrite") + "; ";
      cmd += "xdotool mousemove --window " + win + " " + std::to_string(px) + " " +
             std::to_string(py) + " click 1";
      widget_script(cmd);
      EXPECT_EQ(select_alert("/home/user/Velorn/Resources/some modified file.txt", gone), b.answer)
          << "button at " << b.x << "," << b.y;
      EXPECT_EQ(wins.win_now, 0);
    }
  }
}

TEST_F(WidgetInputTest, ClosingTheWindowDuringAQuestionCancels) {
  widget_script("sleep 0.6; python3 '" + std::string(VELORN_SOURCE_DIR) +
                "/tests/widgets/wm_close.py' " + win);
  EXPECT_EQ(select_alert("/home/user/Velorn/file.txt", 0), sel_cancel);
  EXPECT_EQ(wins.win_now, 0);
  app_done = 0;
  widget_script("sleep 0.6; python3 '" + std::string(VELORN_SOURCE_DIR) +
                "/tests/widgets/wm_close.py' " + win);
  EXPECT_EQ(abort_alert("Stop?", "Stop", "the update.", "Continue", "the update process."), 3);
}

TEST_F(WidgetInputTest, AbortQuestionAnswersItsTwoButtons) {
  for (int first = 1; first >= 0; --first) {
    const float ox = float((wins.x_res_now - 700) / 2), oy = float((wins.y_res_now - 206) / 2);
    const float bx = 96, by = first ? 56 : 31;
    const int px = int(ox + bx), py = int(wins.y_res_now - (oy + by));
    widget_script("sleep 0.6; " + std::string(first ? shot("abort_question") + "; " : "") +
                  "xdotool mousemove --window " + win + " " + std::to_string(px) + " " +
                  std::to_string(py) + " click 1");
    EXPECT_EQ(abort_alert(UTL_translate_string("Stop?"), "Stop", "the update.", "Continue",
                          "the update process."),
              first);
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
  // The signal comes from outside, as a session manager sends it, once the window is up.
  widget_script("sleep 0.8; kill -TERM " + std::to_string(getpid()));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(GetParam().run());
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(PLAT_stop_signal(), SIGTERM);
  EXPECT_GE(took, 0.7) << "the window did not wait for an answer";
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
