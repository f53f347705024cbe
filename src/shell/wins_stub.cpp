// Least body of the view switch until the shell's window code lands: there is no window to
// open a sub-window in, so only the main view (0) and the start-up view (-1) can be current;
// a modal question that asks for its sub-window sees that it did not open.
#include "shell/wins.h"

wins_class wins;

void wins_class::start_win(int id) {
  if (id != 0 && id != -1) return;
  win_opened = win_now = id;
  is_dialog = 0;
  win_dx = float(x_res_now);
  win_dy = float(y_res_now);
}
