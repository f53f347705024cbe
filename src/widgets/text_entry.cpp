// The one-line text entry: focus, queued keys through the editing engine, clipboard commands,
// drawing, and the engine callbacks that bind the shared engine record to the served entry.
#include "widgets/text_entry.h"

#include <algorithm>
#include <cstring>

#include "runtime/alert.h"
#include "shell/clip_types.h"
#include "widgets/focus.h"
#include "widgets/font.h"
#include "widgets/host.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"
#include "widgets/ui_report.h"

// The single editing engine record that every text entry shares; BTN_enterstring creates it on its
// first call, and only the entry holding the focus binds it to its text.
OGLE_Rec* ogle = nullptr;
// Id of the entry the engine served last. When a different id takes the focus, the scroll is reset
// and the selection is started afresh.
int focused_field_id = 0;
// The served entry's text origin and width. BTN_enterstring sets them only while its entry holds
// the focus, and cb_visible reads them.
int OGLE_x = 0, OGLE_y = 0, OGLE_entry_dx = 0;
// The served entry's text, or null before any entry has held the focus; every callback treats null
// as empty text.
std::string* OGLE_input = nullptr;
// The engine's scroll offset, stored by cb_scroll and subtracted in cb_logical and cb_draw_string.
float OGLE_dx = 0, OGLE_dy = 0;
// Set by cb_replace on every replacement and cleared at the start of each BTN_enterstring, so it
// tells whether that call changed the text.
int OGLE_edit = 0;

// Picks the byte count from the code point's size. Example: U+00E9 is below 0x800, so out[0] =
// 0xC0 | (0xE9 >> 6) = 0xC3 and out[1] = 0x80 | 0x29 = 0xA9, and it returns 2.
int BTN_utf8_encode(unsigned cp, char out[4]) {
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  if (cp <= 0x10FFFF) {
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
  }
  return 0;
}

// ------------------------------------------------------------------ engine callbacks

