// The driver probe: capability flags, workarounds, command-line switches, entry points, the
// capability table in the log and the hardware alerts.
//
// Index: name lookups; buffer-name wrappers; token names; the probe (flags, workarounds, entry
// points, limits, switches, table, alerts); late failures.
#include "gl/ogl_ext.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "files/launch.h"
#include "files/translate.h"
#include "gl/gl_table.h"
#include "gl/reno.h"
#include "runtime/alert.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/threads.h"

// The global capability set. subtex_avail and idx_in_vram are only ever cleared in this file,
// never set, so their starting values come from the class.
OGL_extensions glExt;
// Handle of the loaded GL library, set only when init_entry_points succeeds; while it is null,
// lookups without a hook return null.
void* gBundleRefOpenGL = nullptr;
// Critical-section word taken by both buffer-name wrappers. The probe creates it right after the
// buffer-object group loads, before the wrappers go into the table.
int lock = 0;
// Indexed by card_bucket, which the probe sets to a value from 0 to 3 before printing the name.
const char* const bucket_names[4] = {"First-generation DX9", "Later-generation DX9",
                                     "DX10 - No instancing", "DX10 or 11 - With instancing"};

// Where the hardware alerts send the user; settings of the site.
std::string ogl_support_email = "support@velorn.example";
// Both pages and the email address are appended as they are, untranslated, after translated text
// in the alerts.
std::string ogl_support_page = "https://www.velorn.example/support/";
std::string ogl_maker_page = "https://www.velorn.example/";

namespace {

// True when s ends with tail; a tail longer than s gives false, and an empty tail gives true.
bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The module's place in alerts.
const char* const k_alert_file = "GVutils/OGL/OGL_extensions";
}  // namespace

// ------------------------------------------------------------------------------- name lookups

std::function<void*(const char* name)> OGL_proc_lookup;

// A filled OGL_proc_lookup replaces the library lookup completely, so a test decides every answer,
// null included.
void* aglGetProcAddress(const char* name) {
  if (OGL_proc_lookup) return OGL_proc_lookup(name);
  // Never the window system's own resolver: it hands out a stub for any "gl..." name, which
  // would make a missing extension look present.
  if (!gBundleRefOpenGL) return nullptr;
  // Only the loaded library's own symbols are searched, so an absent name yields null.
  return ::dlsym(gBundleRefOpenGL, name);
}

// For glFooEXT it tries glFooARB, then glFooEXT, then glFoo; for glFooARB it tries glFooARB, then
// glFoo; an unsuffixed name is looked up once. The first non-null answer wins.
void* glGetProcAddress(const char* name) {
  const std::string n = name;
  if (ends_with(n, "EXT")) {
    if (void* p = aglGetProcAddress((n.substr(0, n.size() - 3) + "ARB").c_str())) return p;
  }
  if (void* p = aglGetProcAddress(name)) return p;
  if (ends_with(n, "EXT") || ends_with(n, "ARB"))
    return aglGetProcAddress(n.substr(0, n.size() - 3).c_str());
  return nullptr;
}

// Loads the GL library and keeps its handle only on status 0. The status is returned either way;
// without a handle, later lookups find nothing unless a hook is filled.
int OGL_extensions::init_entry_points() {
  void* handle = nullptr;
  const int status = load_bundle_by_filename("OpenGL.framework", 1, &handle);
  if (status == 0) gBundleRefOpenGL = handle;
  return status;
}

// ------------------------------------------------------------------------- buffer-name wrappers

namespace {
// The real buffer-name entry points, captured by the probe before the table slots are replaced by
// the wrappers below; null until then.
PFNGLGENBUFFERSPROC s_gen_buffers = nullptr;
PFNGLDELETEBUFFERSPROC s_delete_buffers = nullptr;
}  // namespace

// Runs the real call under the lock. Before the probe has captured a real entry point, it does
// nothing and leaves buffers unwritten.
void MY_glGenBuffers(GLsizei n, GLuint* buffers) {
  UTL_critical_section_lock(&lock);
  if (s_gen_buffers) s_gen_buffers(n, buffers);
  UTL_critical_section_unlock(&lock);
}

// Same locking for deletion; with no real entry point, the names are not deleted.
void MY_glDeleteBuffers(GLsizei n, const GLuint* buffers) {
  UTL_critical_section_lock(&lock);
  if (s_delete_buffers) s_delete_buffers(n, buffers);
  UTL_critical_section_unlock(&lock);
}

// ------------------------------------------------------------------------------- token names

