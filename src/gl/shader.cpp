// GLSL programs: loading, include expansion, linking, binding and the debug dump.
#include "gl/shader.h"

#include <cstdio>

#include "files/translate.h"
#include "files/xmap.h"
#include "gl/ogl_ext.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/resource.h"
#include "runtime/stats.h"
#include "shell/app.h"

// A float because the statistic registered below reads it through a float pointer; init adds one
// and the destructor subtracts one, so it counts live shaders.
float g_num_shaders = 0;
// Null means the fixed-function pipeline. In this file only bind and unbind_shaders write it,
// which lets bind skip a redundant glUseProgramObjectARB.
OGL_shader* OGL_shader::current_shader = nullptr;
// init inserts and the destructor erases, so every pointer held here refers to a live shader while
// reload_all_shaders walks it.
std::set<OGL_shader*> OGL_shader::shaders;
// push appends the current shader, null included, and pop takes from the back, so the pairs nest
// last in, first out.
std::list<OGL_shader*> OGL_shader::stack;

namespace {
// Source tag passed with every alert raised in this file.
const char* const kSource = "GVutils/OGL/OGL_shader";

UTL_stat s_num_shaders(&g_num_shaders, "shader/total_shaders", stat_count);
// The command reloads with flag 1, so a failing file warns instead of ending the program.
UTL_remote_cmd s_reload_cmd("Reload Pixel Shaders...", OGL_shader::do_reload);

// Copies a null-terminated array of C strings; a null array gives an empty vector, and {"a", "b",
// nullptr} gives two names.
std::vector<std::string> names_from_array(const char* const* names) {
  std::vector<std::string> out;
  if (names)
    for (; *names; ++names) out.emplace_back(*names);
  return out;
}

// Label for dump's log lines; any stage other than 0 or 1 reads as FRAGMENT, which matches dump's
// index 2.
const char* stage_word(int stage) {
  return stage == 0 ? "VERTEX" : stage == 1 ? "GEOMETRY" : "FRAGMENT";
}
}  // namespace

// Built on first call, so callers do not depend on the order in which statics of different files
// are initialised.
const std::string& OGL_shader_folder() {
  static const std::string folder = "RESOURCE:shaders/";
  return folder;
}

// Second of the four source strings. LIN is fixed at 1, LIMITED follows glExt.first_gen_shaders,
// and HAS_GSHADER tells the source whether a geometry stage is compiled with it.
std::string OGL_shader_platform_prefix(bool has_gshader) {
  std::string p = "#define APL 0\n#define IBM 0\n#define LIN 1\n";
  p += glExt.first_gen_shaders ? "#define LIMITED 1\n" : "#define LIMITED 0\n";
  p += has_gshader ? "#define HAS_GSHADER 1\n" : "#define HAS_GSHADER 0\n";
  return p;
}

// First of the four source strings, so any #version line leads the text as GLSL requires. Vertex
// and fragment stages get #version 120 only when glsl_level is above 119; the geometry stage
// always asks for it, with its extensions.
std::string OGL_shader_stage_header(int stage) {
  const bool v120 = glExt.glsl_level > 119;
  if (stage == 0)
    return std::string(v120 ? "#version 120\n" : "") +
           "#define VSHADER 1\n#define GSHADER 0\n#define FSHADER 0\n";
  if (stage == 1)
    return "#version 120\n#extension GL_EXT_geometry_shader4 : enable\n"
           "#extension GL_EXT_bindable_uniform : enable\n"
           "#define VSHADER 0\n#define GSHADER 1\n#define FSHADER 0\n";
  std::string h = v120 ? "#version 120\n" : "";
  // The gradient lookups are mapped to the gpu_shader4 names, left to ARB_shader_texture_lod, or
  // reduced to plain lookups that ignore the gradient arguments.
  if (glExt.gpu_shad4_avail)
    h += "#extension GL_EXT_gpu_shader4 : enable\n"
         "#define texture2DGradARB(a,b,c,d) texture2DGrad(a,b,c,d)\n"
         "#define shadow2DGradARB(a,b,c,d) shadow2DGrad(a,b,c,d)\n";
  else if (glExt.shad_lod_avail)
    h += "#extension GL_ARB_shader_texture_lod : enable\n";
  else
    h += "#define texture2DGradARB(a,b,c,d) texture2D(a,b)\n"
         "#define shadow2DGradARB(a,b,c,d) shadow2D(a,b)\n";
  h += "#define VSHADER 0\n#define GSHADER 0\n#define FSHADER 1\n";
  return h;
}

