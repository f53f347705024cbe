// The shell under a real X server: the program starts, writes its log header and ends cleanly
// when its window is closed; a drawn warning is answered with the Return key and the loop goes
// on; an unattended fatal alert ends the program with a failure status, and a drawn one that a
// termination signal ends with the signal's; and a movie recorded from the window is a
// QuickTime file ffprobe reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl/draw.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/movie.h"
#include "shell/wins.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/ui_driver.h"
#include "widgets/ui_report.h"

namespace {

// Keeps a picture beside the build for a person to look at.
void keep_picture(const std::string& path, const std::string& name) {
  run_command("cp '" + path + "' '" + std::string(VELORN_BINARY_DIR) + "/shell-x11-" + name +
              "' 2>/dev/null");
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// A private copy of the application folder, so that its log does not meet other tests'.
class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    ASSERT_EQ(run_command("cp -r '" + std::string(VELORN_APP_DIR) + "' '" + dir_.path + "/'"), 0);
    exe_ = dir_ / "Velorn Installer.app/Contents/MacOS/velorn-installer";
    log_ = dir_ / "Velorn Installer Log.txt";
  }
  void TearDown() override {
    if (!pid_.empty()) run_command("kill " + pid_ + " 2>/dev/null");
  }
  // Starts the program; its exit status goes to status.txt when it ends.
  void start(const std::string& args) {
    ASSERT_EQ(run_command("(VELORN_UI_REPORT='" + report() + "' '" + exe_ + "' " + args + " >'" +
                          (dir_ / "out.txt") + "' 2>&1; echo $? >'" +
                          (dir_ / "status.txt") + "') </dev/null >/dev/null 2>&1 & echo $! >'" + (dir_ / "pid.txt") + "'"),
              0);
    pid_ = trim(read_text_file(dir_ / "pid.txt"));
  }
  // The interface report the program writes after each frame it put on the screen.
  std::string report() { return dir_ / "ui.txt"; }
  // Waits up to 60 s for the program to end; its exit status, or -1.
  int wait_end() {
    for (int i = 0; i < 600; ++i) {
      const std::string s = trim(read_text_file(dir_ / "status.txt"));
      if (!s.empty()) {
        pid_.clear();
        return std::stoi(s);
      }
      usleep(100000);
    }
    return -1;
  }
  // The program's window id once it is mapped, "" when it did not show within 60 s.
  std::string window_id() {
    std::string out;
    run_command("timeout 60 xdotool search --sync --onlyvisible --name '^Velorn Installer$' "
                "2>/dev/null | head -1",
                &out);
    return trim(out);
  }
  TempDir dir_{"shell-x11"};
  std::string exe_, log_, pid_;
};

}  // namespace

