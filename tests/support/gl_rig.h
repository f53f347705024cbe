// A real window and GL context for drawing tests of the toolkit, set up the way the program's
// start-up does it: window and context, the driver probe, the texture manager with the scratch
// image, the skin and the button sheet of the interface language.
#pragma once

#include <GL/gl.h>

#include <string>
#include <vector>

#include "files/translate.h"
#include "gl/colr.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "platform/window.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/cons.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "textures/tex_png.h"
#include "textures/tman.h"
#include "widgets/widgets.h"

inline const char* widget_lang_file(int lang) {
  static const char* names[6] = {"English", "French", "German", "Russian", "Italian", "Spanish"};
  return names[lang >= 0 && lang < 6 ? lang : 0];
}

// Palette slots 43..56 from the skin image in the scratch buffer, as start-up takes them.
inline void widget_palette_from_skin() {
  static const struct {
    int slot;
    long offset;
  } k[] = {{43, 318716}, {44, 302332}, {45, 285948}, {46, 269564}, {47, 253180},
           {49, 236796}, {50, 220412}, {51, 204028}, {52, 187644}, {54, 171260},
           {55, 154876}, {56, 138492}, {53, 237100}};
  for (const auto& e : k)
    colr.col_assign(e.slot, scratch_array[e.offset] / 255.0f, scratch_array[e.offset + 1] / 255.0f,
                    scratch_array[e.offset + 2] / 255.0f);
  colr.col_assign(48, (colr.col[44][0] + colr.col[47][0]) * 0.5f,
                  (colr.col[44][1] + colr.col[47][1]) * 0.5f,
                  (colr.col[44][2] + colr.col[47][2]) * 0.5f);
}

// Loads the skin through the scratch image, as start-up does.
inline bool widget_load_skin() {
  xmap_class map("RESOURCE:interface.png");
  unsigned char* buf = scratch_array;
  TEX_image_desc d;
  if (!TEX_load_png("RESOURCE:interface.png", map, buf, GL_RGBA, 0, 0, 0, 1, d, nullptr))
    return false;
  scratch_dx = d.width;
  scratch_dy = d.height;
  tman.load_texture(0, 1020, 524866, 0, "scratch_array-interface");
  widget_palette_from_skin();
  return true;
}

// Interface language: translations, fonts and the button sheet follow it.
inline void widget_set_language(int lang) {
  mnw.language = lang;
  if (lang == 0)
    UTL_translate_clear();
  else
    UTL_translate_load(lang);
  TT_reset_font(2);
  tman.load_texture(4, 1023, 590402, 0,
                    std::string("RESOURCE:elements_") + widget_lang_file(lang) + ".png");
}

inline bool widget_gl_start(int width, int height) {
  static bool started = false;
  if (started) return true;
  if (PLAT_video_init() != 0) return false;
  wins.x_res_wind = width;
  wins.y_res_wind = height;
  if (!cons.cons_make(0)) return false;
  OGL_pix_specs(0);
  glExt.init_extensions();
  reno.reno_init();
  scratch_array = reinterpret_cast<unsigned char*>(
      (reinterpret_cast<uintptr_t>(scratch_array_storage) + 15) & ~uintptr_t(15));
  tman.TEX_init();
  mbar.mbar_nuke_menus(1);  // the pop-up lists live in the menu bar's slots
  wins.start_win(0);
  if (!widget_load_skin()) return false;
  widget_set_language(0);
  started = true;
  return true;
}

// The back buffer as a PNG (rows bottom first, as GL reads them).
inline bool widget_save_screen(const std::string& path) {
  const int w = wins.x_res_now, h = wins.y_res_now;
  std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  TEX_image_desc d;
  d.format = GL_RGBA;
  d.width = w;
  d.height = h;
  return TEX_save_png(path, d, px.data());
}

// The pixel at window (x, y), y upwards, from the back buffer.
inline void widget_read_pixel(int x, int y, unsigned char rgb[3]) {
  unsigned char px[4];
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  rgb[0] = px[0];
  rgb[1] = px[1];
  rgb[2] = px[2];
}
