// The licence screen; see eula.h.
#include "wizard/eula.h"

#include <algorithm>

#include "files/translate.h"
#include "files/xmap.h"
#include "gl/draw.h"
#include "gl/viewport.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/resource.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/skin.h"
#include "widgets/slider.h"

int accept_eula = 0;

namespace {

const char* const kLanguageNames[6] = {"English", "French", "German",
                                       "Russian", "Italian", "Spanish"};

// The box the licence is drawn in (window units) and its line pitch (OGL_string's).
const float kBoxX = 230, kBoxY = 196, kBoxW = 520, kBoxH = 224;
const float kLine = 10;

std::string read_resource(const std::string& name) {
  if (UTL_resource_get_file(name).empty()) return std::string();
  xmap_class f("RESOURCE:" + name);
  std::string text = f.begin ? std::string(f.begin, f.end) : std::string();
  f.close();
  // A text editor's byte-order mark is not part of the licence.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  return text;
}

}  // namespace

std::string eula_license_text(int lang) {
  if (lang > 0 && lang < 6) {
    std::string t = read_resource(std::string("license_") + kLanguageNames[lang] + ".txt");
    if (!t.empty()) return t;
  }
  return read_resource("license.txt");
}

void eula_neighbours(const std::vector<wizard_func>& steps, wizard_func* back, wizard_func* next) {
  *back = *next = nullptr;
  auto it = std::find(steps.begin(), steps.end(), &see_eula);
  if (it == steps.end()) return;
  if (it != steps.begin()) *back = *(it - 1);
  if (it + 1 != steps.end()) *next = *(it + 1);
}

int see_eula(int first, wizard_screen& s) {
  // The text is read once per visit; the scroll position starts at the top on each visit.
  static std::string text;
  static int scroll = 0, max_scroll = 0;
  if (first || text.empty()) {
    text = eula_license_text(mnw.language);
    if (text.empty()) text = UTL_translate_string("The license agreement could not be read.");
    if (first) scroll = 0;
  }
  s.title = UTL_translate_string("End User License Agreement");
  s.text = UTL_translate_string(
      "Please read the following license agreement. Scroll down to see all of it.");

  // The mouse wheel scrolls while the pointer is over the box or its slider, three lines a step.
  const bool over = mnw.mouse_x >= kBoxX && mnw.mouse_x <= kBoxX + kBoxW + 24 &&
                    mnw.mouse_y >= kBoxY && mnw.mouse_y <= kBoxY + kBoxH;
  if (over && mnw.wheel_clicks != 0) {
    scroll -= 3 * mnw.wheel_clicks;
    mnw.wheel_clicks = 0;
  }
  scroll = std::max(0, std::min(scroll, max_scroll));

  OGL_fillrect(43, 1.0f, kBoxX, kBoxY, kBoxW, kBoxH);
  OGL_framerect(54, 1.0f, kBoxX, kBoxY, kBoxW, kBoxH);
  const float top = kBoxY + kBoxH - 14 + kLine * scroll;
  OGL_scissors(kBoxX + 1, kBoxY + 2, kBoxW - 2, kBoxH - 4);
  const float after = OGL_string(52, kBoxX + 8, top, text, kBoxW - 16, 0, 0);
  OGL_scissors_end();
  // The text's length in lines, known once drawn: how far the box can scroll.
  const int lines = (int)((top - after) / kLine + 0.5f);
  const int visible = (int)((kBoxH - 8) / kLine);
  max_scroll = std::max(0, lines - visible);

  // The slider beside the box: its top is the licence's start. It scrolls by lines (arrows),
  // ten lines (track) or follows a drag.
  BTN_vert_slider(0, kBoxX + kBoxW + 12, kBoxY + 20, kBoxY + kBoxH - 20, 0, max_scroll, &scroll);

  BTN_bool(250, 168, &accept_eula,
           UTL_translate_string("|I have read and I accept the terms of this license agreement."),
           0);

  wizard_func back = nullptr, next = nullptr;
  eula_neighbours(step_funcs, &back, &next);
  s.back_screen = back;
  s.next_screen = accept_eula ? next : nullptr;
  return 0;
}
