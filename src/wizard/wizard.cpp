// The wizard's frame: background, panels, step list, the current screen's title, text, choice
// buttons and progress bar, and the bottom row of buttons drawn from the language's button sheet.
//
// Sections: globals and hooks - interface_rect - label ink of the sheet - APP_update.
#include "wizard/wizard.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdlib>

#include "gl/background.h"
#include "gl/colr.h"
#include "gl/draw.h"
#include "platform/window_events.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/resource.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "textures/tex_any.h"
#include "textures/tex_png.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/host.h"
#include "widgets/skin.h"
#include "widgets/ui_report.h"
#include "wizard/disc_menu.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/test_hooks.h"

// ---------------------------------------------------------------- globals and hooks
wizard_func g_wizard = net_start;

int wizard_quit(int, wizard_screen&) {
  app_done = 1;
  return 1;
}

namespace {
// Set by a quit event; the next pass answers it as the Quit button would. Not answered inside
// the event dispatch itself: the stop question is a modal window with an event loop of its own.
int close_pending = 0;
}  // namespace

void wizard_close_requested() { close_pending = 1; }

void wiz_install_app_hooks() {
  APP_update_hook = APP_update;
  APP_quit_hook = wizard_close_requested;
  APP_handlemenu_hook = APP_handlemenu;
}

void function_key(int) {}
void APP_handlemenu(int) {}

// ---------------------------------------------------------------- interface_rect
// Pixel columns of the seven labels in each language's 1024-pixel-wide sheet.
const float btn_cuts[8][6] = {
    {0, 0, 0, 0, 0, 0},         {56, 91, 96, 75, 54, 60},      {145, 172, 181, 144, 212, 156},
    {246, 284, 256, 211, 312, 269}, {357, 477, 422, 346, 480, 421}, {489, 695, 611, 422, 673, 606},
    {605, 874, 762, 501, 840, 789}, {691, 958, 859, 616, 921, 892},
};

namespace {
enum { TEX_BACKGROUND = 1025, TEX_BUTTON_SHEET = 1023 };
int sheet_language() { return (mnw.language >= 0 && mnw.language <= 5) ? mnw.language : 0; }
}  // namespace

// The sheet's labels in English: a test finds a sheet button by these names in every language
// (the label is an image).
const char* const btn_names[7] = {"Quit",        "Go Back", "Continue",   "Select All",
                                  "Select None", "",        "Preferences"};

int interface_rect(float x, float y, int kind, int align, int* width_out, int enabled, int style) {
  if (kind < 0 || kind > 6) kind = 0;
  const int lang = sheet_language();
  return interface_rect_cols(x, y, btn_cuts[kind][lang], btn_cuts[kind + 1][lang], align, width_out,
                             enabled, style, btn_names[kind]);
}

int interface_rect_cols(float x, float y, float u0, float u1, int align, int* width_out,
                        int enabled, int style, const char* report_label) {
  const float w = u1 - u0;
  if (width_out) *width_out = (int)(w + 20);
  float left = x, right = x + w;
  if (align == 0) {
    left = x - w / 2;
    right = left + w;
  } else if (align == -1) {
    left = x - w;
    right = x;
  }
  const float top = y + 22;
  colr.col_assign(113, 1, 1, 1);
  const bool inside =
      mnw.mouse_x >= left && mnw.mouse_x <= right && mnw.mouse_y >= y && mnw.mouse_y <= top;
  const bool hover = enabled && inside;
  if (UIR_on && report_label) {
    UIR_control(uir_button, left, y, right, top, enabled != 0, 0, report_label);
    if (enabled && mnw.click_now && inside) UIR_acted(report_label);
  }
  int frame = 11;
  float v0 = 0.359375f, v1 = 0.53125f;  // idle row
  if (!hover) {
    frame = style == 2 ? 13 : 11;
  } else if (mnw.button_held) {
    frame = 12;
    v0 = 0.1796875f, v1 = 0.3515625f;  // pressed row
  } else {
    v0 = 0.0f, v1 = 0.171875f;  // hover row
  }
  BTN_frame1(frame, (left + right) / 2, (y + top) / 2 - 0.5f, w + 20, 0);
  OGL_2dquad(TEX_BUTTON_SHEET, 113, style == 2 ? 0.5f : 1.0f, left, y, u0 / 1024, v0, left, top,
             u0 / 1024, v1, right, top, u1 / 1024, v1, right, y, u1 / 1024, v0, 1, 1, 0);
  return (mnw.click_now && inside) ? 1 : 0;
}