namespace {
struct token_name {
  GLenum value;
  const char* name;
};
const token_name k_tokens[] = {
    {GL_RGBA32F_ARB, "GL_RGBA32F_ARB"},
    {GL_RGB32F_ARB, "GL_RGB32F_ARB"},
    {GL_ALPHA32F_ARB, "GL_ALPHA32F_ARB"},
    {GL_INTENSITY32F_ARB, "GL_INTENSITY32F_ARB"},
    {GL_LUMINANCE32F_ARB, "GL_LUMINANCE32F_ARB"},
    {GL_LUMINANCE_ALPHA32F_ARB, "GL_LUMINANCE_ALPHA32F_ARB"},
    {GL_RGBA16F_ARB, "GL_RGBA16F_ARB"},
    {GL_RGB16F_ARB, "GL_RGB16F_ARB"},
    {GL_ALPHA16F_ARB, "GL_ALPHA16F_ARB"},
    {GL_INTENSITY16F_ARB, "GL_INTENSITY16F_ARB"},
    {GL_LUMINANCE16F_ARB, "GL_LUMINANCE16F_ARB"},
    {GL_LUMINANCE_ALPHA16F_ARB, "GL_LUMINANCE_ALPHA16F_ARB"},
    {GL_ALPHA4, "GL_ALPHA4"},
    {GL_ALPHA8, "GL_ALPHA8"},
    {GL_ALPHA12, "GL_ALPHA12"},
    {GL_ALPHA16, "GL_ALPHA16"},
    {GL_LUMINANCE4, "GL_LUMINANCE4"},
    {GL_LUMINANCE8, "GL_LUMINANCE8"},
    {GL_LUMINANCE12, "GL_LUMINANCE12"},
    {GL_LUMINANCE16, "GL_LUMINANCE16"},
    {GL_LUMINANCE4_ALPHA4, "GL_LUMINANCE4_ALPHA4"},
    {GL_LUMINANCE6_ALPHA2, "GL_LUMINANCE6_ALPHA2"},
    {GL_LUMINANCE8_ALPHA8, "GL_LUMINANCE8_ALPHA8"},
    {GL_LUMINANCE12_ALPHA4, "GL_LUMINANCE12_ALPHA4"},
    {GL_LUMINANCE12_ALPHA12, "GL_LUMINANCE12_ALPHA12"},
    {GL_LUMINANCE16_ALPHA16, "GL_LUMINANCE16_ALPHA16"},
    {GL_INTENSITY, "GL_INTENSITY"},
    {GL_INTENSITY4, "GL_INTENSITY4"},
    {GL_INTENSITY8, "GL_INTENSITY8"},
    {GL_INTENSITY12, "GL_INTENSITY12"},
    {GL_INTENSITY16, "GL_INTENSITY16"},
    {GL_R3_G3_B2, "GL_R3_G3_B2"},
    {GL_RGB4, "GL_RGB4"},
    {GL_RGB5, "GL_RGB5"},
    {GL_RGB8, "GL_RGB8"},
    {GL_RGB10, "GL_RGB10"},
    {GL_RGB12, "GL_RGB12"},
    {GL_RGB16, "GL_RGB16"},
    {GL_RGBA2, "GL_RGBA2"},
    {GL_RGBA4, "GL_RGBA4"},
    {GL_RGB5_A1, "GL_RGB5_A1"},
    {GL_RGBA8, "GL_RGBA8"},
    {GL_RGB10_A2, "GL_RGB10_A2"},
    {GL_RGBA12, "GL_RGBA12"},
    {GL_RGBA16, "GL_RGBA16"},
    {GL_DEPTH24_STENCIL8_EXT, "GL_DEPTH24_STENCIL8_EXT"},
    {GL_DEPTH_COMPONENT16_ARB, "GL_DEPTH_COMPONENT16_ARB"},
    {GL_DEPTH_COMPONENT24_ARB, "GL_DEPTH_COMPONENT24_ARB"},
    {GL_DEPTH_COMPONENT32_ARB, "GL_DEPTH_COMPONENT32_ARB"},
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT"},
    {GL_FRAMEBUFFER_UNSUPPORTED_EXT, "GL_FRAMEBUFFER_UNSUPPORTED_EXT"},
    {GL_TRIANGLES, "GL_TRIANGLES"},
    {GL_POINTS, "GL_POINTS"},
    {GL_LINES, "GL_LINES"},
    {GL_LINE_LOOP, "GL_LINE_LOOP"},
    {GL_LINE_STRIP, "GL_LINE_STRIP"},
    {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
    {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
    {GL_QUADS, "GL_QUADS"},
    {GL_QUAD_STRIP, "GL_QUAD_STRIP"},
    {GL_POLYGON, "GL_POLYGON"},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, "GL_COMPRESSED_RGB_S3TC_DXT1_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT1_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT3_EXT"},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, "GL_COMPRESSED_RGBA_S3TC_DXT5_EXT"},
    {GL_BYTE, "GL_BYTE"},
    {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
    {GL_SHORT, "GL_SHORT"},
    {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"},
    {GL_INT, "GL_INT"},
    {GL_UNSIGNED_INT, "GL_UNSIGNED_INT"},
    {GL_FLOAT, "GL_FLOAT"},
    {GL_2_BYTES, "GL_2_BYTES"},
    {GL_3_BYTES, "GL_3_BYTES"},
    {GL_4_BYTES, "GL_4_BYTES"},
    {GL_DOUBLE, "GL_DOUBLE"},
    {GL_FLOAT_VEC2_ARB, "GL_FLOAT_VEC2_ARB"},
    {GL_FLOAT_VEC3_ARB, "GL_FLOAT_VEC3_ARB"},
    {GL_FLOAT_VEC4_ARB, "GL_FLOAT_VEC4_ARB"},
    {GL_INT_VEC2_ARB, "GL_INT_VEC2_ARB"},
    {GL_INT_VEC3_ARB, "GL_INT_VEC3_ARB"},
    {GL_INT_VEC4_ARB, "GL_INT_VEC4_ARB"},
    {GL_BOOL_ARB, "GL_BOOL_ARB"},
    {GL_BOOL_VEC2_ARB, "GL_BOOL_VEC2_ARB"},
    {GL_BOOL_VEC3_ARB, "GL_BOOL_VEC3_ARB"},
    {GL_BOOL_VEC4_ARB, "GL_BOOL_VEC4_ARB"},
    {GL_FLOAT_MAT2_ARB, "GL_FLOAT_MAT2_ARB"},
    {GL_FLOAT_MAT3_ARB, "GL_FLOAT_MAT3_ARB"},
    {GL_FLOAT_MAT4_ARB, "GL_FLOAT_MAT4_ARB"},
    {GL_SAMPLER_1D_ARB, "GL_SAMPLER_1D_ARB"},
    {GL_SAMPLER_2D_ARB, "GL_SAMPLER_2D_ARB"},
    {GL_SAMPLER_3D_ARB, "GL_SAMPLER_3D_ARB"},
    {GL_SAMPLER_CUBE_ARB, "GL_SAMPLER_CUBE_ARB"},
    {GL_SAMPLER_1D_SHADOW_ARB, "GL_SAMPLER_1D_SHADOW_ARB"},
    {GL_SAMPLER_2D_SHADOW_ARB, "GL_SAMPLER_2D_SHADOW_ARB"},
    {GL_RGBA32UI_EXT, "GL_RGBA32UI_EXT"},
    {GL_RGB32UI_EXT, "GL_RGB32UI_EXT"},
    {GL_ALPHA32UI_EXT, "GL_ALPHA32UI_EXT"},
    {GL_INTENSITY32UI_EXT, "GL_INTENSITY32UI_EXT"},
    {GL_LUMINANCE32UI_EXT, "GL_LUMINANCE32UI_EXT"},
    {GL_LUMINANCE_ALPHA32UI_EXT, "GL_LUMINANCE_ALPHA32UI_EXT"},
    {GL_RGBA16UI_EXT, "GL_RGBA16UI_EXT"},
    {GL_RGB16UI_EXT, "GL_RGB16UI_EXT"},
    {GL_ALPHA16UI_EXT, "GL_ALPHA16UI_EXT"},
    {GL_INTENSITY16UI_EXT, "GL_INTENSITY16UI_EXT"},
    {GL_LUMINANCE16UI_EXT, "GL_LUMINANCE16UI_EXT"},
    {GL_LUMINANCE_ALPHA16UI_EXT, "GL_LUMINANCE_ALPHA16UI_EXT"},
    {GL_RGBA8UI_EXT, "GL_RGBA8UI_EXT"},
    {GL_RGB8UI_EXT, "GL_RGB8UI_EXT"},
    {GL_ALPHA8UI_EXT, "GL_ALPHA8UI_EXT"},
    {GL_INTENSITY8UI_EXT, "GL_INTENSITY8UI_EXT"},
    {GL_LUMINANCE8UI_EXT, "GL_LUMINANCE8UI_EXT"},
    {GL_LUMINANCE_ALPHA8UI_EXT, "GL_LUMINANCE_ALPHA8UI_EXT"},
    {GL_RGBA32I_EXT, "GL_RGBA32I_EXT"},
    {GL_RGB32I_EXT, "GL_RGB32I_EXT"},
    {GL_ALPHA32I_EXT, "GL_ALPHA32I_EXT"},
    {GL_INTENSITY32I_EXT, "GL_INTENSITY32I_EXT"},
    {GL_LUMINANCE32I_EXT, "GL_LUMINANCE32I_EXT"},
    {GL_LUMINANCE_ALPHA32I_EXT, "GL_LUMINANCE_ALPHA32I_EXT"},
    {GL_RGBA16I_EXT, "GL_RGBA16I_EXT"},
    {GL_RGB16I_EXT, "GL_RGB16I_EXT"},
    {GL_ALPHA16I_EXT, "GL_ALPHA16I_EXT"},
    {GL_INTENSITY16I_EXT, "GL_INTENSITY16I_EXT"},
    {GL_LUMINANCE16I_EXT, "GL_LUMINANCE16I_EXT"},
    {GL_LUMINANCE_ALPHA16I_EXT, "GL_LUMINANCE_ALPHA16I_EXT"},
    {GL_RGBA8I_EXT, "GL_RGBA8I_EXT"},
    {GL_RGB8I_EXT, "GL_RGB8I_EXT"},
    {GL_ALPHA8I_EXT, "GL_ALPHA8I_EXT"},
    {GL_INTENSITY8I_EXT, "GL_INTENSITY8I_EXT"},
    {GL_LUMINANCE8I_EXT, "GL_LUMINANCE8I_EXT"},
    {GL_LUMINANCE_ALPHA8I_EXT, "GL_LUMINANCE_ALPHA8I_EXT"},
    {GL_RED_INTEGER_EXT, "GL_RED_INTEGER_EXT"},
    {GL_GREEN_INTEGER_EXT, "GL_GREEN_INTEGER_EXT"},
    {GL_BLUE_INTEGER_EXT, "GL_BLUE_INTEGER_EXT"},
    {GL_ALPHA_INTEGER_EXT, "GL_ALPHA_INTEGER_EXT"},
    {GL_RGB_INTEGER_EXT, "GL_RGB_INTEGER_EXT"},
    {GL_RGBA_INTEGER_EXT, "GL_RGBA_INTEGER_EXT"},
    {GL_BGR_INTEGER_EXT, "GL_BGR_INTEGER_EXT"},
    {GL_BGRA_INTEGER_EXT, "GL_BGRA_INTEGER_EXT"},
    {GL_LUMINANCE_INTEGER_EXT, "GL_LUMINANCE_INTEGER_EXT"},
    {GL_LUMINANCE_ALPHA_INTEGER_EXT, "GL_LUMINANCE_ALPHA_INTEGER_EXT"},
    {GL_RGBA_INTEGER_MODE_EXT, "GL_RGBA_INTEGER_MODE_EXT"},
    {GL_RG, "GL_RG"},
    {GL_RG_INTEGER, "GL_RG_INTEGER"},
    {GL_R8, "GL_R8"},
    {GL_R16, "GL_R16"},
    {GL_RG8, "GL_RG8"},
    {GL_RG16, "GL_RG16"},
    {GL_R16F, "GL_R16F"},
    {GL_R32F, "GL_R32F"},
    {GL_RG16F, "GL_RG16F"},
    {GL_RG32F, "GL_RG32F"},
    {GL_R8I, "GL_R8I"},
    {GL_R8UI, "GL_R8UI"},
    {GL_R16I, "GL_R16I"},
    {GL_R16UI, "GL_R16UI"},
    {GL_R32I, "GL_R32I"},
    {GL_R32UI, "GL_R32UI"},
    {GL_RG8I, "GL_RG8I"},
    {GL_RG8UI, "GL_RG8UI"},
    {GL_RG16I, "GL_RG16I"},
    {GL_RG16UI, "GL_RG16UI"},
    {GL_RG32I, "GL_RG32I"},
    {GL_RG32UI, "GL_RG32UI"},
    {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
    {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
    {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
    {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
    {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
    {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
};
}  // namespace

// Linear search of the table; the first row with the value wins. Other values print as eight
// lowercase hex digits after 0x, so 0xBEEF gives 0x0000beef.
std::string OGL_get_token_name(GLenum value) {
  for (const token_name& t : k_tokens)
    if (t.value == value) return t.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", (unsigned)value);
  return buf;
}

// ------------------------------------------------------------------------------------- probe

namespace {
struct probe_strings {
  const char* vendor;
  const char* renderer;
  const char* version;
  const char* extensions;
};

// A null driver string becomes an empty one, so the substring searches and comparisons below
// always get valid text.
const char* safe_string(GLenum name) {
  const GLubyte* s = ogl_gl::GetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

// The version number of a GL version string: "2.1 Mesa" gives 210, "1.10" gives 200, anything
// that does not begin with a number 100.
int version_number(const char* v) {
  int major = 0, minor = 0;
  // Two numbers give major·100 + minor·10, so 3.2 gives 320 and 4.6 gives 460.
  if (std::sscanf(v, "%d.%d", &major, &minor) == 2) return major * 100 + minor * 10;
  static const struct {
    const char* text;
    int value;
  } k_known[] = {{"1.1", 110}, {"1.2", 120}, {"1.3", 130}, {"1.4", 140},
                 {"1.5", 150}, {"2.0", 200}, {"2.1", 210}};
  for (const auto& k : k_known)
    if (std::strncmp(v, k.text, 3) == 0) return k.value;
  return 100;
}

// True when the command line carries the switch. Switches are read where they are used, so their
// order in the probe decides which one wins.
bool opt(const char* name) { return cmdline.has_option(name); }

// The groups of entry points, in the order they are loaded.
struct group_desc {
  // Compared as text with each entry point's flag name to pick out the group's members.
  const char* flag_name;
  // A member pointer, so one loader can test and clear any group's flag on the object it is given.
  int OGL_extensions::*flag;
};
// Groups load in this order. A flag not listed here has no entry points looked up, and one that is
// off when its turn comes loads nothing.
const group_desc k_load_order[] = {
    {"vbo_avail", &OGL_extensions::vbo_avail},
    {"vprog_avail", &OGL_extensions::vprog_avail},
    {"occlude_avail", &OGL_extensions::occlude_avail},
    {"shad_objs_avail", &OGL_extensions::shad_objs_avail},
    {"gshader_avail", &OGL_extensions::gshader_avail},
    {"buniform_avail", &OGL_extensions::buniform_avail},
    {"vshader_avail", &OGL_extensions::vshader_avail},
    {"framebuf_avail", &OGL_extensions::framebuf_avail},
    {"frameblit_avail", &OGL_extensions::frameblit_avail},
    {"tex_comp_avail", &OGL_extensions::tex_comp_avail},
    {"sblende_avail", &OGL_extensions::sblende_avail},
    {"drawbuf_avail", &OGL_extensions::drawbuf_avail},
    {"drawbuf2_avail", &OGL_extensions::drawbuf2_avail},
    {"sblendf_avail", &OGL_extensions::sblendf_avail},
    {"gpu_shad4_avail", &OGL_extensions::gpu_shad4_avail},
    {"instance_avail", &OGL_extensions::instance_avail},
    {"two_sided_stencil", &OGL_extensions::two_sided_stencil},
    {"separate_stencil", &OGL_extensions::separate_stencil},
};

// One entry point: the name of its group's flag, its GL name, and where it is stored.
struct entry_desc {
  const char* flag_name;
  const char* name;
  // Address of the member that receives the function pointer.
  void** slot;
};

// Loads one group; a missing function is logged and switches the group off, and the rest of
// the group is still looked up.
void load_group(OGL_extensions& e, const group_desc& g) {
  // A group that detection or a workaround already switched off is not looked up, so its slots
  // keep their earlier values.
  if (!(e.*g.flag)) return;
  // Expands the entry-point list into one row per function, across every group, holding its flag
  // name, its name and its slot; the loop below keeps only this group's rows.
  const entry_desc all[] = {
#define OGL_EP_DESC(flag, name, type) {#flag, #name, reinterpret_cast<void**>(&e.name)},
      OGL_ENTRY_POINTS(OGL_EP_DESC)
#undef OGL_EP_DESC
  };
  for (const entry_desc& d : all) {
    if (std::strcmp(d.flag_name, g.flag_name) != 0) continue;
    void* p = glGetProcAddress(d.name);
    if (p) {
      *d.slot = p;
    } else {
      xer << "WARNING: extension missing proc " << d.name
          << ".  This is a problem with your video driver.\n";
      // One missing function switches the whole group off, but the functions found before or after
      // it stay in their slots.
      e.*g.flag = 0;
    }
  }
}

// Default stream formatting, so 16 prints as 16 and 2.5 as 2.5, with no trailing zeros.
std::string float_text(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

// Command-line switches come after detection, workarounds, entry-point loading and the consistency
// rules, so they override all of those. Steps 14 and 15 still change threaded_avail and
// max_tex_units after the switches.
void OGL_extensions::init_extensions() {
  OGL_extensions& e = *this;
  // 1. The driver's strings.
  reno.gl_vendor = safe_string(GL_VENDOR);
  reno.gl_renderer = safe_string(GL_RENDERER);
  reno.gl_version = safe_string(GL_VERSION);
  reno.gl_extensions = safe_string(GL_EXTENSIONS);
  const std::string vendor = reno.gl_vendor, renderer = reno.gl_renderer;
  // has() is a plain substring search over the whole extension list.
  const char* ext = reno.gl_extensions;
  auto has = [ext](const char* name) { return std::strstr(ext, name) != nullptr; };

  // 2. The version number.
  const int v = version_number(reno.gl_version);

  // 3. Capabilities by version or extension.
  auto cap = [v](int above, bool listed) { return (above >= 0 && v > above) || listed ? 1 : 0; };
  const int none = -1;
  // Thresholds read as minimum versions: above 129 means 130 or more, above 199 means 200 or more,
  // above 299 means 300 or more.
  multitex_avail = cap(129, has("GL_ARB_multitexture"));
  tex_clamp_avail = cap(119, has("GL_EXT_texture_edge_clamp") || has("GL_SGIS_texture_edge_clamp"));
  add_env_avail = cap(129, has("GL_ARB_texture_env_add") || has("GL_EXT_texture_env_add"));
  combine_avail = cap(129, has("GL_ARB_texture_env_combine") || has("GL_EXT_texture_env_combine"));
  dis_fog_avail = cap(none, has("GL_NV_fog_distance"));
  instance_avail = cap(399, has("GL_ARB_instanced_arrays"));
  two_sided_stencil = cap(none, has("GL_EXT_stencil_two_side"));
  // Comes from the version alone: any version number from 200 up.
  separate_stencil = cap(199, false);
  tex_comp_avail = cap(129, has("GL_ARB_texture_compression"));
  vbo_avail = cap(149, has("GL_ARB_vertex_buffer_object"));
  pbo_avail = cap(209, has("GL_ARB_pixel_buffer_object"));
  vprog_avail = cap(none, has("GL_ARB_vertex_program"));
  fprog_avail = cap(none, has("GL_ARB_fragment_program"));
  automini_avail = cap(139, has("GL_SGIS_generate_mipmap"));
  aniso_avail = cap(none, has("GL_EXT_texture_filter_anisotropic"));
  fsaa_avail = cap(129, has("GL_ARB_multisample"));
  sprites_avail = cap(199, has("GL_ARB_point_sprite"));
  depth_tex_avail = cap(139, has("GL_ARB_depth_texture") && has("GL_ARB_shadow"));
  occlude_avail = cap(149, has("GL_ARB_occlusion_query"));
  shad_objs_avail = cap(199, has("GL_ARB_shader_objects"));
  vshader_avail = cap(199, has("GL_ARB_vertex_shader"));
  fshader_avail = cap(199, has("GL_ARB_fragment_shader"));
  gshader_avail = cap(319, has("GL_ARB_geometry_shader4") || has("GL_EXT_geometry_shader4"));
  buniform_avail = cap(none, has("GL_EXT_bindable_uniform"));
  glsl_avail = cap(199, has("GL_ARB_shading_language_100"));
  shad_lod_avail = cap(none, has("GL_ARB_shader_texture_lod"));
  gpu_shad4_avail = cap(none, has("GL_EXT_gpu_shader4"));
  framebuf_avail = cap(299, has("GL_EXT_framebuffer_object") || has("GL_ARB_framebuffer_object"));
  frameblit_avail = cap(299, has("GL_EXT_framebuffer_blit") || has("GL_ARB_framebuffer_object"));
  sblendf_avail = cap(139, has("GL_EXT_blend_func_separate"));
  sblende_avail = cap(199, has("GL_EXT_blend_equation_separate"));
  drawbuf_avail = cap(199, has("GL_ARB_draw_buffers"));
  drawbuf2_avail = cap(299, has("GL_EXT_draw_buffers2"));
  packed_stencil = cap(299, has("GL_EXT_packed_depth_stencil"));
  texture_rg = cap(299, has("GL_ARB_texture_rg"));
  framebuffer_srgb = cap(299, has("GL_ARB_framebuffer_sRGB") || has("GL_EXT_framebuffer_sRGB"));
  tex_float_avail = cap(299, has("GL_ARB_texture_float"));
  non_pots_avail = cap(199, has("GL_ARB_texture_non_power_of_two"));

  // 4. Driver workarounds. The operating-system version they test has no Linux answer, so the
  // ones that test it never apply.
  const bool all_on = !opt("--no_workaround");
  const bool sysv_known = false;
  const int sysv = 0;
  auto sysv_at_most = [&](int limit) { return sysv_known && sysv <= limit; };
  auto contains = [](const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
  };
  // Each block also has its own --use_ switch, which keeps the capability even when the workaround
  // would apply.
  if (all_on && !opt("--use_pixel_counters") && occlude_avail && sysv_at_most(0x103F) &&
      contains(renderer, "NVIDIA NV34MAP OpenGL Engine")) {
    occlude_avail = 0;
    xer << "Disabling occlusion queries on OS X 10.3 for nVidia.\n";
  }
  if (all_on && !opt("--use_pixel_counters") && occlude_avail && sysv_at_most(0x1048) &&
      contains(renderer, "NVIDIA GeForce 7300 GT OpenGL Engine")) {
    occlude_avail = 0;
    xer << "Disabling occlusion queries on OS X 10.4 for nVidia 7300 GT on 10.4.8.\n";
  }
  // idx_in_vram is never set in this file, only cleared here or by --no_idx_vram.
  if (all_on && !opt("--use_idx_vram") && sysv_at_most(0x1064) && idx_in_vram &&
      contains(renderer, "NVIDIA")) {
    idx_in_vram = 0;
    xer << "Disabling VRAM index buffers for nVidia drivers on OS X.\n";
  }
  if (all_on && !opt("--use_subtex") && contains(renderer, "NVIDIA") && sysv_at_most(0x105F)) {
    subtex_avail = 0;
    xer << "Disabling glSubTexImage2D for nVidia drivers on OS X.\n";
  }
  // This block has no version test, so it switches instancing off for any renderer whose string
  // contains the vendor text, unless --use_hw_instancing or --no_workaround is given.
  if (all_on && !opt("--use_hw_instancing") && contains(renderer, "NVIDIA") && instance_avail) {
    instance_avail = 0;
    xer << "Disabling instancing for DX10 NV hw - it is software emulated.\n";
  }
  // Marks shaders as first-generation without a log line; the flag is read again at steps 11 and
  // 14.
  if (all_on && !opt("--use_glsl") && glsl_avail &&
      contains(renderer, "Intel GMA 950 OpenGL Engine"))
    first_gen_shaders = 1;
  if (all_on && !opt("--use_fbos") && framebuf_avail &&
      contains(renderer, "Intel GMA 950 OpenGL Engine") && sysv_at_most(0x104F)) {
    framebuf_avail = 0;
    xer << "Disabling FBOs for GMA 950.\n";
  }
  if (all_on && !opt("--use_sprites") && sprites_avail && sysv_at_most(0x1052) &&
      (renderer == "ATI Radeon HD 2600 PRO OpenGL Engine" ||
       renderer == "ATI Radeon HD 2400 XT OpenGL Engine")) {
    sprites_avail = 0;
    xer << "Disabling point sprites for Radeon HD on OS X.\n";
  }
  // Applies whenever the vendor string contains the vendor text and the named fragment-program
  // extension is not listed, regardless of --no_workaround.
  if (glsl_avail && contains(vendor, "NVIDIA") && !has("GL_NV_fragment_program2"))
    first_gen_shaders = 1;

  // 5. and 6. Entry points; right after the buffer objects, the lock and the buffer-name
  // wrappers.
  for (const group_desc& g : k_load_order) {
    load_group(e, g);
    // Done once, right after the buffer-object group, whether or not that group ended up on.
    if (g.flag == &OGL_extensions::vbo_avail) {
      UTL_critical_section_create(&lock);
      // The real functions are captured before the slots are overwritten: the ARB slot when the
      // group filled it, otherwise a lookup of the core name.
      s_gen_buffers = glGenBuffersARB
                          ? reinterpret_cast<PFNGLGENBUFFERSPROC>(glGenBuffersARB)
                          : reinterpret_cast<PFNGLGENBUFFERSPROC>(glGetProcAddress("glGenBuffers"));
      s_delete_buffers =
          glDeleteBuffersARB
              ? reinterpret_cast<PFNGLDELETEBUFFERSPROC>(glDeleteBuffersARB)
              : reinterpret_cast<PFNGLDELETEBUFFERSPROC>(glGetProcAddress("glDeleteBuffers"));
      // From here on, every call through these two slots takes the lock.
      glGenBuffersARB = MY_glGenBuffers;
      glDeleteBuffersARB = MY_glDeleteBuffers;
      // Pixel buffer objects have no group of their own; they are dropped here, with a log line,
      // when the buffer-object group is off.
      if (pbo_avail && !vbo_avail) {
        xer << "Disabling PBOs because VBOs are not available.  This probably means that VBOs "
               "are disabled for compatibility reasons.\n";
        pbo_avail = 0;
      }
    }
  }

  // 7. Shader flags made consistent.
  if (!vprog_avail) fprog_avail = 0;
  if (!shad_objs_avail) {
    fshader_avail = 0;
    vshader_avail = 0;
    gshader_avail = 0;
  }
  if (!vshader_avail || !fshader_avail) glsl_avail = 0;

  // 8. Program limits.
  GLint fp_limits[4] = {0, 0, 0, 0};
  GLint vp_instructions = 0;
  GLint vs_limits[5] = {0, 0, 0, 0, 0};
  GLint fs_uniforms = 0;
  // Queried only when the query entry point was loaded; the four limits go into the log table.
  if (fprog_avail && glGetProgramivARB) {
    const GLenum names[4] = {
        GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB, GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB,
        GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB, GL_MAX_PROGRAM_NATIVE_TEX_INDIRECTIONS_ARB};
    for (int i = 0; i < 4; ++i) glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, names[i], &fp_limits[i]);
    // No native instructions drops fragment programs unless --use_fprogs is given; a limit of 99
    // or fewer, 0 included, marks shaders first-generation.
    if (fp_limits[0] == 0 && !opt("--use_fprogs")) fprog_avail = 0;
    if (fp_limits[0] <= 99) first_gen_shaders = 1;
  }
  if (vprog_avail && glGetProgramivARB) {
    glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB,
                      &vp_instructions);
    // Same rule for vertex programs, which are kept only with --use_vprogs.
    if (vp_instructions == 0 && !opt("--use_vprogs")) vprog_avail = 0;
  }
  if (vshader_avail) {
    const GLenum names[5] = {GL_MAX_VERTEX_ATTRIBS_ARB, GL_MAX_VERTEX_UNIFORM_COMPONENTS_ARB,
                             GL_MAX_VARYING_FLOATS_ARB, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB,
                             GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB};
    // These limits are only printed in the table; nothing else here reads them.
    for (int i = 0; i < 5; ++i) ogl_gl::GetIntegerv(names[i], &vs_limits[i]);
  }
  if (fshader_avail) ogl_gl::GetIntegerv(GL_MAX_FRAGMENT_UNIFORM_COMPONENTS_ARB, &fs_uniforms);

  // 9. GLSL level.
  glsl_level = 0;
  std::string glsl_text = "n/a";
  if (glsl_avail) {
    glsl_level = 100;
    const GLubyte* s = ogl_gl::GetString(GL_SHADING_LANGUAGE_VERSION);
    glsl_text = s ? reinterpret_cast<const char*>(s) : "<null string>";
    if (glsl_text.compare(0, 4, "1.10") == 0) glsl_level = 110;
    if (glsl_text.compare(0, 4, "1.20") == 0) glsl_level = 120;
  }

  // 10. Texture limits.
  reno.max_aniso = 1.0f;
  GLint units = 0;
  ogl_gl::GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  reno.max_tex_units = units;
  // Image units come from the fragment-program limit when fragment programs are on, and otherwise
  // equal the fixed-function unit count; texture coordinates follow vertex programs the same way.
  if (fprog_avail) {
    GLint n = 0;
    ogl_gl::GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS_ARB, &n);
    reno.max_image_units = n;
  } else {
    reno.max_image_units = reno.max_tex_units;
  }
  if (vprog_avail) {
    GLint n = 0;
    ogl_gl::GetIntegerv(GL_MAX_TEXTURE_COORDS_ARB, &n);
    reno.max_tex_coords = n;
  } else {
    reno.max_tex_coords = reno.max_tex_units;
  }
  // The anisotropy limit is read into reno only when the extension was detected.
  if (aniso_avail) ogl_gl::GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &reno.max_aniso);
  GLint tex_size = 0;
  ogl_gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &tex_size);
  max_tex_size = tex_size;
  GLfloat point_range[2] = {0, 0};
  ogl_gl::GetFloatv(GL_POINT_SIZE_RANGE, point_range);
  // A driver that reports 0 units is treated as 1. --num_units is applied after that clamp, so its
  // value, parsed by atoi, is not clamped.
  if (reno.max_tex_units == 0) reno.max_tex_units = 1;
  if (opt("--num_units")) reno.max_tex_units = std::atoi(cmdline.get_option("--num_units").c_str());

  // 11. and 12.
  if (!gpu_shad4_avail) instance_avail = 0;
  if (opt("--limited_glsl")) first_gen_shaders = 1;
  // Runs after --limited_glsl, so when both switches are given, shaders count as not
  // first-generation.
  if (opt("--unlimited_glsl")) first_gen_shaders = 0;

  // 13. Command-line switches.
  if (opt("--no_vbos")) vbo_avail = pbo_avail = 0;
  if (opt("--no_pbos")) pbo_avail = 0;
  if (opt("--no_sprites")) sprites_avail = 0;
  if (opt("--no_pixel_counters")) occlude_avail = 0;
  if (opt("--no_idx_vram")) idx_in_vram = 0;
  if (opt("--no_subtex")) subtex_avail = 0;
  if (opt("--no_aniso_filtering")) {
    aniso_avail = 0;
    reno.max_aniso = 1.0f;
  }
  if (opt("--no_hw_mipmap")) automini_avail = 0;
  if (opt("--no_vshaders")) vprog_avail = 0;
  if (opt("--no_fshaders")) fprog_avail = 0;
  if (opt("--no_glsl")) glsl_avail = 0;
  if (opt("--no_shader_lod")) shad_lod_avail = 0;
  if (opt("--no_gpu_shader4")) gpu_shad4_avail = 0;
  // Checked after --no_shader_lod, so --use_shader_lod wins when both are given and can turn the
  // flag on even when the extension was not detected.
  if (opt("--use_shader_lod")) shad_lod_avail = 1;
  if (opt("--no_fbos")) framebuf_avail = 0;
  if (opt("--no_fbo_blit")) frameblit_avail = 0;
  if (opt("--no_threaded_ogl")) threaded_avail = 0;
  if (opt("--no_sblendf")) sblendf_avail = 0;
  if (opt("--no_sblende")) sblende_avail = 0;
  if (opt("--no_instancing")) instance_avail = 0;
  if (opt("--no_tex_rg")) texture_rg = 0;
  if (opt("--no_srgb")) framebuffer_srgb = 0;

  // 14. No worker thread ever gets a GL context; the card class.
  threaded_avail = 0;
  // Card class: 3 with gpu_shader4 and instancing, 2 with gpu_shader4 alone, otherwise 0 for
  // first-generation shaders and 1 for the rest.
  if (gpu_shad4_avail)
    card_bucket = instance_avail ? 3 : 2;
  else
    card_bucket = first_gen_shaders ? 0 : 1;

  // 15. The capability table.
  std::ostream& x = xer;
  x << "OpenGL Vendor    : " << reno.gl_vendor << "\n";
  x << "OpenGL Render    : " << reno.gl_renderer << "\n";
  x << "OpenGL Version   : " << reno.gl_version << " (" << v << ")\n";
  x << "OpenGL Extensions: " << reno.gl_extensions << "\n";
  // Prints three name–value pairs on one tab-separated line.
  auto three = [&x](const char* a, int va, const char* b, int vb, const char* c, int vc) {
    x << a << va << "\t" << b << vb << "\t" << c << vc << "\n";
  };
  three("threaded_avail   : ", threaded_avail, "tex_clamp_avail  : ", tex_clamp_avail,
        "add_env_avail    : ", add_env_avail);
  three("combine_avail    : ", combine_avail, "dis_fog_avail    : ", dis_fog_avail,
        "instance_avail   : ", instance_avail);
  three("two-sided stencil: ", two_sided_stencil, "separate stencil : ", separate_stencil,
        "tex_comp_avail   : ", tex_comp_avail);
  three("vbo_avail        : ", vbo_avail, "pbo_avail        : ", pbo_avail,
        "automini_avail   : ", automini_avail);
  three("aniso_avail      : ", aniso_avail, "fsaa_avail       : ", fsaa_avail,
        "occlude_avail    : ", occlude_avail);
  x << "sprites_avail    : " << sprites_avail << "\n";
  x << "sblend_avail     : " << sblendf_avail << "/" << sblende_avail << "\n";
  x << "vprog_avail      : " << vprog_avail << " (" << vp_instructions << ")\n";
  x << "fprog_avail      : " << fprog_avail << " (" << fp_limits[0] << "/" << fp_limits[1] << "/"
    << fp_limits[2] << "/" << fp_limits[3] << ")\n";
  x << "depth_tex_avail  : " << depth_tex_avail << "\n";
  x << "shad_objs_avail  : " << shad_objs_avail << "\n";
  x << "vshader_avail    : " << vshader_avail << " (" << vs_limits[0] << "/" << vs_limits[1]
    << "/" << vs_limits[2] << "/" << vs_limits[3] << "/" << vs_limits[4] << "/" << fs_uniforms
    << ")\n";
  x << "fshader_avail    : " << fshader_avail << " (" << fs_uniforms << ")\n";
  x << "glsl_avail       : " << glsl_avail << " (" << glsl_text << "/" << glsl_level << ")\n";
  x << "first-gen shaders: " << first_gen_shaders << "\n";
  three("gshader_avail    : ", gshader_avail, "buniform_avail   : ", buniform_avail,
        "shad_lod_avail   : ", shad_lod_avail);
  three("gpu_shad4_avail  : ", gpu_shad4_avail, "framebuf_avail   : ", framebuf_avail,
        "frameblit_avail  : ", frameblit_avail);
  three("drawbuf_avail    : ", drawbuf_avail, "drawbuf2_avail   : ", drawbuf2_avail,
        "tex_float_avail  : ", tex_float_avail);
  three("non_pots_avail   : ", non_pots_avail, "packed_stencil   : ", packed_stencil,
        "texture_rg       : ", texture_rg);
  x << "framebuffer_srgb : " << framebuffer_srgb << "\n";
  // Printed before the raise below, so the log shows the unit count as probed or as set by
  // --num_units.
  x << "max tex units    : " << reno.max_tex_units << " (" << reno.max_image_units << "/"
    << reno.max_tex_coords << ")\n";
  x << "max iso filtering: " << float_text(reno.max_aniso) << "\n";
  x << "max texture size : " << max_tex_size << " (hardware limit)\n";
  x << "max point size   : " << float_text(point_range[1]) << "\n";
  x << "idx in vram      : " << idx_in_vram << "\n";
  // With GLSL, the usable unit count is raised to the image-unit count. This runs after
  // --num_units, so a smaller switch value can be raised.
  if (glsl_avail && reno.max_image_units > reno.max_tex_units)
    reno.max_tex_units = reno.max_image_units;
  x << "use_vsync1       : " << reno.use_vsync1 << "\n";
  x << "use_vsync2       : " << reno.use_vsync2 << "\n";
  // card_bucket was set to 0..3 at step 14, within the table's four names.
  x << "This video card is: " << bucket_names[card_bucket] << "\n";
  x.flush();

  // 16. The hardware test and the software-renderer test.
  std::string error;
  // Hardware test: a version of 120 or lower without multitexturing, or the exact software
  // renderer name tested next. The first reason found is the one kept.
  if (v <= 120 && !multitex_avail)
    error = tr_later("Your graphics hardware cannot support Velorn. Velorn requires a graphics "
                     "card with 16 MB of VRAM and multitexturing.");
  else if (renderer == "GDI Generic")
    error = tr_later("You do not have OpenGL drivers installed!");
  if (!error.empty()) {
    // --force_run raises a warning with different advice instead of the fatal alert.
    if (opt("--force_run"))
      RUVIDI_alert(0, UTL_translate_string(error),
                   UTL_translate_string("Your system does not meet Velorn's hardware requirements."),
                   UTL_translate_string("You have used the force-run command inline option to run "
                                        "Velorn anyway, but it may crash."),
                   UTL_translate_string("Go to ") + ogl_support_page +
                       UTL_translate_string(" for system requirements and tech support information."),
                   t_warning, k_alert_file, 909);
    else
      RUVIDI_alert(0, UTL_translate_string(error),
                   UTL_translate_string("First, try updating or re-installing your graphics drivers."),
                   UTL_translate_string("If this does not help, check what your graphics card supports."),
                   UTL_translate_string("For tech support, email ") + ogl_support_email, t_fatal,
                   k_alert_file, 909);
  }
  // Exact matches against four renderer names raise only a warning; a name with other text around
  // it does not match.
  if (renderer == "GENERIC" || renderer == "Generic" || renderer == "generic" ||
      renderer == "Mesa GLX Indirect")
    RUVIDI_alert(
        0,
        UTL_translate_string("I can not find a 3-D accelerator card that can handle OpenGL that "
                             "has correctly installed drivers."),
        UTL_translate_string("I will still let you run the simulator, but the frame rate will NOT "
                             "allow for a good simulation."),
        UTL_translate_string("For you to fly realistically, you must use Velorn version Oldline, "
                             "or get a 3-D accelerator card that can handle OpenGL."),
        UTL_translate_string("See ") + ogl_maker_page +
            UTL_translate_string(" for a list of the currently-compatible 3-D video cards."),
        t_warning, k_alert_file, 922);
}

// ------------------------------------------------------------------------------ late failures

namespace {
// The same warning text serves every late failure; only the number passed as line tells the alerts
// apart.
void late_failure_alert(int line) {
  RUVIDI_alert(0, UTL_translate_string("There was a problem setting up OpenGL."),
               UTL_translate_string("You can still fly, but you may experience pauses during "
                                    "flight while scenery loads."),
               "",
               UTL_translate_string("(Please send your log.txt file to Quorrel for debugging "
                                    "purposes.)"),
               t_warning, k_alert_file, line);
}
}  // namespace

// Returns when already off, so repeated failures raise one alert.
void OGL_extensions::threaded_ogl_failed() {
  if (!threaded_avail) return;
  threaded_avail = 0;
  late_failure_alert(958);
}

// Blitting is switched off along with framebuffer objects; a second call finds framebuf_avail off
// and raises no further alert.
void OGL_extensions::framebuf_failed() {
  if (!framebuf_avail) return;
  framebuf_avail = 0;
  frameblit_avail = 0;
  late_failure_alert(968);
}
