// Languages, translation files and the lookup of translated texts.
#include "files/translate.h"

#include <stdlib.h>

#include <algorithm>

#include "files/xmap.h"
#include "platform/text_encoding.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/str_utils.h"
#include "runtime/string_sub.h"

// Rows follow the language index. Row 0 is never loaded because its file is null. Loading copies
// the row's plural_mode into the global, and the log prints the button from button + 1 to drop its
// '|'.
const lang_info_t kLangInfo[6] = {
    {"|English", "English/", nullptr, "en", 1},
    {"|Fran\xC3\xA7" "ais", "French/", "RESOURCE:French.txt", "fr", 0},
    {"|Deutsch", "German/", "RESOURCE:German.txt", "de", 1},
    {"|\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", "Russian/",
     "RESOURCE:Russian.txt", "ru", 2},
    {"|Italiano", "Italian/", "RESOURCE:Italian.txt", "it", 1},
    {"|Espa\xC3\xB1ol", "Spanish/", "RESOURCE:Spanish.txt", "es", 1},
};

std::unordered_map<std::string, std::string> dictionary[2];
int plural_mode = 1;
int has_translation = 0;
int log_missing = 0;
std::set<std::string> logged;

std::function<void(const std::string& label, std::string* left, std::string* right,
                   std::string* help)>
    UTL_label_parts_source;

namespace {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. Replacing "a" with "aa" in "aa" gives "aaaa" and then stops.
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
}

// Turns CR and LF into two-byte escapes, the form str_unescape reverses, so a logged text stays on
// one line.
std::string escaped(std::string s) {
  replace_all(s, "\r", "\\r");
  replace_all(s, "\n", "\\n");
  return s;
}

