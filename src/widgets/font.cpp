// Glyph caches and text drawing.
//
//   UTF-8 stepping             TT_utf8_decode, TT_utf8_next, TT_utf8_cut
//   the glyph cache            TT_font_info: clear, require_char, draw_char, sync_tex
//   font access                tt_font, TT_reset_font, TT_get_font
//   line layout and drawing    TT_layout_line (text_layout.h), OGL_string
//   measuring and fitting      OGL_measure_string, OGL_measure_range, OGL_fit_forward/_reverse
//   small drawers              OGL_number, OGL_char, OGL_gray_string
//
// Hot path rule: measuring and drawing a text whose glyphs are cached performs no allocation
// (one hash lookup per character).
#include "widgets/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/alert.h"
#include "runtime/resource.h"
#include "runtime/stats.h"
#include "widgets/host.h"
#include "widgets/text_layout.h"

TT_font_info* tt_font[2] = {nullptr, nullptr};
std::string tt_names[2] = {"RESOURCE:DejaVuSans.ttf", "RESOURCE:DejaVuSansBold.ttf"};
float tt_sizes[2] = {10.5f, 10.5f};

static FT_Library sLibrary = nullptr;
static UTL_stat g_font_tex_mem("font/tex_mem", UTL_stat_type(0), 0.0f);

// ------------------------------------------------------------------ UTF-8

unsigned TT_utf8_decode(const unsigned char* p, const unsigned char* end) {
  if (p >= end) return 0;
  const unsigned c = *p;
  if (c < 0x80) return c;
  int extra;
  unsigned cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;  // a stray continuation byte or 0xF8..0xFF
  }
  // The following bytes give six bits each, whatever they are; a character cut off by the end
  // of the text takes only the bytes there are.
  for (int i = 1; i <= extra && p + i < end; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return cp;
}

const unsigned char* TT_utf8_next(const unsigned char* begin, const unsigned char* p,
                                  const unsigned char* end) {
  if (p >= end) return end;
  while (p > begin && (*p & 0xC0) == 0x80) --p;
  ++p;
  while (p < end && (*p & 0xC0) == 0x80) ++p;
  return p;
}