bool btn_label_ink(int kind, int lang, float* left, float* right) {
  if (kind < 0 || kind > 6 || lang < 0 || lang > 5) return false;
  // Read once per language: the sheet does not change while the program runs.
  struct sheet_ink {
    bool read = false, ok = false;
    float l[7] = {}, r[7] = {};
  };
  static sheet_ink ink[6];
  static const char* const files[6] = {"elements_English.png", "elements_French.png",
                                       "elements_German.png",  "elements_Russian.png",
                                       "elements_Italian.png", "elements_Spanish.png"};
  sheet_ink& s = ink[lang];
  if (!s.read) {
    s.read = true;
    const std::string path = UTL_resource_get_file(files[lang]);
    unsigned char* px = nullptr;
    TEX_image_desc d;
    if (!path.empty() && TEX_load_any(path, px, GL_RGBA, 0, png_alpha_keep, 0, d) &&
        d.format == GL_RGBA && d.width >= 1024 && d.height >= 69) {
      const size_t stride = size_t(d.width) * 4 + size_t(d.row_pad);
      s.ok = true;
      for (int k = 0; k < 7; ++k) {
        const int c0 = (int)btn_cuts[k][lang], c1 = (int)btn_cuts[k + 1][lang];
        int lo = c1, hi = c0 - 1;
        // Rows 0 to 68 (bottom first) hold the label's three looks.
        for (int row = 0; row < 69; ++row)
          for (int c = c0; c < c1; ++c)
            if (px[size_t(row) * stride + size_t(c) * 4 + 3] > 0) {
              lo = std::min(lo, c);
              hi = std::max(hi, c);
            }
        if (hi < lo) lo = hi = (c0 + c1) / 2;  // no ink: an empty label
        s.l[k] = (float)lo;
        s.r[k] = (float)(hi + 1);
      }
    }
    std::free(px);
  }
  if (!s.ok) return false;
  *left = s.l[kind];
  *right = s.r[kind];
  return true;
}

