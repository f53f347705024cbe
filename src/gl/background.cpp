// The window background: the plain slot-43 fill and the tiled background picture.
#include "gl/background.h"

#include "gl/draw.h"
#include "runtime/threads.h"
#include "shell/wins.h"

int back_colr = 0;
int tiles_x = 1, tiles_y = 1;
int back_dx = 0, back_dy = 0;

namespace {
int bt_cs = 0;
int first_time = 1;
}  // namespace

void OGL_plot_back_col() {
  OGL_fillrect(43, 1.0f, -wins.org_x, -wins.org_y, float(wins.x_res_now), float(wins.y_res_now));
}

void GOL_set_back_tex_lighting() {}

void OGL_make_back_tex() {
  if (first_time) {
    UTL_critical_section_create(&bt_cs);
    first_time = 0;
  }
  UTL_critical_section_lock(&bt_cs);
  tiles_x = tiles_y = 4;
  UTL_critical_section_unlock(&bt_cs);
}

void OGL_plot_back_tex(int depth_only) {
  (void)depth_only;
}
