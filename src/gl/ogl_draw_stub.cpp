// Least bodies until the OpenGL layer lands: with no window there is nothing to draw into.
#include "gl/ogl_draw.h"

void OGL_fillrect(int, float, float, float, float, float) {}
void OGL_sbuff() {}
