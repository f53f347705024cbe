// Text for the resource generator: FreeType glyphs blended into a Canvas.
//
// Pen positions are whole pixels and glyphs are hinted, so labels are crisp at 1:1. Kerning is
// applied from the font's table. UTF-8 in, no shaping beyond that (the labels are Latin and
// Cyrillic).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "raster.h"

namespace res {

inline std::vector<uint32_t> utf8_decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp = c;
    int n = 0;
    if (c >= 0xF0) cp = c & 7, n = 3;
    else if (c >= 0xE0) cp = c & 15, n = 2;
    else if (c >= 0xC0) cp = c & 31, n = 1;
    ++i;
    for (int k = 0; k < n && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Ink extent of a piece of text relative to the pen start and the baseline.
struct TextBox {
  int advance = 0;              // pen movement in pixels
  int ink_left = 0, ink_right = 0;  // columns of the first and one past the last inked column
  int ink_bottom = 0, ink_top = 0;  // rows below (negative) and above the baseline
};

class Font {
 public:
  Font(const std::string& path) {
    if (FT_Init_FreeType(&lib_)) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(lib_, path.c_str(), 0, &face_)) throw std::runtime_error("cannot open font " + path);
  }
  ~Font() {
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  void size(int px) {
    if (px != px_) {
      FT_Set_Pixel_Sizes(face_, 0, px);
      px_ = px;
    }
  }
  // Fractional sizes, as the program's own text uses (10.5 pixels).
  void size_f(float px) {
    FT_Set_Char_Size(face_, 0, FT_F26Dot6(px * 64 + 0.5f), 72, 72);
    px_ = -1;
  }
  int ascender() const { return int(face_->size->metrics.ascender >> 6); }

  TextBox measure(const std::string& text) { return run(nullptr, text, 0, 0, Colour{}); }

  // Draws `text` with its pen starting at column x on baseline row y (rows counted upward).
  TextBox draw(Canvas& c, const std::string& text, int x, int y, const Colour& col) { return run(&c, text, x, y, col); }

  // Centres the ink of `text` horizontally on cx.
  TextBox draw_centred(Canvas& c, const std::string& text, float cx, int y, const Colour& col) {
    TextBox b = measure(text);
    int x = int(std::floor(cx - (b.ink_left + b.ink_right) * 0.5f + 0.5f));
    return draw(c, text, x, y, col);
  }

 private:
  TextBox run(Canvas* c, const std::string& text, int x, int y, const Colour& col) {
    TextBox box;
    bool any = false;
    int pen = 0;
    FT_UInt prev = 0;
    for (uint32_t cp : utf8_decode(text)) {
      FT_UInt gi = FT_Get_Char_Index(face_, cp);
      if (prev && gi && FT_HAS_KERNING(face_)) {
        FT_Vector k;
        FT_Get_Kerning(face_, prev, gi, FT_KERNING_DEFAULT, &k);
        pen += int(k.x >> 6);
      }
      if (FT_Load_Glyph(face_, gi, FT_LOAD_DEFAULT) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL))
        throw std::runtime_error("glyph did not render");
      FT_GlyphSlot g = face_->glyph;
      const FT_Bitmap& bm = g->bitmap;
      for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned col2 = 0; col2 < bm.width; ++col2) {
          unsigned char a = bm.buffer[r * bm.pitch + col2];
          if (!a) continue;
          int u = pen + g->bitmap_left + int(col2);
          int v = g->bitmap_top - 1 - int(r);
          if (!any) {
            box.ink_left = u, box.ink_right = u + 1, box.ink_bottom = v, box.ink_top = v + 1;
            any = true;
          }
          box.ink_left = std::min(box.ink_left, u);
          box.ink_right = std::max(box.ink_right, u + 1);
          box.ink_bottom = std::min(box.ink_bottom, v);
          box.ink_top = std::max(box.ink_top, v + 1);
          if (c) c->blend(x + u, y + v, col, a / 255.0f);
        }
      pen += int((g->advance.x + 32) >> 6);
      prev = gi;
    }
    box.advance = pen;
    return box;
  }

  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  int px_ = 0;
};

}  // namespace res
