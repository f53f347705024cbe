// The menus file: a whole drawn menu bar as text, read into the menu slots.
//
// After the standard text header (version 1), records follow one another: a menu line
// "<anchor> <title>", item lines "<command> <text>", and a line "-" closing the record. Blank
// lines and indentation mean nothing; the first empty read where a menu line is due ends the data.
// Lines that cannot be placed (no number, no text, an anchor naming no item) are logged and left
// out rather than indexed.
#include <string>

#include "files/translate.h"
#include "files/xmap.h"
#include "platform/text_encoding.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/str_utils.h"
#include "shell/mbar.h"
#include "shell/wins.h"

namespace {
// Splits "<number> <text>" at the first space and the spaces after it. False when the line has
// no space, no text after it, or the number is not a whole decimal number.
bool split_line(const std::string& line, int* number, std::string* text) {
  const size_t sp = line.find(' ');
  if (sp == std::string::npos || sp == 0) return false;
  const std::string num = line.substr(0, sp);
  size_t t = sp;
  while (t < line.size() && line[t] == ' ') ++t;
  if (t >= line.size()) return false;
  // str_to_int answers -1 for text that is not a number; "-1" itself is a number.
  const int v = str_to_int(num);
  if (v == -1 && num != "-1") return false;
  *number = v;
  *text = line.substr(t);
  return true;
}

// Logs a refused line: the reason, then the file, line number and text of the line at `at`.
void refuse(xmap_class& m, const char* at, const std::string& why) {
  xer << "ERROR: menus file line refused: " << why << "\n";
  const char* resume = m.cursor;
  m.cursor = at;
  m.TXT_xer_line();
  m.cursor = resume;
}
}  // namespace

void mbar_class::mbar_read_menus(std::string folder, std::string name) {
  mbar_nuke_menus(2);
  const std::string path = folder + "menus/" + UTL_lang_get_folder(mnw.language) + name;
  xmap_class m(path);
  static const int versions[] = {1, 0};
  if (m.begin == nullptr || m.begin == m.end ||
      m.check_file(xmap_kind_text, versions, nullptr, nullptr) == 0) {
    m.close();
    RUVIDI_alert(wins.win_now, "Cannot open file!", path, "Trash this copy and re-install Velorn.",
                 "", t_fatal, __FILE__, __LINE__);
    return;
  }

  int slot = 0;
  for (;;) {
    std::string line;
    const char* at = m.cursor;
    m.TXT_str_scan_eoln(&line);
    if (line.empty()) break;
    int anchor = 0;
    std::string title;
    bool ok = split_line(line, &anchor, &title);
    if (!ok) {
      refuse(m, at, "a menu line needs an anchor number and a title");
    } else if (anchor != 0) {
      const int parent = anchor / 300, item = anchor % 300;
      ok = anchor > 0 && parent < mbar_popup_slot && size_t(parent) < menus.size() &&
           size_t(item) < menus[size_t(parent)].items.size();
      if (!ok) refuse(m, at, "anchor " + std::to_string(anchor) + " names no menu item");
    }
    if (ok) {
      if (!utf8_well_formed(title))
        xer << "ERROR: menu string " << title << " has invalid UTF8 characters.\n";
      mbar_create_menu(slot, anchor, title);
    }
    // The items, up to the record's "-". A refused menu line takes its items with it.
    int item = 0;
    for (;;) {
      std::string il;
      const char* item_at = m.cursor;
      m.TXT_str_scan_eoln(&il);
      if (il.empty() || il == "-") break;
      int id = 0;
      std::string text;
      if (!split_line(il, &id, &text)) {
        refuse(m, item_at, "an item line needs a command number and a text");
        continue;
      }
      if (ok) mbar_append_menu_item(slot, item++, id, text);
    }
    if (ok) ++slot;
    if (m.cursor >= m.end) break;
  }
  m.close();
}
