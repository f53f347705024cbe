// Text drawing per frame on the real GL driver: a 1,000-character paragraph wrapped by
// OGL_string, against a frame that sends the same number of untextured quads (one per visible
// glyph) in one batch, the least any text drawer has to send. Each iteration ends with glFinish,
// so the driver's work is counted. Measuring a string is timed on its own as well: it must not
// allocate, only look glyphs up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "support/gl_rig.h"

namespace {

std::string paragraph() {
  const std::string words =
      "The updater compares every file of the copy with the install set and fetches only "
      "what changed, then checks each piece before it replaces the old one. ";
  std::string p;
  while (p.size() < 1000) p += words;
  p.resize(1000);
  return p;
}

bool ready() {
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return widget_gl_start(1024, 768);
  }();
  return ok;
}

int visible_glyphs(const std::string& text) {
  int n = 0;
  for (char c : text) n += c != ' ';
  return n;
}

void BM_paragraph_OGL_string(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no GL context");
    return;
  }
  const std::string text = paragraph();
  OGL_string(52, 20, 700, text, 500, 0, 0);  // glyphs cached and uploaded once
  for (auto _ : state) {
    OGL_string(52, 20, 700, text, 500, 0, 0);
    glFinish();
  }
  state.counters["glyphs"] = visible_glyphs(text);
}
BENCHMARK(BM_paragraph_OGL_string)->Unit(benchmark::kMicrosecond);

// Peer: the same number of small quads, untextured, in one batch.
void BM_same_quads_untextured(benchmark::State& state) {
  if (!ready()) {
    state.SkipWithError("no GL context");
    return;
  }
  const int n = visible_glyphs(paragraph());
  for (auto _ : state) {
    OGL_setstate(1, 0, 1, 1, 1, 1);
    colr.gl_slot_color(52, 1.0f);
    glBegin(GL_QUADS);
    for (int i = 0; i < n; ++i) {
      const float x = 20 + float(i % 80) * 6, y = 700 - float(i / 80) * 10;
      glVertex2f(x, y);
      glVertex2f(x, y + 8);
      glVertex2f(x + 5, y + 8);
      glVertex2f(x + 5, y);
    }
    glEnd();
    glFinish();
  }
  state.counters["quads"] = n;
}
BENCHMARK(BM_same_quads_untextured)->Unit(benchmark::kMicrosecond);

void BM_measure_string(benchmark::State& state) {
  const std::string text = paragraph();
  OGL_measure_string(text);
  for (auto _ : state) benchmark::DoNotOptimize(OGL_measure_string(text));
}
BENCHMARK(BM_measure_string);

}  // namespace
