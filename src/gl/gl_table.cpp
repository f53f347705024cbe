#include "gl/gl_table.h"

namespace {
void real_active_texture(GLenum unit) { glActiveTexture(unit); }
}  // namespace

OGL_gl_table OGL_real_gl_table() {
  OGL_gl_table t;
  t.Enable = glEnable;
  t.Disable = glDisable;
  t.IsEnabled = glIsEnabled;
  t.DepthMask = glDepthMask;
  t.ActiveTexture = real_active_texture;
  t.GetString = glGetString;
  t.GetIntegerv = glGetIntegerv;
  t.GetFloatv = glGetFloatv;
  return t;
}

OGL_gl_table ogl_gl = OGL_real_gl_table();
