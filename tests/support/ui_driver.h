// Clicks by label: reads the interface report the program writes when VELORN_UI_REPORT names a
// file (src/widgets/ui_report.h), finds a control by the label it shows, clicks it with real X
// input (xdotool) and waits for the state the click changes. Nothing here waits a fixed time to
// let something happen: every wait ends on a state the report shows.
//
// A click is sent once the control is shown and enabled. It has landed when the report counts
// an action of that control; the click returns once a frame drawn after that action is on the
// screen, so the next click cannot land on what the screen showed before. It is sent again
// only while the report shows it did not land: the program never took the press (an X event lost
// on a loaded display), or took it and no control acted on it (the control moved between the
// report and the press).
//
// Usable from any thread (the widget tests drive their own frame loop on the main thread and
// click from another); it touches nothing of the program but the report file.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_servers.h"

struct UiControl {
  std::string kind;  // button, check, radio, choice, field
  bool enabled = false;
  int value = 0;
  int left = 0, top = 0, width = 0, height = 0;  // window pixels, y downwards
  std::string label;
  int centre_x() const { return left + width / 2; }
  int centre_y() const { return top + height / 2; }
};

struct UiState {
  bool valid = false;
  int view = 0;
  std::string screen;
  long presses = 0, releases = 0, keys = 0, wheels = 0, acted = 0, drawn = 0;
  int pointer_x = -1, pointer_y = -1;  // the mouse as the program took it, window pixels
  std::string acted_label;
  std::vector<UiControl> controls;
  std::string shown;  // view, screen and controls: what a click is expected to change

  // The first control showing `label` (of `kind` when not empty), or null.
  const UiControl* find(const std::string& label, const std::string& kind = "") const {
    for (const UiControl& c : controls)
      if (c.label == label && (kind.empty() || c.kind == kind)) return &c;
    return nullptr;
  }
  bool shows(const std::string& label) const { return find(label) != nullptr; }
  bool enabled(const std::string& label) const {
    const UiControl* c = find(label);
    return c && c->enabled;
  }
  // Every label, for failure messages.
  std::string summary() const {
    std::string s = "view " + std::to_string(view) + ", screen '" + screen + "', controls:";
    for (const UiControl& c : controls)
      s += " [" + c.kind + (c.enabled ? "" : " disabled") + " '" + c.label + "']";
    return s;
  }
};

inline UiState parse_ui_report(const std::string& text) {
  UiState s;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != "ui 1") return s;
  s.valid = true;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string word;
    l >> word;
    auto rest = [&l] {
      std::string r;
      std::getline(l, r);
      if (!r.empty() && r[0] == ' ') r.erase(0, 1);
      return r;
    };
    if (word == "view") {
      l >> s.view;
      s.shown += line + "\n";
    } else if (word == "screen") {
      s.screen = rest();
      s.shown += line + "\n";
    } else if (word == "presses") {
      l >> s.presses;
    } else if (word == "drawn") {
      l >> s.drawn;
    } else if (word == "pointer") {
      l >> s.pointer_x >> s.pointer_y;
    } else if (word == "releases") {
      l >> s.releases;
    } else if (word == "keys") {
      l >> s.keys;
    } else if (word == "wheels") {
      l >> s.wheels;
    } else if (word == "acted") {
      l >> s.acted;
      s.acted_label = rest();
    } else {
      UiControl c;
      int en = 0;
      c.kind = word;
      l >> en >> c.value >> c.left >> c.top >> c.width >> c.height;
      c.enabled = en != 0;
      c.label = rest();
      s.controls.push_back(c);
      s.shown += line + "\n";
    }
  }
  return s;
}

class UiDriver {
 public:
  std::string report;  // the report file the program writes
  std::string window;  // the program's X window id
  std::function<bool()> alive = [] { return true; };  // false once the program has gone
  std::string error;   // why the last call failed

  UiDriver() = default;
  UiDriver(std::string report_path, std::string window_id)
      : report(std::move(report_path)), window(std::move(window_id)) {}

  // The report as it is now (invalid before the program's first frame).
  UiState state() const { return parse_ui_report(read_text_file(report)); }