// ---------------------------------------------------------------- construction

OGL_shader::OGL_shader(const std::string& vshader_file, const std::string& gshader_file,
                       const std::string& fshader_file, const char* prefix_text,
                       const std::vector<std::string>& uniforms,
                       const std::vector<std::string>& attributes)
    : uniform_names(uniforms), attribute_names(attributes) {
  // Only a non-empty geometry name becomes a path; the empty path later means no geometry stage.
  const std::string& dir = OGL_shader_folder();
  init(dir + vshader_file, gshader_file.empty() ? std::string() : dir + gshader_file,
       dir + fshader_file, prefix_text);
}

OGL_shader::OGL_shader(const char* vshader_file, const char* gshader_file,
                       const char* fshader_file, const char* prefix_text,
                       const char* const* uniforms, const char* const* attributes)
    : uniform_names(names_from_array(uniforms)), attribute_names(names_from_array(attributes)) {
  const std::string& dir = OGL_shader_folder();
  // A null vertex or fragment name leaves only the folder path, which load_stage cannot load; a
  // null geometry name gives the empty path, so no geometry stage.
  init(dir + (vshader_file ? vshader_file : ""),
       gshader_file ? dir + gshader_file : std::string(),
       dir + (fshader_file ? fshader_file : ""), prefix_text);
}

void OGL_shader::init(const std::string& vpath, const std::string& gpath,
                      const std::string& fpath, const char* prefix_text) {
  // Registers and counts the shader before compiling, so the destructor's undo always matches. The
  // location and cache vectors are sized to the name lists before reload fills them.
  shaders.insert(this);
  g_num_shaders += 1;
  vshader_path = vpath;
  gshader_path = gpath;
  fshader_path = fpath;
  prefix = (prefix_text && *prefix_text) ? prefix_text : "// no prefix\n";
  // The program object is made once here and survives every reload; only stage objects are
  // replaced.
  gl_id = glExt.glCreateProgramObjectARB();
  vshader = gshader = fshader = 0;
  uniform_locs.assign(uniform_names.size(), 0);
  attribute_locs.assign(attribute_names.size(), 0);
  uniform_cache.assign(uniform_names.size(), uniform_cache_t());
  // flag 0: any load, compile or link failure here is a fatal alert.
  reload(0);
}

OGL_shader::~OGL_shader() {
  // Unbinding first keeps current_shader from pointing at a deleted shader.
  if (current_shader == this) unbind_shaders();
  g_num_shaders -= 1;
  shaders.erase(this);
  if (fshader) glExt.glDeleteObjectARB(fshader);
  if (gshader) glExt.glDeleteObjectARB(gshader);
  if (vshader) glExt.glDeleteObjectARB(vshader);
  glExt.glDeleteObjectARB(gl_id);
}

// ---------------------------------------------------------------- loading