size_t TT_utf8_cut(const std::string& text, size_t limit) {
  if (limit >= text.size()) return limit;
  size_t cut = limit;
  // Back over continuation bytes to the start of the character that the limit falls into.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// ------------------------------------------------------------------ glyph cache

TT_font_info::TT_font_info(int texture_reference) : tex_ref(texture_reference) {
  glyphs.rehash(193);
}

// The program's two caches live until it exits; any other one (a preview, a test) gives its
// atlas and its face back.
TT_font_info::~TT_font_info() {
  g_font_tex_mem.own_value -= float(atlas_rows);
  std::free(atlas);
  if (face) FT_Done_Face(face);
}

const OGL_char_info* TT_font_info::find(unsigned cp) const {
  auto it = glyphs.find(cp);
  return it == glyphs.end() ? nullptr : &it->second;
}

void TT_font_info::drop_cache() {
  glyphs.clear();
  pen_x = shelf_y = shelf_h = 0;
  ++generation;
}

void TT_font_info::clear(const std::string& path_in, float size) {
  if (!sLibrary && FT_Init_FreeType(&sLibrary) != 0) {
    sLibrary = nullptr;
    RUVIDI_alert(0, "Unable to initialize freetype.", "", "", "", t_crash, __FILE__, __LINE__);
    return;
  }
  g_font_tex_mem.own_value -= float(atlas_rows);
  atlas_rows = 0;
  dirty = 0;
  drop_cache();
  std::free(atlas);
  atlas = nullptr;
  if (face) FT_Done_Face(face);
  face = nullptr;
  file_map.close();

  std::string path = path_in;
  FT_Face f = nullptr;
  FT_Error err;
  if (UTL_path_is_resource(path)) {
    path = UTL_resource_get_file(path);
    err = FT_New_Face(sLibrary, path.c_str(), 0, &f);
  } else {
    if (!file_map.retry(path, 0, 0)) {
      RUVIDI_alert(0, "Error: unable to make font from file", path,
                   "(We could not open the file and read its contents.)", "", t_fatal, __FILE__,
                   __LINE__);
      return;
    }
    err = FT_New_Memory_Face(sLibrary, reinterpret_cast<const FT_Byte*>(file_map.begin),
                             FT_Long(file_map.end - file_map.begin), 0, &f);
  }
  if (err != 0) {
    RUVIDI_alert(0, "Error: unable to make font from file", path,
                 "(Free-type could not process the .ttf file.)", "", t_fatal, __FILE__, __LINE__);
    return;
  }
  face = f;
  // Russian runs long: its glyphs are drawn and advanced narrower. The narrowing is a character
  // width of 0.9 times the size, not a transform of the rendered outlines: so the hinter fits
  // the narrow glyphs to whole pixels and their advances stay whole. Narrowed by a transform the
  // advances were fractional, every glyph landed up to a pixel off its place, and words ran
  // together ("rn" read "m", blanks vanished between capitals, colons faded into letters).
  const bool narrow = WID_language() == 3;
  scale = 1.0f;
  if (FT_Set_Char_Size(f, FT_F26Dot6(size * (narrow ? 0.9f : 1.0f) * 64), FT_F26Dot6(size * 64), 72,
                       72) != 0) {
    RUVIDI_alert(0, "Error: unable to set char size for font", path, "", "", t_fatal, __FILE__,
                 __LINE__);
    return;
  }
  FT_Set_Transform(f, nullptr, nullptr);
  const float upem = float(f->units_per_EM ? f->units_per_EM : 2048);
  line_height = float(f->height) * size / upem;
  descent = -float(f->descender) * size / upem;
  ascent = float(f->ascender) * size / upem;
}

namespace {
int pow2_at_least(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

float TT_font_info::require_char(unsigned cp) {
  if (cp == 9) return 0;
  auto it = glyphs.find(cp);
  if (it != glyphs.end()) return it->second.advance;
  OGL_char_info info;
  if (!face) {
    info.error = -1;
    glyphs.emplace(cp, info);
    return 0;
  }
  FT_Error err = FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
  if (err != 0) {
    info.error = err;
    glyphs.emplace(cp, info);
    return 0;
  }
  const FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& bm = g->bitmap;
  const int rows = int(bm.rows), width = int(bm.width);
  if (width > TT_ATLAS_COLS || rows > max_rows ||
      (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO && rows > 0)) {
    // Nothing at this size comes near; a glyph that cannot be stored is not drawn.
    info.error = -1;
    glyphs.emplace(cp, info);
    return 0;
  }

  // Shelf packing.
  if (pen_x + width > TT_ATLAS_COLS) {
    shelf_y += shelf_h;
    pen_x = 0;
    shelf_h = 0;
  }
  if (rows > shelf_h) shelf_h = rows;
  if (shelf_y + shelf_h > atlas_rows) {
    int want = pow2_at_least(atlas_rows + shelf_h);
    if (want > max_rows) want = max_rows;
    if (shelf_y + shelf_h > want) {
      // Full: start the atlas over rather than write past its end. Glyphs are rendered again
      // as they are asked for; drawers notice by the generation.
      drop_cache();
      if (atlas) std::memset(atlas, 0, size_t(atlas_rows) * TT_ATLAS_COLS);
      shelf_h = rows;
      want = atlas_rows >= shelf_h ? atlas_rows : pow2_at_least(shelf_h);
    }
    if (want > atlas_rows) {
      unsigned char* grown = static_cast<unsigned char*>(std::malloc(size_t(want) * TT_ATLAS_COLS));
      if (!grown) {
        info.error = -1;
        glyphs.emplace(cp, info);
        return 0;
      }
      if (atlas) std::memcpy(grown, atlas, size_t(atlas_rows) * TT_ATLAS_COLS);
      std::memset(grown + size_t(atlas_rows) * TT_ATLAS_COLS, 0,
                  size_t(want - atlas_rows) * TT_ATLAS_COLS);
      std::free(atlas);
      atlas = grown;
      g_font_tex_mem.own_value += float(want - atlas_rows);
      atlas_rows = want;
    }
  }

  info.x0 = pen_x;
  info.y0 = shelf_y;
  info.x1 = pen_x + width;
  info.y1 = shelf_y + rows;
  info.left = scale * float(g->metrics.horiBearingX) / 64.0f;
  info.bottom = float(g->metrics.horiBearingY - g->metrics.height) / 64.0f;
  info.advance = scale * float(g->metrics.horiAdvance) / 64.0f;
  info.error = 0;

  TT_copy_glyph(bm.buffer, rows, width, bm.pitch, bm.pixel_mode == FT_PIXEL_MODE_MONO, atlas,
                pen_x, shelf_y);
  dirty = 1;
  pen_x += width;
  glyphs.emplace(cp, info);
  return info.advance;
}

float TT_font_info::draw_char(unsigned cp, float x, float y) {
  if (cp == 9) return 0;
  const OGL_char_info* c = find(cp);
  if (!c || c->error || atlas_rows == 0) return c ? c->advance : 0;
  const float px = std::floor(x + c->left), py = std::floor(y + c->bottom);
  const float w = float(c->x1 - c->x0), h = float(c->y1 - c->y0);
  const float R = float(atlas_rows);
  const float s0 = c->x0 / float(TT_ATLAS_COLS), s1 = c->x1 / float(TT_ATLAS_COLS);
  const float t0 = c->y0 / R, t1 = c->y1 / R;
  if (w > 0 && h > 0) {
    WID_vertex(s0, t1, px, py);
    WID_vertex(s0, t0, px, py + h);
    WID_vertex(s1, t0, px + w, py + h);
    WID_vertex(s1, t1, px + w, py);
  }
  return c->advance;
}

void TT_font_info::sync_tex() {
  if (!dirty) return;
  dirty = 0;
  WID_upload_alpha(tex_ref, atlas, atlas_rows);
}

// ------------------------------------------------------------------ font access

void TT_reset_font(tt_t which) {
  for (int i = 0; i < 2; ++i) {
    if (which != 2 && which != i) continue;
    if (tt_font[i]) tt_font[i]->clear(tt_names[i], tt_sizes[i]);
  }
}

TT_font_info* TT_get_font(int index) {
  index = index == 1 ? 1 : 0;
  if (!tt_font[index]) {
    tt_font[index] = new TT_font_info(1021 + index);
    TT_reset_font(index);
  }
  return tt_font[index];
}

// ------------------------------------------------------------------ drawing

namespace {
struct charset_pick {
  int font;
  float fixed;
};
charset_pick pick(charset_t c) {
  switch (c) {
    case 1: return {1, 0};
    case 2: return {1, 6};
    case 3: return {1, 8};
    case 4: return {1, 10};
    default: return {0, 0};
  }
}
}  // namespace

float OGL_string(int col, float x, float y, const std::string& text, float wrap, charset_t font,
                 just_t just) {
  if (text.empty()) return y;
  const charset_pick cs = pick(font);
  TT_font_info* f = TT_get_font(cs.font);
  const float ox = WID_org_x(), oy = WID_org_y();
  x += ox;
  y += oy;
  const bool wrapping = wrap > 0 && wrap < 9999;
  const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = begin + text.size();
  const unsigned char* p = begin;
  const TT_advance_fn advance = [](void* font, unsigned cp) {
    return static_cast<TT_font_info*>(font)->require_char(cp);
  };
  while (true) {
    TT_line line;
    // Measuring caches the line's glyphs; should the atlas have started over meanwhile, the
    // glyphs measured first are gone, so measure once more: a single line always fits.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int gen = f->generation;
      line = TT_layout_line(begin, p, end, wrapping ? wrap : 0, cs.fixed, advance, f);
      if (gen == f->generation) break;
    }
    f->sync_tex();
    // Centred and right-aligned lines are placed by the width the pen will cover: with the
    // truncated width a narrowed Russian label ran several units past its right edge and into
    // the field it names. Whole advances (every other language) make the two widths equal.
    float pen = x;
    if (just == 1) pen = x - line.drawn / 2;
    else if (just == 2) pen = x - line.drawn;
    WID_quads_begin(f->tex_ref, col, 1.0f);
    for (const unsigned char* q = p; q < line.end; q = TT_utf8_next(begin, q, line.end)) {
      const unsigned cp = TT_utf8_decode(q, end);
      const float adv = f->draw_char(cp, pen, y);
      pen += cs.fixed > 0 ? cs.fixed : adv;
    }
    WID_quads_end();
    if (wrapping) y -= 10;
    p = line.end;
    if (p < end && (*p == 13 || *p == 10)) p = TT_utf8_next(begin, p, end);
    while (p < end && *p == 32) ++p;
    if (p >= end) return y - oy;
  }
}

// ------------------------------------------------------------------ measuring and fitting

float OGL_measure_range(const unsigned char* begin, const unsigned char* end) {
  if (!begin || begin >= end) return 0;
  TT_font_info* f = TT_get_font(0);
  float sum = 0;
  for (const unsigned char* p = begin; p < end; p = TT_utf8_next(begin, p, end))
    sum += f->require_char(TT_utf8_decode(p, end));
  return sum;
}

float OGL_measure_string(const std::string& text) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text.c_str());
  return OGL_measure_range(b, b + std::strlen(text.c_str()));
}

