// make-resources: writes the images the program's look is made of.
//
//   make-resources --out DIR --font-dir DIR --land FILE [--lakes FILE] [--preview FILE]
//
// Writes into DIR: interface.png (512 x 512 RGBA skin), elements_<Language>.png (1024 x 128
// RGBA button sheets, six languages), map.png (512 x 1024 RGBA world map and tile looks) and
// background.png (1024 x 1024 RGB). --land and --lakes name polygon shapefiles with the
// coastlines and the large lakes. --preview also writes a composite of the skin's pieces put
// together the way the widgets and the wizard cut and stretch them, for a person to look at.
//
// The output depends on nothing but the inputs: the same fonts and coastlines give the same
// bytes on every run. Each image is written to a temporary file first and renamed into place,
// so an interrupted run never leaves a half-written image behind.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "resources/background.h"
#include "resources/map.h"
#include "resources/raster.h"
#include "resources/sheet.h"
#include "resources/skin.h"
#include "resources/text.h"
#include "resources/theme.h"

namespace {

using namespace res;

// Writes through a temporary file; an unchanged image keeps its old file.
void write_if_changed(const std::string& path, const Canvas& c, bool alpha) {
  // The new image is always written to the temporary file first; the comparison below then decides
  // whether it replaces the old one or is thrown away.
  std::string tmp = path + ".tmp";
  write_png(tmp, c, alpha);
  // Reads a whole file as bytes; a path that cannot be opened reads as an empty string, so when
  // the image does not exist yet the comparison fails and the new file is renamed into place.
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Identical bytes leave the existing file and its timestamp untouched.
  if (slurp(tmp) == slurp(path)) {
    std::remove(tmp.c_str());
    return;
  }
  // A failed rename becomes an exception, which main reports with exit status 1.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

// ------------------------------------------------------------------------------------ preview
// A small re-creation of how the program samples its textures: nearest texel, repeat wrap,
// v from the bottom row. The cut arithmetic follows the widgets' own.

struct Tex {
  const Canvas* img;
};

// Fills the destination pixels whose centres lie inside [x0,x1) by [y0,y1), taking for each the
// source texel found by interpolating s and t linearly at that centre, then scales the texel by
// the tint.
void quad(Canvas& dst, const Canvas& src, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
          float t1, const Colour& tint = Colour{1, 1, 1, 1}) {
  // Reversed corners are put in order together with their texture coordinates, so a mirrored
  // mapping keeps its mirroring.
  if (x1 < x0) std::swap(x0, x1), std::swap(s0, s1);
  if (y1 < y0) std::swap(y0, y1), std::swap(t0, t1);
  // ceil(x - 0.5) picks the first pixel whose centre is at or past the edge; for x0 = 10.2 and x1
  // = 12.7 this gives pixels 10, 11 and 12, with centres 10.5 to 12.5.
  int u0 = int(std::ceil(x0 - 0.5f)), u1 = int(std::ceil(x1 - 0.5f));
  int v0 = int(std::ceil(y0 - 0.5f)), v1 = int(std::ceil(y1 - 0.5f));
  for (int v = v0; v < v1; ++v)
    for (int u = u0; u < u1; ++u) {
      // The coordinate is taken at the pixel centre (u + 0.5), so a 1:1 mapping lands exactly on
      // texel centres.
      float fs = s0 + (u + 0.5f - x0) / (x1 - x0) * (s1 - s0);
      float ft = t0 + (v + 0.5f - y0) / (y1 - y0) * (t1 - t0);
      // The double modulo wraps negative coordinates too: fs = -0.5 floors to -1, and (-1 % 512 +
      // 512) % 512 gives 511.
      int su = ((int(std::floor(fs)) % src.width()) + src.width()) % src.width();
      int sv = ((int(std::floor(ft)) % src.height()) + src.height()) % src.height();
      Colour p = src.at(su, sv);
      p.r *= tint.r, p.g *= tint.g, p.b *= tint.b, p.a *= tint.a;
      dst.blend(u, v, p, 1);
    }
}

// A three-part horizontal strip in the source: a left cap of width cap from su, a repeated middle
// from su+cap to su+tile, and a right cap from su+tile to su+src_w, all h rows tall from sv; extra
// widens the drawn strip and yshift moves it vertically.
struct Style1 {
  int cap, src_w, h, su, sv, tile, extra;
  float yshift;
};
// Looked up with at(), so a style number missing from this table throws.
const std::map<int, Style1> styles1 = {
    {0, {10, 100, 26, 1, 487, 90, 0, -3}},   {1, {20, 100, 26, 102, 487, 80, 0, -3}},
    {2, {10, 52, 26, 304, 486, 42, 0, 0}},   {3, {10, 52, 26, 304, 459, 42, 0, 0}},
    {4, {10, 28, 16, 112, 161, 18, 0, 0}},   {5, {10, 28, 16, 83, 161, 18, 0, 0}},
    {7, {10, 65, 24, 240, 242, 55, 0, 0}},   {8, {7, 16, 16, 289, 219, 9, 0, 0}},
    {9, {10, 51, 26, 262, 133, 41, 4, 0}},   {10, {26, 68, 24, 357, 488, 42, 4, 0}},
    {11, {16, 48, 31, 926, 96, 32, 0, 0}},   {12, {16, 48, 31, 975, 96, 32, 0, 0}},
    {13, {16, 48, 31, 877, 96, 32, 0, 0}},
};

struct Preview {
  Canvas& out;
  const Canvas& skin;
  const Canvas& sheet;
  Font& font;
  Font& bold;

  // Draws a strip centred on x: the left cap, enough middle pieces to fill the span, then the
  // right cap.
  void frame1(int style, float x, float y, float width) {
    const Style1& s = styles1.at(style);
    // Styles 11 and up take their pieces from the button sheet; the others from the skin.
    const Canvas& src = style >= 11 ? sheet : skin;
    float xc = std::round(x);
    // The width is rounded to an even number so the centre stays on a whole pixel; style 2 at
    // width 250 gives W = 250.
    float W = 2 * std::round(width / 2) + s.extra;
    float yc = y + s.yshift;
    float left = xc - W / 2, y0 = yc - s.h / 2.0f, y1 = yc + s.h / 2.0f;
    // M is the length of one middle piece; for style 2 it is 42 - 10 = 32.
    float M = float(s.tile - s.cap);
    // For style 2 at W = 250: (250 - 20) / 32 = 7.19, so count = 8 and middle pieces i = 0..7 are
    // drawn between the caps.
    int count = int((W - 2 * s.cap) / M) + 1;
    if (count < -1) return;
    // i = -1 is the left cap and i == count the right cap; every value between is a middle piece.
    for (int i = -1; i <= count; ++i) {
      if (i == -1 && count != -1) {
        quad(out, src, left, y0, left + s.cap, y1, float(s.su), float(s.sv), float(s.su + s.cap), float(s.sv + s.h));
      } else if (i == count) {
        quad(out, src, left + W - s.cap, y0, left + W, y1, float(s.su + s.tile), float(s.sv), float(s.su + s.src_w),
             float(s.sv + s.h));
      } else {
        float a = s.cap + M * i, b = s.cap + M * (i + 1);
        float ue = float(s.su + s.tile);
        // A piece that would reach into the right cap is cut short, and its texture end is moved
        // in proportion: for style 2 the last piece (i = 7) spans 234 to 240, so p = 6 and ue = su
        // + 10 + 32 * 6 / 42, about su + 14.6.
        if (b > W - s.cap) {
          float p = W - s.cap - a;
          b = W - s.cap;
          ue = std::min(float(s.su + s.tile), std::max(float(s.su + s.cap), s.su + s.cap + M * p / s.tile));
        }
        quad(out, src, left + a, y0, left + b, y1, float(s.su + s.cap), float(s.sv), ue, float(s.sv + s.h));
      }
    }
  }

  // An S by S square at (su, sv) in the skin or sheet; ol, ob and oa are how far the frame reaches
  // left and right, below, and above the content box.
  struct Type2 {
    int sheet, su, sv, S, ol, ob, oa;
  };
  // Nine-part frame around the content box (x, y, w, h): fixed corners and edges, with middles
  // repeated across and up.
  void frame2(int type, float x, float y, float w, float h, const std::string& title = "") {
    static const std::map<int, Type2> types = {
        {14, {0, 1, 358, 100, 9, 14, 4}},  {15, {0, 102, 358, 100, 9, 14, 4}}, {16, {0, 203, 358, 100, 9, 14, 4}},
        {17, {0, 304, 358, 100, 9, 14, 4}}, {18, {0, 405, 358, 100, 9, 14, 4}}, {19, {0, 1, 289, 68, 2, 2, 2}},
        {20, {0, 70, 315, 42, 8, 13, 2}},   {21, {0, 113, 315, 42, 8, 13, 2}},  {22, {0, 440, 12, 44, 6, 9, 4}},
        {23, {1, 982, 2, 41, 1, 1, 1}},
    };
    const Type2& t = types.at(type);
    const Canvas& src = t.sheet ? sheet : skin;
    // L, B, W, H is the outer rectangle after the outsets; type 16 with w = 330 and h = 180 gives
    // W = 348 and H = 198.
    float L = x - t.ol, B = y - t.ob, W = w + 2 * t.ol, H = h + t.ob + t.oa;
    // Corner sizes are fractions of the square: for S = 100 the sides are 35 wide, the bottom 30
    // and the top 30 tall.
    double cw = 0.35 * t.S, cb = 0.3 * t.S, ct = 0.3 * t.S;
    // Type 20 uses fixed corner sizes instead of fractions of its square.
    if (type == 20) cw = 20, cb = 26, ct = 14;
    // Mx and My are the middle lengths; for S = 100 they are 30 and 40.
    double Mx = t.S - 2 * cw, My = t.S - cb - ct;
    // For the type 16 example: (198 - 60) / 40 = 3.45, so n = 3 and four middle rows; a frame too
    // short for one whole middle still gets one row, which the clipping below shortens or drops.
    int n = int((H - cb - ct) / My);
    int nrows = n > 0 ? n + 1 : 1;
    int ncols = int((W - 2 * cw) / Mx) + 1;
    for (int r = -1; r <= nrows; ++r) {
      double ya, yb, ta, tb;
      if (r == -1) ya = 0, yb = cb, ta = t.sv, tb = t.sv + cb;
      else if (r == nrows) ya = H - ct, yb = H, ta = t.sv + t.S - ct, tb = t.sv + t.S;
      else {
        // The last middle row is clipped at the top band: in the example row 3 runs from 150 to
        // 168 rather than 190.
        ya = cb + My * r, yb = std::min(cb + My * (r + 1), H - ct);
        // When the height leaves no room between bottom and top bands the middle row is skipped
        // and only the bands are drawn.
        if (yb <= ya) continue;
        // A clipped piece samples only the start of the middle texture, with the same length as
        // drawn, so nothing is squeezed.
        ta = t.sv + cb, tb = t.sv + cb + (yb - ya);
      }
      for (int k = -1; k <= ncols; ++k) {
        double xa, xb, sa, sb;
        if (k == -1) xa = 0, xb = cw, sa = t.su, sb = t.su + cw;
        else if (k == ncols) xa = W - cw, xb = W, sa = t.su + t.S - cw, sb = t.su + t.S;
        else {
          // Columns work like rows: for W = 348 there are ten middles, the last clipped to
          // 305..313, and the right edge from 313 to 348.
          xa = cw + Mx * k, xb = std::min(cw + Mx * (k + 1), W - cw);
          if (xb <= xa) continue;
          sa = t.su + cw, sb = t.su + cw + (xb - xa);
        }
        quad(out, src, float(L + xa), float(B + ya), float(L + xb), float(B + yb), float(sa), float(ta), float(sb),
             float(tb));
      }
    }
    // The title sits near the top of the content box, 13 pixels down for type 14 and 16 for the
    // others.
    if (!title.empty()) {
      font.size_f(10.5f);
      Colour col = type == 14 ? theme::ink : theme::ink;
      float ty = type == 14 ? y + h - 13 : y + h - 16;
      // Type 23 titles start at the left; all others are centred using the measured advance.
      if (type == 23) text(title, x + 10, ty, col);
      else {
        TextBox b = font.measure(title);
        text(title, x + w / 2 - b.advance / 2.0f, ty, col);
      }
    }
  }

  // Copies a 2*hw by 2*hh area around (u, v) in the skin 1:1 to the area around (x, y).
  void element(float x, float y, float u, float v, float hw, float hh) {
    quad(out, skin, x - hw, y - hh, x + hw, y + hh, u - hw, v - hh, u + hw, v + hh);
  }
  void cut(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1) {
    quad(out, skin, x0, y0, x1, y1, s0, t0, s1, t1);
  }

  // Positions are rounded to whole pixels before drawing; the font size is set on every call
  // because regular and bold are set separately.
  void text(const std::string& s, float x, float y, const Colour& col, bool b = false) {
    Font& f = b ? bold : font;
    f.size_f(10.5f);
    f.draw(out, s, int(std::round(x)), int(std::round(y)), col);
  }
  // Centres the string on x by moving it left half its advance.
  void text_c(const std::string& s, float x, float y, const Colour& col, bool b = false) {
    Font& f = b ? bold : font;
    f.size_f(10.5f);
    TextBox bx = f.measure(s);
    f.draw(out, s, int(std::round(x - bx.advance / 2.0f)), int(std::round(y)), col);
  }

  // A bottom-row wizard button: frame style by look, label row from the sheet.
  int wizard_button(int lang, float x, float y, int kind, int align, int look) {
    // A label's width is the distance between neighbouring cuts, so cuts[lang] must hold an entry
    // at kind + 1.
    float u0 = float(sheet::cuts[lang][kind]), u1 = float(sheet::cuts[lang][kind + 1]), w = u1 - u0;
    // align 1 puts the left edge at x, 0 centres on x, and any other value puts the right edge at
    // x.
    float left = align == 1 ? x : align == 0 ? x - w / 2 : x - w;
    float right = left + w, top = y + 22;
    // look 0 gives style 11 with row 2, look 1 style 12 with row 1, look 2 style 13 with row 2,
    // and look 3 style 11 with row 0.
    int style = look == 2 ? 13 : look == 1 ? 12 : 11;
    int row = look == 1 ? 1 : look == 3 ? 0 : 2;
    // The frame is 20 wider than the label, so it reaches 10 beyond it on each side.
    frame1(style, (left + right) / 2, (y + top) / 2 - 0.5f, w + 20);
    float r0 = float(sheet::rows[row].bottom);
    // The label row is 22 high; look 2 draws it at half alpha.
    quad(out, sheet, left, y, right, top, u0, r0, u1, r0 + 22, Colour{1, 1, 1, look == 2 ? 0.5f : 1.0f});
    // The returned width is the frame width, used by callers to place the next button.
    return int(w + 20);
  }
};

// Linear search of the palette; an unknown slot gives opaque white.
Colour slot(int s) {
  for (const theme::Slot& p : theme::palette)
    if (p.slot == s) return p.colour;
  return Colour{1, 1, 1, 1};
}

// Draws an 800 by 600 wizard window at (ox, oy): the download page, or the scenery page when
// scenery is set.
void wizard_mock(Preview& p, const Canvas& bg, const Canvas& mapimg, float ox, float oy, bool scenery) {
  Canvas& o = p.out;
  // The background is sampled 1:1 with no scaling.
  quad(o, bg, ox, oy, ox + 800, oy + 600, 0, 0, 800, 600);
  p.frame2(23, ox + 10, oy + 50, 190, 453);
  p.frame2(23, ox + 210, oy + 50, 580, 453);
  const char* steps[] = {"Welcome", "Pick Destination", "Search for Updates", "Check Disk Space", "Install Updates",
                         "Finish"};
  // The highlighted step is drawn bold in blue; the others use slot 54.
  int current = scenery ? 3 : 4;
  for (int i = 0; i < 6; ++i)
    p.text(steps[i], ox + 30, oy + 480 - 20 * i, i == current ? Colour{0.2f, 0.2f, 0.8f, 1} : slot(54), i == current);
  if (!scenery) {
    p.text_c("Installing Updates", ox + 500, oy + 480, slot(52), true);
    p.text("The updater is downloading the changed files from 3 servers and", ox + 230, oy + 440, slot(52));
    p.text("unpacking them into your copy. You can keep working meanwhile.", ox + 230, oy + 426, slot(52));
    for (int j = 0; j < 2; ++j) {
      const char* lab[] = {"Pause Download", "Show Log File"};
      p.frame1(2, ox + 500, oy + 350 - 25 * j, 250);
      if (j == 1) p.frame1(3, ox + 500, oy + 350 - 25 * j, 250);
      p.text_c(lab[j], ox + 500, oy + 350 - 25 * j - 3 - 1, slot(52));
    }
    // f = 0.96 * 0.62 + 0.04 = 0.6352, so the fill is about 330 of the 520 pixels.
    float f = 0.96f * 0.62f + 0.04f, fw = 520 * f;
    p.frame1(4, ox + 500, oy + 155, 520);
    // Centring the fill at 240 + fw/2 puts its left edge at ox + 240, the same as the track's,
    // which is 520 wide around ox + 500.
    p.frame1(5, ox + 240 + fw / 2, oy + 155, fw);
    p.text("Downloading Resources/default scenery/Earth nav data/apt.dat (62%)", ox + 242, oy + 120, slot(52));
  } else {
    p.text_c("Select Scenery", ox + 500, oy + 480, slot(52), true);
    p.text("Click or drag over the map to choose the areas you want.", ox + 230, oy + 440, slot(52));
    float X0 = ox + 248, Y0 = oy + 150;
    // The plain band (rows 0-251) is drawn first; cells the set has are then redrawn from the same
    // cell of the unwanted band at 252 or the wanted band at 504, so each tile lines up with the
    // map beneath it.
    quad(o, mapimg, X0, Y0, X0 + 504, Y0 + 252, 0, 0, 504, 252);
    for (int lon = 0; lon < 36; ++lon)
      for (int lat = 0; lat < 18; ++lat) {
        bool have = (lat >= 5 && lat <= 13) && ((lon >= 5 && lon <= 13) || (lon >= 17 && lon <= 22) || (lon >= 24 && lon <= 32));
        if (!have) continue;
        bool want = (lon >= 6 && lon <= 11 && lat >= 8 && lat <= 12) || (lon >= 19 && lon <= 21 && lat >= 9);
        float base = want ? 504.0f : 252.0f;
        quad(o, mapimg, X0 + 14 * lon, Y0 + 14 * lat, X0 + 14 * lon + 14, Y0 + 14 * lat + 14, 14.0f * lon,
             base + 14 * lat, 14.0f * lon + 14, base + 14 * lat + 14);
      }
    // Two right-aligned buttons: the first's right edge is at 770, the second's at 5 left of the
    // first's left edge.
    int w = p.wizard_button(0, ox + 770, oy + 122, 4, -1, 0);
    p.wizard_button(0, ox + 765 - w, oy + 122, 3, -1, 3);
    p.text("Download 1.2 GB, needs 3.4 GB of disk space.", ox + 242, oy + 95, slot(52));
  }
  // Bottom row: two left-aligned buttons 10 apart from x = 30, and two right-aligned ones 10 apart
  // ending at 770.
  int w = p.wizard_button(0, ox + 30, oy + 12, 0, 1, scenery ? 3 : 0);
  p.wizard_button(0, ox + w + 40, oy + 12, 6, 1, scenery ? 0 : 2);
  w = p.wizard_button(0, ox + 770, oy + 12, 2, -1, scenery ? 1 : 0);
  p.wizard_button(0, ox + 760 - w, oy + 12, 1, -1, scenery ? 0 : 2);
}

// Draws a mock preferences window on an 800 by 600 area of slot 43, using each skin piece the
// widgets cut.
void widgets_mock(Preview& p, float ox, float oy) {
  Canvas& o = p.out;
  o.fill_rect(Rect{int(ox), int(oy), int(ox) + 800, int(oy) + 600}, slot(43));
  // A window frame with its title band and close boxes, a bar across it and two panels.
  float wx = ox + 40, wy = oy + 40, ww = 720, wh = 520;
  p.frame2(14, wx, wy, ww, wh, "Installer Preferences");
  // Close boxes in the top-left and top-right corners of the window frame.
  p.element(wx + 16, wy + wh - 10, 129, 187, 9, 9);
  p.element(wx + ww - 16, wy + wh - 10, 129, 206, 9, 9);
  // Tabs.
  for (int k = 0; k < 3; ++k) {
    const char* names[] = {"Network", "Updates", "Advanced"};
    // Tabs are 88 apart; the selected one samples other rows of the same skin columns.
    float xc = wx + 88 * k + 53, yc = wy + wh - 38;
    bool sel = k == 0;
    p.cut(xc - 49, yc - 13, xc + 49, yc + 13, 204, sel ? 486 : 459, 302, sel ? 512 : 485);
    p.text(names[k], xc - 40, yc - 4, slot(sel ? 50 : 51));
  }
  p.frame2(16, wx + 20, wy + 260, 330, 180, "Proxy (if you are behind a firewall)");
  p.frame2(16, wx + 370, wy + 260, 330, 180, "Updates");
  // Text wells with side labels.
  auto well = [&](float x, float y, float w, const char* label, const char* value) {
    p.frame1(9, x, y + 4, w);
    // The label ends 8 pixels left of the well's left edge: its measured advance is subtracted
    // from that point.
    p.text(label, x - w / 2 - 8 - (p.font.measure(label).advance), y - 1, slot(52));
    p.text_c(value, x, y, slot(54));
  };
  well(wx + 220, wy + 390, 150, "Proxy host", "proxy.example.org");
  well(wx + 220, wy + 355, 150, "Port", "3128");
  // Check boxes and radio buttons.
  auto box = [&](float x, float y, bool on, int style, const char* label) {
    // style 1 takes the radio-button pieces and 0 the check-box pieces; vo is the row of the mark
    // drawn on top when the box is on.
    float u = style ? 92 : 148, v = style ? 132 : 187, vo = style ? 151 : 206;
    p.cut(x - 9, y - 6, x + 9, y + 12, u - 9, v - 9, u + 9, v + 9);
    if (on) p.cut(x - 9, y - 6, x + 9, y + 12, u - 9, vo - 9, u + 9, vo + 9);
    p.text(label, x + 12, y - 1, slot(52));
  };
  box(wx + 400, wy + 400, true, 0, "Get beta updates");
  box(wx + 400, wy + 375, false, 0, "Log every file action");
  box(wx + 400, wy + 340, true, 1, "Mac");
  box(wx + 470, wy + 340, false, 1, "Windows");
  box(wx + 560, wy + 340, false, 1, "Linux");
  box(wx + 60, wy + 300, false, 0, "Use a proxy");
  // Pop-up choice list.
  {
    float x = wx + 540, y = wy + 295, W = 90;
    p.frame1(10, x + 10, y + 5, W + 28);
    p.text("Streams", x - W / 2 - 5 - p.font.measure("Streams").advance, y - 1, slot(52));
    p.text_c("4 streams", x, y, slot(47));
  }
  // Push buttons.
  p.frame1(2, wx + 120, wy + 220, 140);
  p.text_c("Test Connection", wx + 120, wy + 217 - 1, slot(52));
  p.frame1(2, wx + 280, wy + 220, 120);
  // A pressed button is the normal frame with style 3 drawn over it.
  p.frame1(3, wx + 280, wy + 220, 120);
  p.text_c("Pressed", wx + 280, wy + 217 - 1, slot(52));
  // Horizontal slider with fill and knob.
  {
    float x = wx + 420, y = wy + 215, w = 240;
    p.text_c("Download streams", x + w / 2, y + 15, slot(52));
    p.frame1(7, x + w / 2, y, w);
    // The fill width is rounded to even: 240 * 0.4 = 96, and centring it at x + 48 starts it at
    // the track's left edge.
    float f = 2 * std::round(w * 0.4f / 2);
    p.frame1(8, x + f / 2, y + 4, f);
    // The knob is centred on the end of the fill.
    p.cut(x + f - 9, y + 2 - 11, x + f + 9, y + 2 + 11, 263, 267, 281, 289);
    p.text("1", x - 8 - 6, y - 1, slot(52));
    p.text("8", x + w + 8, y - 1, slot(52));
  }
  // A list with icons and a scroll bar.
  {
    float X = wx + 20, Y = wy + 110, W = 290, H = 130;
    p.frame2(19, X, Y - H / 2, W, H);
    const char* names[] = {"Aircraft", "Custom Scenery", "Cessna 172SP.acf", "Wing.afl", "Missile.wpn", "Approach.sit",
                           "Landing.rep", "Route.fms", "Hangar.obj", "Resources", "Output", "Airfoils"};
    int icons[] = {34, 34, 48, 62, 90, 104, 118, 132, 146, 34, 34, 34};
    // Rows are 10 apart, top to bottom; any row whose 10-pixel band would cross the frame is
    // skipped, and with H = 130 all twelve fit, the top one exactly.
    for (int i = -6; i <= 5; ++i) {
      float ry = Y - 10 * i;
      int k = i + 6;
      if (ry - 5 < Y - H / 2 || ry + 5 > Y + H / 2) continue;
      // Row 0 is shown as the selected row.
      if (i == 0) o.fill_rect(Rect{int(X + 18), int(ry - 5), int(X + W - 4), int(ry + 5)}, theme::accent.with_alpha(0.18f));
      p.cut(X + 4, ry - 6, X + 16, ry + 6, float(icons[k]), 82, float(icons[k] + 12), 94);
      p.text(names[k], X + 20, ry - 4, slot(54));
    }
    float sx = X + W + 16, yb = Y - H / 2, yt = Y + H / 2;
    // The track is rounded to an even height and made 8 taller than the list: 2 * 65 + 8 = 138.
    float mid = std::round((yb + yt) / 2), Hh = 2 * std::round((yt - yb) / 2) + 8;
    // Track: bottom cap, middle pieces, top cap.
    p.cut(sx - 10, mid - Hh / 2, sx + 10, mid - Hh / 2 + 10, 102, 248, 122, 258);
    // Middle pieces are 20 high; the last is cut where the top cap starts and samples only as many
    // rows as it is high.
    for (float yy = mid - Hh / 2 + 10; yy < mid + Hh / 2 - 10; yy += 20) {
      float top = std::min(yy + 20, mid + Hh / 2 - 10);
      p.cut(sx - 10, yy, sx + 10, top, 102, 258, 122, 258 + (top - yy));
    }
    p.cut(sx - 10, mid + Hh / 2 - 10, sx + 10, mid + Hh / 2, 102, 278, 122, 288);
    p.cut(sx - 9, yt - 3, sx + 9, yt + 19, 83, 266, 101, 288);
    p.cut(sx - 9, yt - 40 - 12, sx + 9, yt - 40 + 12, 83, 240, 101, 264);
    p.cut(sx - 9, yb - 21, sx + 9, yb + 1, 83, 216, 101, 238);
  }
  // Digit wheel.
  {
    float x = wx + 400, y = wy + 120;
    p.text("Port", x - 8 - p.font.measure("Port").advance, y - 1, slot(52));
    for (int k = 0; k < 5; ++k) {
      p.cut(x + 10 * k + 6 - 7, y - 19, x + 10 * k + 6 + 7, y - 1, 83, 178, 97, 196);
      p.cut(x + 10 * k + 6 - 7, y + 9, x + 10 * k + 6 + 7, y + 27, 83, 197, 97, 215);
      // Each of the five wheels shows one character of "03128", with an up piece above and a down
      // piece below it.
      p.text(std::string(1, "03128"[k]), x + 10 * k + 3, y - 1, slot(54));
    }
  }
  // Folder button and heading dial.
  p.cut(wx + 560 - 30, wy + 120 - 10, wx + 560 - 4, wy + 120 + 16, 208, 133, 234, 159);
  p.text("Choose…", wx + 562, wy + 119, slot(52));
  {
    float x = wx + 660, y = wy + 110;
    p.cut(x - 5, y - 21, x + 5, y + 21, 156, 315, 166, 357);
    p.element(x, y, 206, 189, 28, 29);
    p.text("045", x - 14, y - 2, slot(54));
  }
  // Mouse help box.
  {
    float x = wx + 330, y = wy + 30, h = 60;
    p.frame2(17, x - 10, y - 10, 420, h + 20);
    p.text("Sets how many files are downloaded at the same time. More", x + 3, y + h - 11, slot(56));
    p.text("streams help on fast connections; fewer are kinder to slow ones.", x + 3, y + h - 24, slot(56));
  }
  // A menu bar strip and an open menu box.
  p.frame1(0, ox + 400, oy + 600 - 13 + 3, 800);
  p.text("File   Edit   Help", ox + 12, oy + 600 - 17, slot(47));
}

// Draws the start-up card, a menu, the other frame types, every pointer shape and the close boxes
// on an 800 by 600 area.
void misc_mock(Preview& p, float ox, float oy) {
  Canvas& o = p.out;
  o.fill_rect(Rect{int(ox), int(oy), int(ox) + 800, int(oy) + 600}, slot(43));
  // Start-up card.
  float x0 = ox + 20;
  p.frame2(18, x0 + 10, oy + 331, 460, 200);
  p.text("https://www.velorn.example/", x0 + 22, oy + 510, Colour{1, 1, 1, 1});
  // The track spans x0 + 28 to x0 + 470, so its centre is their midpoint and its width 442.
  p.frame1(4, (x0 + 28 + x0 + 470) / 2, oy + 345, 442);
  float F = x0 + 28 + 442 * 0.35f;
  // The fill reaches 35%: F - x0 - 28 = 442 * 0.35 = 154.7 pixels from the track's left edge.
  p.frame1(5, (x0 + 28 + F) / 2, oy + 345, F - x0 - 28);
  p.text("Loading bitmap RESOURCE:map.png.", x0 + 22, oy + 360, Colour{0.5f, 0.5f, 0.5f, 1});
  // Open menu box (20), inset well (21), small card (22), inactive window (15).
  p.frame2(20, ox + 520, oy + 420, 160, 100);
  const char* items[] = {"Open…", "Save", "Quit"};
  for (int i = 0; i < 3; ++i) p.text(items[i], ox + 535, oy + 500 - 16 * i, slot(47));
  p.element(ox + 670, oy + 504, 167, 187, 4.5f, 4.5f);
  p.frame2(21, ox + 520, oy + 300, 200, 70, "Inset");
  p.frame2(22, ox + 520, oy + 200, 200, 60, "Card");
  p.frame2(15, ox + 40, oy + 40, 360, 220, "Inactive window");
  p.text("Body text in slot 52 on an inactive frame.", ox + 60, oy + 200, slot(52));
  // Every pointer shape on a light and a dark swatch.
  o.fill_rect(Rect{int(ox) + 420, int(oy) + 20, int(ox) + 790, int(oy) + 180}, hex("#334155"));
  struct Cur {
    float u0, u1, v0, v1;
  };
  Cur curs[] = {{199, 261, 328, 357}, {199, 261, 291, 327}, {262, 326, 310, 357}, {487, 506, 309, 357},
                {262, 326, 291, 309}, {328, 358, 325, 355}, {360, 390, 325, 355}, {328, 358, 293, 323},
                {360, 390, 293, 323}, {168, 198, 325, 355}, {168, 198, 293, 323}, {199, 239, 250, 290},
                {456, 486, 325, 355}, {424, 454, 325, 355}};
  float cx = ox + 430, cy = oy + 120;
  for (const Cur& c : curs) {
    float w = c.u1 - c.u0, h = c.v1 - c.v0;
    // Pointers run left to right 10 apart and wrap to a row 60 lower when the next would pass ox +
    // 785; the first, 62 wide, moves cx from 430 to 502.
    if (cx + w > ox + 785) cx = ox + 430, cy -= 60;
    p.cut(cx, cy, cx + w, cy + h, c.u0, c.v0, c.u1, c.v1);
    cx += w + 10;
  }
  // Close boxes, icons.
  p.element(ox + 60, oy + 300, 129, 187, 9, 9);
  p.element(ox + 85, oy + 300, 129, 206, 9, 9);
}

int run(int argc, char** argv) {
  std::string out, font_dir, land, lakes, preview;
  // Options come in name-value pairs; a final argument with no value after it is not read.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--out") out = v;
    else if (k == "--font-dir") font_dir = v;
    else if (k == "--land") land = v;
    else if (k == "--lakes") lakes = v;
    else if (k == "--preview") preview = v;
    else {
      std::cerr << "make-resources: unknown option " << k << "\n";
      return 2;
    }
  }
  // The lakes file and the preview are optional; the other three options must be given.
  if (out.empty() || font_dir.empty() || land.empty()) {
    std::cerr << "usage: make-resources --out DIR --font-dir DIR --land FILE [--lakes FILE] [--preview FILE]\n";
    return 2;
  }
  // Both faces are loaded from fixed file names inside the font folder.
  Font regular(font_dir + "/DejaVuSans.ttf");
  Font bold(font_dir + "/DejaVuSans-Bold.ttf");

  Canvas skin = skin::make_skin();
  write_if_changed(out + "/interface.png", skin, true);
  // The sheets are kept after writing because the preview draws from each of them.
  std::vector<Canvas> sheets;
  for (int l = 0; l < 6; ++l) {
    sheets.push_back(sheet::make_sheet(regular, l));
    write_if_changed(out + "/elements_" + sheet::languages[l] + ".png", sheets.back(), true);
  }
  // The lake file name may be empty, in which case land_mask reads only the land rings.
  Canvas mapimg = map::make_map(map::land_mask(land, lakes));
  write_if_changed(out + "/map.png", mapimg, true);
  Canvas bg = background::make_background();
  // The background is written without alpha.
  write_if_changed(out + "/background.png", bg, false);

  if (!preview.empty()) {
    // The preview area: wizard pages at y 960, widget and misc mocks at y 340, and the button rows
    // below 340.
    Canvas pv(1620, 1560);
    pv.fill_rect(Rect{0, 0, pv.width(), pv.height()}, hex("#FFFFFF"));
    // Sheet 0 is used for every mock except the button rows.
    Preview p{pv, skin, sheets[0], regular, bold};
    wizard_mock(p, bg, mapimg, 0, 960, false);
    wizard_mock(p, bg, mapimg, 820, 960, true);
    widgets_mock(p, 0, 340);
    misc_mock(p, 820, 340);
    // The bottom-row buttons of every language, idle, hover, pressed and disabled.
    for (int l = 0; l < 6; ++l) {
      // Each language row gets its own Preview bound to its own sheet, 50 pixels below the last,
      // on alternating bands.
      Preview q{pv, skin, sheets[l], regular, bold};
      float y = 300 - 50.0f * l;
      pv.fill_rect(Rect{0, int(y) - 12, 1620, int(y) + 36}, l % 2 ? hex("#E6ECF3") : hex("#EDF1F5"));
      float x = 20;
      // The labels are drawn in this order, each placed 14 past the previous button's returned
      // width.
      for (int k : {0, 6, 1, 2, 3, 4}) {
        // Label 1 is drawn with look 2 (half alpha), label 2 with look 3, label 3 with look 1 and
        // the rest with look 0.
        int look = k == 1 ? 2 : k == 2 ? 3 : k == 3 ? 1 : 0;
        x += q.wizard_button(l, x, y, k, 1, look) + 14;
      }
    }
    write_png(preview, pv, false);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    // Any exception from run, such as a failed rename, is printed with the program's name and
    // exits with status 1; usage errors return 2.
    std::cerr << "make-resources: " << e.what() << "\n";
    return 1;
  }
}
