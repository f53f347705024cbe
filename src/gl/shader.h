// GLSL programs built from files of the shader folder.
//
// Sections: the shader object (OGL_shader); the stage texts every source starts with; include
// expansion.
//
// A shader compiles each stage from four texts: the stage's header (version line, extensions,
// VSHADER/GSHADER/FSHADER), the platform prefix (APL/IBM/LIN, LIMITED, HAS_GSHADER), the
// caller's prefix and the file with its `#include "name"` lines expanded. Vertex attributes are
// bound to fixed locations (attribute i at i + 5); uniform and attribute locations are looked up
// once per link. Every live shader is registered, so that the remote command
// "Reload Pixel Shaders..." rebuilds them all from disk.
//
// The shader folder is "shaders/" of the application's resources ("RESOURCE:shaders/").
// Everything here runs on the thread that owns the GL context (the main thread) and is used only
// when glExt.glsl_avail is set; nothing locks.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

class xmap_class;

// "shader/total_shaders": live shaders.
extern float g_num_shaders;

class OGL_shader {
 public:
  // The value a uniform was last sent with, so that setters can skip an unchanged one.
  struct uniform_cache_t {
    int32_t kind = 0;  // 0 nothing cached, 1 one integer (as a float), 6 two floats
    float values[4] = {0, 0, 0, 0};
  };

  GLhandleARB gl_id = 0;    // the program; kept across reloads
  GLhandleARB vshader = 0;  // stage objects, 0 when none
  GLhandleARB gshader = 0;
  GLhandleARB fshader = 0;
  std::string vshader_path;  // shader folder + file name
  std::string gshader_path;  // empty: no geometry stage
  std::string fshader_path;
  std::string prefix;        // the caller's defines, or "// no prefix\n"
  std::vector<std::string> uniform_names;
  std::vector<std::string> attribute_names;  // attribute i is bound to location i + 5
  std::vector<int32_t> uniform_locs;         // -1 where the program has no such uniform
  std::vector<int32_t> attribute_locs;
  std::vector<uniform_cache_t> uniform_cache;  // one per uniform name; cleared by every reload

  static OGL_shader* current_shader;     // program in use; null: fixed function
  static std::set<OGL_shader*> shaders;  // every live shader
  static std::list<OGL_shader*> stack;   // push/pop; entries may be null

  // File names are relative to the shader folder; an empty geometry name means no geometry
  // stage; a null or empty prefix gives "// no prefix\n". Compiles and links at once
  // (reload(0)): a missing file or a failed compile or link raises a fatal alert.
  OGL_shader(const std::string& vshader_file, const std::string& gshader_file,
             const std::string& fshader_file, const char* prefix,
             const std::vector<std::string>& uniform_names,
             const std::vector<std::string>& attribute_names);
  // The same from character strings; the name arrays end with a null pointer (a null array is
  // an empty list). Only a null geometry name means no geometry stage: an empty one names the
  // shader folder itself, which cannot be loaded.
  OGL_shader(const char* vshader_file, const char* gshader_file, const char* fshader_file,
             const char* prefix, const char* const* uniform_names,
             const char* const* attribute_names);
  // Deletes the stage objects and the program. A shader that is still current is unbound
  // first, so the record never points at a dead shader.
  ~OGL_shader();
  OGL_shader(const OGL_shader&) = delete;
  OGL_shader& operator=(const OGL_shader&) = delete;

  // Rebuilds every stage from disk and relinks; gl_id stays. flag 0 (construction): a compile
  // or link failure is a fatal alert; non-zero (asked by the user): a warning, after which the
  // files are read again, as long as they fail. In the unattended modes ("--qa_script",
  // "--fps_test") a warning shows nobody, so the reload is tried once more and then left failed.
  void reload(int flag);
  static void reload_all_shaders(int flag);
  // The remote command "Reload Pixel Shaders...".
  static void do_reload();

  GLhandleARB get_gl_id() const { return gl_id; }
  // Makes this program current unless it already is (no GL call then).
  void bind();
  // Back to the fixed-function pipeline unless it already is.
  static void unbind_shaders();
  static void push();
  // Every pop matches an earlier push.
  static void pop();

  // Entry i of uniform_locs / attribute_locs; throws std::out_of_range outside the list.
  GLint get_uniform_loc(int i) const { return uniform_locs.at(i); }
  GLint get_attribute_loc(int i) const { return attribute_locs.at(i); }

  // Logs each stage's compiled source and writes it to "broken_vshad.glsl" (gshad, fshad) in the
  // shader folder; with a geometry stage also logs the program's geometry parameters.
  void dump();

  // Expands the `#include "name"` lines of a mapped file into out, nesting at most depth levels
  // (see shader.cpp). Problems are logged, never alerted.
  static void do_glsl_substitutions(xmap_class& file, std::string& out, int depth);
  static void get_shader_src(GLhandleARB obj, std::string& out);
  // Logs a shader or program object's info log under name, with the prefix that was used.
  static void log_shader_obj(const std::string& name, const std::string& prefix,
                             GLhandleARB obj);

 private:
  void init(const std::string& vpath, const std::string& gpath, const std::string& fpath,
            const char* prefix);
  // Loads, compiles and attaches one stage; false on a compile failure. A missing file raises
  // the fatal alert.
  bool load_stage(GLenum type, GLhandleARB& obj, const std::string& path,
                  const std::string& header, const std::string& platform);
};

// The shader folder: "RESOURCE:shaders/".
const std::string& OGL_shader_folder();

// The texts every stage starts with, from the capability flags of glExt.
// Platform prefix: APL/IBM/LIN, LIMITED, HAS_GSHADER (has_gshader: a geometry stage exists).
std::string OGL_shader_platform_prefix(bool has_gshader);
// Stage header; stage 0 vertex, 1 geometry, 2 fragment.
std::string OGL_shader_stage_header(int stage);
