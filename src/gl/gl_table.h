// The GL calls that the render-state setters and the driver probe make, as one table of
// function pointers. It points at the real GL functions; a test swaps in recording or scripted
// ones to see exactly which calls are made, without a GL context.
#pragma once

#include <GL/gl.h>

struct OGL_gl_table {
  void (*Enable)(GLenum cap);
  void (*Disable)(GLenum cap);
  GLboolean (*IsEnabled)(GLenum cap);
  void (*DepthMask)(GLboolean flag);
  void (*ActiveTexture)(GLenum unit);
  const GLubyte* (*GetString)(GLenum name);
  void (*GetIntegerv)(GLenum name, GLint* out);
  void (*GetFloatv)(GLenum name, GLfloat* out);
};

// The table in use; starts with the real GL functions.
extern OGL_gl_table ogl_gl;

// The real GL functions, for putting the table back after a test.
OGL_gl_table OGL_real_gl_table();