namespace {

const unsigned char* ubegin() {
  return OGLE_input ? reinterpret_cast<const unsigned char*>(OGLE_input->data()) : nullptr;
}
const unsigned char* uend() { return OGLE_input ? ubegin() + OGLE_input->size() : nullptr; }
const unsigned char* u(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

// The field's box on screen: from OGLE_x to OGLE_x + width, and one 11-unit line starting 2 units
// below OGLE_y.
void cb_visible(OGLE_Rec*, float b[4]) {
  b[0] = float(OGLE_x);
  b[1] = float(OGLE_y - 2);
  b[2] = float(OGLE_x + OGLE_entry_dx);
  b[3] = float(OGLE_y - 2 + 11);
}
// The same box in text coordinates, shifted by the scroll offset.
void cb_logical(OGLE_Rec* r, float b[4]) {
  cb_visible(r, b);
  b[0] -= OGLE_dx;
  b[2] -= OGLE_dx;
  b[1] -= OGLE_dy;
  b[3] -= OGLE_dy;
  // One line may run 1024 units past the field before it wraps.
  b[2] += 1024;
}
void cb_set_height(OGLE_Rec*, float) {}
void cb_scroll(OGLE_Rec*, float o[2]) {
  OGLE_dx = o[0];
  OGLE_dy = o[1];
}
void cb_text(OGLE_Rec*, const char** b, const char** e) {
  if (!OGLE_input) {
    *b = *e = nullptr;
    return;
  }
  *b = OGLE_input->data();
  *e = *b + OGLE_input->size();
}
// OGLE_edit is set before the null check, so a replacement counts as an edit even with no text
// bound. Offsets are clamped to 0 <= from <= to <= len. Example: a = -3, b = 100 on 5 bytes gives
// from 0 and to 5. A null or empty replacement only erases.
void cb_replace(OGLE_Rec*, int a, int b, const char* p, const char* q) {
  OGLE_edit = 1;
  if (!OGLE_input) return;
  const size_t len = OGLE_input->size();
  const size_t from = size_t(std::clamp(a, 0, int(len)));
  const size_t to = size_t(std::clamp(b, int(from), int(len)));
  if (p && q > p)
    OGLE_input->replace(from, to - from, p, size_t(q - p));
  else
    OGLE_input->erase(from, to - from);
}
float cb_line_height(OGLE_Rec*) { return 11; }
float cb_measure(OGLE_Rec*, const char* a, const char* b) { return OGL_measure_range(u(a), u(b)); }
// Returns how many bytes from a fit within w.
int cb_fit_fwd(OGLE_Rec*, const char* a, const char* b, float w) {
  return int(OGL_fit_forward(u(a), u(b), w) - u(a));
}
// Returns how many bytes, counted back from b, fit within w.
int cb_fit_rev(OGLE_Rec*, const char* a, const char* b, float w) {
  return int(u(b) - OGL_fit_reverse(u(a), u(b), w));
}
// Ignores the position the engine passes and draws at the field origin minus the scroll. The
// static string keeps its buffer from one call to the next.
void cb_draw_string(OGLE_Rec*, const char* a, const char* b, float, float) {
  static std::string line;
  line.assign(a, size_t(b - a));
  OGL_string(54, float(OGLE_x) - OGLE_dx, float(OGLE_y) - OGLE_dy, line, 9999, 0, 0);
}
// A zero-width selection rectangle is the caret, so it is drawn as a line and not as a fill.
void cb_draw_selection(OGLE_Rec*, float r[4]) {
  if (r[0] != r[2])
    WID_fillrect(66, 1.0f, r[0], r[1], r[2] - r[0], r[3] - r[1]);
  else
    WID_line(54, WID_pulse(), r[0], r[1], r[2], r[3]);  // the caret pulses
}
bool is_space(char c) { return c == ' ' || (c >= 9 && c <= 13); }
// Skips any blanks, then one word, and returns the end of that word.
const char* cb_word_break(OGLE_Rec*, const char* p, const char* end) {
  while (p < end && is_space(*p)) ++p;
  while (p < end && !is_space(*p)) ++p;
  return p;
}
const char* cb_next(OGLE_Rec*, const char* p) {
  return reinterpret_cast<const char*>(TT_utf8_next(ubegin(), u(p), uend()));
}
// At or past the end it steps one byte further, without reading the text.
int cb_next_pos(OGLE_Rec*, int offset) {
  const int len = OGLE_input ? int(OGLE_input->size()) : 0;
  if (offset >= len) return offset + 1;
  return int(TT_utf8_next(ubegin(), ubegin() + offset, uend()) - ubegin());
}
// Returns -1 at offset 0. Example: with "aé" (61 C3 A9) and offset 3, p steps to 2; A9 is a
// continuation byte, so p moves to 1, and C3 is a lead byte, so the result is 1.
int cb_prev_pos(OGLE_Rec*, int offset) {
  if (offset <= 0) return -1;
  const unsigned char* b = ubegin();
  const int len = OGLE_input ? int(OGLE_input->size()) : 0;
  int p = std::min(offset, len);
  while (p > 0 && p < len && (b[p] & 0xC0) == 0x80) --p;  // start of the character at offset
  if (p == 0) return 0;
  --p;
  while (p > 0 && (b[p] & 0xC0) == 0x80) --p;  // start of the one before
  return p;
}

}  // namespace

// Aggregate initialization is positional, so this order must match the field order of
// OGLE_Callbacks.
const OGLE_Callbacks OGLE_cbs = {
    cb_visible, cb_logical,  cb_set_height,  cb_scroll,  cb_text,        cb_replace,
    cb_line_height, cb_measure, cb_fit_fwd,  cb_fit_rev, cb_draw_string, cb_draw_selection,
    cb_word_break,  cb_next,    cb_next_pos, cb_prev_pos,
};

// ------------------------------------------------------------------ the widget

namespace {

enum { vk_pgup = 33, vk_pgdn = 34, vk_end = 35, vk_home = 36, vk_delete = 46,
       vk_c = 67, vk_v = 86, vk_x = 88 };

// Empty when the selection is empty or no text is bound.
std::string selected_text() {
  int s = 0, e = 0;
  OGLE_GetSelection(ogle, &s, &e);
  if (!OGLE_input || e <= s) return std::string();
  return OGLE_input->substr(size_t(s), size_t(e - s));
}

// The keys the engine has no action for: Delete removes the character after the caret, Home
// and Page Up go to the start, End and Page Down to the end (with Shift: extend the selection).
bool apply_navigation(int vkey, int flags) {
  int s = 0, e = 0;
  OGLE_GetSelection(ogle, &s, &e);
  const int len = OGLE_input ? int(OGLE_input->size()) : 0;
  const bool shift = flags & 1;
  switch (vkey) {
    case vk_delete:
      // Delete with no selection first selects the next character, so that the Backspace sent
      // after it removes that character. At the end of the text it does nothing.
      if (s == e) {
        if (s >= len) return true;
        OGLE_SetSelection(ogle, s, cb_next_pos(ogle, s));
      }
      OGLE_Key(ogle, 8, 0);
      return true;
    case vk_home:
    case vk_pgup:
    case vk_end:
    case vk_pgdn: {
      const int to = (vkey == vk_home || vkey == vk_pgup) ? 0 : len;
      // Shift moves only the active end of the selection, then puts the two ends back in order.
      if (shift) {
        (ogle->active == 1 ? ogle->sel_end : ogle->sel_start) = to;
        OGLE_NormalizeSelectionInternal(ogle);
      } else {
        OGLE_SetSelection(ogle, to, to);
        ogle->active = 1;
      }
      ogle->column = -1;
      OGLE_RevealSelection(ogle);
      return true;
    }
    default:
      return false;
  }
}

// Flag bits: 16 marks a key-up, 4 Command and 1 Shift. Cut is taken only when the selection is not
// empty.
void apply_key(int ch, int vkey, int flags) {
  if (flags & 16) return;  // key-ups are queued like key-downs; nothing to do with them
  int s = 0, e = 0;
  OGLE_GetSelection(ogle, &s, &e);
  if (flags & 4) {
    if (vkey == vk_x && e > s) {
      WID_set_clipboard(selected_text());
      OGLE_Key(ogle, 8, 0);
      return;
    }
    if (vkey == vk_c) {
      WID_set_clipboard(selected_text());
      return;
    }
    if (vkey == vk_v) {
      std::string clip;
      if (WID_get_clipboard(clip)) OGLE_ReplaceText(ogle, s, e, clip.data(), clip.data() + clip.size());
      return;
    }
  }
  if (apply_navigation(vkey, flags)) return;
  char bytes[4];
  // Code points above U+10FFFF encode to 0 bytes and are dropped.
  const int n = BTN_utf8_encode(unsigned(ch), bytes);
  if (n == 0) return;
  OGLE_Key_MBCS(ogle, n, bytes, flags & 1);
}

}  // namespace

int BTN_enterstring(float x, float y, std::string* text, int maxlen, std::string label,
                    float width, int grab) {
  // Function-level statics, so one 64-slot key queue is shared by every entry.
  static int char_slot[64], vkey_slot[64], flag_slot[64], id_slot[64];
  static int ctr_slot = 0;
  // The id comes from the whole-unit position. Example: x = 100, y = 50 gives 100 * 8192 + 50 =
  // 819250. Two fields at the same whole position share an id.
  const int id = int(x) * 8192 + int(y);
  if (!ogle) ogle = OGLE_Create(&OGLE_cbs, nullptr);

  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool clicked = !WID_menu_open() && WID_click_now() && mx >= x && mx <= x + width &&
                       my >= y && my <= y + 8;
  // Asks for the focus on a click in the field, or, with grab, when neither a window nor another
  // field holds it.
  const int ask = clicked || (grab && !wind_focus && focus_id == 0);
  const int has = BTN_register_focus(id, char_slot, vkey_slot, flag_slot, id_slot, &ctr_slot, 64,
                                     0x3F4, ask);
  OGLE_edit = 0;
  if (has) {
    OGLE_x = int(x);
    OGLE_input = text;
    OGLE_y = int(y - 1);
    OGLE_entry_dx = int(width);
    // Gaining the focus without a click selects all the text; a click places the caret below
    // instead.
    if (id != focused_field_id) {
      OGLE_dx = OGLE_dy = 0;
      if (!clicked) OGLE_SetSelection(ogle, 0, int(text->size()));
      OGLE_Repaginate(ogle);
    }
    focused_field_id = id;
    // The caller may have shortened the text since the last frame.
    int s = 0, e = 0;
    OGLE_GetSelection(ogle, &s, &e);
    const int len = int(text->size());
    e = std::clamp(e, 0, len);
    s = std::clamp(s, 0, e);
    OGLE_SetSelection(ogle, s, e);
    // A click this frame places the caret; a held button extends the selection by dragging.
    if (WID_click_now())
      OGLE_Click(ogle, mx, my, 0);
    else if (WID_button_held())
      OGLE_Drag(ogle, mx, my);
  }

  // Keys queued while the field had lost the focus are dropped.
  BTN_take_keys(id, char_slot, vkey_slot, flag_slot, id_slot, &ctr_slot, 64,
                [has](int ch, int vkey, int flags) {
                  // Queued keys are still taken out when the field lacks the focus, so they are
                  // not left in the queue.
                  if (has) apply_key(ch, vkey, flags);
                });

  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  BTN_frame1(9, x + width / 2 - 2, y + 3, width + 10, 61);
  BTN_util_draw_label(x - 12, y, 0, left, 0);
  BTN_util_draw_label(x + width + 6, y, 2, right, 0);
  if (UIR_on) {
    const std::string shown = UIR_label_of(left, right);
    UIR_control(uir_field, x, y, x + width, y + 8, true, has ? 1 : 0, shown);
    if (clicked) UIR_acted(shown);
  }
  // Clips the drawing to the field, so long or scrolled text does not spill over the frame.
  WID_scissors(x - 1, y - 3, width + 2, 11);
  if (has)
    OGLE_Draw(ogle, 1);
  else
    OGL_string(54, x, y - 1, *text, 9999, 0, 0);
  WID_scissors_end();

  if (mx >= x && mx <= x + width && my >= y - 5 && my <= y + 15) help = tip;

  // Text is cut only after an edit in this call, so text the caller passes in longer than maxlen
  // is left as it is.
  if (OGLE_edit && maxlen >= 0 && text->size() > size_t(maxlen)) {
    // Cut at a character boundary: a cut inside a character would leave a broken byte.
    text->resize(TT_utf8_cut(*text, size_t(maxlen)));
    // After the cut the engine repaginates, and the selection is set again.
    if (has) {
      OGLE_Repaginate(ogle);
      int s = 0, e = 0;
      OGLE_GetSelection(ogle, &s, &e);
      OGLE_SetSelection(ogle, s, e);
    }
  }
  return OGLE_edit;
}

// Works on a string copy and copies it back with its terminating zero, so the buffer needs
// text.size() + 1 bytes. On the alert path the buffer is left unchanged.
int BTN_enterstring(float x, float y, char* buffer, int maxlen, std::string label, float width,
                    int grab) {
  std::string text(buffer);
  const int r = BTN_enterstring(x, y, &text, maxlen, label, width, grab);
  if (text.size() > 499) {
    RUVIDI_alert(0, "String too long!", text, "", "", t_crash, __FILE__, __LINE__);
    return r;
  }
  if (text.empty())
    buffer[0] = 0;
  else
    std::memcpy(buffer, text.c_str(), text.size() + 1);
  return r;
}

// Checks only whether text is on the clipboard; it does not read the clipboard.
int BTN_is_text_on_clipboard() {
  return UTL_Clipboard_HasClipType(UTL_GetTextClipType()) ? 1 : 0;
}

void BTN_text_to_clipboard(const std::string& text) { WID_set_clipboard(text); }

bool BTN_text_from_clipboard(std::string& text) { return WID_get_clipboard(text); }