bool OGL_shader::load_stage(GLenum type, GLhandleARB& obj, const std::string& path,
                            const std::string& header, const std::string& platform) {
  // On a reload the old stage object is detached and deleted before a new one is made, so the
  // program never holds two objects of one stage.
  if (obj) {
    glExt.glDetachObjectARB(gl_id, obj);
    glExt.glDeleteObjectARB(obj);
    obj = 0;
  }
  obj = glExt.glCreateShaderObjectARB(type);

  xmap_class file(path);
  // A file that maps nothing or maps zero bytes alerts fatally and returns before compiling; the
  // fresh object stays in obj unattached.
  if (!file.begin || file.end == file.begin) {
    RUVIDI_alert(0, UTL_translate_string("We were unable to load the shader file:"), path, "",
                 UTL_translate_string("Re-run the Velorn installer/updater to correct this problem."),
                 t_fatal, kSource, __LINE__);
    return false;
  }
  std::string text;
  // Include nesting is limited to 10 levels.
  do_glsl_substitutions(file, text, 10);
  file.close();

  // Order matters: the header leads so that #version comes first, then the platform and caller
  // defines, then the expanded file. The explicit lengths mean GL does not rely on terminators.
  const GLcharARB* strings[4] = {header.c_str(), platform.c_str(), prefix.c_str(), text.c_str()};
  const GLint lengths[4] = {GLint(header.size()), GLint(platform.size()), GLint(prefix.size()),
                            GLint(text.size())};
  glExt.glShaderSourceARB(obj, 4, strings, lengths);
  glExt.glCompileShaderARB(obj);

  GLint ok = 0;
  glExt.glGetObjectParameterivARB(obj, GL_OBJECT_COMPILE_STATUS_ARB, &ok);
  // A failed object is still attached, so the next reload detaches and replaces it like any other.
  if (!ok) log_shader_obj(path, platform + prefix, obj);
  glExt.glAttachObjectARB(gl_id, obj);
  return ok != 0;
}

void OGL_shader::reload(int flag) {
  // Cached values belong to the previous link; clearing kind makes every setter send again after
  // relinking.
  for (uniform_cache_t& c : uniform_cache) c.kind = 0;
  const std::string platform = OGL_shader_platform_prefix(!gshader_path.empty());
  // Nobody answers a warning in the unattended modes: a file that keeps failing would be
  // reloaded for ever, so there the reload is tried once more and then given up.
  int retries_left = app_in_test_mode() ? 1 : -1;

  for (;;) {
    // failed gathers all stages, so every compile log is written before the single alert.
    bool failed = false;
    failed |= !load_stage(GL_VERTEX_SHADER_ARB, vshader, vshader_path, OGL_shader_stage_header(0),
                          platform);
    if (!gshader_path.empty())
      failed |= !load_stage(GL_GEOMETRY_SHADER_EXT, gshader, gshader_path,
                            OGL_shader_stage_header(1), platform);
    failed |= !load_stage(GL_FRAGMENT_SHADER_ARB, fshader, fshader_path,
                          OGL_shader_stage_header(2), platform);

    if (gshader) {
      // Triangles in, a triangle strip of at most 3 vertices out; these parameters are set before
      // the link that applies them.
      glExt.glProgramParameteriEXT(gl_id, GL_GEOMETRY_VERTICES_OUT_EXT, 3);
      glExt.glProgramParameteriEXT(gl_id, GL_GEOMETRY_INPUT_TYPE_EXT, GL_TRIANGLES);
      glExt.glProgramParameteriEXT(gl_id, GL_GEOMETRY_OUTPUT_TYPE_EXT, GL_TRIANGLE_STRIP);
    }
    // Bindings take effect only at link, so they precede glLinkProgramARB; the second name, for
    // example, gets location 6.
    for (size_t i = 0; i < attribute_names.size(); ++i)
      glExt.glBindAttribLocationARB(gl_id, GLuint(i + 5), attribute_names[i].c_str());
    glExt.glLinkProgramARB(gl_id);
    GLint linked = 0;
    glExt.glGetObjectParameterivARB(gl_id, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
      log_shader_obj(vshader_path + "+" + fshader_path, platform + prefix, gl_id);
      failed = true;
    }
    // Read back even after a failed link; a name the program lacks gets -1.
    for (size_t i = 0; i < attribute_names.size(); ++i)
      attribute_locs[i] = glExt.glGetAttribLocationARB(gl_id, attribute_names[i].c_str());
    for (size_t i = 0; i < uniform_names.size(); ++i)
      uniform_locs[i] = glExt.glGetUniformLocationARB(gl_id, uniform_names[i].c_str());

    if (!failed) return;
    // flag 0 makes this fatal; otherwise it warns and the loop reads all files again.
    RUVIDI_alert(0, "There was a problem processing a GLSL pixel shader.",
                 "You may need to rerun the installer or update your graphics drivers.",
                 vshader_path, fshader_path, flag ? t_warning : t_fatal, kSource, __LINE__);
    // Outside test mode retries_left stays at -1 and never reaches 0, so the loop repeats until
    // the files build. In test mode it starts at 1: the first failure drops it to 0 and the second
    // returns, for two tries in all.
    if (retries_left == 0) return;
    if (retries_left > 0) --retries_left;
  }
}

