// The interface skin, 512 x 512 RGBA: every bar, panel, control, icon and pointer shape the
// widgets cut from it, each drawn inside its own rectangle (u from the left edge, v from the
// bottom row) and clipped there, so nothing bleeds into a neighbour.
//
// Index of this file:
//   bars         three-piece horizontal strips: menu bar, window bar, buttons, progress, slider,
//                text well, pop-up button (caps at the ends, a middle that repeats column by column)
//   panels       nine-slice squares: window frames, group panels, help box, start-up card, list
//                box, menu box, wells (middle rows and columns repeat)
//   controls     close boxes, check boxes, radio buttons, tabs, digit arrows, scroll arrows and
//                knobs, folder button, heading dial and pointers, submenu arrow, file icons
//   pointers     the pointer shapes drawn at the mouse
//   palette      the single pixels the program reads its widget colours from
#pragma once

#include <cmath>
#include <vector>

#include "raster.h"
#include "theme.h"

namespace res {
namespace skin {

using namespace theme;

// Local drawing: (0, 0) is the element's lower-left pixel corner, drawing is clipped to it.
struct Local {
  Canvas& c;
  Rect r;
  Local(Canvas& cv, Rect rr) : c(cv), r(rr) { c.set_clip(rr); }
  ~Local() { c.no_clip(); }
  float X(float x) const { return r.x0 + x; }
  float Y(float y) const { return r.y0 + y; }
  void rrect(float x0, float y0, float x1, float y1, float rad, const Colour& col) {
    c.rrect(X(x0), Y(y0), X(x1), Y(y1), rad, col);
  }
  void rrect_b(float x0, float y0, float x1, float y1, float rad, const Colour& fill, const Colour& b, float bw = 1) {
    c.rrect_bordered(X(x0), Y(y0), X(x1), Y(y1), rad, fill, b, bw);
  }
  void shadow(float x0, float y0, float x1, float y1, float rad, float blur, const Colour& col) {
    c.shadow(X(x0), Y(y0), X(x1), Y(y1), rad, blur, col);
  }
  void circle(float cx, float cy, float rad, const Colour& col) { c.circle(X(cx), Y(cy), rad, col); }
  void ring(float cx, float cy, float rad, float w, const Colour& col) { c.ring(X(cx), Y(cy), rad, w, col); }
  void line(std::vector<Pt> pts, float w, const Colour& col) {
    for (Pt& p : pts) p = Pt{X(p.x), Y(p.y)};
    c.polyline(pts, w, col);
  }
  void poly(std::vector<Pt> pts, const Colour& col) {
    for (Pt& p : pts) p = Pt{X(p.x), Y(p.y)};
    c.polygon(pts, col);
  }
  void rect(float x0, float y0, float x1, float y1, const Colour& col) { rrect(x0, y0, x1, y1, 0, col); }
};

inline Rect R(int u0, int u1, int v0, int v1) { return Rect{u0, v0, u1, v1}; }

// ------------------------------------------------------------------------------------ bars

inline void draw_bars(Canvas& c) {
  // Menu bar (style 0) and the bar across a window (style 1): flat, edge to edge, a hairline below.
  // Both strips sample one row above the image (v 487 to 513), which wraps to row 0: that row gets
  // the bar's own fill further down, so the top edge stays clean.
  for (Rect r : {R(1, 101, 487, 512), R(102, 202, 487, 512)}) {
    Local l(c, r);
    l.rect(0, 0, float(r.w()), 25, hex("#F8FAFC"));
    l.rect(0, 0, float(r.w()), 1, hex("#D2D9E2"));
  }
  for (int u = 1; u < 202; ++u) c.at(u, 0) = c.at(u, 511);
  // Push button (style 2) and pressed (style 3): 52 x 26, rounded, caps of 10.
  {
    // The face spans rows 3 to 24, centred on the label (drawn 3 units below the bar's centre),
    // which leaves a clear gap between buttons stacked 25 units apart.
    Local l(c, R(304, 356, 486, 512));
    l.shadow(1, 2.5f, 51, 24.5f, 5, 1.5f, shadow.with_alpha(0.10f));
    l.rrect_b(1, 3, 51, 25, 5, surface, border_field);
  }
  {
    Local l(c, R(304, 356, 459, 485));
    l.rrect_b(1, 3, 51, 25, 5, accent_soft, accent);
    l.rect(2, 23, 50, 24, hex("#C9D5F5"));
  }
  // Progress track (style 4) and fill (style 5): an 8-pixel pill in a 16-pixel strip.
  {
    Local l(c, R(112, 140, 161, 177));
    l.rrect_b(1, 4, 27, 12, 4, track, hex("#C9D2DD"));
  }
  {
    Local l(c, R(83, 111, 161, 177));
    l.rrect(1, 4, 27, 12, 4, accent);
    l.rrect(2, 9, 26, 11, 1, hex("#6F88E8", 0.55f));
  }
  // Horizontal slider track (style 7, 65 x 24) and fill (style 8, 16 x 16). The fill is drawn
  // 4 units above the track's centre, so both lines sit on the same rows (y + 2 to y + 6).
  {
    Local l(c, R(240, 305, 242, 266));
    l.rrect(2, 14, 63, 18, 2, hex("#CDD5DF"));
  }
  {
    Local l(c, R(289, 305, 219, 235));
    l.rrect(1, 6, 15, 10, 2, accent);
  }
  // Text well (style 9, 51 x 26): white field with a crisp border and a faint inner top shade.
  {
    Local l(c, R(262, 313, 133, 159));
    l.rrect_b(1, 2, 50, 24, 4, surface, border_field);
    l.rect(2, 22, 49, 23, hex("#E9EDF2"));
  }
  // Pop-up button (style 10, 68 x 24, caps of 26): a button whose right cap carries the
  // accent square with the up-and-down chevrons. The face starts 4 pixels in, so the list's
  // left label, which ends 1 unit inside the strip, keeps a gap to it.
  {
    Local l(c, R(357, 425, 488, 512));
    l.shadow(4, 0.5f, 64, 22.5f, 5, 1.5f, shadow.with_alpha(0.10f));
    l.rrect_b(4, 1, 64, 23, 5, surface, border_field);
    l.rrect(46, 4, 61, 20, 4, accent);
    l.line({{50.5f, 13.5f}, {53.5f, 16.5f}, {56.5f, 13.5f}}, 1.5f, surface);
    l.line({{50.5f, 10.5f}, {53.5f, 7.5f}, {56.5f, 10.5f}}, 1.5f, surface);
  }
}

// ------------------------------------------------------------------------------------ panels

struct PanelLook {
  float il, ib, ir, it;   // visible box inset from the square's edges
  float radius;
  Colour fill, border;
  float shadow_alpha;     // 0: none
  float band = 0;         // height of a title band under the top edge, 0: none
  Colour band_colour{};
};

inline void draw_panel(Canvas& c, Rect sq, const PanelLook& p) {
  Local l(c, sq);
  float S = float(sq.w());
  float x0 = p.il, y0 = p.ib, x1 = S - p.ir, y1 = S - p.it;
  if (p.shadow_alpha > 0) {
    l.shadow(x0, y0 - 2, x1, y1 - 1, p.radius + 1, 5, shadow.with_alpha(p.shadow_alpha * 0.55f));
    l.shadow(x0, y0 - 0.5f, x1, y1, p.radius, 1.5f, shadow.with_alpha(p.shadow_alpha));
  }
  l.rrect_b(x0, y0, x1, y1, p.radius, p.fill, p.border);
  if (p.band > 0) {
    // The band follows the box's rounded top; a hairline separates it from the body.
    c.set_clip(Rect{sq.x0, sq.y0 + int(y1 - p.band - 1), sq.x1, sq.y1});
    l.rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, std::max(0.0f, p.radius - 1), p.band_colour);
    c.set_clip(Rect{sq.x0, sq.y0 + int(y1 - p.band - 1), sq.x1, sq.y0 + int(y1 - p.band)});
    l.rect(x0 + 1, y1 - p.band - 1, x1 - 1, y1 - p.band, hex("#D3DAE3"));
    c.set_clip(sq);
  }
}

inline void draw_panels(Canvas& c) {
  // Window frames: the frame around a window's content lies in the outsets (9 left and right,
  // 14 below, 4 above): a hairline border just outside the content and a soft shadow falling
  // below it. The active frame has a title band 20 units deep under the top edge, where the
  // title and the close boxes sit.
  PanelLook active{8, 12, 8, 3, 9, surface_alt, hex("#B9C3CF"), 0.16f, 21, band};
  draw_panel(c, R(1, 101, 358, 458), active);
  PanelLook inactive{8, 12, 8, 3, 9, surface_alt, border, 0.10f, 21, hex("#EEF1F5")};
  draw_panel(c, R(102, 202, 358, 458), inactive);
  // Group panel (16): a white card.
  draw_panel(c, R(203, 303, 358, 458), PanelLook{8, 12, 8, 3, 9, surface, border, 0.07f});
  // Mouse help box (17): white, a firmer border and a deeper shadow so it floats.
  draw_panel(c, R(304, 404, 358, 458), PanelLook{8, 12, 8, 3, 8, hex("#FFFFFE"), hex("#AEB8C5"), 0.22f});
  // Start-up card (18): dark, for the light address text and the grey progress message.
  draw_panel(c, R(405, 505, 358, 458), PanelLook{8, 12, 8, 3, 10, night, night_border, 0.20f});
  // List box (19, outsets 2): white with a field border.
  draw_panel(c, R(1, 69, 289, 357), PanelLook{1, 1, 1, 1, 4, surface, border_field, 0});
  // Open menu box (20, fixed slices 20 / 26 / 14): white, border, a soft shadow below.
  draw_panel(c, R(70, 112, 315, 357), PanelLook{7, 10, 7, 1, 6, surface, hex("#BCC6D2"), 0.18f});
  // Inset well (21): a tinted card.
  draw_panel(c, R(113, 155, 315, 357), PanelLook{7, 8, 7, 1, 4, hex("#F1F4F8"), border, 0.06f});
  // Small card (22, outsets 6 / 9 / 4).
  draw_panel(c, R(440, 484, 12, 56), PanelLook{5, 8, 5, 3, 4, surface, border, 0.10f});
}

// ------------------------------------------------------------------------------------ controls

inline void close_box(Canvas& c, Rect r, const Colour& fill, const Colour& mark) {
  Local l(c, r);
  l.circle(9, 9, 7, fill);
  l.line({{6.2f, 6.2f}, {11.8f, 11.8f}}, 1.5f, mark);
  l.line({{6.2f, 11.8f}, {11.8f, 6.2f}}, 1.5f, mark);
}

inline void chevron(Local& l, float cx, float cy, float w, float h, bool up, float lw, const Colour& col) {
  float s = up ? 1.0f : -1.0f;
  l.line({{cx - w / 2, cy - s * h / 2}, {cx, cy + s * h / 2}, {cx + w / 2, cy - s * h / 2}}, lw, col);
}

inline void document_icon(Canvas& c, Rect r, const Colour& tag) {
  Local l(c, r);
  l.poly({{2, 0.5f}, {10, 0.5f}, {10, 8.5f}, {7.5f, 11.5f}, {2, 11.5f}}, hex("#8592A3"));
  l.poly({{3, 1.5f}, {9, 1.5f}, {9, 8}, {7, 10.5f}, {3, 10.5f}}, surface);
  l.poly({{7, 11}, {7, 8.5f}, {9.5f, 8.5f}}, hex("#8592A3"));
  l.rect(3, 1.5f, 9, 4.5f, tag);
}

inline void draw_controls(Canvas& c) {
  // Close boxes: look 0 on window frames, look 1 where the shell asks for it.
  close_box(c, R(120, 138, 178, 196), hex("#D3D9E1"), hex("#4A5568"));
  close_box(c, R(120, 138, 197, 215), danger, surface);
  // Check box, empty and ticked; radio button, empty and chosen (18 x 18 cells).
  {
    Local l(c, R(139, 157, 178, 196));
    l.rrect_b(2, 2, 16, 16, 3.5f, surface, border_control);
  }
  {
    Local l(c, R(139, 157, 197, 215));
    l.rrect_b(2, 2, 16, 16, 3.5f, accent, accent_dark);
    l.line({{5.3f, 9.2f}, {7.9f, 6.4f}, {12.8f, 11.8f}}, 2.0f, surface);
  }
  {
    Local l(c, R(83, 101, 123, 141));
    l.circle(9, 9, 7, border_control);
    l.circle(9, 9, 6, surface);
  }
  {
    Local l(c, R(83, 101, 142, 160));
    l.circle(9, 9, 7, accent_dark);
    l.circle(9, 9, 6, accent);
    l.circle(9, 9, 2.6f, surface);
  }
  // Tabs, 98 x 26: the selected one is white and open at the bottom, joining the panel below;
  // the others are tinted, a little lower, with a hairline along the bottom.
  {
    Local l(c, R(204, 302, 486, 512));
    l.rrect_b(1, -8, 97, 26, 6, surface, border);
  }
  {
    Local l(c, R(204, 302, 459, 485));
    l.rrect_b(2, -8, 96, 23, 6, tab_idle, hex("#CBD3DD"));
    l.rect(0, 0, 98, 1, border);
  }
  // Digit-wheel arrows, 14 x 18: small chevrons next to the digit row.
  {
    Local l(c, R(83, 97, 178, 196));
    chevron(l, 7, 13, 6, 3, false, 1.3f, hex("#8793A4"));
  }
  {
    Local l(c, R(83, 97, 197, 215));
    chevron(l, 7, 5, 6, 3, true, 1.3f, hex("#8793A4"));
  }
  // Scroll bar: up arrow (22 high), knob (24 high), down arrow (22 high), all 18 wide.
  {
    Local l(c, R(83, 101, 266, 288));
    l.rrect_b(2, 4, 16, 18, 4, hex("#EEF1F5"), border);
    chevron(l, 9, 11, 7, 3.5f, true, 1.6f, ink_muted);
  }
  {
    Local l(c, R(83, 101, 216, 238));
    l.rrect_b(2, 4, 16, 18, 4, hex("#EEF1F5"), border);
    chevron(l, 9, 11, 7, 3.5f, false, 1.6f, ink_muted);
  }
  {
    Local l(c, R(83, 101, 240, 264));
    l.rrect(4, 1, 14, 23, 5, hex("#A3AEBD"));
    l.rrect(5, 2, 13, 22, 4, hex("#B3BDCA"));
  }
  // Scroll track (the vertical bar): an 8-unit pill; caps of 10 at each end.
  {
    Local l(c, R(102, 122, 248, 288));
    l.rrect(6, 1, 14, 39, 4, hex("#E1E6EC"));
  }
  // Horizontal slider knob, 18 x 22: a white disc on the track line.
  {
    Local l(c, R(263, 281, 267, 289));
    l.shadow(2, 5, 16, 19, 7, 1.5f, shadow.with_alpha(0.18f));
    l.circle(9, 13, 7, border_control);
    l.circle(9, 13, 6, surface);
  }
  // Folder button, 26 x 26.
  {
    Local l(c, R(208, 234, 133, 159));
    l.shadow(1, 1.5f, 25, 24.5f, 5, 1.5f, shadow.with_alpha(0.10f));
    l.rrect_b(1, 2, 25, 25, 5, surface, border_field);
    l.rrect(6.5f, 8, 19.5f, 17, 1.5f, accent);
    l.rrect(6.5f, 15, 12, 19, 1.5f, accent);
    l.rect(7.5f, 9, 18.5f, 15, hex("#5C78E4"));
  }
  // Heading dial, 56 x 58, drawn over its pointer: a ring with ticks and a north mark, a plate
  // for the three digits, and a clear middle so the pointer shows through.
  {
    Local l(c, R(178, 234, 160, 218));
    float cx = 28, cy = 29;
    l.ring(cx, cy, 25.5f, 2.0f, hex("#8E9AAA"));
    for (int k = 0; k < 12; ++k) {
      float a = float(k) * 3.14159265f / 6.0f;
      float r0 = (k % 3 == 0) ? 19.5f : 21.5f;
      l.line({{cx + r0 * std::sin(a), cy + r0 * std::cos(a)}, {cx + 23.5f * std::sin(a), cy + 23.5f * std::cos(a)}},
             k % 3 == 0 ? 1.6f : 1.1f, hex("#6B778A"));
    }
    l.poly({{cx - 3.5f, 50}, {cx + 3.5f, 50}, {cx, 56.5f}}, accent);
    l.rrect_b(cx - 17, cy - 6, cx + 17, cy + 9, 3, surface, border);
  }
  // Heading pointers, 10 x 42: a needle pointing up, accent (flag 0) or warm (flag non-zero).
  for (int k = 0; k < 2; ++k) {
    Local l(c, k == 0 ? R(156, 166, 315, 357) : R(156, 166, 272, 314));
    Colour tip = k == 0 ? accent : hex("#E8590C");
    l.poly({{5, 41.5f}, {8.5f, 21}, {1.5f, 21}}, tip);
    l.poly({{1.5f, 21}, {8.5f, 21}, {5, 2.5f}}, hex("#9AA5B4"));
    l.circle(5, 21, 2.2f, ink);
  }
  // Submenu arrow around (167, 187), 9 x 9.
  {
    Local l(c, R(158, 177, 178, 197));
    l.line({{7.5f, 5.2f}, {11, 9}, {7.5f, 12.8f}}, 1.6f, hex("#4A5568"));
  }
  // File icons, 12 x 12 on rows 82 to 94: a folder, then documents tagged by kind.
  {
    Local l(c, R(34, 46, 82, 94));
    l.rrect(0.5f, 1, 11.5f, 9, 1.2f, accent);
    l.rrect(0.5f, 7, 5.5f, 10.5f, 1.2f, accent);
    l.rect(1.5f, 2, 10.5f, 7.5f, hex("#6F88E8"));
  }
  const struct {
    int u0;
    const char* tag;
  } docs[] = {{48, "#3B5BDB"}, {62, "#0E9F8E"}, {90, "#D9480F"}, {104, "#7048E8"},
              {118, "#1C7ED6"}, {132, "#2F9E44"}, {146, "#F08C00"}};
  for (const auto& d : docs) document_icon(c, R(d.u0, d.u0 + 12, 82, 94), hex(d.tag));
}

// ------------------------------------------------------------------------------------ pointers

// An arrow outlined in white: shaft from a to b, head at b.
inline void arrow(Local& l, Pt a, Pt b, float head, bool outline_pass) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
  Pt base{b.x - ux * head, b.y - uy * head};
  std::vector<Pt> tri{{b.x, b.y}, {base.x + nx * head * 0.75f, base.y + ny * head * 0.75f},
                      {base.x - nx * head * 0.75f, base.y - ny * head * 0.75f}};
  if (outline_pass) {
    l.line({a, base}, 5.0f, surface);
    std::vector<Pt> big;
    float cx = (tri[0].x + tri[1].x + tri[2].x) / 3, cy = (tri[0].y + tri[1].y + tri[2].y) / 3;
    for (Pt p : tri) big.push_back(Pt{cx + (p.x - cx) * 1.45f, cy + (p.y - cy) * 1.45f});
    l.poly(big, surface);
  } else {
    l.line({a, base}, 2.2f, cursor_ink);
    l.poly(tri, cursor_ink);
  }
}