const unsigned char* OGL_fit_forward(const unsigned char* begin, const unsigned char* end,
                                     float width) {
  if (!begin || begin >= end) return begin;
  TT_font_info* f = TT_get_font(0);
  float sum = 0;
  for (const unsigned char* p = begin; p < end; p = TT_utf8_next(begin, p, end)) {
    sum += f->require_char(TT_utf8_decode(p, end));
    if (sum > width) return p;
  }
  return end;
}

const unsigned char* OGL_fit_reverse(const unsigned char* begin, const unsigned char* end,
                                     float width) {
  if (!begin || begin >= end) return begin;
  TT_font_info* f = TT_get_font(0);
  float sum = 0;
  const unsigned char* fitted = end;
  const unsigned char* p = end;
  while (p > begin) {
    // Step back one character: over continuation bytes to the start byte.
    const unsigned char* q = p - 1;
    while (q > begin && (*q & 0xC0) == 0x80) --q;
    sum += f->require_char(TT_utf8_decode(q, end));
    if (sum > width) return fitted;
    fitted = q;
    p = q;
  }
  return begin;
}

// ------------------------------------------------------------------ small drawers

void OGL_char(int col, float x, float y, int ch) {
  // A fixed buffer: the number drawer calls this once per cell in every frame.
  char buf[2] = {char(ch), 0};
  static std::string one;
  one.assign(buf, ch ? 1 : 0);
  OGL_string(col, x, y, one, 9999, 4, 0);
}

