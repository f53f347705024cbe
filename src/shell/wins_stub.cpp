// Least body of the view switch until the shell's views exist: records the view and whether it is
// a titled sub-window, with its size.
#include "shell/wins.h"

wins_class wins;

void wins_class::start_win(int id) {
  static const struct {
    int id;
    float dx, dy;
  } kSubWindows[] = {{1, 500, 300},   {2, 700, 380},   {992, 900, 760}, {993, 600, 400},
                     {994, 420, 260}, {995, 300, 166}, {996, 750, 146}, {997, 700, 206},
                     {998, 561, 474}, {999, 330, 474}};
  win_opened = win_now = id;
  is_dialog = 0;
  for (const auto& w : kSubWindows) {
    if (w.id == id) {
      is_dialog = 1;
      win_dx = w.dx;
      win_dy = w.dy;
    }
  }
}
