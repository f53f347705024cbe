// Texture objects: one OpenGL texture of the texture manager, where its pixels come from (an
// image file by path, or a pixel buffer), how it loads (the flags word), what was uploaded and
// who still uses it (an atomic reference count).
//
// Sections: the load flags word and its colour codes; fail modes and load times; the evaluator
// hook; the object (constructors, counting, binding, pool loading, deferred name deletion).
// The load itself (file road, memory road, upload) lives in tex_load.cpp.
//
// Threads: an object may be loaded on a pool thread (queue_load). On Linux every OpenGL call
// stays on the main thread: a pool thread reads and decodes the image, then hands the upload to
// the main thread, which finishes it in the next delete_some_texes. Names released off the main
// thread wait in sKillQueue for the main thread to delete them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/message_queue.h"
#include "runtime/threadpool.h"
#include "textures/tex_image.h"
#include "textures/tex_png.h"

// The load flags word, valid values 0 .. 0x3FFFFF.
enum {
  tex_flag_color_mask = 0x0000000F,  // colour code (below)
  tex_flag_3d = 0x00000010,          // GL_TEXTURE_3D, one 64 x 32 x 8 volume
  tex_flag_mipmap = 0x00000020,      // full mip chain, trilinear minification
  tex_flag_nearest = 0x00000040,     // GL_NEAREST both ways
  tex_flag_no_dds = 0x00000200,      // look for ".png" before ".dds"
  tex_flag_clamp = 0x00000400,       // clamp S and T (and R)
  tex_flag_clamp_s = 0x00000800,     // clamp S only
  tex_flag_half_float = 0x00001000,  // 16-bit float internal formats, float pixels
  tex_flag_integer = 0x00002000,     // 16-bit integer internal formats
  tex_flag_sized = 0x00004000,       // GL_RGB8/GL_RGBA8, never driver mipmaps
  tex_flag_quiet_npot = 0x00008000,  // no log line for non-power-of-two sizes
  tex_flag_quiet_npot2 = 0x00010000, // same
  tex_flag_double_res = 0x00020000,  // twice the setting's scale (at most 1)
  tex_flag_half_res = 0x00040000,    // half the setting's scale
  tex_flag_full_res = 0x00080000,    // scale 1
  tex_flag_no_gamma = 0x00100000,    // no gamma correction of PNG and DDS pixels
  tex_flag_gradient = 0x00200000,    // third channel holds heights, turned into slopes
  tex_flag_max = 0x003FFFFF,
};

// Colour code -> OpenGL format asked of the readers (0 for code 0, the invalid code) and the PNG
// alpha mode.
unsigned tex_color_format(int code);
int tex_color_alpha_mode(int code);

// What a load does when its image file is missing.
enum tex_fail_mode {
  tex_fail_quiet = 0,
  tex_fail_scene = 1,
  tex_fail_plane = 2,
  tex_fail_instl = 3,
  tex_fail_alert = 4,
};

// When a load is asked for; only 2 lets load_texture show its progress message.
enum tex_load_time { tex_load_time_0 = 0, tex_load_time_1 = 1, tex_load_time_2 = 2 };

// Colour code for a single-channel image: 9 (red) with two-channel textures, else 2 (RGBA).
int tex_want_red();

class TEX_obj;

// An optional hook owned by a texture object: may change the path and the requested scale (1.0
// on entry) before every file load. Nothing in the program attaches one.
class TEX_evaluator {
 public:
  TEX_obj* owner = nullptr;
  virtual ~TEX_evaluator() {}
  virtual void evaluate(std::string& path, float& scale) = 0;
};