void OGL_gray_string(int col, float x, float y, std::string text) {
  const float h = OGL_measure_string(text) / 2;
  WID_grayrect(x - h - 2, y - 1, x + h + 2, y + 9, 0.5f);
  OGL_string(col, x - h, y, text, 9999, 0, 0);
}

namespace {
float round_half_away(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }
}  // namespace

void OGL_number(int col, float x, float y, float value, int digits, int decimals, charset_t font,
                str_format_type format, just_t just) {
  if (font != 4) {
    std::string text;
    flt_to_str(value, &text, digits, decimals, format);
    OGL_string(col, x, y, text, 9999, font, just);
    return;
  }
  const float x0 = round_half_away(x) - 10;
  y = round_half_away(y);
  float n = 1;
  for (int i = 0; i < decimals; ++i) n *= 10;
  const float scaled = std::fabs(value) * n;
  const double V = double(scaled) + 0.5;
  if (value < 0 && scaled > 0.1f) OGL_char(col, x0 + 1, y, '-');
  const int k = digits - decimals;
  if (decimals > 0) OGL_char(col, x0 + (k + 0.5f) * 10, y, '.');
  if (k > 3) OGL_char(col, x0 + (k - 3 + 0.5f) * 10, y, ',');
  if (k > 6) OGL_char(col, x0 + (k - 6 + 0.5f) * 10, y, ',');
  if (k > 9) OGL_char(col, x0 + (k - 9 + 0.5f) * 10, y, ',');
  if (digits <= 0) return;
  const int top = digits > 10 ? 10 : digits - 1;
  float cx = x0 + 10;
  for (int place = top; place >= 0; --place) {
    const double d = std::floor(V / std::pow(10.0, place));
    const double m = std::fmod(d, 10.0);
    int digit = (d >= 0 && d < 2147483647.0) ? int(m) : -1;
    if (digit < 0 || digit > 9) digit = 0;
    OGL_char(col, cx, y, '0' + digit);
    cx += 10;
  }
}
