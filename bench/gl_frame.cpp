// One drawn frame of the 800 x 600 window against a bare clear-and-swap frame, on the same
// context in the same run: the background fill, two panels' worth of rectangles and 200 lines.
// The interface's drawing should cost at most about three bare frames.
//
// Runs offscreen unless SDL_VIDEODRIVER says otherwise (set it to x11 with a DISPLAY to time the
// real window).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>

#include "gl/draw.h"
#include "gl/ogl_ext.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "shell/cons.h"
#include "shell/wins.h"

namespace {
bool ensure_window() {
  static int state = 0;
  if (state == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cmdline.opts["--qa_script"] = "";
    xer.open("/dev/null");
    wins.x_res_wind = 800;
    wins.y_res_wind = 600;
    state = cons.cons_make(0) ? 1 : -1;
    if (state == 1) {
      OGL_pix_specs(0);
      glExt.init_extensions();
      reno.reno_init();
      wins.start_win(0);
    }
  }
  return state == 1;
}

void panel(float x, float y) {
  OGL_fillrect(45, 1, x, y, 360, 260);
  OGL_framerect(44, 1, x, y, 360, 260);
  for (int i = 0; i < 10; ++i) {
    OGL_fillrect(54, 0.5f, x + 10, y + 10 + 24 * i, 200, 18);
    OGL_framerect(46, 1, x + 10, y + 10 + 24 * i, 200, 18);
  }
  OGL_grayrect(x + 220, y + 10, x + 350, y + 250, 0.3f);
}

void BM_BareFrame(benchmark::State& state) {
  if (!ensure_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_sbuff();
    glFinish();
  }
}

void BM_InterfaceFrame(benchmark::State& state) {
  if (!ensure_window()) {
    state.SkipWithError("no GL window");
    return;
  }
  colr.col_assign(43, 0.2f, 0.3f, 0.4f);
  colr.col_assign(44, 0.8f, 0.8f, 0.8f);
  colr.col_assign(45, 0.3f, 0.3f, 0.35f);
  colr.col_assign(46, 0.6f, 0.6f, 0.6f);
  colr.col_assign(54, 0.9f, 0.9f, 0.8f);
  for (auto _ : state) {
    OGL_plot_back_col();
    panel(20, 300);
    panel(420, 300);
    for (int i = 0; i < 200; ++i)
      OGL_line(i % 20, 1, 10, 10 + float(i), 790, 20 + float(i));
    OGL_sbuff();
    glFinish();
  }
}
}  // namespace

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

namespace {
// The parts of the interface frame alone, to see where its time goes.
void BM_PartBackground(benchmark::State& state) {
  if (!ensure_window()) return state.SkipWithError("no GL window");
  for (auto _ : state) {
    OGL_plot_back_col();
    OGL_sbuff();
    glFinish();
  }
}
void BM_PartLines(benchmark::State& state) {
  if (!ensure_window()) return state.SkipWithError("no GL window");
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 200; ++i) OGL_line(i % 20, 1, 10, 10 + float(i), 790, 20 + float(i));
    OGL_sbuff();
    glFinish();
  }
}
}  // namespace
BENCHMARK(BM_PartBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartLines)->Unit(benchmark::kMicrosecond);
