// Shader families built lazily per variant id, and the legacy shader.
#include "gl/shader_variants.h"

#include <cmath>
#include <stdexcept>

#include "gl/colr.h"
#include "gl/fbo.h"
#include "gl/ogl_ext.h"
#include "gl/shader.h"
#include "runtime/globals.h"

namespace {
// Null becomes empty so the constructor can copy optional names.
std::string text_or_empty(const char* s) { return s ? std::string(s) : std::string(); }

std::vector<std::string> names_from_array(const char* const* names) {
  std::vector<std::string> out;
  if (names)
    for (; *names; ++names) out.emplace_back(*names);
  return out;
}
}  // namespace

// The shifts fold the high bits into the low ones before truncation to 32 bits, so ids that differ
// only in high digits still spread across buckets.
size_t OGL_variant_hash::operator()(uint64_t key) const {
  key = (~key) + (key << 18);
  key = key ^ (key >> 31);
  key = key * 21;
  key = key ^ (key >> 11);
  key = key + (key << 6);
  key = key ^ (key >> 22);
  return size_t(uint32_t(key));
}

OGL_shader_conditional::OGL_shader_conditional(const char* vshader_file, const char* gshader_file,
                                               const char* fshader_file,
                                               const char* const* uniforms,
                                               const char* const* attributes,
                                               const OGL_conditional_t* conditionals,
                                               const char* prefix_text)
    : prefix(text_or_empty(prefix_text)),
      vshader_name(text_or_empty(vshader_file)),
      gshader_name(text_or_empty(gshader_file)),
      fshader_name(text_or_empty(fshader_file)),
      uniform_names(names_from_array(uniforms)),
      attribute_names(names_from_array(attributes)) {
  // Reads up to the entry with a null name; that terminating entry is not stored.
  if (conditionals)
    for (const OGL_conditional_t* c = conditionals; c->name; ++c) {
      symbol_names.emplace_back(c->name);
      symbol_counts.push_back(c->count);
    }
}

OGL_shader_conditional::~OGL_shader_conditional() {
  // The family owns its variants; deleting each one also unregisters it from OGL_shader::shaders.
  for (auto& v : variants) delete v.second;
  variants.clear();
}

// Mixed radix with flags[0] as the lowest digit. With the legacy counts 2, 3, 2, 2 the weights are
// 1, 2, 6, 12, so {1, 2, 0, 1} gives 1 + 4 + 0 + 12 = 17.
uint64_t OGL_shader_conditional::id_from_flags(const int32_t* flags) const {
  uint64_t id = 0, weight = 1;
  for (size_t i = 0; i < symbol_counts.size(); ++i) {
    id += uint64_t(int64_t(flags[i])) * weight;
    weight *= uint64_t(symbol_counts[i]);
  }
  return id;
}

// Inverse of id_from_flags: 17 gives 17 % 2 = 1, then 8 % 3 = 2, then 2 % 2 = 0, then 1 % 2 = 1. A
// zero count yields 0 for its own digit and every later one.
void OGL_shader_conditional::flags_from_id(uint64_t id, int32_t* flags) const {
  for (size_t i = 0; i < symbol_counts.size(); ++i) {
    const uint64_t count = uint64_t(symbol_counts[i]);
    flags[i] = count ? int32_t(id % count) : 0;
    id = count ? id / count : 0;
  }
}

bool OGL_shader_conditional::flags_in_range(const int32_t* flags) const {
  for (size_t i = 0; i < symbol_counts.size(); ++i)
    if (flags[i] < 0 || flags[i] >= symbol_counts[i]) return false;
  return true;
}

uint64_t OGL_shader_conditional::variant_count() const {
  uint64_t n = 1;
  // A zero count makes the product 0.
  for (int32_t c : symbol_counts) n *= uint64_t(c);
  return n;
}

std::string OGL_shader_conditional::variant_prefix(uint64_t id) const {
  std::vector<int32_t> flags(symbol_counts.size());
  flags_from_id(id, flags.data());
  // Composed in a growing string: a long family prefix with many conditionals has no length
  // limit and is never cut short.
  std::string text = prefix;
  for (size_t i = 0; i < symbol_names.size(); ++i)
    text += "#define " + symbol_names[i] + " " + std::to_string(flags[i]) + "\n";
  return text;
}

void OGL_shader_conditional::build(uint64_t id) {
  const std::string text = variant_prefix(id);
  // The new variant is compiled before the slot is touched; any variant already under the id is
  // deleted and replaced.
  OGL_shader* s = new OGL_shader(vshader_name, gshader_name, fshader_name, text.c_str(),
                                 uniform_names, attribute_names);
  OGL_shader*& slot = variants[id];
  delete slot;
  slot = s;
}

void OGL_shader_conditional::bind(uint64_t id) {
  auto it = variants.find(id);
  if (it == variants.end()) {
    build(id);
    // The second lookup finds the entry that build just stored.
    it = variants.find(id);
  }
  it->second->bind();
}

OGL_shader* OGL_shader_conditional::variant(uint64_t id) const {
  auto it = variants.find(id);
  return it == variants.end() ? nullptr : it->second;
}

