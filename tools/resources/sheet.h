// The button sheets, 1024 x 128 RGBA, one per interface language: the bottom-row button labels
// in three looks (hover rows 0-21, pressed rows 23-44, idle rows 46-67), each label centred in
// its column span, plus the three button frames and the wizard's panel square, which are the
// same on every sheet.
#pragma once

#include <array>
#include <string>

#include "raster.h"
#include "skin.h"
#include "text.h"
#include "theme.h"

namespace res {
namespace sheet {

using namespace theme;

// Column edges of the seven labels of each language, in sheet pixels.
inline const int cuts[6][8] = {
    {0, 56, 145, 246, 357, 489, 605, 691},   // English
    {0, 91, 172, 284, 477, 695, 874, 958},   // French
    {0, 96, 181, 256, 422, 611, 762, 859},   // German
    {0, 75, 144, 211, 346, 422, 501, 616},   // Russian
    {0, 54, 212, 312, 480, 673, 840, 921},   // Italian
    {0, 60, 156, 269, 421, 606, 789, 892},   // Spanish
};

inline const char* const languages[6] = {"English", "French", "German", "Russian", "Italian", "Spanish"};

// Quit, Go Back, Continue, Select All, Select None, (a label no screen shows), Preferences.
inline const std::array<const char*, 7> labels[6] = {
    {"Quit", "Go Back", "Continue", "Select All", "Select None", "", "Preferences"},
    {"Quitter", "Retour", "Continuer", "Tout sélectionner", "Tout désélectionner", "", "Préférences"},
    {"Beenden", "Zurück", "Weiter", "Alle auswählen", "Auswahl aufheben", "", "Einstellungen"},
    {"Выход", "Назад", "Далее", "Выбрать все", "Снять все", "", "Настройки"},
    {"Esci", "Indietro", "Continua", "Seleziona tutto", "Deseleziona tutto", "", "Preferenze"},
    {"Salir", "Atrás", "Continuar", "Seleccionar todo", "Deseleccionar todo", "", "Preferencias"},
};

struct RowLook {
  int bottom;  // first pixel row of the look
  Colour ink;
};
inline const RowLook rows[3] = {
    {0, accent_dark},   // hover
    {23, accent_deep},  // pressed
    {46, ink},          // idle
};
constexpr int row_height = 22;
constexpr int baseline_in_row = 6;
constexpr int label_px = 13;
constexpr int margin = 3;  // clear pixels kept between a label's ink and its cut edges

// The button frames: 48 x 31 strips with caps of 16, at v 96 to 127.
inline void draw_frames(Canvas& c) {
  using skin::Local;
  using skin::R;
  {  // normal (11)
    Local l(c, R(926, 974, 96, 127));
    l.shadow(1, 2.5f, 47, 28.5f, 7, 1.5f, shadow.with_alpha(0.12f));
    l.rrect_b(1, 3, 47, 29, 7, surface, hex("#B3BECB"));
  }
  {  // pressed (12)
    Local l(c, R(975, 1023, 96, 127));
    l.rrect_b(1, 3, 47, 29, 7, accent_soft, accent);
    l.rect(2, 27, 46, 28, hex("#C9D5F5"));
  }
  {  // disabled (13)
    Local l(c, R(877, 925, 96, 127));
    l.rrect_b(1, 3, 47, 29, 7, hex("#F3F5F8"), hex("#D5DBE3"));
  }
  {  // wizard panel square (23), 41 x 41 with outsets of 1: white, hairline border, radius 8
    Local l(c, R(982, 1023, 2, 43));
    l.rrect_b(0, 0, 41, 41, 8, surface, hex("#D0D8E2"));
  }
}

// Picks the largest size up to `label_px` at which the label's ink fits its span with margins.
inline int fit_size(Font& f, const std::string& text, int span) {
  for (int px = label_px; px >= 8; --px) {
    f.size(px);
    TextBox b = f.measure(text);
    if (b.ink_right - b.ink_left <= span - 2 * margin) return px;
  }
  return 8;
}

inline Canvas make_sheet(Font& font, int lang) {
  Canvas c(1024, 128);
  draw_frames(c);
  for (int k = 0; k < 7; ++k) {
    std::string text = labels[lang][k];
    if (text.empty()) continue;
    int u0 = cuts[lang][k], u1 = cuts[lang][k + 1];
    font.size(fit_size(font, text, u1 - u0));
    for (const RowLook& row : rows) {
      c.set_clip(Rect{u0, row.bottom, u1, row.bottom + row_height});
      font.draw_centred(c, text, (u0 + u1) * 0.5f, row.bottom + baseline_in_row, row.ink);
      c.no_clip();
    }
  }
  return c;
}

}  // namespace sheet
}  // namespace res
