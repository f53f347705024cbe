// The skin's building blocks.
//
//   tables          bar styles and panel types: where each is cut from
//   geometry        BTN_frame1_pieces, BTN_frame2_pieces, BTN_frame0_pieces
//   drawing         BTN_util_element, BTN_frame0/1/2, BTN_fillwin, BTN_subwin, BTN_zap_boxes,
//                   BTN_tab, plot_dir, OGL_boxed_string
//   labels          BTN_expand_label, BTN_layout_label, BTN_util_draw_label
//
// Each bar or panel is one batch of quads with one binding and one colour; all geometry is
// recomputed every frame.
#include "widgets/skin.h"

#include <cmath>
#include <cstdlib>

#include "runtime/alert.h"
#include "widgets/host.h"

namespace {

// Each bar is cut from one horizontal strip starting at (su, sv) in texture pixels. The left cap
// is [su, su+cap], the middle tile [su+cap, su+tile] and the right cap [su+tile, su+source_w]. The
// drawn width gains extra and the centre moves by yshift; valid 0 marks an unused index.
struct bar_style {
  int valid;
  float cap, source_w, height, su, sv, tile, extra, yshift;
};
// Indexed by style; 6 is not a bar.
const bar_style bar_styles[14] = {
    {1, 10, 100, 26, 1, 487, 90, 0, -3},    // 0 plain bar (menu bar)
    {1, 20, 100, 26, 102, 487, 80, 0, -3},  // 1 plain bar, wide caps
    {1, 10, 52, 26, 304, 486, 42, 0, 0},    // 2 button
    {1, 10, 52, 26, 304, 459, 42, 0, 0},    // 3 button, pressed
    {1, 10, 28, 16, 112, 161, 18, 0, 0},    // 4 progress track
    {1, 10, 28, 16, 83, 161, 18, 0, 0},     // 5 progress fill
    {0, 0, 0, 0, 0, 0, 0, 0, 0},            // 6 -
    {1, 10, 65, 24, 240, 242, 55, 0, 0},    // 7 slider, first part
    {1, 7, 16, 16, 289, 219, 9, 0, 0},      // 8 slider, second part
    {1, 10, 51, 26, 262, 133, 41, 4, 0},    // 9 text well
    {1, 26, 68, 24, 357, 488, 42, 4, 0},    // 10 pop-up button
    {1, 16, 48, 31, 926, 96, 32, 0, 0},     // 11 wizard button (button sheet)
    {1, 16, 48, 31, 975, 96, 32, 0, 0},     // 12
    {1, 16, 48, 31, 877, 96, 32, 0, 0},     // 13
};

// Each panel is cut from a square of side S at (su, sv). The drawn frame reaches out_lr past the
// content on each side, out_below below and out_above above. title_col is the palette slot for the
// title; sheet picks the button sheet instead of the skin.
struct panel_type {
  int sheet;  // 1: the button sheet
  float su, sv, S, out_lr, out_below, out_above;
  int title_col;
};
// Types 14..23.
const panel_type panel_types[10] = {
    {0, 1, 358, 100, 9, 14, 4, 49},   {0, 102, 358, 100, 9, 14, 4, 52},
    {0, 203, 358, 100, 9, 14, 4, 52}, {0, 304, 358, 100, 9, 14, 4, 52},
    {0, 405, 358, 100, 9, 14, 4, 56}, {0, 1, 289, 68, 2, 2, 2, 52},
    {0, 70, 315, 42, 8, 13, 2, 52},   {0, 113, 315, 42, 8, 13, 2, 52},
    {0, 440, 12, 44, 6, 9, 4, 52},    {1, 982, 2, 41, 1, 1, 1, 52},
};

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, so negative and positive sizes round
// alike.
float round_half_away(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

// Turns pixel skin coordinates into 0..1 texture coordinates by the sheet's size and adds the
// window origin. It emits four vertices per piece, in the order (u0,v0), (u0,v1), (u1,v1),
// (u1,v0), all in one batch with one texture, colour and alpha.
void draw_pieces(const std::vector<BTN_piece>& pieces, int tex, int col, float alpha) {
  const float su = tex == TEX_BUTTONS ? 1024.0f : 512.0f;
  const float sv = tex == TEX_BUTTONS ? 128.0f : 512.0f;
  const float ox = WID_org_x(), oy = WID_org_y();
  WID_quads_begin(tex, col, alpha);
  for (const BTN_piece& p : pieces) {
    WID_vertex(p.u0 / su, p.v0 / sv, p.x0 + ox, p.y0 + oy);
    WID_vertex(p.u0 / su, p.v1 / sv, p.x0 + ox, p.y1 + oy);
    WID_vertex(p.u1 / su, p.v1 / sv, p.x1 + ox, p.y1 + oy);
    WID_vertex(p.u1 / su, p.v0 / sv, p.x1 + ox, p.y0 + oy);
  }
  WID_quads_end();
}

// Pieces are built into one reused vector: no allocation per frame once it has grown.
std::vector<BTN_piece>& scratch_pieces() {
  // The shared vector is cleared on every call, so a caller must draw its pieces before anything
  // else calls this again.
  static std::vector<BTN_piece> v;
  v.clear();
  return v;
}

}  // namespace

// ------------------------------------------------------------------ geometry

bool BTN_frame1_pieces(int style, float x, float y, float width, std::vector<BTN_piece>* out) {
  // The range check comes first so that bar_styles is never indexed out of bounds; index 6 fails
  // on valid.
  if (style < 0 || style > 13 || !bar_styles[style].valid) return false;
  const bar_style& s = bar_styles[style];
  const float xc = round_half_away(x);
  // Width is rounded to an even number before extra is added: width 51 gives 52, and 56 for the
  // text well with extra 4.
  const float W = 2 * round_half_away(width / 2) + s.extra;
  const float yc = y + s.yshift;
  const float y0 = yc - s.height / 2, y1 = yc + s.height / 2;
  const float v0 = s.sv, v1 = s.sv + s.height;
  const float left = xc - W / 2;
  const float M = s.tile - s.cap;
  // Middle slices are indices 0..count-1, -1 is the left cap and count the right cap. Style 0 at
  // width 200 has M 80 and (200-20)/80 = 2.25, so count is 3. Its middles cover 10..90, 90..170
  // and 170..250, and the last is cut to 190.
  const int count = int((W - 2 * s.cap) / M) + 1;
  // int() truncates toward zero, so only a middle length of at least three tiles below zero yields
  // no pieces.
  if (count < -1) return true;
  for (int i = -1; i <= count; ++i) {
    BTN_piece p{0, y0, 0, y1, 0, v0, 0, v1};
    // The count test comes before the -1 test, so with count -1 the only pass emits the right cap.
    if (i == count) {
      p.x0 = W - s.cap;
      p.x1 = W;
      p.u0 = s.su + s.tile;
      p.u1 = s.su + s.source_w;
    } else if (i == -1) {
      p.x0 = 0;
      p.x1 = s.cap;
      p.u0 = s.su;
      p.u1 = s.su + s.cap;
    } else {
      p.x0 = s.cap + M * i;
      p.x1 = s.cap + M * (i + 1);
      p.u0 = s.su + s.cap;
      p.u1 = s.su + s.tile;
      if (p.x1 > W - s.cap) {
        p.x1 = W - s.cap;
        const float cut = p.x1 - p.x0;
        // A cut middle keeps its left source edge and scales the kept length by M/tile, clamped to
        // the tile. In the width-200 example the cut is 20, giving u1 = su + 10 + 80·20/90 ≈ su +
        // 27.8.
        float u = s.su + s.cap + M * cut / s.tile;
        if (u < s.su + s.cap) u = s.su + s.cap;
        if (u > s.su + s.tile) u = s.su + s.tile;
        p.u1 = u;
      }
    }
    // Pieces are built from the bar's left edge at 0 and shifted into place here.
    p.x0 += left;
    p.x1 += left;
    out->push_back(p);
  }
  return true;
}

bool BTN_frame2_pieces(int type, float x, float y, float width, float height,
                       std::vector<BTN_piece>* out) {
  if (type < 14 || type > 23) return false;
  const panel_type& t = panel_types[type - 14];
  // The outer rectangle is the content grown by the margins: type 14 with content width 100 is 118
  // wide, from x-9.
  const float left = x - t.out_lr, bottom = y - t.out_below;
  const float W = width + 2 * t.out_lr, H = height + t.out_below + t.out_above;
  double cw, cb, ct;
  // Type 20 uses fixed corner sizes; the other types use 35% of S for the corner width and 30% for
  // the bottom and top heights.
  if (type == 20) {
    cw = 20;
    cb = 26;
    ct = 14;
  } else {
    cw = 0.35 * t.S;
    cb = ct = 0.3 * t.S;
  }
  const float S = t.S;
  const float Mx = float(S - 2 * cw), My = float(S - cb - ct);
  // At least one middle row is always drawn. For type 14 (S 100: corners 35 and 30, Mx 30, My 40)
  // at H 118, n is 1, so rows is 2; at W 118, cols is 2.
  const int n = int((H - cb - ct) / My);
  const int rows = n > 0 ? n + 1 : 1;
  const int cols = int((W - 2 * cw) / Mx) + 1;
  // Middle slices are cut at the far edge; a cut slice shows the first part of the middle.
  auto span = [](int i, int count, float len, double c0, double c1, float mid, float s0, float S,
                 float* a, float* b, float* ta, float* tb) {
    // Used for both axes: -1 is the near edge piece of length c0, count the far one of length c1,
    // and any other index a middle slice of length mid.
    if (i == -1) {
      *a = 0;
      *b = float(c0);
      *ta = s0;
      *tb = float(s0 + c0);
    } else if (i == count) {
      *a = float(len - c1);
      *b = len;
      *ta = float(s0 + S - c1);
      *tb = s0 + S;
    } else {
      *a = float(c0 + mid * i);
      *b = float(c0 + mid * (i + 1));
      *ta = float(s0 + c0);
      *tb = float(s0 + c0 + mid);
      const float edge = float(len - c1);
      if (*b > edge) {
        *b = edge;
        const float cut = *b - *a;
        // A cut slice shows its kept length pixel for pixel from the middle's start, clamped to
        // the middle. A zero-width middle shows its centre.
        float e = mid == 0 ? float(s0 + c0 + (S - c0 - c1) / 2) : float(s0 + c0 + cut);
        const float lo = float(s0 + c0), hi = float(s0 + S - c1);
        if (e < lo) e = lo;
        if (e > hi) e = hi;
        *tb = e;
      }
    }
  };
  // Row -1 is the bottom edge, since y grows upwards from bottom.
  for (int r = -1; r <= rows; ++r) {
    float y0, y1, v0, v1;
    span(r, rows, H, cb, ct, My, t.sv, S, &y0, &y1, &v0, &v1);
    if (cols < -1) continue;
    for (int c = -1; c <= cols; ++c) {
      float x0, x1, u0, u1;
      span(c, cols, W, cw, cw, Mx, t.su, S, &x0, &x1, &u0, &u1);
      out->push_back({left + x0, bottom + y0, left + x1, bottom + y1, u0, v0, u1, v1});
      // With cols -1 each row holds only its left edge piece.
      if (cols == -1) break;
    }
  }
  return true;
}

void BTN_frame0_pieces(float x, float y, float height, std::vector<BTN_piece>* out) {
  // H is the height rounded even plus 8; slices are 20 wide at x±10, with caps of 10 from v
  // 248..258 (bottom) and 278..288 (top).
  const float H = 2 * round_half_away(height / 2) + 8;
  const float base = y - H / 2;
  const int count = int((H - 20) / 20) + 1;
  out->push_back({x - 10, base, x + 10, base + 10, 102, 248, 122, 258});
  for (int i = 0; i < count; ++i) {
    // Height 50 gives H 58 and count 2: slices 10..30 and 30..50, the second cut to 48. Its v1 is
    // 248+10+18·2/3 = 270, clamped to 258..278.
    float y0 = 10 + 20.0f * i, y1 = y0 + 20, v1 = 278;
    if (y1 > H - 10) {
      y1 = H - 10;
      v1 = 248 + (10 + (y1 - y0) * 2 / 3);
      if (v1 < 258) v1 = 258;
      if (v1 > 278) v1 = 278;
    }
    out->push_back({x - 10, base + y0, x + 10, base + y1, 102, 258, 122, v1});
  }
  out->push_back({x - 10, base + H - 10, x + 10, base + H, 102, 278, 122, 288});
}

// ------------------------------------------------------------------ drawing

void BTN_util_element(float x, float y, float u, float v, float hw, float hh, int col) {
  std::vector<BTN_piece>& p = scratch_pieces();
  // The skin rectangle has the quad's own half sizes, so the element is drawn at its pixel size.
  p.push_back({x - hw, y - hh, x + hw, y + hh, u - hw, v - hh, u + hw, v + hh});
  draw_pieces(p, TEX_SKIN, col, 1.0f);
}

void BTN_frame1(int style, float x, float y, float width, int col) {
  std::vector<BTN_piece>& p = scratch_pieces();
  if (!BTN_frame1_pieces(style, x, y, width, &p)) {
    RUVIDI_alert(0, "Bad BTN_frame1 call!", "", "", "", t_crash, __FILE__, __LINE__);
    return;
  }
  // Styles 11..13 come from the button sheet, the rest from the skin.
  draw_pieces(p, style >= 11 ? TEX_BUTTONS : TEX_SKIN, col, 1.0f);
}

void BTN_frame0(int style, float x, float y, float height) {
  if (style != 6) {
    RUVIDI_alert(0, "Bad BTN_frame0 call!", "", "", "", t_crash, __FILE__, __LINE__);
    return;
  }
  if (x != std::floor(x)) {
    RUVIDI_alert(0, "BTN_frame0 non-int x_center!", "", "", "", t_crash, __FILE__, __LINE__);
    return;
  }
  if (y != std::floor(y)) {
    RUVIDI_alert(0, "BTN_frame0 non-int y_center!", "", "", "", t_crash, __FILE__, __LINE__);
    return;
  }
  std::vector<BTN_piece>& p = scratch_pieces();
  BTN_frame0_pieces(x, y, height, &p);
  draw_pieces(p, TEX_SKIN, 61, 1.0f);
}

void BTN_frame2(int type, float x, float y, float width, float height, std::string title,
                float alpha) {
  std::vector<BTN_piece>& p = scratch_pieces();
  if (!BTN_frame2_pieces(type, x, y, width, height, &p)) {
    RUVIDI_alert(0, "Bad BTN_frame2 call!", "", "", title, t_crash, __FILE__, __LINE__);
    return;
  }
  const panel_type& t = panel_types[type - 14];
  // Alpha above 0.99 is drawn as fully opaque.
  draw_pieces(p, t.sheet ? TEX_BUTTONS : TEX_SKIN, 61, alpha > 0.99f ? 1.0f : alpha);
  if (!title.empty()) {
    // Type 23 puts the title 10 in from the left; every other type centres it over the content
    // width.
    const float tx = type == 23 ? x + 10 : x + width / 2 - OGL_measure_string(title) / 2;
    const float ty = type == 14 ? y + height - 13 : y + height - 16;
    OGL_string(t.title_col, tx, ty, title, 9999, 0, 0);
  }
  // The active window frame draws the close boxes unless the current window is 0 or in 994..999;
  // their click result is dropped here.
  if (type == 14) {
    const int w = WID_win_now();
    if (w != 0 && !(w >= 994 && w <= 999)) BTN_zap_boxes(0);
  }
}

void BTN_fillwin(int active, int inner) {
  const float w = WID_win_dx(), h = WID_win_dy();
  // The frame's content is the whole window from its origin, so its margins reach past the window
  // edges.
  BTN_frame2(active ? 14 : 15, 0, 0, w, h, WID_win_title(), 1.0f);
  if (inner == 1)
    BTN_frame1(1, w / 2, h - 50, w, 61);
  else if (inner != 24)
    BTN_frame2(inner, 10, 10, w - 20, h - 40, "", 1.0f);
}

void BTN_subwin(float top, int type, float x, float y, float width, float height,
                std::string title, float* right, float* top_edge) {
  if (x < 0) x = 10;
  if (y < 0) y = 10;
  if (width < 0) width = WID_win_dx() - 10 - x;
  // The room left keeps 28 at the top besides top and y.
  if (height < 0) height = WID_win_dy() - 28 - y - top;
  BTN_frame2(type, x, y, width, height, title, 1.0f);
  if (right) *right = x + width + 10;
  if (top_edge) *top_edge = y + height + 10;
}

int BTN_zap_boxes(int look) {
  const float cy = WID_win_dy() - 10;
  const float v = look ? 206 : 187;
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool click = WID_click_now() != 0;
  BTN_util_element(16, cy, 129, v, 9, 9, 61);
  // A click on the left box returns before the right box is drawn.
  if (click && mx >= 7 && mx <= 25 && my >= cy - 9 && my <= cy + 9) return 1;
  const float rx = WID_win_dx() - 16;
  BTN_util_element(rx, cy, 129, v, 9, 9, 61);
  if (click && mx >= rx - 9 && mx <= rx + 9 && my >= cy - 9 && my <= cy + 9) return 1;
  return 0;
}

int BTN_tab(int column, int row, int* current, int value, std::string label) {
  // Tabs are 88 apart from a first centre at 53, and rows step down 32 from 38 below the window
  // top.
  const float xc = 88.0f * column + 53, yc = WID_win_dy() - 38 - 32.0f * row;
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  int clicked = 0;
  // The click area spans xc-50..xc+40, and *current is set before drawing so the tab shows as
  // selected in the same frame.
  if (WID_click_now() && mx >= xc - 50 && mx <= xc + 40 && my >= yc - 13 && my <= yc + 13) {
    *current = value;
    clicked = 1;
  }
  const bool selected = *current == value;
  BTN_util_element(xc, yc, 253, selected ? 499 : 472, 49, 13, 61);
  OGL_string(selected ? 50 : 51, xc - 40, yc - 4, label, 9999, 0, 0);
  return clicked;
}

void plot_dir(float x, float y, float* heading, int flag) {
  if (WID_button_held()) {
    const float dx = WID_mouse_x() - x, dy = WID_mouse_y() - y;
    if (std::fabs(dx) <= 30 && std::fabs(dy) <= 30) {
      // Passing dx before dy measures clockwise from straight up: a mouse directly right gives 90,
      // and directly left gives -90, stored as 270.
      float h = std::atan2(dx, dy) * 57.29578f;
      if (h < 0) h += 360;
      if (h >= 360) h -= 360;
      *heading = h;
    }
  }
  // Only the needle is rotated; the matrix is popped before the dial face and the number are
  // drawn.
  WID_rotate_about(x + WID_org_x(), y + WID_org_y(), -*heading);
  BTN_util_element(x, y, 161, flag ? 293 : 336, 5, 21, 61);
  WID_pop_matrix();
  BTN_util_element(x, y, 206, 189, 28, 29, 61);
  OGL_number(54, x - 14, y - 2, *heading, 3, 0, 4, format_plain, 0);
}

void OGL_boxed_string(float x, float y, float w, const std::string& label,
                      const std::string& text, charset_t font, int col) {
  std::string l, r;
  BTN_expand_label(label, &l, &r, nullptr);
  // The well (style 9) sits 4 above the text; the label sides go 8 outside its ends, left part
  // right-aligned, right part left-aligned.
  BTN_frame1(9, x, y + 4, w, 61);
  BTN_util_draw_label(x - w / 2 - 8, y, 0, l, 0);
  BTN_util_draw_label(x + w / 2 + 8, y, 2, r, 0);
  OGL_string(col, x, y, text, 9999, font, 1);
}

// ------------------------------------------------------------------ labels

namespace {
// Removes one blank directly before (or after) each occurrence of mark, in one pass.
void drop_blanks(std::string& s, char mark, bool before) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ') {
      // Neighbours are read from the unchanged input, so of two blanks before a mark only the
      // adjacent one goes: "a  |" becomes "a |".
      if (before && i + 1 < s.size() && s[i + 1] == mark) continue;
      if (!before && i > 0 && s[i - 1] == mark) continue;
    }
    out += s[i];
  }
  s.swap(out);
}
}  // namespace

