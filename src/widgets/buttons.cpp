// Push buttons, check boxes and radio buttons, and the pop-up choice list.
#include "widgets/buttons.h"

#include <algorithm>

#include "runtime/alert.h"
#include "widgets/font.h"
#include "widgets/host.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"
#include "widgets/ui_report.h"

// Draws and hit-tests the clickable widgets in immediate mode. Each call splits its label with
// BTN_expand_label into left text, right text and help, draws skin frames or elements, reports
// itself to the UI report when UIR_on, and then tests this frame's mouse. A click inside the hit
// box returns 1 in that frame only, and BTN_action and BTN_bool ignore the mouse while a menu is
// open. The typed check-box forms copy their value into an int, run BTN_bool and write the result
// back. BTN_textlist opens the shared pop-up under an id made from its position and collects the
// pick in a later frame, once the pop-up marks it done for that id.
float BTN_action_width(float width, const std::string& label) {
  if (width > 0) return width;
  std::string left;
  BTN_expand_label(label, &left, nullptr, nullptr);
  return OGL_measure_string(left) + 21;
}

int BTN_action(float x, float y, float width, int on, int flash, std::string label,
               std::string side) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  // Same rule as BTN_action_width: for example, a left text 60 units wide gives a button 81 wide.
  if (width <= 0) width = OGL_measure_string(left) + 21;
  BTN_frame1(2, x, y, width, 61);
  if (on) BTN_frame1(3, x, y, width, 61);
  // The label is drawn 3 units below the centre and is highlighted only when flash is 2 and the
  // button is on.
  BTN_util_draw_label(x, y - 3, 1, left, flash == 2 && on);
  if (side != "-") OGL_string(54, x + width / 2 + 10, y + 7, side, 500, 0, 0);
  if (UIR_on) UIR_control(uir_button, x - width / 2, y - 10, x + width / 2, y + 10, true, on, left);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  // The hit box is width wide and 20 tall around (x, y), the same rectangle that is reported to
  // UIR.
  if (!WID_menu_open() && mx >= x - width / 2 && mx <= x + width / 2 && my >= y - 10 &&
      my <= y + 10) {
    help = tip;
    if (WID_click_now()) {
      if (!on && flash) {
        // Show the press at once: the caller's action may block before the next frame.
        BTN_frame1(3, x, y, width, 61);
        BTN_util_draw_label(x, y - 3, 1, left, 0);
        WID_swap();
      }
      if (UIR_on) UIR_acted(left);
      // The caller runs its action on this 1; every other frame returns 0.
      return 1;
    }
  }
  return 0;
}

int BTN_bool(float x, float y, int* value, std::string label, int style) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  // style picks the radio (1) or the check (0) skin column; t_empty and t_set are the rows for the
  // empty box and for its mark.
  const float s = style ? 92 : 148;
  const float t_empty = style ? 132 : 187, t_set = style ? 151 : 206;
  BTN_util_element(x, y + 3, s, t_empty, 9, 9, 61);
  // The mark is drawn over the empty box instead of replacing it.
  if (*value) BTN_util_element(x, y + 3, s, t_set, 9, 9, 61);
  BTN_util_draw_label(x - 12, y, 0, left, 0);
  BTN_util_draw_label(x + 12, y, 2, right, 0);
  if (UIR_on)
    UIR_control(style ? uir_radio : uir_check, x - 8, y - 4, x + 8, y + 12, true, *value ? 1 : 0,
                UIR_label_of(left, right));
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  // A 16 by 16 hit box around the element that is drawn at y + 3.
  if (!WID_menu_open() && mx >= x - 8 && mx <= x + 8 && my >= y - 4 && my <= y + 12) {
    help = tip;
    // The toggle maps any non-zero value to 0 and 0 to 1, so a value of 5 becomes 0 after one
    // click.
    if (WID_click_now()) {
      *value = *value == 0 ? 1 : 0;
      if (UIR_on) UIR_acted(UIR_label_of(left, right));
      return 1;
    }
  }
  return 0;
}

int BTN_xbol(float x, float y, bool* value, std::string label) {
  int v = *value ? 1 : 0;
  const int r = BTN_bool(x, y, &v, label, 0);
  *value = v != 0;
  return r;
}

int BTN_xchr(float x, float y, char* value, std::string label) {
  // Any non-zero char shows as set, and a click writes back 0 or 1, so a value of 'Y' becomes 0.
  int v = *value;
  const int r = BTN_bool(x, y, &v, label, 0);
  *value = char(v);
  return r;
}