// ---------------------------------------------------------------- the frame's two panels
namespace {
// The two panels cover most of the window, and their middles are opaque white in every
// language's sheet: blended over the background picture they give white whatever lies under
// them. So the frame draws the picture only around the middles, fills the middles white without
// texture or blending, and blends only the panels' rims: the same pixels for a fraction of the
// fill work. Whenever that cannot be shown (another sheet, a tinted palette) the frame is drawn
// the plain way.
struct panel_plan {
  std::vector<BTN_piece> pieces;
  float hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;  // the middle's pixels, in view units
  float mu0 = 0, mv0 = 0, mu1 = 0, mv1 = 0;  // the rim's source rectangle, around the middle's
  bool ok = false;
};

// Whether every texel of the sheet's rectangle [u0, u1) x [v0, v1) (rows bottom first), with one
// more texel on each side for filtering, is opaque white. Read once per language and rectangle:
// the sheet does not change while the program runs.
bool sheet_is_white(int lang, int u0, int v0, int u1, int v1) {
  struct checked {
    int lang, u0, v0, u1, v1;
    bool white;
  };
  static std::vector<checked> seen;
  for (const checked& c : seen)
    if (c.lang == lang && c.u0 == u0 && c.v0 == v0 && c.u1 == u1 && c.v1 == v1) return c.white;
  static const char* const files[6] = {"elements_English.png", "elements_French.png",
                                       "elements_German.png",  "elements_Russian.png",
                                       "elements_Italian.png", "elements_Spanish.png"};
  bool white = false;
  const std::string path = UTL_resource_get_file(files[lang]);
  unsigned char* px = nullptr;
  TEX_image_desc d;
  if (!path.empty() && TEX_load_any(path, px, GL_RGBA, 0, png_alpha_keep, 0, d) &&
      d.format == GL_RGBA && u0 >= 1 && v0 >= 1 && u1 < d.width && v1 < d.height) {
    const size_t stride = size_t(d.width) * 4 + size_t(d.row_pad);
    white = true;
    for (int row = v0 - 1; row <= v1 && white; ++row)
      for (int c = u0 - 1; c <= u1; ++c) {
        const unsigned char* t = px + size_t(row) * stride + size_t(c) * 4;
        if (t[0] != 255 || t[1] != 255 || t[2] != 255 || t[3] != 255) {
          white = false;
          break;
        }
      }
  }
  std::free(px);
  seen.push_back({lang, u0, v0, u1, v1, white});
  return white;
}

// Splits panel 23 at (x, y, w, h) into its rim and its middle, when the middle is white.
void plan_panel(float x, float y, float w, float h, panel_plan* p) {
  p->pieces.clear();
  p->ok = false;
  if (!BTN_frame2_pieces(23, x, y, w, h, &p->pieces) || p->pieces.empty()) return;
  float umin = 1e9f, umax = -1e9f, vmin = 1e9f, vmax = -1e9f;
  for (const BTN_piece& q : p->pieces) {
    umin = std::min(umin, q.u0), umax = std::max(umax, q.u1);
    vmin = std::min(vmin, q.v0), vmax = std::max(vmax, q.v1);
  }
  p->mu0 = umin, p->mu1 = umax, p->mv0 = vmin, p->mv1 = vmax;
  float su0 = 1e9f, su1 = -1e9f, sv0 = 1e9f, sv1 = -1e9f;
  bool any = false;
  float mx0 = 1e9f, my0 = 1e9f, mx1 = -1e9f, my1 = -1e9f;
  p->hx1 = p->hy1 = -1e9f;
  for (const BTN_piece& q : p->pieces) {
    if (!(q.u0 > umin && q.u1 < umax && q.v0 > vmin && q.v1 < vmax)) continue;
    any = true;
    su0 = std::min(su0, q.u0), su1 = std::max(su1, q.u1);
    sv0 = std::min(sv0, q.v0), sv1 = std::max(sv1, q.v1);
    mx0 = std::min(mx0, q.x0), mx1 = std::max(mx1, q.x1);
    my0 = std::min(my0, q.y0), my1 = std::max(my1, q.y1);
  }
  p->hx0 = mx0, p->hx1 = mx1, p->hy0 = my0, p->hy1 = my1;
  // The middle covers the pixels whose centres lie inside it: between the whole numbers nearest
  // its edges. An edge through a pixel centre would leave that pixel to the fill rule: not taken.
  for (float* e : {&p->hx0, &p->hx1, &p->hy0, &p->hy1}) {
    const float f = *e - std::floor(*e);
    if (!any || std::fabs(f - 0.5f) < 0.001f) return;
    *e = std::floor(*e + 0.5f);
  }
  p->ok = sheet_is_white(sheet_language(), (int)std::floor(su0), (int)std::floor(sv0),
                         (int)std::ceil(su1), (int)std::ceil(sv1));
}

// The rim: every piece but the middle's, in one batch, as BTN_frame2 draws them.
void draw_rim(const panel_plan& p) {
  const float ox = WID_org_x(), oy = WID_org_y();
  WID_quads_begin(TEX_BUTTONS, 61, 1.0f);
  for (const BTN_piece& q : p.pieces) {
    if (q.u0 > p.mu0 && q.u1 < p.mu1 && q.v0 > p.mv0 && q.v1 < p.mv1) continue;  // middle
    WID_vertex(q.u0 / 1024.0f, q.v0 / 128.0f, q.x0 + ox, q.y0 + oy);
    WID_vertex(q.u0 / 1024.0f, q.v1 / 128.0f, q.x0 + ox, q.y1 + oy);
    WID_vertex(q.u1 / 1024.0f, q.v1 / 128.0f, q.x1 + ox, q.y1 + oy);
    WID_vertex(q.u1 / 1024.0f, q.v0 / 128.0f, q.x1 + ox, q.y0 + oy);
  }
  WID_quads_end();
}

// One rectangle of the background picture, one picture pixel per window pixel.
void picture_rect(float x0, float y0, float x1, float y1) {
  if (x1 <= x0 || y1 <= y0) return;
  OGL_2dquad(TEX_BACKGROUND, 113, 1, x0, y0, x0 / 1024, y0 / 1024, x0, y1, x0 / 1024, y1 / 1024,
             x1, y1, x1 / 1024, y1 / 1024, x1, y0, x1 / 1024, y0 / 1024, 1, 0, 0);
}

// The background and the two panels. Main thread, in the frame.
void draw_backdrop(float sw, float sh) {
  static panel_plan left, right;  // reused: no allocation per frame once grown
  plan_panel(10, 50, 190, 453, &left);
  plan_panel(210, 50, 580, 453, &right);
  const bool plain_palette = colr.fade <= 0 && !colr.green_mode && colr.col[61][0] == 1 &&
                             colr.col[61][1] == 1 && colr.col[61][2] == 1;
  // The middles side by side in one band, inside the window: the picture goes around them.
  const bool split = plain_palette && left.ok && right.ok && left.hy0 == right.hy0 &&
                     left.hy1 == right.hy1 && left.hx1 <= right.hx0 && left.hx0 >= 0 &&
                     right.hx1 <= sw && left.hy0 >= 0 && left.hy1 <= sh;
  if (!split) {
    OGL_2dquad(TEX_BACKGROUND, 113, 1, 0, 0, 0, 0, 0, sh, 0, sh / 1024, sw, sh, sw / 1024,
               sh / 1024, sw, 0, sw / 1024, 0, 1, 0, 0);
    BTN_frame2(23, 10, 50, 190, 453, "", 1.0f);
    BTN_frame2(23, 210, 50, 580, 453, "", 1.0f);
    return;
  }
  // The middles are opaque white and the picture covers the rest of the window, so the window
  // cleared to that white first gives the same pixels as filling the middles after: a software
  // renderer clears a tile for next to nothing, where a fill shades each of the middles' 300,000
  // pixels. Only while the view is the whole window (no origin), so that the picture does cover
  // everything the clear reaches.
  const bool middles_by_clear =
      wins.org_x == 0 && wins.org_y == 0 && sw == float(wins.x_res_now) &&
      sh == float(wins.y_res_now) && OGL_clear_whole(113);
  const float y0 = left.hy0, y1 = left.hy1;
  picture_rect(0, 0, sw, y0);
  picture_rect(0, y0, left.hx0, y1);
  picture_rect(left.hx1, y0, right.hx0, y1);
  picture_rect(right.hx1, y0, sw, y1);
  picture_rect(0, y1, sw, sh);
  if (!middles_by_clear) {
    OGL_fillrect(113, 1.0f, left.hx0, y0, left.hx1 - left.hx0, y1 - y0);
    OGL_fillrect(113, 1.0f, right.hx0, y0, right.hx1 - right.hx0, y1 - y0);
  }
  draw_rim(left);
  draw_rim(right);
}
}  // namespace