void BTN_expand_label(std::string label, std::string* left, std::string* right,
                      std::string* help) {
  drop_blanks(label, '|', true);
  drop_blanks(label, '|', false);
  drop_blanks(label, '{', true);
  drop_blanks(label, '{', false);
  const size_t n = label.size();
  // "Speed | km/h { help" becomes "Speed|km/h{help": the last "{" is at 10 and the last "|" at 5.
  // That gives left "Speed", right "km/h" and help "help". If the last "|" follows the last "{",
  // right is empty and left runs up to that "|".
  const size_t brace = label.rfind('{');
  const size_t b = brace == std::string::npos ? n : brace;
  const size_t d = label.rfind('|');
  const size_t e = d == std::string::npos ? b : d;
  if (left) *left = label.substr(0, e);
  if (right) *right = (d != std::string::npos && e < b) ? label.substr(e + 1, b - e - 1) : "";
  if (help) *help = b < n ? label.substr(b + 1) : "";
}

BTN_label_layout BTN_layout_label(float x, float y, int mode, const std::string& label_in) {
  BTN_label_layout out;
  if (label_in.empty() || mode < 0 || mode > 2) return out;
  std::string label = label_in;
  size_t threshold = 12;
  // A leading "-" is removed and raises the threshold to 9999, so the label stays on one line.
  if (label[0] == '-') {
    label.erase(0, 1);
    threshold = 9999;
  }
  out.x = x;
  out.lines = 1;
  out.line[0] = label;
  // Centred labels are never split.
  if (mode == 1) {
    out.y[0] = y - 1;
    out.just = 1;
    return out;
  }
  const long len = long(label.size());
  if (label.size() > threshold) {
    const long mid = len / 2;
    long best = 0, cut = 0;
    for (long i = 0; i < len; ++i) {
      const char c = label[size_t(i)];
      if (c != ' ' && c != '-' && c != '/') continue;
      // The break character nearest the middle wins, the earliest on a tie, and it must be closer
      // than the middle is to 0. best is where line two starts; cut drops a blank but keeps "-" or
      // "/" on line one. "Maximum speed" (13 bytes, mid 6) breaks at 7 into "Maximum" and "speed".
      if (std::labs(i - mid) < std::labs(best - mid)) {
        best = i + 1;
        cut = c == ' ' ? i : i + 1;
      }
    }
    if (cut > 0 && cut < len - 1 && best > 0 && best < len - 1) {
      out.lines = 2;
      out.line[0] = label.substr(0, size_t(cut));
      out.line[1] = label.substr(size_t(best));
      // Two lines are raised by 5, to y+4 and y-6, so they straddle the single-line position y-1.
      y += 5;
    }
  }
  out.y[0] = y - 1;
  out.y[1] = y - 11;
  // Mode 0 maps to justification 2 and mode 2 to 0.
  out.just = mode == 0 ? 2 : 0;
  return out;
}

void BTN_util_draw_label(float x, float y, int mode, const std::string& label, int highlight) {
  const BTN_label_layout l = BTN_layout_label(x, y, mode, label);
  const int col = highlight ? 95 : 52;
  for (int i = 0; i < l.lines; ++i) OGL_string(col, l.x, l.y[i], l.line[i], 9999, 0, l.just);
}
