// Loading a texture object: the file road (DDS, BMP or PNG, scaled and padded), the memory road,
// the missing-image placeholder and the upload.
//
// Sections: scale; the working record; file road; memory road; missing road; upload; pool loads
// and the per-frame drain.
//
// Every OpenGL call here runs on the main thread. A load started on a pool thread (queue_load)
// reads and decodes there, then parks its working record in the upload queue; the main thread's
// delete_some_texes finishes it, so the main thread always sees either the old complete texture
// or the new one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/stops.h"
#include "files/file_ops.h"
#include "files/xmap.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "textures/tex_bind.h"
#include "textures/tex_bmp.h"
#include "textures/tex_dds.h"
#include "textures/tex_dxt.h"
#include "textures/tex_env.h"
#include "textures/tex_gl.h"
#include "textures/tex_obj.h"
#include "textures/tex_png.h"
#include "textures/tman.h"

namespace {

// True before the thread layer is initialised as well as on the main thread, so loads made that
// early upload directly instead of going through the upload queue.
bool on_main_thread() { return !THREAD_is_inited() || THREAD_is_main_thread(); }

bool is_pow2(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Smallest power of two at or above v, and 1 for any v up to 1: 300 gives 512, 256 stays 256.
int next_pow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Formats v into a 64-byte buffer with the given printf format; the alerts use it to put numbers
// into their text.
std::string fmt_value(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// The largest power of two not above s (s > 0): a scale from an evaluator may be anything, but
// DDS levels are skipped by halving, so the visible size must follow the same steps.
float pow2_floor(float s) {
  // Zero, negative values and NaN pass through unchanged, because frexp gives no useful exponent
  // for them.
  if (!(s > 0)) return s;
  int e = 0;
  std::frexp(s, &e);  // s = m * 2^e, 0.5 <= m < 1
  // For 0.75, frexp gives e = 0 and the result is 0.5; for 1.0, e = 1 and the result stays 1.
  return std::ldexp(1.0f, e - 1);
}

}  // namespace

// The start value is the manager's ratio, changed by the resolution flags (full_res is tested
// last, so it wins). The smaller of that and the requested scale is then raised until no side is
// under one pixel, and halved until both sides fit the hardware maximum.
float TEX_obj::get_scale(float requested, int width, int height) {
  float r = tman.scale_rat();
  if (flags & tex_flag_double_res) r = std::min(1.0f, std::max(0.0f, 2 * r));
  if (flags & tex_flag_half_res) r = std::min(1.0f, std::max(0.0f, r / 2));
  if (flags & tex_flag_full_res) r = 1;
  float s = std::min(r, requested);
  // A 256-wide image at s = 0.001 gets s = 1/256, so dx_vis is 1.
  if (1.0 / (double)width > s) s = (float)(1.0 / width);
  if (1.0 / (double)height > s) s = (float)(1.0 / height);
  const int maxs = tex_max_tex_size();
  while (maxs > 0 && (width * s > maxs || height * s > maxs)) s /= 2;
  dx_vis = (int)(width * s);
  dy_vis = (int)(height * s);
  const int values[4] = {width, height, dx_vis, dy_vis};
  // Checks the source size and the scaled size against 1..2048.
  for (int v : values)
    if (v < 1 || v > 2048)
      RUVIDI_alert(0, "Trying to create a texture either less than 1 or greater than 2048!", path,
                   "value:", fmt_value("%1.0f", v), t_crash, __FILE__, __LINE__);
  return s;
}

// The working values of one load, from reading to upload.
struct TEX_obj::pending_upload {
  TEX_image_desc desc;
  unsigned char* pixels = nullptr;  // handed to OpenGL
  unsigned char* to_free = nullptr; // freed after the upload (never the scratch image)
};

// One load of one object: prepare fills w through one road, and upload hands w to OpenGL. Along
// the way the object receives its sizes, format, vram and loaded state. alpha_mode is the PNG
// alpha mode for the colour code.
struct tex_loader {
  TEX_obj* o;
  TEX_obj::pending_upload w;
  int alpha_mode = 0;

  explicit tex_loader(TEX_obj* obj) : o(obj) {}

  // Returns 1 with w ready for the upload, 0 after the missing road.
  int prepare();
  int file_road();
  int memory_road();
  int missing_road();
  int upload();
};

int tex_loader::prepare() {
  // The whole flags word must lie in 0..tex_flag_max; colour code 0 is rejected and the object
  // becomes the placeholder.
  if (o->flags < 0 || o->flags > tex_flag_max)
    RUVIDI_alert(0, "Trying to bind an invalid filter type!", o->path, "value:",
                 fmt_value("%1.0f", o->flags), t_crash, __FILE__, __LINE__);
  const int code = o->flags & tex_flag_color_mask;
  if (code == 0) {
    RUVIDI_alert(0, "BAD color enum for tman - see tman for valid colors!  We cannot pass 0.", "",
                 "", "", t_crash, __FILE__, __LINE__);
    return missing_road();
  }
  w.desc.format = tex_color_format(code);
  alpha_mode = tex_color_alpha_mode(code);
  return o->from_file ? file_road() : memory_road();
}

int tex_loader::file_road() {
  std::string path = o->path;
  float requested = 1.0f;
  // An evaluator may rewrite the path and the requested scale. The scale is then rounded down to a
  // power of two, so that skipping DDS levels can match it.
  if (TEX_evaluator* e = o->evaluator.load()) {
    e->evaluate(path, requested);
    requested = pow2_floor(requested);
  }
  if (path.size() > 499) {
    RUVIDI_alert(0, "String too long!", path, "", "", t_crash, __FILE__, __LINE__);
    return missing_road();
  }
  std::string base = path;
  // Drops a four-character extension so the three candidates share a stem: "a/b.png" yields
  // "a/b.dds", "a/b.png" and "a/b.bmp".
  if (base.size() > 4 && base[base.size() - 4] == '.') base.resize(base.size() - 4);
  const std::string dds = base + ".dds", png = base + ".png", bmp = base + ".bmp";
  // DDS is tried first only when compressed textures are available and enabled, and the no_dds
  // flag is clear.
  const bool dds_first = tex_comp_avail() && !(o->flags & tex_flag_no_dds) && tex_comp_texes();
  std::string chosen = path;
  // A "RESOURCE:" path skips the search. Otherwise the first existing candidate in the order PNG,
  // DDS, BMP (or DDS, PNG, BMP) wins, and the path as given is kept when none exists.
  if (path.compare(0, 9, "RESOURCE:") != 0) {
    const std::string* order[3] = {&png, &dds, &bmp};
    if (dds_first) order[0] = &dds, order[1] = &png;
    for (const std::string* c : order)
      if (file_exists(*c)) {
        chosen = *c;
        break;
      }
  }

  xmap_class map(chosen, 0, 0);
  // A failed mapping, or one of 7 bytes or fewer, cannot hold the 8-byte PNG signature compared
  // below.
  if (!map.begin || map.end - map.begin <= 7) {
    map.close();
    return missing_road();
  }
  o->normal_mode = normal_mode_plain;
  bool is_dds = false;
  const unsigned char* dds_data = nullptr;
  float dds_gamma = 2.2f;
  unsigned char* buf = nullptr;
  int got = 0;
  if (std::memcmp(map.begin, "DDS ", 4) == 0) {
    // A DDS counts only when it reads and carries mip levels. dds_data points into the mapping, so
    // the map must stay open until the chosen levels are copied out.
    got = TEX_load_dds(chosen, map, dds_data, w.desc, dds_gamma) && w.desc.has_mips;
    is_dds = got;
  } else {
    if (map.begin[0] == 'B' && map.begin[1] == 'M')
      got = TEX_load_bmp(chosen, map, buf, w.desc.format, 0, 1, w.desc);
    if (!got && std::memcmp(map.begin, "\x89PNG\r\n\x1a\n", 8) == 0) {
      // Rewinds the mapping's cursor so the PNG reader starts at the signature even after a failed
      // BMP read.
      map.cursor = map.begin;
      OGL_normal_mode nm = normal_mode_plain;
      got = TEX_load_png(chosen, map, buf, w.desc.format, 0, 1, alpha_mode,
                         !(o->flags & tex_flag_no_gamma), w.desc, &nm);
      // Only the PNG reader sets the normal mode; BMP and DDS images keep plain.
      o->normal_mode = nm;
    }
  }
  if (!got) {
    std::free(buf);
    map.close();
    return missing_road();
  }
  // The source limit is enforced before scaling, so a 4096-wide file becomes the placeholder even
  // if a small scale would have fitted it.
  if (w.desc.width > 2048 || w.desc.height > 2048) {
    RUVIDI_alert(0, "Too large a texture!", "I can't load this!", "", chosen, t_warning, __FILE__,
                 w.desc.width > 2048 ? 440 : 441);
    std::free(buf);
    map.close();
    return missing_road();
  }
  const float s = o->get_scale(requested, w.desc.width, w.desc.height);
  // The divisor still to apply, e.g. s = 0.25 gives inv = 4.
  float inv = 1.0f / s;

  if (is_dds) {
    if (!is_pow2(w.desc.width) || !is_pow2(w.desc.height)) {
      RUVIDI_alert(0, "Error: the texture", o->path, "is DDS but its size is not power of 2.", "",
                   t_fatal, __FILE__, __LINE__);
      map.close();
      return missing_road();
    }
    // Level sizes are computed with has_mips off, so each step skips exactly one level. A 512 x
    // 512 file at inv = 4 skips the 512 and 256 levels and starts at 128 x 128.
    TEX_image_desc one = w.desc;
    one.has_mips = 0;
    while (inv > 1 && !(one.width == 1 && one.height == 1)) {
      dds_data += TEX_bytes_needed_for_image(one);
      if (one.width > 1) one.width /= 2;
      if (one.height > 1) one.height /= 2;
      inv /= 2;
    }
    w.desc.width = one.width;
    w.desc.height = one.height;
    // With has_mips set again, bytes covers the chosen level and every smaller one.
    w.desc.has_mips = 1;
    const int bytes = TEX_bytes_needed_for_image(w.desc);
    // Copies the remaining chain out of the mapping (at least one byte is allocated) so the map
    // can close.
    buf = static_cast<unsigned char*>(std::malloc(bytes > 0 ? bytes : 1));
    std::memcpy(buf, dds_data, bytes);
    map.close();
    const unsigned char* table = nullptr;
    // A table is used only when the file's gamma, 1.8 or 2.2, differs from the display's;
    // otherwise the flip runs without one.
    if (!(o->flags & tex_flag_no_gamma)) {
      const float g = tex_display_gamma();
      if (dds_gamma == 1.8f && g != 1.8f) table = tex_gam_from_18();
      if (dds_gamma == 2.2f && g != 2.2f) table = tex_gam_from_22();
    }
    // When the flip reports true, DXT1 data is uploaded under the RGBA DXT1 format.
    if (TEX_flip_y(w.desc, buf, table) && w.desc.format == GL_COMPRESSED_RGB_S3TC_DXT1_EXT)
      w.desc.format = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    // The visible size of a DDS is the chosen level itself, with no padding.
    o->dx_vis = w.desc.width;
    o->dy_vis = w.desc.height;
  } else {
    map.close();
    if ((!is_pow2(w.desc.width) || !is_pow2(w.desc.height)) &&
        !(o->flags & (tex_flag_quiet_npot | tex_flag_quiet_npot2))) {
      xer << "WARNING: texture " << o->path
          << " has a size that is not a power of 2; it may not render correctly.\n";
      xer.flush();
    }
    // The descriptor grows to powers of two (300 x 200 becomes 512 x 256). dx_vis and dy_vis from
    // get_scale keep the picture size inside it.
    w.desc.width = next_pow2(w.desc.width);
    w.desc.height = next_pow2(w.desc.height);
    w.desc.row_pad = 0;
    // Shrinks by the integer part of inv, capped per side by the size: s = 0.5 shrinks 512 x 256
    // by 2 to 256 x 128.
    if (inv != 1.0f) {
      const int n = (int)inv;
      TEX_downscale(w.desc, buf, std::min(n, w.desc.width), std::min(n, w.desc.height));
    }
  }
  w.pixels = buf;
  w.to_free = buf;
  o->from_file = 1;
  return 1;
}

int tex_loader::memory_road() {
  // The visible size must lie in 1..hardware maximum. A null buffer passes through as null pixels,
  // so the upload allocates storage without data.
  const int maxs = tex_max_tex_size();
  const int sizes[2] = {o->dx_vis, o->dy_vis};
  for (int v : sizes)
    if (v < 1 || v > maxs) {
      RUVIDI_alert(0, "Trying to create a texture either less than 1 or greater than the hw size!",
                   o->path, "value:", fmt_value("%1.0f", v), t_crash, __FILE__, __LINE__);
      return missing_road();
    }
  w.pixels = o->mem_pixels;
  // The buffer moves from the object to w and is freed after the upload. The scratch image is
  // uploaded but never freed.
  if (o->mem_pixels && o->mem_pixels != scratch_array) {
    // The creator of a memory texture hands its buffer over.
    w.to_free = o->mem_pixels;
    o->mem_pixels = nullptr;
  }
  w.desc.width = o->dx_vis;
  w.desc.height = o->dy_vis;
  w.desc.row_pad = 0;
  w.desc.has_mips = 0;
  return 1;
}

int tex_loader::missing_road() {
  // The object becomes a 2 x 2 placeholder. vram 0 makes bind use texture 3 and keeps the next
  // upload from reusing storage in place.
  o->dx_vis = o->dy_vis = o->dx_tot = o->dy_tot = 2;
  o->vram = 0;
  o->format = GL_RGB;
  int expected = 0;
  // The loaded word is counted only on its 0 -> 1 change, so a second failure or a later upload
  // does not count twice.
  if (o->loaded.compare_exchange_strong(expected, 1)) TEX_obj::loaded_texes_ctr.fetch_add(1);
  std::free(w.to_free);
  w.to_free = nullptr;
  switch (o->fail_mode) {
    // A quiet failure returns before the warning line; every other mode ends with that line.
    case tex_fail_quiet:
      return 0;
    case tex_fail_scene: tman.got_scene_load_fail(); break;
    case tex_fail_plane: tman.got_plane_load_fail(); break;
    case tex_fail_instl: tman.got_instl_load_fail(); break;
    case tex_fail_alert:
      RUVIDI_alert(0, "Trying to load a texture that you do not have!",
                   "This smacks of a mis-installed copy of Velorn!",
                   std::string("Get a new download from ") + engine_download_page +
                       ". The missing file is:",
                   o->path, t_fatal, __FILE__, __LINE__);
      break;
    default: break;
  }
  xer << "WARNING: we are missing the texture: " << o->path << ".\n";
  xer.flush();
  return 0;
}

int tex_loader::upload() {
  TEX_image_desc& desc = w.desc;
  unsigned char* pixels = w.pixels;
  const int fl = o->flags;

  // Edge cleaning applies only to RGBA file images without stored mips.
  if (desc.format == GL_RGBA && o->from_file && !desc.has_mips && pixels)
    TEX_clean_edge(desc, pixels);
  if ((fl & tex_flag_gradient) && pixels) TEX_make_gradient(pixels, desc, 1.0f);

  // Internal format.
  GLenum pix = desc.format;
  // BGR and BGRA client data still get RGB and RGBA internal formats.
  GLenum internal = pix == GL_BGRA ? GL_RGBA : pix == GL_BGR ? GL_RGB : pix;
  if (fl & tex_flag_half_float) {
    switch (internal) {
      case GL_RED: internal = GL_R16F; break;
      case GL_ALPHA: internal = GL_ALPHA16F_ARB; break;
      case GL_RGB: internal = GL_RGB16F; break;
      case GL_RGBA: internal = GL_RGBA16F; break;
      case GL_RG: internal = GL_RG16F; break;
    }
  }
  if (fl & tex_flag_integer) {
    switch (internal) {
      // Integer internal formats need the matching _INTEGER client formats, so pix and the
      // descriptor change too.
      case GL_RED: internal = GL_R16I; pix = GL_RED_INTEGER; break;
      case GL_ALPHA: internal = GL_ALPHA16I_EXT; pix = GL_ALPHA_INTEGER_EXT; break;
      case GL_RGB: internal = GL_RGB16I; pix = GL_RGB_INTEGER; break;
      case GL_RGBA: internal = GL_RGBA16I; pix = GL_RGBA_INTEGER; break;
      case GL_RG: internal = GL_RG16I; pix = GL_RG_INTEGER; break;
    }
    desc.format = pix;
  }
  if (pix == GL_DEPTH_COMPONENT) internal = GL_DEPTH_COMPONENT24;
  if (fl & tex_flag_sized) {
    if (internal == GL_RGB) internal = GL_RGB8;
    else if (internal == GL_RGBA) internal = GL_RGBA8;
  }
  const bool compressed = pix == GL_COMPRESSED_RGB_S3TC_DXT1_EXT ||
                          pix == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT ||
                          pix == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT ||
                          pix == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
  const GLenum type = (fl & tex_flag_half_float) ? GL_FLOAT : GL_UNSIGNED_BYTE;

  const bool mipmaps = fl & tex_flag_mipmap;
  // The driver builds mips unless it cannot, or the data is compressed or sized.
  const bool driver_mips = mipmaps && tex_automini_avail() && !compressed && !(fl & tex_flag_sized);
  // Reuses the existing storage through glTexSubImage2D only after a real upload (vram > 0) of the
  // same format and size, and only when no level has to be built by hand.
  const bool in_place = o->loaded.load() == 1 && o->vram > 0 && o->gl_name.load() != 0 &&
                        o->format == (int)pix && o->dx_tot == desc.width &&
                        o->dy_tot == desc.height && (!mipmaps || driver_mips) &&
                        tex_subtex_avail();
  // Levels are then made here by repeated 2 x 2 downscales of the buffer.
  const bool halving = mipmaps && !driver_mips && !desc.has_mips;

  o->dx_tot = desc.width;
  o->dy_tot = desc.height;
  o->format = (int)pix;
  {
    TEX_image_desc vd = desc;
    vd.format = internal;
    // vram is measured with the internal format, so the half-float and integer variants are
    // charged at their own size.
    o->vram = TEX_bytes_needed_for_image(vd);
  }

  int& units = tex_num_units();
  const int saved_units = units;
  // The shared unit count is forced to 1 for the bind and the upload, and restored after the
  // parameters are set.
  units = 1;
  GLuint name = o->gl_name.load();
  if (name == 0) {
    glGenTextures(1, &name);
    o->gl_name = name;
  }
  TEX_bind_ref((int)name, 0, 0, o->target);

  GLint old_align = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &old_align);
  // The previous alignment is saved and restored after the levels, so other uploads keep theirs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // rows of 1- and 3-byte pixels are packed

  if (o->target == GL_TEXTURE_3D) {
    // A 3D texture always gets one 64 x 32 x 8 volume, whatever the descriptor says.
    glTexImage3D(GL_TEXTURE_3D, 0, internal, 64, 32, 8, 0, pix, type, pixels);
  } else {
    int level = 0, lw = desc.width, lh = desc.height;
    unsigned char* p = pixels;
    TEX_image_desc ld = desc;
    ld.has_mips = 0;
    // One pass per level until 1 x 1. A 4 x 1 chain gives levels 4 x 1, 2 x 1 and 1 x 1; without a
    // chain or halving, only level 0 is sent.
    for (;;) {
      ld.width = lw;
      ld.height = lh;
      const int bytes = TEX_bytes_needed_for_image(ld);
      if (driver_mips) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
      if (compressed)
        tex_compressed_tex_image_2d(GL_TEXTURE_2D, level, pix, lw, lh, 0, bytes, p);
      else if (in_place) {
        // With no pixels, an in-place load sends nothing and keeps the old contents.
        if (p) glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, lw, lh, pix, type, p);
      } else
        glTexImage2D(GL_TEXTURE_2D, level, internal, lw, lh, 0, pix, type, p);
      if (lw == 1 && lh == 1) break;
      if (desc.has_mips && mipmaps) {
        if (p) p += bytes;
        if (lw > 1) lw /= 2;
        if (lh > 1) lh /= 2;
      } else if (halving) {
        if (p) {
          // The downscale works in place and updates ld, so the next level reads the shrunk
          // pixels. Without pixels, only the sizes halve.
          TEX_downscale(ld, p, lw >= 2 ? 2 : 1, lh >= 2 ? 2 : 1);
          lw = ld.width;
          lh = ld.height;
        } else {
          if (lw > 1) lw /= 2;
          if (lh > 1) lh /= 2;
        }
      } else {
        break;
      }
      ++level;
    }
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, old_align);

