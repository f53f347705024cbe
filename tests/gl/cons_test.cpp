// The anti-aliasing ladder of the window set-up, and a live resize to nothing.
#include <gtest/gtest.h>

#include <vector>

#include "gl/reno.h"
#include "shell/cons.h"
#include "shell/wins.h"

namespace {
// Records what the format chooser asked for, so each case can check the order of sample counts
// tried.
struct ladder_run {
  std::vector<int> samples_tried;
  int accept_samples = -1;  // the only sample count that succeeds; -1 none
};

// Acts as the chooser's attempt callback: it logs the sample count and succeeds only for the one
// accepted count. The first argument is ignored.
int attempt(int, int samples, void* data) {
  ladder_run* r = static_cast<ladder_run*>(data);
  r->samples_tried.push_back(samples);
  return samples == r->accept_samples ? 1 : 0;
}
}  // namespace

TEST(PixelFormatLadder, TriesEachLevelDownToThePlainFormat) {
  const struct {
    int requested, accept;
    std::vector<int> tried;
    int result, got;
  } cases[] = {
      {0, 0, {0}, 1, 0},
      {7, 0, {16, 8, 4, 2, 0}, 1, 0},
      {7, -1, {16, 8, 4, 2, 0}, 0, 0},
      {2, 4, {4}, 1, 2},
      {3, 2, {8, 4, 2}, 1, 1},
  };
  for (const auto& c : cases) {
    // No case expects 9, so every case shows that the chooser wrote alias_got, even when all
    // attempts fail and it must read 0.
    reno.alias_got = 9;
    ladder_run r;
    r.accept_samples = c.accept;
    EXPECT_EQ(cons_choose_format(c.requested, attempt, &r), c.result) << c.requested;
    EXPECT_EQ(r.samples_tried, c.tried) << c.requested;
    EXPECT_EQ(reno.alias_got, c.got) << c.requested;
  }
  // Restores the global so that later tests start from 0.
  reno.alias_got = 0;
}

TEST(LiveResize, AnEmptySizeChangesNothing) {
  // wins is global, so it is reset before and after this test.
  wins = wins_class();
  wins.x_res_now = 800;
  wins.y_res_now = 600;
  RUVIDI_live_resize(0, 500);
  RUVIDI_live_resize(500, 0);
  EXPECT_EQ(wins.x_res_now, 800);
  EXPECT_EQ(wins.y_res_now, 600);
  // A real size updates the current, window and extent widths and leaves the pan at 0.
  RUVIDI_live_resize(1000, 700);
  EXPECT_EQ(wins.x_res_now, 1000);
  EXPECT_EQ(wins.x_res_wind, 1000);
  EXPECT_EQ(wins.ext_r, 1000);
  EXPECT_EQ(wins.pan_x, 0);
  wins = wins_class();
}
