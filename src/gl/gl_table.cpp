/*
 * Each ogl_gl:: function asks the matching OGL_gl_stand_in hook when it is filled and otherwise
 * calls the real GL function with the same arguments, returning its result where there is one. The
 * hook is tested again on every call, so filling or emptying one takes effect at the next call.
 */
#include "gl/gl_table.h"

// Starts with every hook empty, so every call reaches the real GL.
OGL_gl_hooks OGL_gl_stand_in;

namespace ogl_gl {
void Enable(GLenum cap) {
  if (OGL_gl_stand_in.Enable)
    OGL_gl_stand_in.Enable(cap);
  else
    glEnable(cap);
}
void Disable(GLenum cap) {
  if (OGL_gl_stand_in.Disable)
    OGL_gl_stand_in.Disable(cap);
  else
    glDisable(cap);
}
GLboolean IsEnabled(GLenum cap) {
  return OGL_gl_stand_in.IsEnabled ? OGL_gl_stand_in.IsEnabled(cap) : glIsEnabled(cap);
}
void DepthMask(GLboolean flag) {
  if (OGL_gl_stand_in.DepthMask)
    OGL_gl_stand_in.DepthMask(flag);
  else
    glDepthMask(flag);
}
void ActiveTexture(GLenum unit) {
  if (OGL_gl_stand_in.ActiveTexture)
    OGL_gl_stand_in.ActiveTexture(unit);
  else
    glActiveTexture(unit);
}
const GLubyte* GetString(GLenum name) {
  return OGL_gl_stand_in.GetString ? OGL_gl_stand_in.GetString(name) : glGetString(name);
}
void GetIntegerv(GLenum name, GLint* out) {
  if (OGL_gl_stand_in.GetIntegerv)
    OGL_gl_stand_in.GetIntegerv(name, out);
  else
    glGetIntegerv(name, out);
}
void GetFloatv(GLenum name, GLfloat* out) {
  if (OGL_gl_stand_in.GetFloatv)
    OGL_gl_stand_in.GetFloatv(name, out);
  else
    glGetFloatv(name, out);
}
}  // namespace ogl_gl