  // Waits until `pred` holds for the report, up to `seconds` (or until the program has gone).
  bool wait_for(const std::function<bool(const UiState&)>& pred, double seconds = 60) {
    const auto end = clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (;;) {
      const UiState s = state();
      if (s.valid && pred(s)) return true;
      if (clock::now() > end || !alive()) {
        const UiState last = state();
        error = "last report: " + (last.valid ? last.summary() : std::string("none"));
        return false;
      }
      poll_pause();
    }
  }
  bool wait_shown(const std::string& label, double seconds = 60) {
    return wait_for([&](const UiState& s) { return s.enabled(label); }, seconds);
  }
  bool wait_screen(const std::string& name, double seconds = 60) {
    return wait_for([&](const UiState& s) { return s.screen == name; }, seconds);
  }
  bool wait_view(int view, double seconds = 60) {
    return wait_for([&](const UiState& s) { return s.view == view; }, seconds);
  }

  // Clicks the control showing `label` once it is shown and enabled, and waits until the click
  // has landed and what the screen shows has changed (the next screen, the toggled box, the
  // opened window). Clicks nothing else on the way.
  bool click(const std::string& label, double seconds = 60) {
    if (!wait_shown(label, seconds)) {
      error = "'" + label + "' was not shown enabled; " + error;
      return false;
    }
    const auto end = clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (int attempt = 0; attempt < 5; ++attempt) {
      const UiState before = state();
      const UiControl* c = before.find(label);
      if (!c || !c->enabled) {
        // Not shown any more, yet no action of it was seen: wait for it again.
        if (!wait_shown(label, seconds)) return false;
        continue;
      }
      press(c->centre_x(), c->centre_y());
      // Taken (the program counts the press), then acted on (or the screen changed). A press
      // taken by nothing is given a few frames: a modal window acts on it in the pass after.
      bool taken = false;
      auto taken_at = clock::now();
      const auto sent_at = clock::now();
      for (;;) {
        const UiState s = state();
        if (s.valid && s.acted > before.acted) {
          if (s.acted_label != label) {
            error = "the click on '" + label + "' went to '" + s.acted_label + "'";
            return false;
          }
          return settle(s.acted);
        }
        if (!alive()) return s.acted > before.acted;
        if (s.valid && s.presses > before.presses && !taken) {
          taken = true;
          taken_at = clock::now();
        }
        const auto now = clock::now();
        if (taken && now - taken_at > std::chrono::seconds(5)) break;     // taken, missed
        if (!taken && now - sent_at > std::chrono::seconds(15)) break;    // never arrived
        if (now > end) {
          error = "the click on '" + label + "' did not land; last report: " + s.summary();
          return false;
        }
        poll_pause();
      }
    }
    error = "the click on '" + label + "' did not land in five tries; last report: " +
            state().summary();
    return false;
  }

  // Waits until a press sent now stands alone. The program pairs two presses that come within
  // its double-click time (`seconds`) into a double click, whatever they hit: a press on a list
  // row just after the press that opened the list would open the row. The last press the program
  // took came no later than the report counted it, so once the count has stood still for longer
  // than that time, the next press cannot pair with it. This pause follows the program's own
  // timing; it orders nothing.
  void let_press_expire(double seconds) {
    long presses = state().presses;
    auto since = clock::now();
    const auto quiet = std::chrono::milliseconds(long(seconds * 1000) + 100);
    while (clock::now() - since < quiet) {
      poll_pause();
      const long now_presses = state().presses;
      if (now_presses != presses) {
        presses = now_presses;
        since = clock::now();
      }
    }
  }

  // A press and release at window pixel (x, y) of something that has no label (a map tile, a
  // list row); the caller waits for what it changes.
  void press(int x, int y) {
    // Press and release in one command: the program takes a press as the last event of a pass,
    // so its release comes in the next pass, as from a hand.
    run_command("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                std::to_string(y) + " mousedown 1 mouseup 1");
  }

 private:
  using clock = std::chrono::steady_clock;
  // The report is polled: it changes only when what the window shows changes.
  static void poll_pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  // After an action: waits for a frame drawn after it, which shows its effect (the next
  // screen, the toggled box), so that the next click cannot land on what the screen showed
  // before. An action that ended the program needs no such frame.
  bool settle(long action) {
    if (action && !wait_for([&](const UiState& s) { return s.drawn >= action; }, 60) && alive())
      return false;
    error.clear();
    return true;
  }
};
