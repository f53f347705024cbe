// Real X input for the toolkit's tests: the program's window under Xvfb, driven by xdotool from
// a script that runs beside the test's own frame loop.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "support/gl_rig.h"
#include "support/test_servers.h"
#include "support/ui_driver.h"
#include "widgets/ui_report.h"

// The X id of the program's window ("Velorn Installer"), or "" when there is none.
inline std::string widget_x_window() {
  FILE* p = popen("xdotool search --name '^Velorn Installer$' 2>/dev/null | head -n 1", "r");
  if (!p) return "";
  char buf[64] = {0};
  if (!fgets(buf, sizeof buf, p)) buf[0] = 0;
  pclose(p);
  std::string id = buf;
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
  return id;
}

// Window-relative pixel of view point (x, y) of the current view (y upwards).
inline std::string widget_px(float x, float y) {
  const int px = int(wins.org_x + x);
  const int py = int(wins.y_res_now - (wins.org_y + y));
  return std::to_string(px) + " " + std::to_string(py);
}

// Runs shell commands in the background (the test keeps drawing frames meanwhile).
inline void widget_script(const std::string& commands) {
  const std::string cmd = "( " + commands + " ) >/dev/null 2>&1 &";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// A click at view point (x, y) of the window `win`.
inline std::string widget_click(const std::string& win, float x, float y) {
  return "xdotool mousemove --window " + win + " " + widget_px(x, y) + " click 1";
}

class WallClock {
 public:
  explicit WallClock(double seconds)
      : end_(std::chrono::steady_clock::now() +
             std::chrono::milliseconds(static_cast<long>(seconds * 1000))) {}
  bool running() const { return std::chrono::steady_clock::now() < end_; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Clicks by label in a test that draws its own frames: the test's frames write the interface
// report (widgets/ui_report.h) and a thread of the driver reads it and sends the X input, so
// the test's loop keeps drawing while the driver waits. One at a time:
//   WidgetDriver d(win);
//   d.start([](UiDriver& ui) { return ui.click("Press me") && ui.click("Tick"); });
//   while (!d.done()) { draw the controls; RUVIDI_event_proc(); }
//   EXPECT_TRUE(d.finish()) << d.error();
class WidgetDriver {
 public:
  explicit WidgetDriver(const std::string& window) {
    dir_ = make_temp_dir("widget-ui");
    ui_ = UiDriver(dir_ + "/ui.txt", window);
    UIR_open(ui_.report);
  }
  ~WidgetDriver() {
    finish();
    UIR_open("");
    run_command("rm -rf '" + dir_ + "'");
  }
  WidgetDriver(const WidgetDriver&) = delete;
  WidgetDriver& operator=(const WidgetDriver&) = delete;

  // Runs `steps` on the driver's thread.
  void start(std::function<bool(UiDriver&)> steps) {
    finish();
    done_ = false;
    thread_ = std::thread([this, steps] {
      ok_ = steps(ui_);
      done_ = true;
    });
  }
  bool done() const { return done_; }
  // Waits for the steps to end (the caller has drawn frames until done()); their result.
  bool finish() {
    if (thread_.joinable()) thread_.join();
    return ok_;
  }
  const std::string& error() const { return ui_.error; }
  UiDriver& ui() { return ui_; }

 private:
  std::string dir_;
  UiDriver ui_;
  std::thread thread_;
  std::atomic<bool> done_{true};
  bool ok_ = true;
};