// ---------------------------------------------------------------- APP_update
namespace {
// The log names a screen as it is entered, so that a run can be followed in the log; null for
// a screen of another flow.
const char* screen_log_name(wizard_func f) {
  static const struct {
    wizard_func f;
    const char* name;
  } names[] = {{net_start, "Welcome"},           {net_pick_dest, "Pick Destination"},
               {net_get_updates, "Search for Updates"}, {net_check_disk, "Check Disk Space"},
               {net_run_patch, "Install Updates"}, {net_done, "Finish"},
               {dvd_do_run_sim, "Start the simulator"}, {wizard_quit, "Quit"},
               {dvd_start, "Disc menu"},             {dvd_pick_run_sim, "Run Velorn"},
               {dvd_pick_repair, "Repair: Select Velorn"}, {dvd_scan_repair, "Repair: Scan"},
               {dvd_confirm_repair, "Repair: Confirm"}, {dvd_install_repair, "Repair: Install"},
               {dvd_done_repair, "Repair: Finish"},  {dvd_pick_scenery, "Scenery: Select Velorn"},
               {dvd_scan_scenery, "Scenery: Scan"},  {dvd_edit_scenery, "Scenery: Map"},
               {dvd_install_scenery, "Scenery: Install"}, {dvd_done_scenery, "Scenery: Finish"}};
  for (const auto& n : names)
    if (n.f == f) return n.name;
  return nullptr;
}
}  // namespace

