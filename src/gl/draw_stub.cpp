// Least body until the OpenGL layer lands: nothing to clear.
#include "gl/draw.h"

void OGL_plot_back_col() {}
