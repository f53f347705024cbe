// The toolkit's view of the shell and the GL layer. Everything the widgets touch outside
// src/widgets goes through here, so that the rest of the toolkit reads as the widgets' logic.
#include "widgets/host.h"

#include <GL/gl.h>

#include <cstring>

#include "gl/background.h"
#include "gl/colr.h"
#include "gl/draw.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "platform/cursor.h"
#include "platform/gl_context.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/app.h"
#include "shell/clip_types.h"
#include "shell/event_pass.h"
#include "shell/keys.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "textures/tman.h"
#include "widgets/focus.h"
#include "widgets/ui_report.h"

// Non-null puts the toolkit in recording mode: drawing calls append a text line to `calls` and
// text quads to `quads` instead of reaching GL, and WID_start_win switches windows without the
// shell.
WID_recorder* WID_recording = nullptr;

namespace {

// Does nothing while no recorder is set, so callers such as WID_upload_alpha can call it whether
// or not they are recording.
void record(const std::string& line) {
  if (WID_recording) WID_recording->calls.push_back(line);
}
// The quad being filled, inside the recorder's vector. It is taken again right after each
// push_back, because the push may move the earlier quads.
WID_recorded_quad* open_quad = nullptr;
// Next corner of open_quad, 0 to 3. It wraps at 4, so the fifth vertex of a batch starts a second
// quad.
int open_corner = 0;
// The texture, colour and alpha of the current recorded batch, copied into each quad it starts.
WID_recorded_quad batch_proto;

// Text and widgets may be asked to draw before there is a window (start-up, headless tools and
// tests of other parts): without a current context nothing is drawn or uploaded.
bool no_context() { return PLAT_gl_current_context() == nullptr || scratch_array == nullptr; }
// Set by WID_quads_begin only when a context exists. Vertices and glEnd are skipped while it is
// false, so glBegin and glEnd always stay paired.
bool batch_open = false;
}  // namespace

// These getters read the shell's state on each call; nothing is cached here.
float WID_mouse_x() { return mnw.mouse_x; }
float WID_mouse_y() { return mnw.mouse_y; }
int WID_click_now() { return mnw.click_now; }
void WID_clear_click() { mnw.click_now = 0; }
int WID_button_held() { return mnw.button_held; }
int WID_held_quarter() { return mnw.held_quarter; }
int WID_double_click() { return mnw.double_click; }
// Returned by reference so that a widget can consume the wheel clicks it handled.
int& WID_wheel_clicks() { return mnw.wheel_clicks; }
int WID_tick5() { return xtim.act_tick5; }
int WID_language() { return mnw.language; }
int& WID_cursor_kind() { return mnw.cursor_kind; }
float WID_last_move_time() { return mnw.mouse_active_time; }
float WID_now() { return xtim.real_time; }
void WID_set_down(float x, float y, float t) {
  mnw.down_x = x;
  mnw.down_y = y;
  mnw.down_time = t;
}

int WID_win_now() { return wins.win_now; }
// The recording branch mimics a window switch: the focus ring is emptied, no widget is focused,
// both the current and the opened window become id, and click, hold and wheel are cleared so input
// from the previous window is not replayed.
void WID_start_win(int id) {
  if (WID_recording) {
    // Headless tests: the view switch without the projection and the cursor.
    record("start_win " + std::to_string(id));
    BTN_begin_focus_ring();
    BTN_unfocus_any();
    wins.win_now = wins.win_opened = id;
    mnw.click_now = mnw.button_held = mnw.wheel_clicks = 0;
    return;
  }
  wins.start_win(id);
}
void WID_event_proc() { RUVIDI_event_proc(); }
int WID_app_done() { return app_done; }
int WID_return_hit() { return return_hit; }
int WID_escape_hit() { return escape_hit; }
int WID_delete_hit() { return delete_hit; }
// Clears all three key hits at once.
void WID_clear_key_hits() { return_hit = escape_hit = delete_hit = 0; }
float WID_org_x() { return wins.org_x; }
float WID_org_y() { return wins.org_y; }
float WID_win_dx() { return wins.win_dx; }
float WID_win_dy() { return wins.win_dy; }
int WID_screen_w() { return wins.x_res_now; }
int WID_screen_h() { return wins.y_res_now; }
const std::string& WID_win_title() { return stls.win_title; }

// An open_menu of -1 means no menu is open.
int WID_menu_open() { return mbar.open_menu != -1; }
int& WID_popup_owner() { return mbar.popup_owner; }
int& WID_popup_done_owner() { return mbar.popup_done_owner; }
int& WID_popup_choice() { return mbar.popup_choice; }
// After the menu bar fills the popup, each of its items is reported as a button with its rectangle
// and text. This happens only while the UI report is on and the menu list holds exactly
// mbar_slot_count menus.
void WID_fill_popup(float x, float y, float width, const std::vector<std::string>& entries,
                    int* choice) {
  mbar.mbar_fill_popup(x, y, width, entries, choice);
  if (UIR_on && mbar.menus.size() == size_t(mbar_slot_count))
    for (const auto& it : mbar.menus[mbar_popup_slot].items)
      UIR_control(uir_button, it.left, it.bottom, it.right, it.top, true, 0, it.text);
}

// Both clipboard wrappers pass the platform's success flag through.
bool WID_set_clipboard(const std::string& text) { return UTL_SetTextToClipboard(text); }
bool WID_get_clipboard(std::string& text) { return UTL_GetTextFromClipboard(text); }

