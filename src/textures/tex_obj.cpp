// Texture objects: construction, reference counting, binding, pool loading and the deferred
// deletion of OpenGL names.
#include "textures/tex_obj.h"

#include <string>

#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "textures/tex_bind.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"
#include "textures/tman.h"

std::atomic<int> TEX_obj::total_texes_ctr{0};
std::atomic<int> TEX_obj::loaded_texes_ctr{0};
UTL_message_queue<uintptr_t>* TEX_obj::sKillQueue = nullptr;

namespace {

bool is_pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

bool on_main_thread() { return !THREAD_is_inited() || THREAD_is_main_thread(); }

}  // namespace

// Code 0 yields 0, which prepare rejects; codes above 10 fall back to GL_RGB.
unsigned tex_color_format(int code) {
  switch (code) {
    case 0: return 0;
    case 1: case 4: case 5: return GL_RGB;
    case 2: case 6: return GL_RGBA;
    case 3: return GL_ALPHA;
    case 7: return GL_DEPTH_COMPONENT;
    case 8: return GL_BGRA;
    case 9: return GL_RED;
    case 10: return GL_RG;
    default: return GL_RGB;
  }
}

// Codes 4 to 6 change how the PNG reader treats alpha; every other code keeps it.
int tex_color_alpha_mode(int code) {
  switch (code) {
    case 4: return png_alpha_auto;
    case 5: case 6: return png_alpha_follow;
    default: return png_alpha_keep;
  }
}

int tex_want_red() { return tex_texture_rg() ? 9 : 2; }

// Does no OpenGL work, so any thread may build one; the name stays preset until an upload.
TEX_obj::TEX_obj(int ref_, uint32_t preset_name, const std::string& path_, int flags_,
                 int fail_mode_)
    : path(path_), from_file(1), ref(ref_), flags(flags_), fail_mode(fail_mode_) {
  gl_name = preset_name;
  format = GL_RGBA;
  target = (flags & tex_flag_3d) ? GL_TEXTURE_3D : GL_TEXTURE_2D;
  total_texes_ctr.fetch_add(1);
}

TEX_obj::TEX_obj(int ref_, uint32_t preset_name, int flags_, unsigned char* pixels, int width,
                 int height, const std::string& name)
    : path(name), from_file(0), mem_pixels(pixels), ref(ref_), dx_vis(width), dy_vis(height),
      flags(flags_), fail_mode(tex_fail_alert) {
  gl_name = preset_name;
  format = GL_RGBA;
  target = (flags & tex_flag_3d) ? GL_TEXTURE_3D : GL_TEXTURE_2D;
  total_texes_ctr.fetch_add(1);
  // Only a flags word of exactly 0 makes a non-power-of-two buffer fatal.
  if ((!is_pow2(width) || !is_pow2(height)) && flags == 0)
    RUVIDI_alert(0, "Error: texture buffer has non-power-of-2 dims", name, "", "", t_fatal,
                 __FILE__, __LINE__);
}

TEX_obj::~TEX_obj() {
  total_texes_ctr.fetch_sub(1);
  // Undoes loaded_texes_ctr only for an object counted by a load.
  if (loaded.load() == 1) loaded_texes_ctr.fetch_sub(1);
  delete evaluator.exchange(nullptr);
  const uint32_t name = gl_name.load();
  // Name 0 was never created and name 3 is shared, so neither is deleted. Off the main thread, a
  // name is queued only if the kill queue exists.
  if (name != 0 && name != 3) {
    if (on_main_thread()) {
      GLuint n = name;
      glDeleteTextures(1, &n);
      TEX_reset_bind();
    } else if (sKillQueue) {
      UTL_message_queue_write(sKillQueue, (uintptr_t)name);
    }
  }
  if (mem_pixels && mem_pixels != scratch_array) std::free(mem_pixels);
  mem_pixels = nullptr;
}

void TEX_obj::change_path(const std::string& p, int fm) {
  path = p;
  fail_mode = fm;
}

void TEX_obj::change_mem(unsigned char* pixels, int width, int height, const std::string&) {
  // Frees the previous buffer unless it is the scratch image or the one being passed in again.
  if (mem_pixels && mem_pixels != scratch_array && mem_pixels != pixels) std::free(mem_pixels);
  mem_pixels = pixels;
  dx_vis = width;
  dy_vis = height;
  fail_mode = tex_fail_alert;
  if ((!is_pow2(width) || !is_pow2(height)) && flags == 0)
    RUVIDI_alert(0, "Error: texture buffer has non-power-of-2 dims", path, "", "", t_fatal,
                 __FILE__, __LINE__);
}

void TEX_obj::bind(int unit, int mode) {
  // vram > 0 tells a real upload from the placeholder, which also has loaded set.
  if (loaded.load() == 1 && vram > 0)
    TEX_bind_ref((int)gl_name.load(), unit, mode, target);
  else
    TEX_bind_ref(3, unit, mode, target);
}

void TEX_obj::retain() {
  int n = ref_count.fetch_add(1) + 1;
  if (n <= 0)
    RUVIDI_alert(0, "Ref count never went positive", "", path, "", t_crash, __FILE__, __LINE__);
}

int TEX_obj::release_suspend() {
  // Reaching 0 here leaves the object alive for the purge.
  int n = ref_count.fetch_sub(1) - 1;
  if (n < 0) RUVIDI_alert(0, "Ref count went negative", "", path, "", t_crash, __FILE__, __LINE__);
  return n;
}

int TEX_obj::release_kill() {
  int was = ref_count.fetch_sub(1);
  // A previous value of 1 means this call dropped the last user.
  if (was == 1) {
    tman.unregister_one_texture(this);
    delete this;
    return 0;
  }
  if (was - 1 < 0)
    RUVIDI_alert(0, "Ref count went negative", "", path, "", t_crash, __FILE__, __LINE__);
  return was - 1;
}

void TEX_obj::queue_load(UTL_threadpool* pool) {
  int expected = 0;
  // The exchange lets only one load be queued at a time; the extra reference keeps the object
  // alive until do_it or the drain returns it.
  if (!queued.compare_exchange_strong(expected, 1)) return;
  ref_count.fetch_add(1);
  pool->queue_task(this, 0);
}

void TEX_obj::replace_evaluator(TEX_evaluator* e) {
  if (e) e->owner = this;
  TEX_evaluator* old = evaluator.load();
  // Swaps the pointer atomically so the old evaluator is deleted exactly once.
  while (!evaluator.compare_exchange_weak(old, e)) {
  }
  delete old;
}

void TEX_obj::init_texes() {
  if (!sKillQueue) sKillQueue = UTL_message_queue_create<uintptr_t>();
}

void TEX_obj::kill_texes() {
  if (!sKillQueue) return;
  // Drains pending uploads and names before the queue is destroyed, so no queued name is lost.
  delete_some_texes();
  UTL_message_queue_destroy(sKillQueue);
  sKillQueue = nullptr;
}
