// One screen with every widget style of the toolkit, for looking at and for pixel checks.
#pragma once

#include <string>

#include "files/translate.h"
#include "gl/draw.h"
#include "runtime/mnw.h"
#include "shell/wins.h"
#include "widgets/widgets.h"

// Draws the gallery in the current (1024 x 768 or larger) view. Labels go through the
// translations of the current language.
inline void widget_gallery() {
  auto T = [](const char* s) { return UTL_translate_string(s); };
  OGL_plot_back_col();
  const float W = wins.win_dx, H = wins.win_dy;

  // Panels of every type, titled.
  float x = 10;
  for (int type = 14; type <= 23; ++type) {
    BTN_frame2(type, x + 9, H - 150, 80, 70, std::to_string(type), 1.0f);
    x += 100;
  }

  // Bars of every style.
  float y = H - 190;
  const int styles[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13};
  x = 70;
  for (int s : styles) {
    BTN_frame1(s, x, y, 100, 61);
    OGL_string(52, x, y - 24, "style " + std::to_string(s), 9999, 0, 1);
    x += 130;
    if (x > W - 60) {
      x = 70;
      y -= 50;
    }
  }
  BTN_frame0(6, 990, 300, 120);

  // Buttons: plain, on, highlighted; with a side note.
  y = H - 320;
  BTN_action(120, y, 200, 0, 1, T("OVERWRITE THE OLD FILE"), "-");
  BTN_action(340, y, 0, 1, 2, T("KEEP THE OLD FILE"), "-");
  BTN_action(600, y, 220, 0, 1, T("CANCEL THE WHOLE INSTALLATION!"), T("the update."));

  // Check boxes and radio buttons.
  static int tick = 1, empty = 0, radio = 1;
  BTN_bool(120, y - 40, &tick, "Ticked|right", 0);
  BTN_bool(120, y - 60, &empty, "Empty|right", 0);
  BTN_is_int(300, y - 40, &radio, 1, "|" + T("KEEP EVERY OLD FILE IN THIS DIRECTORY"));
  BTN_is_int(300, y - 60, &radio, 2, "|" + T("DELETE EVERY OLD FILE IN THIS DIRECTORY"));

  // A choice list, text entries, a boxed string.
  static int os = 2;
  BTN_textlist(160, y - 100, &os, "Macintosh-Windows-Linux", T("Stop") + "|", '-');
  static std::string host = "proxy.example.com", port = "8080";
  BTN_enterstring(120, y - 140, &host, 60, T("Continue") + "|", 200, 1);
  BTN_enterstring(120, y - 165, &port, 10, "Port|", 60, 0);
  OGL_boxed_string(500, y - 140, 120, "Left|right", "boxed", 0, 54);

  // Tabs, heading dial, numbers, grey string.
  static int tab = 0;
  BTN_tab(0, 0, &tab, 0, "Tab one");
  BTN_tab(1, 0, &tab, 1, "Tab two");
  static float heading = 45;
  plot_dir(700, y - 120, &heading, 0);
  OGL_number(54, 780, y - 110, 1234.5f, 6, 2, 4, format_plain, 0);
  OGL_number(54, 780, y - 130, -42, 4, 0, 0, format_plain, 2);
  OGL_gray_string(54, 880, y - 160, "grey string");

  // Fonts and justification, and a wrapped paragraph in the language.
  y = 150;
  OGL_string(52, 20, y, "Regular 0123 ÀÉÎÕÜ àéîõü ßçñ АБВГД абвгд", 9999, 0, 0);
  OGL_string(52, 20, y - 14, "Bold 0123 ÀÉÎÕÜ àéîõü ßçñ АБВГД абвгд", 9999, 1, 0);
  OGL_string(52, 20, y - 28, "Fixed 6: 1234", 9999, 2, 0);
  OGL_string(52, 160, y - 28, "Fixed 8: 1234", 9999, 3, 0);
  OGL_string(52, 320, y - 28, "Fixed 10: 1234", 9999, 4, 0);
  OGL_string(52, 700, y, "right-justified", 9999, 0, 2);
  OGL_string(52, 700, y - 14, "centred", 9999, 0, 1);
  OGL_string(52, 20, y - 50,
             T("but it appears you have modified this file. What to do?") + " " +
                 T("because we no longer use this file, but it appears you have modified it. What to do?"),
             480, 0, 0);

  // The mouse help box, as the overlay draws it.
  help = T("CANCEL THE WHOLE INSTALLATION!");
  mnw.mouse_x = W - 20;
  mnw.mouse_y = 20;
  mnw.mouse_active_time = -10;
  mnw.cursor_kind = 20;
  help.mouse_help_per_wind(0);
}
