// The GL calls that the render-state setters and the driver probe make, each through ogl_gl:: so
// that a test can stand in recording or scripted ones and see exactly which calls are made,
// without a GL context.
#pragma once

#include <GL/gl.h>

#include <functional>

namespace ogl_gl {
void Enable(GLenum cap);
void Disable(GLenum cap);
GLboolean IsEnabled(GLenum cap);
void DepthMask(GLboolean flag);
void ActiveTexture(GLenum unit);
const GLubyte* GetString(GLenum name);
void GetIntegerv(GLenum name, GLint* out);
void GetFloatv(GLenum name, GLfloat* out);
}  // namespace ogl_gl

// A GL that tests stand in for the real one: each hook, when filled, is asked in place of the
// real GL function by the ogl_gl:: call of the same name. Empty: the real GL function. Tests fill
// them and empty them again (`OGL_gl_stand_in = {}`). Main thread.
struct OGL_gl_hooks {
  std::function<void(GLenum cap)> Enable;
  std::function<void(GLenum cap)> Disable;
  std::function<GLboolean(GLenum cap)> IsEnabled;
  std::function<void(GLboolean flag)> DepthMask;
  std::function<void(GLenum unit)> ActiveTexture;
  std::function<const GLubyte*(GLenum name)> GetString;
  std::function<void(GLenum name, GLint* out)> GetIntegerv;
  std::function<void(GLenum name, GLfloat* out)> GetFloatv;
};
extern OGL_gl_hooks OGL_gl_stand_in;
