// Least body until the OpenGL layer lands: nothing to clear.
#include "gl/draw.h"

void OGL_plot_back_col() {}
void OGL_fillrect(int, float, float, float, float, float) {}
void OGL_sbuff() {}
