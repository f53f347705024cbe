// Shader families: one source built in many variants, each a combination of values of a few
// conditional defines (fog on or off, a number of texture units...), and the legacy shader that
// follows the fixed-function render state.
//
// A combination is a 64-bit variant id, a mixed-radix number whose least significant digit is
// the first conditional. A variant is built (compiled and linked) the first time its id is
// bound and kept for the family's lifetime; its prefix is the family prefix followed by one
// "#define NAME value\n" line per conditional, in table order.
//
// Main thread only, with the GL context current; nothing locks.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gl/reno.h"

class OGL_shader;

// One conditional define; tables end with an entry whose name is null.
struct OGL_conditional_t {
  const char* name;
  int32_t count;  // the define takes the values 0 .. count - 1
};

// Thomas Wang's 64-to-32-bit integer mix, as the variants' hash.
struct OGL_variant_hash {
  size_t operator()(uint64_t key) const;
};

class OGL_shader_conditional {
 public:
  std::string prefix;        // the family's own defines, empty when none
  std::string vshader_name;  // file names in the shader folder
  std::string gshader_name;  // empty: no geometry stage
  std::string fshader_name;
  std::vector<std::string> uniform_names;
  std::vector<std::string> attribute_names;
  std::vector<std::string> symbol_names;  // the conditionals, in table order
  std::vector<int32_t> symbol_counts;
  std::unordered_map<uint64_t, OGL_shader*, OGL_variant_hash> variants;  // owned

  // Null names stand for empty ones; the name arrays end with a null pointer (null: empty); a
  // null table means no conditionals; a null prefix is empty. Copies everything, builds nothing.
  OGL_shader_conditional(const char* vshader_file, const char* gshader_file,
                         const char* fshader_file, const char* const* uniform_names,
                         const char* const* attribute_names, const OGL_conditional_t* conditionals,
                         const char* prefix);
  // Destroys every built variant.
  ~OGL_shader_conditional();
  OGL_shader_conditional(const OGL_shader_conditional&) = delete;
  OGL_shader_conditional& operator=(const OGL_shader_conditional&) = delete;

  // One value per conditional, in table order, to the id. Values are not checked (see
  // flags_in_range): an out-of-range value lands on another combination's id.
  uint64_t id_from_flags(const int32_t* flags) const;
  // The id back to one value per conditional.
  void flags_from_id(uint64_t id, int32_t* flags) const;
  // True when every value lies within its conditional's count.
  bool flags_in_range(const int32_t* flags) const;
  // Number of combinations (the product of the counts; 1 without conditionals).
  uint64_t variant_count() const;
  // The prefix variant id compiles with: the family prefix and one define line per conditional
  // (empty when there is neither). Any length: nothing is cut.
  std::string variant_prefix(uint64_t id) const;

  // Compiles and links the variant and keeps it under its id (failures alert as shaders do).
  void build(uint64_t id);
  // Builds the variant when needed and makes its program current unless it already is.
  void bind(uint64_t id);
  // The variant of id, or null when it was never built. These never build one.
  OGL_shader* variant(uint64_t id) const;
  GLhandleARB get_gl_id(uint64_t id) const;
  GLint get_uniform_loc(uint64_t id, int index) const;    // throws std::out_of_range
  GLint get_attribute_loc(uint64_t id, int index) const;  // throws std::out_of_range
  void dump(uint64_t id) const;
};

// The legacy shader's conditionals: FOG 2, NUM_TU 3, GAMMA 2, LIT 2 (24 variants).
extern const OGL_conditional_t kSyms[5];

// Sets the fixed-function state (always with fog off: the shader does fog) and, when GLSL is
// available, binds the legacy shader variant for fog, units, lighting and the current render
// target's type (gamma for 16-bit float targets and G-buffers), and sends its sampler and gamma
// uniforms when they differ from what the variant was last sent. Units outside 0..2 have no
// variant: the fixed-function state is set, a warning is logged and no program is in use.
// Main thread.
void OGL_set_legacy_shader(ogl_fog_mode fog, int units, ogl_lit_mode lit, ogl_al_mode alpha,
                           ogl_deR_mode depth_read, ogl_deW_mode depth_write);

// The legacy family, or null before the first GLSL call of OGL_set_legacy_shader.
OGL_shader_conditional* OGL_legacy_shader();
// Destroys the legacy family and its programs while the context is still current (finish-up,
// tests); the next OGL_set_legacy_shader makes it again. Main thread.
void OGL_release_legacy_shader();