int BTN_xbyt(float x, float y, unsigned char* value, std::string label) {
  int v = *value;
  const int r = BTN_bool(x, y, &v, label, 0);
  *value = static_cast<unsigned char>(v);
  return r;
}

int BTN_is_int(float x, float y, int* value, int choice, std::string label) {
  int shown = *value == choice ? 1 : 0;
  // BTN_bool's toggle of the local copy is thrown away. Any click sets *value to choice and
  // returns 1, including a click on the choice that is already set.
  if (!BTN_bool(x, y, &shown, label, 1)) return 0;
  if (*value != choice) *value = choice;
  return 1;
}

bool BTN_textlist_entries(const std::string& choices, char separator,
                          std::vector<std::string>* out) {
  // Starts with one empty entry, so empty choices yield one empty entry, and "a;;b" split on ';'
  // yields three entries with an empty middle one.
  out->assign(1, std::string());
  for (char c : choices) {
    // On a '|' the function stops and out keeps the entries parsed up to that point.
    if (c == '|') return false;
    if (c == separator)
      out->emplace_back();
    else
      out->back() += c;
  }
  return true;
}

float BTN_textlist_frame_width(float w, int lang) {
  float y = w;
  // Languages 1, 4 and 5 narrow the frame by 5%, and 2 and 3 by 10%. For example, w 100 in
  // language 2 gives 90, with a floor of 20.
  if (lang == 1 || lang == 4 || lang == 5) y = 0.95f * w;
  if (lang == 2 || lang == 3) y = 0.9f * w;
  return y < 20 ? 20 : y;
}

int BTN_textlist(float x, float y, int* choice, std::string choices, std::string label,
                 char separator) {
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  // Static, so the vector's storage is reused between calls; its contents hold only until the next
  // call.
  static std::vector<std::string> entries;
  if (!BTN_textlist_entries(choices, separator, &entries)) {
    RUVIDI_alert(0, "Found | char in text string!", choices, "", label, t_crash, __FILE__,
                 __LINE__);
    return 0;
  }
  // n is at least 1 because the entries start with one element, so the clamp range below is never
  // empty.
  const int n = int(entries.size());
  *choice = std::clamp(*choice, 0, n - 1);
  float W = 0;
  for (const std::string& e : entries) W = std::max(W, float(int(OGL_measure_string(e))));
  if (W < 20) W = 20;
  const float Y = BTN_textlist_frame_width(W, WID_language());
  BTN_frame1(10, x + 10, y + 5, Y + 28, 61);
  BTN_util_draw_label(x - Y / 2 - 5, y, 0, left, 0);
  BTN_util_draw_label(x + Y / 2 + 30, y, 2, right, 0);

  // The pop-up tracks its owner by this id. For example, a list at (100, 50) gets 51300.
  const int id = int(y * 1024 + x);
  const float mx = WID_mouse_x(), my = WID_mouse_y();
  const bool hover = mx >= x + 10 - W / 2 - 15 && mx <= x + 10 + W / 2 + 15 && my >= y - 2 &&
                     my <= y + 8;
  // A list without a label of its own (the browser's folder pop-up) is known by the entry it
  // shows, as a reader of the window knows it.
  std::string reported;
  if (UIR_on) {
    reported = UIR_label_of(left, right);
    if (reported.empty()) reported = entries[size_t(*choice)];
    UIR_control(uir_choice, x + 10 - W / 2 - 15, y - 2, x + 10 + W / 2 + 15, y + 8, true, *choice,
                reported);
  }
  // Unlike the buttons, this does not test WID_menu_open; it only refuses to reopen a pop-up that
  // this list already owns.
  if (WID_click_now() && WID_popup_owner() != id && hover) {
    if (UIR_on) UIR_acted(reported);
    WID_set_down(mx, my, WID_now());
    WID_clear_click();  // no other widget takes this click
    WID_popup_owner() = id;
  }
  int picked = 0;
  // The pop-up marks its pick with this list's id. The clamped pick is read once and the mark
  // cleared, so picked is 1 in a single frame.
  if (WID_popup_done_owner() == id) {
    *choice = std::clamp(WID_popup_choice(), 0, n - 1);
    WID_popup_done_owner() = 0;
    picked = 1;
    if (UIR_on) UIR_acted(entries[size_t(*choice)]);
  }
  // While the list owns the pop-up, the pop-up draws the entries and the hover help is not set.
  if (WID_popup_owner() == id) {
    WID_fill_popup(x, y, W, entries, choice);
  } else {
    OGL_string(47, x, y, entries[size_t(*choice)], 9999, 0, 1);
    if (hover) help = tip;
  }
  return picked;
}