GLhandleARB OGL_shader_conditional::get_gl_id(uint64_t id) const {
  OGL_shader* s = variant(id);
  return s ? s->get_gl_id() : 0;
}

GLint OGL_shader_conditional::get_uniform_loc(uint64_t id, int index) const {
  OGL_shader* s = variant(id);
  // An unbuilt variant throws the same exception type as an index outside the list, so callers
  // handle one kind of error.
  if (!s) throw std::out_of_range("vector::_M_range_check");
  return s->get_uniform_loc(index);
}

GLint OGL_shader_conditional::get_attribute_loc(uint64_t id, int index) const {
  OGL_shader* s = variant(id);
  if (!s) throw std::out_of_range("vector::_M_range_check");
  return s->get_attribute_loc(index);
}

void OGL_shader_conditional::dump(uint64_t id) const {
  if (OGL_shader* s = variant(id)) s->dump();
}

// ---------------------------------------------------------------- the legacy shader

const OGL_conditional_t kSyms[5] = {{"FOG", 2}, {"NUM_TU", 3}, {"GAMMA", 2}, {"LIT", 2},
                                    {nullptr, 0}};

namespace {
// Created by the first OGL_set_legacy_shader call with GLSL available, and deleted by
// OGL_release_legacy_shader.
OGL_shader_conditional* legacy_shader = nullptr;
// Indices 0, 1 and 2 of uniform_locs and uniform_cache: the two samplers, then the gamma pair.
const char* const kLegacyUniforms[] = {"u_tex0", "u_tex1", "u_gamma", nullptr};

// Sends an integer sampler unit unless the cache says the program already has it.
void send_unit(OGL_shader* s, int index, int unit) {
  const GLint loc = s->uniform_locs[index];
  if (loc == -1) return;
  OGL_shader::uniform_cache_t& c = s->uniform_cache[index];
  // kind 1 keeps the unit as a float, so unit 1 matches only a cached 1.0f; a reload clears kind
  // and forces one send.
  if (c.kind == 1 && c.values[0] == float(unit)) return;
  c.kind = 1;
  c.values[0] = float(unit);
  glExt.glUniform1iARB(loc, unit);
}
}  // namespace

OGL_shader_conditional* OGL_legacy_shader() { return legacy_shader; }

void OGL_release_legacy_shader() {
  delete legacy_shader;
  legacy_shader = nullptr;
}

void OGL_set_legacy_shader(ogl_fog_mode fog, int units, ogl_lit_mode lit, ogl_al_mode alpha,
                           ogl_deR_mode depth_read, ogl_deW_mode depth_write) {
  // The first argument is 1 whatever fog is; fog goes into the variant's FOG digit instead.
  OGL_setstate(1, units, lit, alpha, depth_read, depth_write);
  if (!glExt.glsl_avail) return;
  if (!legacy_shader)
    legacy_shader = new OGL_shader_conditional("legacy.glsl", nullptr, "legacy.glsl",
                                               kLegacyUniforms, nullptr, kSyms, nullptr);

  const int target = OGL_framebuffer::mTypeNow;  // 1 float target, 2 G-buffer: linear colour
  // In table order FOG, NUM_TU, GAMMA, LIT, with FOG 1 when fog is 0 and LIT 1 when lit is 0. Fog
  // 0, 2 units, a float target and lit 1 give {1, 2, 1, 0}, which is id 1 + 4 + 6 = 11.
  const int32_t flags[4] = {fog == 0 ? 1 : 0, units, (target == 1 || target == 2) ? 1 : 0,
                            lit == 0 ? 1 : 0};
  // A unit count outside 0..2 would land on another variant's id and draw with the wrong
  // samplers; no variant fits, so the fixed-function state alone applies.
  if (!legacy_shader->flags_in_range(flags)) {
    xer << "WARNING: the legacy shader takes 0 to 2 texture units, not " << units << ".\n";
    OGL_shader::unbind_shaders();
    return;
  }
  const uint64_t id = legacy_shader->id_from_flags(flags);
  legacy_shader->bind(id);
  // bind has built the variant if needed, so s is non-null here.
  OGL_shader* s = legacy_shader->variant(id);

  if (units >= 1) send_unit(s, 0, 0);
  if (units >= 2) send_unit(s, 1, 1);
  // Sent only when the GAMMA digit is 1 and the program has the uniform, as the pair (g, 1/g); a
  // gamma of 2.2 sends 2.2 and about 0.4545.
  if (flags[2] == 1 && s->uniform_locs[2] != -1) {
    const float g = colr.gamma, inv = 1.0f / g;
    OGL_shader::uniform_cache_t& c = s->uniform_cache[2];
    // Exact comparison on purpose: any change re-sends; a NaN never matches.
    if (!(c.kind == 6 && c.values[0] == g && c.values[1] == inv)) {
      c.kind = 6;
      c.values[0] = g;
      c.values[1] = inv;
      glExt.glUniform2fARB(s->uniform_locs[2], g, inv);
    }
  }
}