// The user's preferred languages, most wanted first.
std::vector<std::string> preferred_languages() {
  std::vector<std::string> out;
  // Each colon-separated piece is kept, empty ones too. For example, "de:fr" gives "de" and "fr";
  // pieces shorter than two bytes are skipped later in UTL_get_default_language.
  if (const char* list = getenv("LANGUAGE")) {
    std::string l = list;
    size_t start = 0;
    for (;;) {
      size_t colon = l.find(':', start);
      out.push_back(l.substr(start, colon == std::string::npos ? std::string::npos
                                                               : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  // The messages locale: the first of these that is set, as the C library picks it.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = getenv(name);
    if (v && *v) {
      out.push_back(v);
      break;
    }
  }
  return out;
}

// One entry of a translation file; `raw` is the text after the keyword and its one blank.
void take_entry(const std::string& raw, int table) {
  // Only a missing splitter, an empty right side or a repeated key drop the entry. Every other
  // fault is logged, and the entry is still stored.
  const std::string lead = "ERROR: language file line '";
  // The first "====" splits the line, so the value may contain "====" itself. For example,
  // "Open====Ouvrir" gives the key "Open" and the value "Ouvrir".
  size_t split = raw.find("====");
  if (split == std::string::npos) {
    xer << lead << raw << "' missing ==== splitter.\n";
    return;
  }
  std::string key = raw.substr(0, split);
  std::string value = raw.substr(split + 4);
  if (value.empty()) {
    xer << lead << raw << "' missing right side translation.\n";
    return;
  }
  // Unescaping comes before the checks, so the space counts and the stored key both see real CR
  // and LF bytes.
  str_unescape(key);
  str_unescape(value);

  // The sorted lists must be equal, so a translation may reorder placeholders but must use each
  // one as often as the key does. "%1:a% %2:b%" against "%2:b% %1:a%" passes.
  std::vector<int> pk, pv;
  UTL_string_check(key, pk);
  UTL_string_check(value, pv);
  std::sort(pk.begin(), pk.end());
  std::sort(pv.begin(), pv.end());
  if (pk != pv) xer << lead << raw << "' has incorrect translated parameters.\n";

  if (!utf8_well_formed(raw)) xer << lead << raw << "' contains invalid UTF8 characters.\n";

  // A part present in the English label must also be present in the translation; extra parts in
  // the translation go unreported.
  if (UTL_label_parts_source) {
    std::string kl, kr, kh, vl, vr, vh;
    UTL_label_parts_source(key, &kl, &kr, &kh);
    UTL_label_parts_source(value, &vl, &vr, &vh);
    if ((!kl.empty() && vl.empty()) || (!kr.empty() && vr.empty()) ||
        (!kh.empty() && vh.empty()))
      xer << lead << raw << "' does not have its help tips correctly formatted.\n";
  }

  if (UTL_count_leading(key) != UTL_count_leading(value))
    xer << lead << raw << "' does not have the same leading spaces.\n";
  if (UTL_count_trailing(key) != UTL_count_trailing(value))
    xer << lead << raw << "' does not have the same trailing spaces.\n";

  // The first entry for a key wins. A later one is logged beside the kept pair and dropped.
  auto found = dictionary[table].find(key);
  if (found != dictionary[table].end()) {
    xer << lead << raw << "' is a second translation of " << found->first << "===="
        << found->second << "\n";
    return;
  }
  dictionary[table].emplace(std::move(key), std::move(value));
}

}  // namespace

std::vector<int>& UTL_lang_get_languages(std::vector<int>& out) {
  // The result is always the six indices 0..5 in kLangInfo order.
  static const std::vector<int> available = {0, 1, 2, 3, 4, 5};
  out = available;
  return out;
}

std::string UTL_lang_get_folder(int lang) {
  return (lang >= 0 && lang < 6) ? kLangInfo[lang].folder : "";
}

std::string UTL_lang_get_button(int lang) {
  return (lang >= 0 && lang < 6) ? kLangInfo[lang].button : "";
}

int UTL_get_default_language() {
  std::vector<int> langs;
  UTL_lang_get_languages(langs);
  if (langs.empty()) return -1;
  // With a single language there is no choice, so neither "--lang" nor the environment is read.
  if (langs.size() == 1) return langs[0];
  if (cmdline.has_option("--lang")) {
    std::string want = cmdline.get_option("--lang");
    for (int l : langs)
      if (want == kLangInfo[l].code) return l;
  }
  // Earlier preferences win, and each matches on its first two bytes only. "fr_CA.UTF-8" selects
  // the row coded "fr", while "C" is too short and is skipped.
  for (const std::string& pref : preferred_languages()) {
    if (pref.size() < 2) continue;
    for (int l : langs)
      if (pref.compare(0, 2, kLangInfo[l].code) == 0) return l;
  }
  return -1;
}

void UTL_translate_clear() {
  dictionary[0].clear();
  dictionary[1].clear();
  logged.clear();
  has_translation = 0;
  log_missing = 0;
  plural_mode = 1;
}

void UTL_translate_load(int lang) {
  // An index outside 1..5 returns before anything is cleared, so the current tables stay as they
  // are.
  if (lang < 1 || lang > 5) return;  // English has no file
  const lang_info_t& row = kLangInfo[lang];
  xer << " ==== CHANGING LANGUAGE TO: " << (row.button + 1) << ". ====\n";
  // Tables are cleared before the file is opened, so a missing or bad file leaves untranslated
  // text, with plural_mode already set to the new language's mode.
  dictionary[0].clear();
  dictionary[1].clear();
  logged.clear();
  plural_mode = row.plural_mode;
  has_translation = 0;
  log_missing = 0;

  xmap_class file(row.file);
  if (file.begin == nullptr) {
    xer << "Could not find translation file: " << row.file << "; using English.\n";
    file.close();
    return;
  }
  // The accepted list holds only 900, followed by its terminating 0.
  static const int kVersions[] = {900, 0};
  if (file.check_file(xmap_kind_text, kVersions, "TRANSLATION", nullptr) != 900) {
    xer << "Translation file " << row.file << " is not version 900 or has a bad header.\n";
    file.close();
    return;
  }

  while (file.cursor < file.end) {
    int table;
    // With eol_ok 0 the keyword must be followed by a blank, so a bare "STRING" line falls through
    // and is skipped like any other line.
    if (file.TXT_str_scan_match("STRING", 0, 0))
      table = 0;
    else if (file.TXT_str_scan_match("GENITIVE", 0, 0))
      table = 1;
    else {
      file.TXT_str_scan_eoln(nullptr);  // any other line, blank ones too
      continue;
    }
    ++file.cursor;  // the one blank after the keyword; more belong to the text
    const char* s = file.cursor;
    while (file.cursor < file.end && *file.cursor != '\r' && *file.cursor != '\n' &&
           *file.cursor != '\0')
      ++file.cursor;
    // The text keeps its trailing blanks so take_entry can compare them. The loop after it steps
    // over line ends and the next line's leading blanks.
    std::string raw(s, file.cursor - s);
    while (file.cursor < file.end && is_separator(*file.cursor)) ++file.cursor;
    take_entry(raw, table);
  }

  // Only mode 2 ever looks up the genitive table, so only then are genitive entries without a
  // string entry reported.
  if (plural_mode == 2)
    for (const auto& kv : dictionary[1])
      if (dictionary[0].find(kv.first) == dictionary[0].end())
        xer << "WARNING: language file line " << kv.first << "====" << kv.second
            << " is provided in genitive but not plural case.\n";
  // Set only after the whole file has been read, so UTL_translate_string passes texts through
  // unchanged while loading.
  has_translation = 1;
  log_missing = cmdline.has_option("--missing_strings") ? 1 : 0;
  file.close();
}

std::string UTL_translate_string(const std::string& text, int table) {
  if (!has_translation) return text;
  // Any table value other than 1 selects the string table.
  const auto& dict = dictionary[(table == 1) ? 1 : 0];
  auto found = dict.find(text);
  if (found != dict.end()) return found->second;
  // Each missing text is logged once per load, as an entry whose two sides are the same escaped
  // English, ready to edit into a translation file.
  if (log_missing && logged.find(text) == logged.end()) {
    std::string e = escaped(text);
    xer << "STRING " << e << "====" << e << "\n";
    logged.insert(text);
  }
  return text;
}

std::string UTL_translate_plural(int count, const std::string& singular,
                                 const std::string& plural) {
  // Mode 0 uses the singular for counts up to 1, and the default mode for exactly 1. Mode 2 takes
  // the genitive for counts ending in 2..4 except 12..14: 23 takes it, 13 and 25 do not. When the
  // genitive is absent, the string-table plural is used.
  switch (plural_mode) {
    case 0:
      return UTL_translate_string(count <= 1 ? singular : plural, 0);
    case 2: {
      if (count == 1) return UTL_translate_string(singular, 0);
      int m10 = count % 10, m100 = count % 100;
      if (m10 >= 2 && m10 <= 4 && !(m100 >= 10 && m100 <= 20) &&
          dictionary[1].find(plural) != dictionary[1].end())
        return UTL_translate_string(plural, 1);
      return UTL_translate_string(plural, 0);
    }
    default:
      return UTL_translate_string(count == 1 ? singular : plural, 0);
  }
}

// A '%' counts only when a ':' and then another '%' follow somewhere later; "100% done" is passed
// over. When the parsed number is not above 0, scanning resumes one byte after that '%'.
void UTL_string_check(const std::string& text, std::vector<int>& numbers) {
  size_t s = 0;
  for (;;) {
    size_t p = text.find('%', s);
    if (p == std::string::npos) return;
    s = p + 1;
    size_t colon = text.find(':', p);
    if (colon == std::string::npos) continue;
    size_t q = text.find('%', colon);
    if (q == std::string::npos) continue;
    int n = UTL_placeholder_number(text.data() + p + 1, text.data() + text.size());
    if (n > 0) {
      numbers.push_back(n);
      s = q + 1;  // as the substitution would go on after an inserted value
    }
  }
}

void str_unescape(std::string& text) {
  replace_all(text, "\\r", "\r");
  replace_all(text, "\\n", "\n");
}