void OGL_shader::reload_all_shaders(int flag) {
  // A copy: a reload never adds or removes shaders, but the set must not be walked while an
  // alert's event loop could run other code that does.
  const std::vector<OGL_shader*> all(shaders.begin(), shaders.end());
  for (OGL_shader* s : all)
    if (shaders.count(s)) s->reload(flag);
}

void OGL_shader::do_reload() { reload_all_shaders(1); }

// ---------------------------------------------------------------- binding

void OGL_shader::bind() {
  if (current_shader == this) return;
  glExt.glUseProgramObjectARB(gl_id);
  current_shader = this;
}

void OGL_shader::unbind_shaders() {
  if (!current_shader) return;
  glExt.glUseProgramObjectARB(0);
  current_shader = nullptr;
}

// Null is saved too, so a pop can return to fixed function.
void OGL_shader::push() { stack.push_back(current_shader); }

void OGL_shader::pop() {
  if (stack.empty()) return;  // an unpaired pop: nothing to go back to
  OGL_shader* s = stack.back();
  stack.pop_back();
  if (s)
    s->bind();
  else
    unbind_shaders();
}

// ---------------------------------------------------------------- include expansion

// Finds `#include "name"` (exactly one blank before the quote; comments are not skipped) and
// replaces the directive, up to its closing quote, by the named file of the shader folder,
// itself expanded with one level less. A missing file leaves its directive in place; a
// directive with no closing quote, or met with no depth left, stops this file's expansion.
// Inserted text is not scanned again at this level.
void OGL_shader::do_glsl_substitutions(xmap_class& file, std::string& out, int depth) {
  static const std::string directive = "#include \"";
  if (file.begin)
    out.assign(file.begin, file.end);
  else
    out.clear();
  size_t pos = out.find(directive);
  while (pos != std::string::npos && pos < out.size()) {
    // open indexes the directive's opening quote; a directive at 0 gives open 9.
    const size_t open = pos + directive.size() - 1;
    const size_t close = out.find('"', open + 1);
    if (close == std::string::npos) {
      xer << "Aborted #include directive because there was no closign quote.\n";
      return;
    }
    // The text between the quotes: for #include "a.glsl" at 0, close is 16 and the name is 16 - 9
    // - 1 = 6 characters long.
    const std::string name = out.substr(open + 1, close - open - 1);
    if (depth <= 0) {
      xer << "Aborted #include directive because " << name
          << " is part of an include-infinite loop, or at least too many includes.\n";
      return;
    }
    xmap_class inc(OGL_shader_folder() + name);
    if (inc.begin && inc.end > inc.begin) {
      std::string sub;
      do_glsl_substitutions(inc, sub, depth - 1);
      inc.close();
      // Replaces everything from '#' through the closing quote. The search resumes after the
      // inserted text, which was already expanded one level down.
      out.replace(pos, close + 1 - pos, sub);
      pos = out.find(directive, pos + sub.size());
    } else {
      // Missing or empty file: the directive stays and the search moves past its closing quote.
      pos = out.find(directive, close + 1);
    }
  }
}