// When recording, only the batch prototype and the corner count are reset. Otherwise GL state, the
// texture and the palette colour are set and GL_QUADS is opened, but only with a context.
void WID_quads_begin(int tex_ref, int col, float alpha) {
  if (WID_recording) {
    batch_proto = WID_recorded_quad{};
    batch_proto.tex_ref = tex_ref;
    batch_proto.col = col;
    batch_proto.alpha = alpha;
    open_corner = 0;
    open_quad = nullptr;
    return;
  }
  batch_open = !no_context();
  if (!batch_open) return;
  OGL_setstate(1, 1, 1, 1, 1, 1);
  tman.bind_ref(tex_ref, 0, 0);
  colr.gl_slot_color(col, alpha);
  glBegin(GL_QUADS);
}
// Recording example: eight vertices after one begin give two recorded quads, with open_corner back
// at 0.
void WID_vertex(float s, float t, float x, float y) {
  if (!WID_recording) {
    if (!batch_open) return;
    glTexCoord2f(s, t);
    glVertex2f(x, y);
    return;
  }
  if (open_corner == 0) {
    WID_recording->quads.push_back(batch_proto);
    open_quad = &WID_recording->quads.back();
  }
  open_quad->s[open_corner] = s;
  open_quad->t[open_corner] = t;
  open_quad->x[open_corner] = x;
  open_quad->y[open_corner] = y;
  open_corner = (open_corner + 1) % 4;
}
// Recording clears only the pointer; the next begin resets the corner count.
void WID_quads_end() {
  if (WID_recording) {
    open_quad = nullptr;
    return;
  }
  if (!batch_open) return;
  batch_open = false;
  glEnd();
}
// The upload is logged in both modes. The copy is rows × 1024 bytes (64 rows give 65536), the
// atlas width, and the font cache caps rows at the scratch image's height.
void WID_upload_alpha(int ref, const unsigned char* pixels, int rows) {
  record("upload " + std::to_string(ref) + " " + std::to_string(rows));
  if (WID_recording || !pixels || rows <= 0 || no_context()) return;
  // The atlas goes through the shared scratch image, like every generated texture.
  std::memcpy(scratch_array, pixels, size_t(rows) * 1024);
  scratch_dx = 1024;
  scratch_dy = rows;
  tman.load_texture(4, ref, 524803, 2, "scratch_array-fonts");
}
void WID_plot_back_col() {
  record("back_col");
  if (WID_recording || no_context()) return;
  OGL_plot_back_col();
}
// Each wrapper from here on has the same shape. When recording, it logs its name and arguments
// (std::to_string prints floats with six decimals) and returns. Without a context it draws
// nothing.
void WID_fillrect(int col, float alpha, float x, float y, float w, float h) {
  if (WID_recording) {
    record("fillrect " + std::to_string(col) + " " + std::to_string(x) + " " + std::to_string(y) +
           " " + std::to_string(w) + " " + std::to_string(h));
    return;
  }
  if (no_context()) return;
  OGL_fillrect(col, alpha, x, y, w, h);
}
void WID_framerect(int col, float alpha, float x, float y, float w, float h) {
  if (WID_recording) {
    record("framerect " + std::to_string(col) + " " + std::to_string(x) + " " +
           std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
    return;
  }
  if (no_context()) return;
  OGL_framerect(col, alpha, x, y, w, h);
}
void WID_grayrect(float x1, float y1, float x2, float y2, float alpha) {
  if (WID_recording) {
    record("grayrect " + std::to_string(x1) + " " + std::to_string(y1) + " " +
           std::to_string(x2) + " " + std::to_string(y2));
    return;
  }
  if (no_context()) return;
  OGL_grayrect(x1, y1, x2, y2, alpha);
}
void WID_line(int col, float alpha, float x1, float y1, float x2, float y2) {
  if (WID_recording) {
    record("line " + std::to_string(col) + " " + std::to_string(x1) + " " + std::to_string(y1) +
           " " + std::to_string(x2) + " " + std::to_string(y2));
    return;
  }
  if (no_context()) return;
  OGL_line(col, alpha, x1, y1, x2, y2);
}
void WID_scissors(float x, float y, float w, float h) {
  if (WID_recording) {
    record("scissors " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
           " " + std::to_string(h));
    return;
  }
  if (no_context()) return;
  OGL_scissors(x, y, w, h);
}
void WID_scissors_end() {
  if (WID_recording) {
    record("scissors_end");
    return;
  }
  if (no_context()) return;
  OGL_scissors_end();
}
void WID_swap() {
  if (WID_recording) {
    record("swap");
    return;
  }
  if (no_context()) return;
  OGL_sbuff();
}
// Translate, rotate and translate back turn the drawing about (x, y). It pushes a modelview matrix
// that WID_pop_matrix must pop. When recording, only the angle is logged.
void WID_rotate_about(float x, float y, float degrees) {
  if (WID_recording) {
    record("rotate " + std::to_string(degrees));
    return;
  }
  if (no_context()) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(degrees, 0, 0, 1);
  glTranslatef(-x, -y, 0);
}
void WID_pop_matrix() {
  if (WID_recording) {
    record("pop");
    return;
  }
  if (no_context()) return;
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}
float WID_pulse() { return colr.blink; }
// The call is logged only when recording, since record is a no-op otherwise, and it reaches the
// platform only when not recording.
void WID_show_cursor(bool show) {
  record(show ? "cursor show" : "cursor hide");
  if (!WID_recording) PLAT_show_cursor(show);
}
void WID_arrow_cursor() {
  record("cursor arrow");
  if (!WID_recording) PLAT_arrow_cursor();
}