class TEX_obj : public UTL_pool_task {
 public:
  std::string path;                  // file path, or a memory texture's name
  int from_file = 0;                 // 1: pixels from the file at path; 0: from mem_pixels
  unsigned char* mem_pixels = nullptr;  // buffer of a memory texture until a load takes it
  int ref = 0;                       // texture reference of the slot
  std::atomic<uint32_t> gl_name{0};  // 0 until the first upload; 3 for reference 3
  int dx_vis = 0, dy_vis = 0;        // picture size inside the texture, after scaling
  int dx_tot = 0, dy_tot = 0;        // uploaded base level
  int vram = 0;                      // bytes charged; 0 for the missing-image placeholder
  int format = 0;                    // OpenGL pixel format of the uploaded data
  int flags = 0;                     // load flags word
  int fail_mode = tex_fail_quiet;    // a tex_fail_mode
  int target = 0;                    // GL_TEXTURE_2D or GL_TEXTURE_3D
  int normal_mode = normal_mode_unknown;  // an OGL_normal_mode
  std::atomic<int32_t> loaded{0};    // 1 once a load finished (the placeholder included)
  std::atomic<int32_t> queued{0};    // 1 while a pool load waits, runs or awaits its upload
  std::atomic<int32_t> ref_count{1}; // users
  std::atomic<TEX_evaluator*> evaluator{nullptr};

  static std::atomic<int> total_texes_ctr;   // live objects
  static std::atomic<int> loaded_texes_ctr;  // live objects whose loaded word is 1
  static UTL_message_queue<uintptr_t>* sKillQueue;  // names for the main thread to delete

  // File texture. Thread: any (no OpenGL call).
  TEX_obj(int ref, uint32_t preset_name, const std::string& path, int flags, int fail_mode);
  // Memory texture of width x height pixels; fatal alert "Error: texture buffer has
  // non-power-of-2 dims" when a side is not a power of two and the whole flags word is 0.
  TEX_obj(int ref, uint32_t preset_name, int flags, unsigned char* pixels, int width, int height,
          const std::string& name);
  // Deletes the OpenGL name (main thread) or queues it (other threads); never name 3. Frees a
  // memory buffer that is not the scratch image.
  ~TEX_obj() override;
  TEX_obj(const TEX_obj&) = delete;
  TEX_obj& operator=(const TEX_obj&) = delete;

  // The next load reads another file / another buffer. Flags stay.
  void change_path(const std::string& path, int fail_mode);
  void change_mem(unsigned char* pixels, int width, int height, const std::string& name);

  // Loads the texture: 1 when uploaded, 0 when the object became the placeholder (the fail mode
  // then decides the report). On a pool thread it decodes and hands the upload to the main thread
  // (see the file comment). Main thread, or a pool thread through queue_load.
  int load();
  // Scale at which a width x height image loads; sets dx_vis and dy_vis.
  float get_scale(float requested, int width, int height);

  // Binds the texture (or the blank texture 3 while not loaded or a placeholder). Main thread.
  void bind(int unit, int mode);

  void retain();
  int release_suspend();  // new count; the object waits for purge_unused_texes at 0
  int release_kill();     // at 0 unregisters and destroys itself
  bool has_refs() const { return ref_count.load() != 0; }

  // Queues one load on the pool (once while queued), holding a reference meanwhile.
  void queue_load(UTL_threadpool* pool);
  int do_it(int worker_index) override;
  const char* get_debug_name() override { return path.c_str(); }

  // Owns the evaluator from now on; the previous one is destroyed.
  void replace_evaluator(TEX_evaluator* e);
  void nuke_all_refs() {}

  static int total_texes() { return total_texes_ctr.load(); }
  static int loaded_texes() { return loaded_texes_ctr.load(); }
  // The deferred-deletion queue. init_texes: tman_class::TEX_init. delete_some_texes: once per
  // frame on the main thread (it also finishes uploads prepared on pool threads).
  // kill_texes: deletes what is queued and destroys the queue.
  static void init_texes();
  static void delete_some_texes();
  static void kill_texes();

  // A decoded image waiting for its upload on the main thread (pool loads); internal.
  struct pending_upload;

 private:
  friend struct tex_loader;
  pending_upload* prepared = nullptr;
  int load_impl(bool* handed_over);
};
