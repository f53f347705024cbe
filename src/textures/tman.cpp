// The texture manager: the reference table, sharing by path, loading entry points, queries and
// the sticky failure flags.
#include "textures/tman.h"

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/alert.h"
#include "runtime/threads.h"
#include "runtime/xtim.h"
#include "shell/app.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"

tman_class tman;
bool tman_is_dead = false;

namespace {

// Callers pass ints too; they convert to double for the %f formats.
std::string fmt_value(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

bool starts_with(const std::string& s, const char* prefix) {
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

void show_progress(const std::string& text) { RUVIDI_show_init(text, nullptr); }

// Lock holder for the manager's critical-section word.
struct locked {
  // Held for the object's lifetime: locks the word on construction and unlocks it when the scope
  // ends, on every return path.
  int* w;
  explicit locked(int* word) : w(word) { UTL_critical_section_lock(w); }
  ~locked() { UTL_critical_section_unlock(w); }
};

// Writes to only when the word still holds from; from is a local copy, so a failed exchange
// changes nothing. Each flag therefore moves only 0 to 1 or 1 to 0.
bool cas_word(std::atomic<uint32_t>& w, uint32_t from, uint32_t to) {
  return w.compare_exchange_strong(from, to);
}

}  // namespace

size_t tman_path_hash::operator()(const std::string& s) const {
  size_t h = 0;
  // Example: "ab" gives 97, then 5 * 97 + 98 = 583. Bytes above 127 add their negative signed
  // value, wrapping in size_t.
  for (char c : s) h = 5 * h + (size_t)(long)(signed char)c;
  return h;
}

// Removes each "/dir/.." pair. Example: "a/b/../c" finds "/.." at 3, the slash before it at 1, and
// erasing five characters leaves "a/c".
std::string tman_normalise_path(const std::string& in) {
  std::string p = in;
  size_t pos = 1;
  for (;;) {
    size_t m = p.find("/..", pos);
    // A "/.." at the very start, or one with no slash before it, is left as it is and ends the
    // pass.
    if (m == std::string::npos || m == 0) break;
    size_t slash = p.rfind('/', m - 1);
    if (slash == std::string::npos) break;
    p.erase(slash, m + 3 - slash);
    pos = slash;
  }
  return p;
}

// 193 is the initial bucket count of the path map; the lock is created before any method can use
// it.
tman_class::tman_class() : path_map(193) { UTL_critical_section_create(&lock); }

tman_class::~tman_class() {
  UTL_critical_section_destroy(&lock);
  tman_is_dead = true;
  // The objects themselves are left: their OpenGL context is gone by now.
  path_map.clear();
  slots.clear();
}

// Caller holds the lock; refs outside the table give null.
TEX_obj* tman_class::lookup_locked(int ref) {
  if (ref < 0 || ref >= (int)slots.size()) return nullptr;
  return slots[ref];
}

// Caller holds the lock. Returns the first empty slot at or after tex_ref_first_dynamic, else one
// past the end, and grows the table so the slot exists.
int tman_class::find_dynamic_slot_locked() {
  int r;
  if ((int)slots.size() <= tex_ref_first_dynamic) {
    r = tex_ref_first_dynamic;
  } else {
    r = (int)slots.size();
    for (int i = tex_ref_first_dynamic; i < (int)slots.size(); ++i)
      if (!slots[i]) {
        r = i;
        break;
      }
  }
  if (r >= (int)slots.size()) slots.resize(r + 1, nullptr);
  return r;
}

int tman_class::load_texture(int fail_mode, int ref, int flags, int load_time,
                             const std::string& path) {
  if (path.empty()) return 0;
  static double last_t = 0;
  const double now = xtim_class::microsecs() / 1e6;
  // last_t is updated on every call, so progress shows only when a load comes more than a second
  // after the previous call.
  const bool due = now > last_t + 1.0 && load_time == tex_load_time_2;
  last_t = now;
  // The listed refs and scratch images never show progress.
  if (due && !starts_with(path, "scratch_array") && ref != 0 && ref != 3 && ref != 995 &&
      ref != 1020 && !(ref >= 1027 && ref <= 1042))
    show_progress("Loading bitmap " + path + ".");
  if (load_time < 0 || load_time > 2)
    RUVIDI_alert(0, "Trying to create an invalid texture load_time!", path, "value:",
                 fmt_value("%1.0f", load_time), t_crash, "GVutils/OOPS/tman", 76);
  if (ref < 0 || ref > tex_ref_last_fixed) {
    RUVIDI_alert(0, "Trying to bind too low or high a manual_ref!", path, "value:",
                 fmt_value("%1.0f", ref), t_crash, "GVutils/OOPS/tman", 77);
    return 0;
  }
  // Names starting with "scratch_array" load the shared scratch image at its current size instead
  // of a file.
  if (starts_with(path, "scratch_array"))
    return load_texture_mem_idx(ref, flags, scratch_array, scratch_dx, scratch_dy, path);
  // A non-zero ref loads into that fixed slot; ref 0 goes through the shared, path-keyed dynamic
  // slots.
  if (ref != 0) return load_texture_idx(fail_mode, ref, flags, tex_load_time_2, path);
  TEX_obj* o = load_texture_obj(fail_mode, flags, tex_load_time_2, path);
  return o ? o->ref : 0;
}

int tman_class::load_texture_idx(int fail_mode, int ref, int flags, int, const std::string& path) {
  if (path.empty()) return 0;
  TEX_obj* o;
  {
    locked l(&lock);
    if (ref >= (int)slots.size()) slots.resize(ref + 1, nullptr);
    o = slots[ref];
    // An existing object in the slot is given the new path instead of being replaced, so pointers
    // to it stay valid.
    if (o)
      o->change_path(path, fail_mode);
    else
      slots[ref] = o = new TEX_obj(ref, ref == 3 ? 3 : 0, path, flags, fail_mode);
  }
  // Loading runs after the lock is released; the result is the ref, or 0 when load fails.
  return o->load() ? ref : 0;
}

int tman_class::load_texture_mem_idx(int ref, int flags, unsigned char* pixels, int width,
                                     int height, const std::string& name) {
  TEX_obj* o;
  {
    locked l(&lock);
    if (ref >= (int)slots.size()) slots.resize(ref + 1, nullptr);
    o = slots[ref];
    if (o)
      o->change_mem(pixels, width, height, name);
    else
      slots[ref] = o = new TEX_obj(ref, ref == 3 ? 3 : 0, flags, pixels, width, height, name);
  }
  return o->load() ? ref : 0;
}

TEX_obj* tman_class::load_texture_obj(int fail_mode, int flags, int, const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string norm = tman_normalise_path(path);
  TEX_obj* o;
  {
    locked l(&lock);
    auto it = path_map.find(norm);
    // A map entry whose slot is empty is stale; it is overwritten below with a new slot.
    if (it != path_map.end()) {
      o = lookup_locked(it->second);
      if (o) {
        o->retain();
        return o;
      }
    }
    const int r = find_dynamic_slot_locked();
    path_map[norm] = r;
    slots[r] = o = new TEX_obj(r, 0, norm, flags, fail_mode);
  }
  // The load result is not checked: the object is returned either way, and tex_loaded and tex_err
  // report its state.
  o->load();
  return o;
}

// No path map entry is made, so memory textures are never shared.
TEX_obj* tman_class::load_texture_mem_obj(int flags, unsigned char* pixels, int width, int height,
                                          const std::string& name) {
  TEX_obj* o;
  {
    locked l(&lock);
    const int r = find_dynamic_slot_locked();
    slots[r] = o = new TEX_obj(r, 0, flags, pixels, width, height, name);
  }
  o->load();
  return o;
}

void tman_class::bind_ref(int ref, int unit, int mode) {
  TEX_obj* o;
  {
    locked l(&lock);
    // Only the lookup runs under the lock; binding follows after it is released.
    o = lookup_locked(ref);
  }
  if (!o) {
    RUVIDI_alert(0, "Null texture - how?", "", "ref=" + fmt_value("%6.0f", ref), "", t_crash,
                 "GVutils/OOPS/tman", 230);
    return;
  }
  o->bind(unit, mode);
}

void tman_class::unload_texture(int ref) {
  // Only fixed refs may be unloaded here; dynamic ones are purged by their reference count.
  if (ref > tex_ref_last_fixed) {
    std::string p = get_path(ref);
    RUVIDI_alert(0, "Error: dynamic textures should be released, not unloaded.", p,
                 fmt_value("%f", ref), "", t_crash, "GVutils/OOPS/tman", 483);
    return;
  }
  TEX_obj* o;
  {
    locked l(&lock);
    o = lookup_locked(ref);
    if (!o) return;
    o->nuke_all_refs();
    slots[ref] = nullptr;
  }
  // The slot is already cleared, so the object is deleted outside the lock.
  delete o;
}

void tman_class::unregister_one_texture(TEX_obj* obj) {
  if (tman_is_dead) return;
  locked l(&lock);
  auto it = path_map.find(obj->path);
  // The entry and slot are cleared only while they still name this object, so a newer object that
  // took over the path or slot keeps them.
  if (it != path_map.end() && it->second == obj->ref) path_map.erase(it);
  if (obj->ref >= 0 && obj->ref < (int)slots.size() && slots[obj->ref] == obj)
    slots[obj->ref] = nullptr;
}

void tman_class::purge_unused_texes() {
  TEX_obj::delete_some_texes();
  std::vector<TEX_obj*> dead;
  {
    locked l(&lock);
    for (int i = tex_ref_first_dynamic; i < (int)slots.size(); ++i) {
      TEX_obj* o = slots[i];
      // Only dynamic slots whose count is zero are purged.
      if (!o || o->ref_count.load() != 0) continue;
      auto it = path_map.find(o->path);
      if (it != path_map.end() && it->second == i) path_map.erase(it);
      dead.push_back(o);
      slots[i] = nullptr;
    }
  }
  // Slots and map entries are already cleared, so unregister_one_texture finds nothing of these
  // objects left to remove.
  for (TEX_obj* o : dead) delete o;
}

void tman_class::TEX_init() {
  TEX_obj::init_texes();
  for (int i = 0; i < 12; ++i) scratch_array[i] = 0x82;
  // The first 12 scratch bytes are filled and the scratch size is set to 2 x 2 before the
  // "scratch_array" load below reads them.
  scratch_dx = scratch_dy = 2;
  load_texture(tex_fail_quiet, 3, 513, tex_load_time_2, "scratch_array-blank_gray");
  locked l(&lock);
  // Null when the load left slot 3 empty.
  blank_tex = slots.size() > 3 ? slots[3] : nullptr;
}

TEX_obj* tman_class::fetch_ref(int ref) {
  locked l(&lock);
  return lookup_locked(ref);
}

TEX_obj* tman_class::get_known_obj(int ref) { return fetch_ref(ref); }

std::string tman_class::get_path(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? o->path : std::string();
}

float tman_class::tex_dx_vis(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? (float)o->dx_vis : 0.0f;
}
float tman_class::tex_dy_vis(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? (float)o->dy_vis : 0.0f;
}
float tman_class::tex_dx_tot(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? (float)o->dx_tot : 0.0f;
}
float tman_class::tex_dy_tot(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? (float)o->dy_tot : 0.0f;
}
int tman_class::tex_vram(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? o->vram : 0;
}
int tman_class::tex_mode(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o ? o->format : 0;
}
bool tman_class::has_alpha(int ref) {
  const int f = tex_mode(ref);
  // The uncompressed formats and the three compressed S3TC RGBA formats count as having alpha.
  return f == GL_RGBA || f == GL_BGRA || f == GL_ALPHA || f == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
         f == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT || f == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}
bool tman_class::tex_err(int ref) {
  TEX_obj* o = fetch_ref(ref);
  // True for an object marked loaded that holds no video memory.
  return o && o->loaded.load() == 1 && o->vram == 0;
}
bool tman_class::tex_loaded(int ref) {
  TEX_obj* o = fetch_ref(ref);
  return o && o->loaded.load() == 1;
}
bool tman_class::tex_exists(int ref) { return fetch_ref(ref) != nullptr; }

int tman_class::tot_vram() {
  // The screen's bytes plus each object's vram.
  int total = tex_screen_bytes();
  locked l(&lock);
  for (TEX_obj* o : slots)
    if (o) total += o->vram;
  return total;
}

float tman_class::scale_rat() {
  // Each setting halves the scale: 0 gives 1/32, 3 gives 1/4, and 5 or any other value gives 1.
  switch (tex_res_setting()) {
    case 0: return 1.0f / 32;
    case 1: return 1.0f / 16;
    case 2: return 1.0f / 8;
    case 3: return 1.0f / 4;
    case 4: return 1.0f / 2;
    default: return 1.0f;
  }
}

// A fail flag is set once and stays set until its reset; repeated failures change nothing.
void tman_class::got_scene_load_fail() { cas_word(scene_fail, 0, 1); }
void tman_class::got_plane_load_fail() { cas_word(plane_fail, 0, 1); }
void tman_class::got_instl_load_fail() { cas_word(instl_fail, 0, 1); }
// A muted kind reports no failure even while its fail flag is set.
bool tman_class::has_scene_load_fail() { return scene_muted.load() == 0 && scene_fail.load() == 1; }
bool tman_class::has_plane_load_fail() { return plane_muted.load() == 0 && plane_fail.load() == 1; }
bool tman_class::has_instl_load_fail() { return instl_muted.load() == 0 && instl_fail.load() == 1; }
// Muting is one-way here: no method clears a muted flag, and reset clears only the fail flag.
void tman_class::mute_scene_load_fail() { cas_word(scene_muted, 0, 1); }
void tman_class::mute_plane_load_fail() { cas_word(plane_muted, 0, 1); }
void tman_class::mute_instl_load_fail() { cas_word(instl_muted, 0, 1); }
void tman_class::reset_scene_load_fail() { cas_word(scene_fail, 1, 0); }
void tman_class::reset_plane_load_fail() { cas_word(plane_fail, 1, 0); }
void tman_class::reset_instl_load_fail() { cas_word(instl_fail, 1, 0); }