// ---------------------------------------------------------------- diagnostics

void OGL_shader::get_shader_src(GLhandleARB obj, std::string& out) {
  GLint len = 0;
  // The reported length counts the terminator and got does not, so out holds the concatenated
  // source strings without it.
  glExt.glGetObjectParameterivARB(obj, GL_OBJECT_SHADER_SOURCE_LENGTH_ARB, &len);
  out.clear();
  if (len <= 0) return;
  std::vector<GLcharARB> buf(size_t(len) + 1, 0);
  GLsizei got = 0;
  glExt.glGetShaderSourceARB(obj, len, &got, buf.data());
  out.assign(buf.data(), size_t(got > 0 ? got : 0));
}

void OGL_shader::log_shader_obj(const std::string& name, const std::string& prefix_text,
                                GLhandleARB obj) {
  GLint len = 0;
  // The info log goes to the xer log and to stdout, each flushed at once, before the alert that
  // reload raises next.
  glExt.glGetObjectParameterivARB(obj, GL_OBJECT_INFO_LOG_LENGTH_ARB, &len);
  std::string info;
  if (len > 0) {
    std::vector<GLcharARB> buf(size_t(len) + 1, 0);
    GLsizei got = 0;
    glExt.glGetInfoLogARB(obj, len, &got, buf.data());
    info.assign(buf.data(), size_t(got > 0 ? got : 0));
  }
  xer << "=====" << name << "=====\n"
      << "   (prefix:\n"
      << prefix_text << "end prefix)\n"
      << info << "\n";
  std::printf("%s: %s\n", name.c_str(), info.c_str());
  std::fflush(stdout);
  xer.flush();
}

void OGL_shader::dump() {
  // Files are written only when this folder is non-empty; stages without an object are skipped
  // entirely.
  const std::string folder = UTL_resource_folder();
  const struct {
    GLhandleARB obj;
    const std::string* path;
    const char* file;
  } stages[3] = {{vshader, &vshader_path, "broken_vshad.glsl"},
                 {gshader, &gshader_path, "broken_gshad.glsl"},
                 {fshader, &fshader_path, "broken_fshad.glsl"}};
  for (int i = 0; i < 3; ++i) {
    if (!stages[i].obj) continue;
    xer << "SHADER SOURCE FOR " << stage_word(i) << " SHADER: " << *stages[i].path << "\n";
    std::string src;
    get_shader_src(stages[i].obj, src);
    xer << src << "\n";
    if (folder.empty()) continue;
    if (FILE* f = std::fopen((folder + "shaders/" + stages[i].file).c_str(), "w")) {
      std::fwrite(src.data(), 1, src.size(), f);
      std::fclose(f);
    }
  }
  if (gshader) {
    GLint out_count = 0, in_type = 0, out_type = 0;
    glExt.glGetObjectParameterivARB(gl_id, GL_GEOMETRY_VERTICES_OUT_EXT, &out_count);
    glExt.glGetObjectParameterivARB(gl_id, GL_GEOMETRY_INPUT_TYPE_EXT, &in_type);
    glExt.glGetObjectParameterivARB(gl_id, GL_GEOMETRY_OUTPUT_TYPE_EXT, &out_type);
    char prog[32];
    // The program handle is printed in pointer format.
    std::snprintf(prog, sizeof prog, "%p", reinterpret_cast<void*>(uintptr_t(gl_id)));
    xer << "Prog: " << prog << "\n"
        << "GL_GEOMETRY_VERTICES_OUT_EXT: " << out_count << "\n"
        << "GL_GEOMETRY_INPUT_TYPE_EXT: " << OGL_get_token_name(GLenum(in_type)) << "\n"
        << "GL_GEOMETRY_OUTPUT_TYPE_EXT: " << OGL_get_token_name(GLenum(out_type)) << "\n";
  }
  xer.flush();
}
