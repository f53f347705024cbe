// Shared set-up of the toolkit's headless tests: drawing is recorded instead of sent to GL, and
// the shell's mouse, window and focus state start from a known frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clip_flavors.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "widgets/host.h"
#include "widgets/widgets.h"

// The flags of a key handed to BTN_dispatch_to_focus: pressed or released, and the modifiers.
enum { down = 8, up = 16, shift = 1, command = 4 };

class WidgetTest : public ::testing::Test {
 protected:
  WID_recorder rec;
  clip_memory_backend clipboard;  // the "system" clipboard of these tests

  void SetUp() override {
    WID_recording = &rec;
    clip_backend_source = [this] { return &clipboard; };
    mbar.open_menu = -1;
    mnw.mouse_x = mnw.mouse_y = -1000;
    mnw.click_now = mnw.button_held = 0;
    mnw.cursor_kind = 0;
    mnw.language = 0;
    wins.win_now = 0;
    wins.org_x = wins.org_y = 0;
    wins.win_dx = 800;
    wins.win_dy = 600;
    wins.x_res_now = 800;
    wins.y_res_now = 600;
    focus_ring.clear();
    focus_id = 0;
    wind_focus = 0;
    help.clear();
    WID_popup_owner() = WID_popup_done_owner() = WID_popup_choice() = 0;
  }
  void TearDown() override {
    WID_recording = nullptr;
    clip_backend_source = nullptr;
  }

  // One new frame: the per-pass state the shell resets, and an empty focus ring.
  void frame() {
    rec.quads.clear();
    rec.calls.clear();
    mnw.click_now = 0;
    mnw.cursor_kind = 0;
    BTN_begin_focus_ring();
  }
  void click_at(float x, float y) {
    frame();
    mnw.mouse_x = x;
    mnw.mouse_y = y;
    mnw.click_now = 1;
    BTN_unfocus_any();  // as the clock does on every press
  }
  bool called(const std::string& prefix) const {
    for (const std::string& c : rec.calls)
      if (c.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
  int quads_with_tex(int tex) const {
    int n = 0;
    for (const WID_recorded_quad& q : rec.quads) n += q.tex_ref == tex;
    return n;
  }
};
