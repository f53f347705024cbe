// Loading a BMP or PNG file by its first bytes, and the alpha-mask tool.
#include "textures/tex_any.h"

#include <cstring>
#include <string>

#include "files/xmap.h"
#include "gl/reno.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "textures/tex_bmp.h"
#include "textures/tex_gl.h"
#include "textures/tex_png.h"
#include "textures/tman.h"

int TEX_load_any(const std::string& path, unsigned char*& buffer, int format, int pad_to_width,
                 int alpha_mode, int gamma, TEX_image_desc& desc) {
  // The whole file is mapped; map.begin stays null when that fails, and the next check turns that
  // into a result of 0.
  xmap_class map(path, 0, 0);
  int result = 0;
  // More than seven bytes are required so the eight-byte PNG signature comparison stays inside the
  // file.
  if (map.begin && map.end - map.begin > 7) {
    if (map.begin[0] == 'B' && map.begin[1] == 'M')
      result = TEX_load_bmp(path, map, buffer, format, pad_to_width, 0, desc);
    // The PNG check runs only when the BMP reader gave nothing. The BMP reader moves the cursor,
    // so it is reset before the PNG reader starts.
    if (!result && std::memcmp(map.begin, "\x89PNG\r\n\x1a\n", 8) == 0) {
      map.cursor = map.begin;
      result = TEX_load_png(path, map, buffer, format, pad_to_width, 0, alpha_mode, gamma, desc,
                            nullptr);
    }
  }
  map.close();
  return result;
}

bool TEX_load_any_ext(const std::string& path, unsigned char*& buffer, int format,
                      int pad_to_width, int alpha_mode, int gamma, TEX_image_desc& desc) {
  auto too_long = [&]() {
    if (path.size() <= 499) return false;
    RUVIDI_alert(0, "String too long!", path, "", "", t_crash, __FILE__, __LINE__);
    return true;
  };
  std::string base = path;
  // Strips a three-letter extension: "sky.bmp" and "sky.png" both become "sky", and "sky" stays as
  // it is.
  if (base.size() > 4 && base[base.size() - 4] == '.') base.resize(base.size() - 4);
  if (too_long()) return false;
  const std::string png = base + ".png";
  if (too_long()) return false;
  const std::string bmp = base + ".bmp";
  // PNG wins when both files exist; BMP is tried only when the PNG is missing or fails to read.
  if (TEX_load_any(png, buffer, format, pad_to_width, alpha_mode, gamma, desc)) return true;
  return TEX_load_any(bmp, buffer, format, pad_to_width, alpha_mode, gamma, desc) != 0;
}

void TEX_make_alpha_mask(int ref, int smooth) {
  OGL_setstate((ogl_fog_mode)1, 1, (ogl_lit_mode)1, (ogl_al_mode)1, (ogl_deR_mode)1,
               (ogl_deW_mode)1);
  tman.bind_ref(ref, 0, 0);
  const int w = (int)tman.tex_dx_tot(ref), h = (int)tman.tex_dy_tot(ref);
  // The texture is read back whole into scratch_array, so it must fit with 16 bytes spare; an
  // empty or larger texture is left unchanged.
  if (w <= 0 || h <= 0 || (int64_t)w * h * 4 > SCRATCH_ARRAY_BYTES - 16) return;
  GLint old_pack = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &old_pack);
  // Pack alignment 1 keeps rows at exactly w * 4 bytes, the layout the loops index. The old value
  // is put back afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
  glPixelStorei(GL_PACK_ALIGNMENT, old_pack);
  unsigned char* p = scratch_array;
  for (int64_t i = 0; i < (int64_t)w * h; ++i, p += 4) {
    const unsigned char r = p[0];
    p[0] = p[1] = p[2] = 0;
    // Red 255 becomes alpha 0 and red 0 becomes alpha 255; the colour is black everywhere.
    p[3] = (unsigned char)(255 - r);
  }
  if (smooth) {
    // The 3 x 3 average runs in place over inner pixels only. Neighbours above and to the left are
    // already averaged when they are read, and the outer ring keeps its unsmoothed alpha.
    for (int y = 1; y < h - 1; ++y)
      for (int x = 1; x < w - 1; ++x) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) sum += scratch_array[(((y + dy) * w) + x + dx) * 4 + 3];
        scratch_array[(y * w + x) * 4 + 3] = (unsigned char)(sum / 9);
      }
  }
  GLint old_unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &old_unpack);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, scratch_array);
  glPixelStorei(GL_UNPACK_ALIGNMENT, old_unpack);
}