  if (compressed) {
    GLint is_comp = 0;
    glGetTexLevelParameteriv(o->target, 0, GL_TEXTURE_COMPRESSED, &is_comp);
    if (is_comp) {
      GLint size = 0;
      glGetTexLevelParameteriv(o->target, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
      // The driver's compressed size replaces the computed one; 1.33 approximates a mip chain,
      // whose levels add a third (1/4 + 1/16 + ...).
      o->vram = (int)(size * (mipmaps ? 1.33 : 1.0));
    }
  }

  const GLint clamp = tex_clamp_avail() ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(o->target, GL_TEXTURE_WRAP_S,
                  (fl & (tex_flag_clamp | tex_flag_clamp_s)) ? clamp : GL_REPEAT);
  glTexParameteri(o->target, GL_TEXTURE_WRAP_T, (fl & tex_flag_clamp) ? clamp : GL_REPEAT);
  if (o->target == GL_TEXTURE_3D)
    glTexParameteri(o->target, GL_TEXTURE_WRAP_R, (fl & tex_flag_clamp) ? clamp : GL_REPEAT);
  // Anisotropy is reset to 1 wherever the extension exists.
  if (tex_aniso_avail()) glTexParameterf(o->target, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
  if (fl & tex_flag_nearest) {
    glTexParameteri(o->target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(o->target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    glTexParameteri(o->target, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(o->target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  if (pix == GL_DEPTH_COMPONENT) {
    // Depth textures compare against the reference value (LEQUAL) instead of returning depth.
    glTexParameteri(o->target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(o->target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  glFlush();
  units = saved_units;

  int expected = 0;
  if (o->loaded.compare_exchange_strong(expected, 1)) TEX_obj::loaded_texes_ctr.fetch_add(1);
  std::free(w.to_free);
  w.to_free = nullptr;
  return 1;
}

// ---------------------------------------------------------------- load, pool loads, drain

namespace {
UTL_message_queue<TEX_obj*>* upload_queue() {
  // Created on first use; a function-local static is initialised once even across threads.
  static UTL_message_queue<TEX_obj*>* q = UTL_message_queue_create<TEX_obj*>();
  return q;
}
}  // namespace

int TEX_obj::load_impl(bool* handed_over) {
  *handed_over = false;
  tex_loader L(this);
  // 0 means the missing road already made the placeholder, so nothing waits for an upload.
  if (!L.prepare()) return 0;
  if (on_main_thread()) return L.upload();
  // Decoded off the main thread: the main thread uploads it in its next drain.
  prepared = new pending_upload(L.w);
  L.w.to_free = nullptr;
  *handed_over = true;
  UTL_message_queue_write(upload_queue(), this);
  return 1;
}

int TEX_obj::load() {
  bool handed_over;
  return load_impl(&handed_over);
}

// Pool entry. It releases the reference and the queued mark taken by queue_load, unless the upload
// was handed over, in which case the drain does both after uploading.
int TEX_obj::do_it(int) {
  bool handed_over;
  load_impl(&handed_over);
  if (handed_over) return 0;  // the main thread's drain finishes it and lets go of the reference
  queued.store(0);
  ref_count.fetch_sub(1);
  return 0;
}

// Main thread, once per frame: finishes each handed-over upload, then returns the object's queued
// mark and reference. Only then does it delete the queued names, resetting the bind state after
// each.
void TEX_obj::delete_some_texes() {
  while (TEX_obj* o = UTL_message_queue_read(upload_queue(), 0)) {
    tex_loader L(o);
    L.w = *o->prepared;
    delete o->prepared;
    o->prepared = nullptr;
    L.upload();
    o->queued.store(0);
    o->ref_count.fetch_sub(1);
  }
  if (!sKillQueue) return;
  // A read of 0 ends the loop; name 0 is never queued because the destructor skips it.
  while (uintptr_t name = UTL_message_queue_read(sKillQueue, 0)) {
    GLuint n = (GLuint)name;
    glDeleteTextures(1, &n);
    TEX_reset_bind();
  }
}
