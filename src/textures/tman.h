// The texture manager: every texture is addressed by an integer reference. 1..1063 are fixed
// (the caller picks the number and owns the slot), 1064 and up are dynamic (the manager picks the
// first free one and shares it among all loads of the same path), 0 asks for a dynamic one, 3 is
// the blank grey texture that stands in for anything missing or not yet loaded.
//
// References the updater uses: 1020 interface skin, 1021/1022 regular and bold glyph atlases,
// 1023 button sheet, 1024 map, 1025 background, 1027-1042 background tiles, 1060 movie frame.
//
// A path that begins "scratch_array" names no file: the pixels come from the shared scratch image
// (scratch_array, scratch_dx x scratch_dy), the rest of the path is only a name for logs.
//
// Threads: table work runs under one lock, never held while an image loads or OpenGL is called.
// Queries, bind_ref and the failure flags may be called any time after construction. TEX_init
// and purge_unused_texes belong to the main thread; loads issue OpenGL calls on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/globals.h"  // scratch_array, scratch_dx, scratch_dy
#include "textures/tex_obj.h"

enum {
  tex_ref_dynamic = 0,
  tex_ref_blank = 3,
  tex_ref_last_fixed = 1063,
  tex_ref_first_dynamic = 1064,
};

// Hash of a path as the manager's map uses it: h = 5h + c over the bytes taken as signed chars.
struct tman_path_hash {
  size_t operator()(const std::string& s) const;
};

class tman_class {
 public:
  std::vector<TEX_obj*> slots;  // object per reference; null when empty; never shrinks
  std::unordered_map<std::string, int, tman_path_hash> path_map;  // normalised path -> dynamic ref
  TEX_obj* blank_tex = nullptr;
  std::atomic<uint32_t> scene_fail{0}, scene_muted{0};
  std::atomic<uint32_t> plane_fail{0}, plane_muted{0};
  std::atomic<uint32_t> instl_fail{0}, instl_muted{0};
  int lock = 0;

  tman_class();
  ~tman_class();

  // The one entry point: loads path (a file, or "scratch_array..." for the scratch image) into
  // ref (0: a dynamic reference). Returns the reference now holding the texture; 0 for an empty
  // path and for a fixed or scratch load whose image was missing (the slot keeps the blank
  // placeholder). load_time 2 shows "Loading bitmap <path>." at most once a second.
  // Crash alerts: load_time outside 0..2, ref outside 0..1063.
  int load_texture(int fail_mode, int ref, int flags, int load_time, const std::string& path);
  int load_texture_idx(int fail_mode, int ref, int flags, int load_time, const std::string& path);
  int load_texture_mem_idx(int ref, int flags, unsigned char* pixels, int width, int height,
                           const std::string& name);
  TEX_obj* load_texture_obj(int fail_mode, int flags, int load_time, const std::string& path);
  TEX_obj* load_texture_mem_obj(int flags, unsigned char* pixels, int width, int height,
                                const std::string& name);

  // Binds ref's texture on unit with environment mode (blank while not loaded). An empty slot is
  // a caller's error: crash alert "Null texture - how?". Main thread.
  void bind_ref(int ref, int unit, int mode);
  // Destroys the object of fixed reference ref (a dynamic one: crash alert). Main thread.
  void unload_texture(int ref);
  // Called by a dynamic object when its last user let go.
  void unregister_one_texture(TEX_obj* obj);
  // Destroys every dynamic object with no users. Main thread.
  void purge_unused_texes();
  // Starts the texture system: the kill queue and the blank texture at 3. Main thread, once,
  // with the OpenGL context current.
  void TEX_init();

  TEX_obj* fetch_ref(int ref);
  TEX_obj* get_known_obj(int ref);
  std::string get_path(int ref);
  float tex_dx_vis(int ref);
  float tex_dy_vis(int ref);
  float tex_dx_tot(int ref);
  float tex_dy_tot(int ref);
  int tex_vram(int ref);
  int tex_mode(int ref);
  bool has_alpha(int ref);
  bool tex_err(int ref);
  bool tex_loaded(int ref);
  bool tex_exists(int ref);
  int tot_vram();
  float scale_rat();

  void got_scene_load_fail();
  void got_plane_load_fail();
  void got_instl_load_fail();
  bool has_scene_load_fail();
  bool has_plane_load_fail();
  bool has_instl_load_fail();
  void mute_scene_load_fail();
  void mute_plane_load_fail();
  void mute_instl_load_fail();
  void reset_scene_load_fail();
  void reset_plane_load_fail();
  void reset_instl_load_fail();

 private:
  TEX_obj* lookup_locked(int ref);
  int find_dynamic_slot_locked();
};

extern tman_class tman;
extern bool tman_is_dead;

// The manager's path normalisation: "a/b/../c" -> "a/c" (a leading "../" or "/../" stays).
std::string tman_normalise_path(const std::string& path);