// One shaft with a head at each end (drawn as one stroke, so its middle has no seam).
inline void double_arrow(Local& l, Pt a, Pt b, float head) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  float ux = dx / len, uy = dy / len;
  Pt a_in{a.x + ux * head, a.y + uy * head}, b_in{b.x - ux * head, b.y - uy * head};
  for (int pass = 1; pass >= 0; --pass) {
    arrow(l, b_in, a, head, pass);
    arrow(l, a_in, b, head, pass);
    l.line({a_in, b_in}, pass ? 5.0f : 2.2f, pass ? surface : cursor_ink);
  }
}

inline void draw_pointers(Canvas& c) {
  {  // 3 (with halves 4 and 5): left and right
    Local l(c, R(199, 261, 328, 357));
    double_arrow(l, {5, 14.5f}, {57, 14.5f}, 8);
  }
  {  // 6 (7, 8): left and right about a divider
    Local l(c, R(199, 261, 291, 327));
    double_arrow(l, {4, 18}, {58, 18}, 8);
    l.rect(28.5f, 6, 33.5f, 30, surface);
    l.rect(30, 7.5f, 32, 28.5f, cursor_ink);
  }
  {  // 9 (10, 11): turning left and right
    Local l(c, R(262, 326, 310, 357));
    std::vector<Pt> arc;
    for (int k = 0; k <= 24; ++k) {
      float a = 3.14159265f * (0.15f + 0.7f * k / 24.0f);
      arc.push_back(Pt{32 + 22 * std::cos(a), 8 + 22 * std::sin(a)});
    }
    l.line(arc, 5, surface);
    for (int pass = 1; pass >= 0; --pass) {
      arrow(l, arc[3], Pt{arc[0].x + 1.5f, arc[0].y - 3}, 8, pass);
      arrow(l, arc[21], Pt{arc[24].x - 1.5f, arc[24].y - 3}, 8, pass);
    }
    l.line(arc, 2.2f, cursor_ink);
  }
  {  // 12 (13 lower half, 14 upper half): down and up
    Local l(c, R(487, 506, 309, 357));
    double_arrow(l, {9.5f, 4}, {9.5f, 44}, 8);
  }
  {  // 15 (16, 17): a slim left and right
    Local l(c, R(262, 326, 291, 309));
    double_arrow(l, {5, 9}, {59, 9}, 7);
  }
  // 18: an open hand (button up) and a closed one (held); 19: a pointing hand and its pressed look.
  auto hand = [&](Rect r, bool closed, bool pointing) {
    Local l(c, r);
    for (int pass = 1; pass >= 0; --pass) {
      Colour col = pass ? surface : cursor_ink;
      Colour fill = pass ? surface : hex("#F8FAFC");
      float grow = pass ? 1.6f : 0.0f;
      float fl = closed ? 5 : 10;
      auto finger = [&](float x, float y0, float len) { l.line({{x, y0}, {x, y0 + len}}, 4.2f + 2 * grow, col); };
      if (pointing) {
        finger(12, 14, closed ? 9 : 13);
      } else {
        finger(9, 14, fl);
        finger(13, 15, fl + 1.5f);
        finger(17, 15, fl);
        finger(21, 14, fl - 2);
      }
      l.line({{7, 14}, {4, 18}}, 4 + 2 * grow, col);
      l.rrect(6 - grow, 4 - grow, 23 + grow, 17 + grow, 5 + grow, col);
      if (!pass) {
        l.rrect(7, 5, 22, 16, 4, fill);
        if (pointing) l.line({{12, 15}, {12, closed ? 23.0f : 27.0f}}, 2.2f, fill);
        else
          for (float x : {9.0f, 13.0f, 17.0f, 21.0f}) l.line({{x, 15}, {x, 15 + fl - 2}}, 2.0f, fill);
      }
    }
  };
  hand(R(328, 358, 325, 355), false, false);
  hand(R(360, 390, 325, 355), true, false);
  hand(R(328, 358, 293, 323), false, true);
  hand(R(360, 390, 293, 323), true, true);
  {  // 20: up (number fields, upper band)
    Local l(c, R(168, 198, 325, 355));
    for (int pass = 1; pass >= 0; --pass) arrow(l, {15, 5}, {15, 26}, 10, pass);
  }
  {  // 21: down (number fields, lower band)
    Local l(c, R(168, 198, 293, 323));
    for (int pass = 1; pass >= 0; --pass) arrow(l, {15, 25}, {15, 4}, 10, pass);
  }
  {  // 22: crosshair
    Local l(c, R(199, 239, 250, 290));
    for (float w : {4.5f, 2.0f}) {
      Colour col = w > 3 ? surface : cursor_ink;
      l.line({{20, 3}, {20, 15}}, w, col);
      l.line({{20, 25}, {20, 37}}, w, col);
      l.line({{3, 20}, {15, 20}}, w, col);
      l.line({{25, 20}, {37, 20}}, w, col);
    }
    l.ring(20, 20, 8, 4.0f, surface);
    l.ring(20, 20, 8, 1.6f, cursor_ink);
  }
  // 23 and 24: zoom in and zoom out.
  for (int k = 0; k < 2; ++k) {
    Local l(c, k == 0 ? R(456, 486, 325, 355) : R(424, 454, 325, 355));
    l.line({{18, 12}, {26, 4}}, 6.5f, surface);
    l.circle(13, 17, 10.5f, surface);
    l.line({{18, 12}, {25.5f, 4.5f}}, 3.5f, cursor_ink);
    l.circle(13, 17, 8.6f, cursor_ink);
    l.circle(13, 17, 6.8f, surface);
    l.line({{9.5f, 17}, {16.5f, 17}}, 1.8f, cursor_ink);
    if (k == 0) l.line({{13, 13.5f}, {13, 20.5f}}, 1.8f, cursor_ink);
  }
}

// ------------------------------------------------------------------------------------ palette

// Byte offsets into the decoded skin (bottom row first, 4 bytes a pixel) that the program
// reads its widget colours from, 512 pixels a row.
struct PalettePixel {
  int slot;
  int offset;
};
inline const PalettePixel palette_pixels[] = {
    {43, 318716}, {44, 302332}, {45, 285948}, {46, 269564}, {47, 253180}, {49, 236796}, {50, 220412},
    {51, 204028}, {52, 187644}, {54, 171260}, {55, 154876}, {56, 138492}, {53, 237100},
};

inline void draw_palette(Canvas& c) {
  for (const PalettePixel& p : palette_pixels) {
    int idx = p.offset / 4;
    for (const theme::Slot& s : theme::palette)
      if (s.slot == p.slot) c.at(idx % 512, idx / 512) = s.colour;
  }
}

inline Canvas make_skin() {
  Canvas c(512, 512);
  draw_bars(c);
  draw_panels(c);
  draw_controls(c);
  draw_pointers(c);
  draw_palette(c);
  return c;
}

}  // namespace skin
}  // namespace res