TEST_F(RealProgram, StartsWritesItsHeaderAndEndsCleanlyWhenItsWindowIsClosed) {
  start("--lang=en");
  const std::string win = window_id();
  ASSERT_FALSE(win.empty()) << read_text_file(dir_ / "out.txt");
  // The report is written once a frame is on the screen.
  UiDriver ui(report(), win);
  ASSERT_TRUE(ui.wait_for([](const UiState&) { return true; })) << ui.error;
  run_command("import -window root '" + (dir_ / "started.png") + "'");
  keep_picture(dir_ / "started.png", "started.png");
  // The window manager's close: the program's Quit.
  std::string err;
  ASSERT_EQ(run_command("python3 '" + std::string(VELORN_SOURCE_DIR) +
                            "/tests/support/wm_close.py' " + win,
                        &err),
            0)
      << err;
  EXPECT_EQ(wait_end(), 0) << read_text_file(dir_ / "out.txt");
  const std::string log = read_text_file(log_);
  struct utsname u;
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(log.rfind("Installer log.txt for Velorn Web Updater 3.02r2 compiled on ", 0), 0u) << log;
  EXPECT_NE(log.find("\n\nLinux " + std::string(u.release) + "\nCPU type: "), std::string::npos)
      << log;
  EXPECT_NE(log.find(" CPU speed (mhz): "), std::string::npos);
  EXPECT_NE(log.find("\nV-System folder:'', case sensitive=1\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("PowerPC"), std::string::npos);
  EXPECT_NE(log.find("Clean exit from threads."), std::string::npos) << log;
}

TEST_F(RealProgram, UnattendedFatalAlertExitsWithFailureAndLogsItsFiveLines) {
  ASSERT_EQ(unlink((dir_ / "Velorn Installer.app/Contents/Resources/interface.png").c_str()), 0);
  start("--lang=en --qa_script=none");
  EXPECT_EQ(wait_end(), 1) << read_text_file(dir_ / "out.txt");
  const std::string log = read_text_file(log_);
  const size_t at = log.find(
      "I cannot open the graphics interface file!\n"
      "It seems that you have moved this program out of the V-System folder!\n"
      "NO! NO! Create a shortcut if you want, but do not move the Velorn application itself out "
      "of the V-System folder that it came in!\n"
      "Resources/bitmaps/\n(app.cpp:");
  EXPECT_NE(at, std::string::npos) << log;
  // Nothing is saved or shut down in order: the process just ends.
  EXPECT_EQ(log.find("Clean exit from threads."), std::string::npos);
}

// ---------------------------------------------------------------- in this process

namespace {

// Something to look at: palette blocks over the background.
void draw_frame() {
  OGL_plot_back_col();
  for (int i = 0; i < 6; ++i) OGL_fillrect(43 + i * 2, 1.0f, 40 + i * 120, 200, 100, 200);
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    log_arg_ = "--log_path=" + (dir_ / "log.txt");
    std::vector<char*> argv = {(char*)"shell_x11test", (char*)"--lang=en", &log_arg_[0]};
    RUVIDI_init(int(argv.size()), argv.data());
    ASSERT_EQ(ogl_inited, 1);
    APP_update_hook = draw_frame;
    for (int i = 0; i < 5; ++i) RUVIDI_event_proc();
    ASSERT_EQ(wins.win_now, 0);
    ASSERT_EQ(chdir(dir_.path.c_str()), 0);
  }
  void TearDown() override {
    UIR_open("");
    for (const std::string& pid : pids_) run_command("kill " + pid + " 2>/dev/null");
  }
  void background(const std::string& cmd, const std::string& tag) {
    const std::string pidfile = dir_ / (tag + ".pid");
    ASSERT_EQ(run_command("(" + cmd + ") >/dev/null 2>'" + (dir_ / (tag + ".err")) + "' & echo $! > '" +
                          pidfile + "'"),
              0);
    pids_.push_back(trim(read_text_file(pidfile)));
  }
  // The interface report of this process's frames, once a test opens it.
  std::string report() { return dir_ / "ui.txt"; }
  // Shell commands that wait (up to a minute) until the report shows the alert's view (994).
  std::string wait_for_alert() {
    return "for i in $(seq 1200); do grep -qx 'view 994' '" + report() +
           "' 2>/dev/null && break; sleep 0.05; done";
  }
  std::string log() {
    xer.flush();
    return read_text_file(dir_ / "log.txt");
  }
  TempDir dir_{"shell-x11"};
  std::string log_arg_;
  std::vector<std::string> pids_;
};

}  // namespace

TEST_F(Shell, DrawnWarningIsAnsweredWithReturnAndTheLoopGoesOn) {
  // While the warning shows (the interface report names its view once a frame of it is on the
  // screen): look at it, then press Return in the window.
  const std::string shot = dir_ / "warning.png";
  UIR_open(report());
  background("xdotool search --sync --onlyvisible --name '^Velorn Installer$' windowfocus --sync; " +
                 wait_for_alert() + "; import -window root '" + shot + "'; xdotool key Return",
             "answer");
  RUVIDI_alert(0, "The test warning's first line.", "And its second line.", "", "", t_warning,
               "/somewhere/shell_x11test.cpp", 42);
  EXPECT_EQ(wins.win_now, 0);
  EXPECT_EQ(wins.is_dialog, 0);
  EXPECT_NE(log().find("\nThe test warning's first line.\nAnd its second line.\n\n\n"
                       "(shell_x11test.cpp:42)\n"),
            std::string::npos)
      << log();
  EXPECT_FALSE(read_text_file(shot).empty()) << read_text_file(dir_ / "answer.err");
  keep_picture(shot, "warning.png");
  // The main loop goes on.
  for (int i = 0; i < 10; ++i) RUVIDI_event_proc();
  EXPECT_EQ(app_done, 0);
  EXPECT_EQ(wins.win_now, 0);
  RUVIDI_finishup(1);
}

// A fatal alert was already ending the program when a termination signal came: the alert goes
// away without an answer, and the exit status tells the signal.
TEST_F(Shell, TerminationSignalDuringAFatalAlertExitsWithTheSignalsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process with its own window
  EXPECT_EXIT(
      {
        const std::string me = std::to_string(getpid());
        // The signal comes once the alert is on the screen. A fatal alert that kept waiting
        // would be killed after 20 s: a different status.
        UIR_open(report());
        background(wait_for_alert() + "; kill -TERM " + me + "; for i in $(seq 200); do kill -0 " + me +
                       " 2>/dev/null || exit 0; sleep 0.1; done; kill -KILL " + me,
                   "signal");
        RUVIDI_alert(0, "A fatal error that waits.", "", "", "", t_fatal, __FILE__, __LINE__);
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");
}

namespace {
float movie_now = 0;
float fake_movie_clock() { return movie_now; }
}  // namespace

TEST_F(Shell, MovieFromTheWindowIsAQuickTimeFileOfTheExpectedSizeAndFrames) {
  ASSERT_EQ(qtim.has_qt, 1);
  movie_clock = fake_movie_clock;
  movie_restart_clock();
  RUVIDI_event_proc();
  movie_now += 1.0f;
  RUVIDI_event_proc();  // an idle pass that is due
  qtim.mov_toggle(1);
  ASSERT_EQ(qtim.state, 1);
  const int passes = 21;
  for (int i = 0; i < passes; ++i) {
    movie_now += 1 / 16.0f;  // every pass is due
    RUVIDI_event_proc();
    usleep(40000);  // time for the recorder, so that no capture finds every buffer out
  }
  for (int i = 0; i < 200 && qtim.state != 0; ++i) {
    qtim.mov_toggle(0);
    if (qtim.state != 0) {
      movie_now += 1 / 16.0f;
      RUVIDI_event_proc();
      usleep(20000);
    }
  }
  ASSERT_EQ(qtim.state, 0);
  qtim.mov_stop_thread();
  movie_clock = nullptr;
  movie_restart_clock();
  const std::string mov = dir_ / "V-System_1.mov";
  std::string out;
  ASSERT_EQ(run_command("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                        "stream=codec_name,width,height,nb_read_frames -show_entries "
                        "format=format_name -of default=nw=1 '" + mov + "'",
                        &out),
            0)
      << out;
  EXPECT_NE(out.find("codec_name=mjpeg"), std::string::npos) << out;
  EXPECT_NE(out.find("width=320\n"), std::string::npos) << out;  // 800 x 600 at 320 wide
  EXPECT_NE(out.find("height=240\n"), std::string::npos) << out;
  EXPECT_NE(out.find("format_name=mov"), std::string::npos) << out;
  const size_t n = out.find("nb_read_frames=");
  ASSERT_NE(n, std::string::npos);
  // Every pass after the first due one captured, plus those of the stop.
  EXPECT_GE(std::stoi(out.substr(n + 15)), passes - 1) << out;
  // A frame to look at.
  EXPECT_EQ(run_command("ffmpeg -v error -y -i '" + mov + "' -vf 'select=eq(n\\,5)' -vframes 1 '" +
                        (dir_ / "frame.png") + "'"),
            0);
  EXPECT_FALSE(read_text_file(dir_ / "frame.png").empty());
  keep_picture(dir_ / "frame.png", "movie-frame.png");
  RUVIDI_finishup(1);
}
