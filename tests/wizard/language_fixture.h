// Texts measured and drawn in one of the shipped languages, as the program shows them.
#pragma once

#include "files/translate.h"
#include "runtime/mnw.h"
#include "widgets/font.h"

// Makes `lang` the interface language (0: English, the built-in texts) and reloads the fonts,
// whose widths depend on it. Tests that change the language end with use_language(0).
inline void use_language(int lang) {
  mnw.language = lang;
  if (lang)
    UTL_translate_load(lang);
  else
    UTL_translate_clear();
  TT_reset_font(2);
}