void APP_update() {
  static wizard_func last = nullptr;
  wiz_apply_test_hooks();  // test runs only: see test_hooks.h
  colr.col_assign(113, 1, 1, 1);
  draw_backdrop((float)wins.x_res_now, (float)wins.y_res_now);
  for (size_t i = 0; i < step_names.size(); ++i) {
    const bool current = i < step_funcs.size() && step_funcs[i] == g_wizard;
    OGL_string(current ? 77 : 54, 30, 480 - 20.0f * i, step_names[i], 170, current ? 1 : 0, 0);
  }
  if (!g_wizard) {
    app_done = 1;
    return;
  }
  wizard_screen s;
  wizard_func current = g_wizard;
  const bool first = current != last;
  const int result = current(first, s);
  last = current;
  if (first) {
    // Screens of the other flows go by their title.
    const char* name = screen_log_name(current);
    xer << "Wizard screen: " << (name ? name : s.title.c_str()) << "\n";
    xer.flush();
  }
  if (UIR_on) {
    const char* name = screen_log_name(current);
    UIR_screen(name ? name : s.title);
  }

  OGL_string(52, 500, 480, s.title, 540, 1, 1);
  OGL_string(52, 230, 440, s.text, 540, 0, 0);

  for (size_t j = 0; j < s.choice_labels.size(); ++j)
    if (BTN_action(500, 350 - 25.0f * j, 250, 0, 1, s.choice_labels[j], "-") &&
        j < s.choice_screens.size())
      g_wizard = s.choice_screens[j];

  if (s.progress >= 0) {
    const float f = 0.96f * s.progress + 0.04f;
    const float filled = f < 0.04f ? 20.8f : (f > 1 ? 520.0f : 520.0f * f);
    BTN_frame1(4, 500 - wins.org_x, 155 - wins.org_y, 520, 0);
    BTN_frame1(5, 240 + filled / 2 - wins.org_x, 155 - wins.org_y, filled, 0);
    OGL_string(52, 242, 120, s.progress_text, 520, 0, 0);
  }

  int w = 0;
  const bool quit_row = s.next_screen == wizard_quit;
  if (PLAT_stop_signal()) {
    // A termination signal stops the run as the screen's Quit would, without asking: the
    // check's question cannot open now and answers as a window that went away, which lets the
    // program end and leaves the copy to be resumed; the run ends whatever the check says.
    close_pending = 0;
    if (!quit_row && s.quit_check) s.quit_check();
    app_done = 1;
  }
  if (close_pending) {
    close_pending = 0;
    if (quit_row || !s.quit_check || s.quit_check()) app_done = 1;
  }
  if (!quit_row) {
    if (interface_rect(30, 12, 0, 1, &w, 1, 0)) {
      if (!s.quit_check || s.quit_check()) app_done = 1;
    }
    if (interface_rect(w + 40.0f, 12, 6, 1, &w, s.prefs_enabled, s.prefs_enabled ? 0 : 2) &&
        s.prefs_enabled)
      handle_prefs();
  }
  if (interface_rect(770, 12, quit_row ? 0 : 2, -1, &w, s.next_screen != nullptr,
                     s.next_screen ? 0 : 2) &&
      s.next_screen)
    g_wizard = s.next_screen;
  if (interface_rect(760.0f - w, 12, 1, -1, nullptr, s.back_screen != nullptr,
                     s.back_screen ? 0 : 2) &&
      s.back_screen)
    g_wizard = s.back_screen;
  if (result && s.next_screen) g_wizard = s.next_screen;
}
