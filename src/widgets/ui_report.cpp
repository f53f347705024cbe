// The interface report for tests (see ui_report.h).
//
// Sections: state - recording - writing.
#include "widgets/ui_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/mnw.h"
#include "shell/wins.h"

bool UIR_on = false;

// ---------------------------------------------------------------- state
namespace {
struct control {
  UIR_kind kind;
  int view;
  bool enabled;
  int value;
  int left, top, width, height;
  std::string label;
};

std::string report_path;
std::vector<control> frame;  // this frame's controls; kept, not freed, between frames
std::string screen;
long presses = 0, releases = 0, keys = 0, wheels = 0, acted = 0;
long acted_before_frame = 0;  // actions whose effect this frame draws
std::string acted_label;
std::string last_written;

const char* kind_name(UIR_kind k) {
  switch (k) {
    case uir_button: return "button";
    case uir_check: return "check";
    case uir_radio: return "radio";
    case uir_choice: return "choice";
    case uir_field: return "field";
  }
  return "button";
}

// One line per label: a line break in a label would start a record of its own.
std::string one_line(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

void UIR_open(const std::string& path) {
  report_path = path;
  UIR_on = !path.empty();
  frame.clear();
  last_written.clear();
}

void UIR_open_from_env() {
  const char* p = std::getenv("VELORN_UI_REPORT");
  if (p && *p) UIR_open(p);
}

// ---------------------------------------------------------------- recording
std::string UIR_label_of(const std::string& left, const std::string& right) {
  auto drawn = [](const std::string& s) { return !s.empty() && s[0] == '-' ? s.substr(1) : s; };
  const std::string l = drawn(left), r = drawn(right);
  if (l.empty()) return r;
  if (r.empty()) return l;
  return l + " " + r;
}

void UIR_control(UIR_kind kind, float left, float bottom, float right, float top, bool enabled,
                 int value, const std::string& label) {
  if (!UIR_on) return;
  // View units to window pixels: the view sits at org in the window, whose rows run downwards.
  const float l = wins.org_x + left, r = wins.org_x + right;
  const float t = (float)wins.y_res_now - (wins.org_y + top);
  const float b = (float)wins.y_res_now - (wins.org_y + bottom);
  control c{kind, wins.win_now, enabled, value, (int)std::ceil(l), (int)std::ceil(t), 0, 0,
            label.size() && label[0] == '-' ? label.substr(1) : label};
  c.width = (int)std::floor(r) - c.left + 1;
  c.height = (int)std::floor(b) - c.top + 1;
  frame.push_back(std::move(c));
}

void UIR_acted(const std::string& label) {
  if (!UIR_on) return;
  ++acted;
  acted_label = label.size() && label[0] == '-' ? label.substr(1) : label;
}

void UIR_screen(const std::string& name) {
  if (UIR_on) screen = name;
}

void UIR_input(bool press, bool release, bool key, bool wheel) {
  if (!UIR_on) return;
  presses += press;
  releases += release;
  keys += key;
  wheels += wheel;
}

// ---------------------------------------------------------------- writing
void UIR_end_frame() {
  if (!UIR_on) return;
  std::string out = "ui 1\nview " + std::to_string(wins.win_now) + "\nscreen " + one_line(screen) +
                    "\npresses " + std::to_string(presses) + "\nreleases " +
                    std::to_string(releases) + "\nkeys " + std::to_string(keys) +
                    "\nwheels " + std::to_string(wheels) + "\nacted " + std::to_string(acted) +
                    " " + one_line(acted_label) + "\ndrawn " +
                    std::to_string(acted_before_frame) + "\n";
  // The view's point the pass took the mouse at, back to the window's pixels (rows downwards).
  const float scale = wins.pix_scale > 0 ? wins.pix_scale : 1.0f;
  out += "pointer " + std::to_string(std::lround((wins.org_x + mnw.mouse_x) * scale)) + " " +
         std::to_string(std::lround(wins.y_res_now - (wins.org_y + mnw.mouse_y) * scale)) + "\n";
  acted_before_frame = acted;
  // A modal window's frames start inside the frame that opened it: only the controls of the
  // view shown now count.
  for (const control& c : frame) {
    if (c.view != wins.win_now) continue;
    out += std::string(kind_name(c.kind)) + " " + (c.enabled ? "1 " : "0 ") +
           std::to_string(c.value) + " " + std::to_string(c.left) + " " + std::to_string(c.top) +
           " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " +
           one_line(c.label) + "\n";
  }
  frame.clear();
  if (out == last_written) return;
  const std::string tmp = report_path + ".new";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) == 0 && ok && std::rename(tmp.c_str(), report_path.c_str()) == 0)
    last_written.swap(out);
}
