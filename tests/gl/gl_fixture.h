// Test helpers of the GL layer: the main log captured into a string, and a scripted GL that
// answers the driver queries and records every state call, so that the probe and the state
// setter can be checked without a context.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl/gl_table.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "support/test_servers.h"
#include "support/log_capture.h"


// The scripted driver: strings, integer and float limits, enabled caps, and the calls made.
struct FakeGL {
  std::string vendor = "Mesa", renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
  std::string version = "2.1 Mesa 22.3.6", extensions, glsl = "1.20";
  bool glsl_null = false;
  std::map<GLenum, GLint> ints;
  std::map<GLenum, GLfloat> floats;
  std::set<GLenum> enabled;
  std::vector<std::string> calls;
  GLint fp_native = 200, vp_native = 200;  // native instruction limits of the assembly programs
  std::set<std::string> missing;           // function names the library lacks
  std::vector<std::string> lookups;        // every name looked up, in order

  static inline FakeGL* current = nullptr;
};

// Installs `gl` as the GL table and the function lookup for its lifetime; resets glExt, reno,
// the setter's caches and the command line.


inline std::string gl_cap_name(GLenum cap) {
  switch (cap) {
    case GL_BLEND: return "GL_BLEND";
    case GL_ALPHA_TEST: return "GL_ALPHA_TEST";
    case GL_DEPTH_TEST: return "GL_DEPTH_TEST";
    case GL_FOG: return "GL_FOG";
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_LIGHT0: return "GL_LIGHT0";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
    default: return std::to_string(cap);
  }
}

namespace {
FakeGL& G() { return *FakeGL::current; }

void f_enable(GLenum c) {
  G().enabled.insert(c);
  G().calls.push_back("Enable " + gl_cap_name(c));
}
void f_disable(GLenum c) {
  G().enabled.erase(c);
  G().calls.push_back("Disable " + gl_cap_name(c));
}
GLboolean f_is_enabled(GLenum c) { return G().enabled.count(c) ? GL_TRUE : GL_FALSE; }
void f_depth_mask(GLboolean f) {
  G().calls.push_back(std::string("DepthMask ") + (f ? "GL_TRUE" : "GL_FALSE"));
}
void f_active_texture(GLenum u) {
  G().calls.push_back("ActiveTexture " + std::to_string(u - GL_TEXTURE0));
}
const GLubyte* f_get_string(GLenum name) {
  const std::string* s = nullptr;
  switch (name) {
    case GL_VENDOR: s = &G().vendor; break;
    case GL_RENDERER: s = &G().renderer; break;
    case GL_VERSION: s = &G().version; break;
    case GL_EXTENSIONS: s = &G().extensions; break;
    case GL_SHADING_LANGUAGE_VERSION:
      if (G().glsl_null) return nullptr;
      s = &G().glsl;
      break;
    default: return nullptr;
  }
  return reinterpret_cast<const GLubyte*>(s->c_str());
}
void f_get_integerv(GLenum name, GLint* out) {
  auto it = G().ints.find(name);
  *out = it == G().ints.end() ? 0 : it->second;
}
void f_get_floatv(GLenum name, GLfloat* out) {
  if (name == GL_POINT_SIZE_RANGE) {
    out[0] = 1;
    out[1] = 255;
    return;
  }
  auto it = G().floats.find(name);
  *out = it == G().floats.end() ? 0 : it->second;
}

void APIENTRY f_get_programiv(GLenum target, GLenum pname, GLint* out) {
  *out = 0;
  if (pname != GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB) return;
  *out = target == GL_FRAGMENT_PROGRAM_ARB ? G().fp_native : G().vp_native;
}
void APIENTRY f_any() {}

void* f_lookup(const char* name) {
  G().lookups.push_back(name);
  if (G().missing.count(name)) return nullptr;
  if (std::string(name) == "glGetProgramivARB") return reinterpret_cast<void*>(f_get_programiv);
  return reinterpret_cast<void*>(f_any);
}
}  // namespace

class FakeGLScope {
 public:
 explicit FakeGLScope(FakeGL* gl) {
  FakeGL::current = gl;
  OGL_gl_stand_in.Enable = f_enable;
  OGL_gl_stand_in.Disable = f_disable;
  OGL_gl_stand_in.IsEnabled = f_is_enabled;
  OGL_gl_stand_in.DepthMask = f_depth_mask;
  OGL_gl_stand_in.ActiveTexture = f_active_texture;
  OGL_gl_stand_in.GetString = f_get_string;
  OGL_gl_stand_in.GetIntegerv = f_get_integerv;
  OGL_gl_stand_in.GetFloatv = f_get_floatv;
  OGL_proc_lookup = f_lookup;
  glExt = OGL_extensions();
  reno = reno_class();
  num_units = 1;
  OGL_setstate_forget();
  cmdline.opts.clear();
  // Alerts are logged, never shown.
  cmdline.opts["--qa_script"] = "";
}

~FakeGLScope() {
  OGL_gl_stand_in = {};
  OGL_proc_lookup = nullptr;
  cmdline.opts.clear();
  OGL_setstate_forget();
  FakeGL::current = nullptr;
}
};
