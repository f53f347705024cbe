// Text: the TrueType glyph caches of the regular and bold faces, and the drawers and measurers
// built on them. Every label, button text, page and alert line of the program is drawn here.
//
//   charset_t, just_t          font choice and justification of the drawers
//   OGL_char_info, TT_font_info one cached glyph, one face's glyph cache and coverage atlas
//   TT_reset_font               reload after a change of size or interface language
//   OGL_string ... OGL_char     drawing, measuring and fitting (UTF-8 text)
//   TT_utf8_*                   the UTF-8 stepping every function here shares
//
// Main thread only: the caches, the atlas and the texture scratch image are not locked.
// Measuring performs no allocation once the glyphs of a text are cached.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "files/xmap.h"
#include "runtime/str_utils.h"

struct FT_FaceRec_;

// Font choice: 0 regular, 1 bold, 2/3/4 bold with a fixed advance of 6/8/10 pixels per
// character (blanks and tabs included); any other value regular.
typedef int charset_t;
// Justification: 0 the line starts at x, 1 centred on x, 2 ends at x; any other value as 0.
typedef int just_t;

// Font selector of TT_reset_font: 0 regular, 1 bold, 2 both.
typedef int tt_t;

// One cached glyph: its rectangle in the atlas and its placement relative to the pen.
struct OGL_char_info {
  int x0 = 0, y0 = 0;  // left column and top row of the bitmap in the atlas
  int x1 = 0, y1 = 0;  // x0 + width, y0 + rows
  float left = 0;      // bitmap's left edge from the pen
  float bottom = 0;    // bitmap's bottom edge from the baseline (negative below it)
  float advance = 0;   // pen advance
  int error = 0;       // FreeType's error when the glyph could not be loaded; 0 drawable
};

// Identity hash: code points spread well enough over the buckets as they are.
struct TT_code_hash {
  size_t operator()(unsigned cp) const { return cp; }
};

enum { TT_ATLAS_COLS = 1024, TT_SCRATCH_ROWS = 16384 };

// One face at one size with its glyph cache and 8-bit coverage atlas, 1024 columns wide, packed
// in shelves. The atlas is uploaded as an alpha texture to tex_ref when it changed.
class TT_font_info {
 public:
  int tex_ref;
  int atlas_rows = 0;  // atlas height in rows of 1024 bytes; 0 while there is none
  int dirty = 0;       // 1 when the atlas changed since the last upload
  int pen_x = 0;       // first free column of the current shelf
  int shelf_y = 0;     // first row of the current shelf
  int shelf_h = 0;     // tallest glyph on the current shelf
  float line_height = 0;
  float descent = 0;  // positive below the baseline
  float ascent = 0;
  std::unordered_map<unsigned, OGL_char_info, TT_code_hash> glyphs;
  unsigned char* atlas = nullptr;  // atlas_rows * 1024 bytes from malloc, row 0 first
  FT_FaceRec_* face = nullptr;
  xmap_class file_map;  // the mapped file of a face made from memory
  // The atlas never grows past this many rows: the scratch image and the largest texture both
  // have to hold it. When a glyph would not fit, the cache is emptied and refilled from the
  // glyphs asked for next (see generation).
  int max_rows = TT_SCRATCH_ROWS;
  // Counts the times the cache was emptied (clear or a full atlas); drawers compare it to find
  // out that glyphs they measured a moment ago have left the atlas.
  int generation = 0;
  float scale = 1.0f;  // factor of the cached metrics; 1: Russian narrows by its char width

  explicit TT_font_info(int texture_reference);
  ~TT_font_info();
  TT_font_info(const TT_font_info&) = delete;
  TT_font_info& operator=(const TT_font_info&) = delete;

  // (Re)opens the font at `path` ("RESOURCE:" names a shipped file) at `size` pixels and drops
  // every cached glyph. FreeType failing to start raises the crash alert; an unreadable file,
  // a file FreeType rejects or a refused size raise the fatal alert.
  void clear(const std::string& path, float size);
  // Caches code point cp (rendering it into the atlas when new) and returns its advance. A tab
  // returns 0 and is never cached; a glyph FreeType cannot load is cached as failed (advance 0).
  float require_char(unsigned cp);
  // Emits the four vertices of cp's quad with the pen at screen point (x, y) inside an open
  // quad batch with the atlas bound; returns the advance. Nothing for a tab, an uncached code
  // point or a failed glyph (returns 0).
  float draw_char(unsigned cp, float x, float y);
  // Uploads the atlas through the texture manager when it is dirty. Needs the GL context.
  void sync_tex();
  // The cached glyph of cp, or null. No allocation.
  const OGL_char_info* find(unsigned cp) const;

 private:
  void drop_cache();
};

extern TT_font_info* tt_font[2];
extern std::string tt_names[2];
extern float tt_sizes[2];

// Reloads font `which` (0, 1) or both (2), each only when it exists.
void TT_reset_font(tt_t which);
// The regular (0) or bold (1) font, created and loaded on first use.
TT_font_info* TT_get_font(int index);

// Draws `text` (UTF-8) in palette slot col with its first baseline at (x, y), window units.
// Wrapping is on for 0 < wrap < 9999 (lines 10 units apart, broken at blanks, a word longer
// than the line cut at a character); CR or LF end a line. Returns the y at which a following
// line would start (window units). An empty text draws nothing and returns y.
float OGL_string(int col, float x, float y, const std::string& text, float wrap, charset_t font,
                 just_t just);
// Width of text up to its first zero byte, in the regular font (exact advances).
float OGL_measure_string(const std::string& text);
// Width of the bytes [begin, end) in the regular font; 0 when begin is not before end.
float OGL_measure_range(const unsigned char* begin, const unsigned char* end);
// End of the longest prefix of [begin, end) not wider than width (regular font).
const unsigned char* OGL_fit_forward(const unsigned char* begin, const unsigned char* end,
                                     float width);
// Start of the longest suffix of [begin, end) not wider than width (regular font); end when
// not even the last character fits.
const unsigned char* OGL_fit_reverse(const unsigned char* begin, const unsigned char* end,
                                     float width);
// The text centred on x over a half-transparent grey box.
void OGL_gray_string(int col, float x, float y, std::string text);
// A number: with charset 4 one character per 10-unit cell (digits, sign, point and thousands
// commas in half cells); otherwise formatted by flt_to_str and drawn by OGL_string.
void OGL_number(int col, float x, float y, float value, int digits, int decimals, charset_t font,
                str_format_type format, just_t just);
// The single byte ch in charset 4, left-justified (nothing for 0).
void OGL_char(int col, float x, float y, int ch);

// UTF-8 as every text function here reads it: a lead byte 110xxxxx takes one continuation byte,
// 1110xxxx two, 11110xxx three, whatever those bytes are; any other byte of 0x80 or above
// decodes as code point 0. Stepping never leaves [p, end).
unsigned TT_utf8_decode(const unsigned char* p, const unsigned char* end);
// The start of the character after the one that contains p (p itself at end).
const unsigned char* TT_utf8_next(const unsigned char* begin, const unsigned char* p,
                                  const unsigned char* end);
// The largest cut of text[0, limit) that does not split a character (limit itself when it
// falls on a character boundary or past the end).
size_t TT_utf8_cut(const std::string& text, size_t limit);
