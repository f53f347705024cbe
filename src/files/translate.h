// Languages and translation. The interface is written in English; every text the installer
// shows goes through UTL_translate_string (or UTL_translate_plural for counts) and then the
// placeholder substitution. A language's translation file is loaded once at start-up.
//
// Everything here runs on the main thread; the tables are written only by load and clear.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// One row of the language table, indexed by the language index 0..5.
struct lang_info_t {
  const char* button;  // "|" + the language's own name
  const char* folder;  // per-language folder name, "English/" ...
  const char* file;    // "RESOURCE:French.txt" ..., null for English
  const char* code;    // two lower-case letters
  int plural_mode;     // 0 French, 1 English/German/Italian/Spanish, 2 Russian
};
extern const lang_info_t kLangInfo[6];

// The translation state.
extern std::unordered_map<std::string, std::string> dictionary[2];  // 0 strings, 1 genitive
extern int plural_mode;      // of the current language, 1 at start
extern int has_translation;  // 1 once a file was read to its end
extern int log_missing;      // 1 when untranslated texts are logged ("--missing_strings")
extern std::set<std::string> logged;  // texts logged as missing since the last load or clear

// Replaces `out` with the available language indices (0..5 in order) and returns it.
std::vector<int>& UTL_lang_get_languages(std::vector<int>& out);
// The folder / button label of language 0..5 ("" outside that range).
std::string UTL_lang_get_folder(int lang);
std::string UTL_lang_get_button(int lang);

// The start-up language: "--lang" when its value is a language code (exact), else the first of
// the user's preferred languages (the LANGUAGE list, then the messages locale from LC_ALL,
// LC_MESSAGES or LANG) whose first two bytes are a code; -1 when nothing matches.
int UTL_get_default_language();

// How the widgets split a label into its left and right texts and its help tip; the shell
// installs the widgets' rule at start-up. The loader checks with it that a translation keeps the
// parts of its English text; empty, that check is skipped.
extern std::function<void(const std::string& label, std::string* left, std::string* right,
                          std::string* help)>
    UTL_label_parts_source;

// Loads the translation file of language 1..5, logging every faulty entry; a missing file or a
// bad header is logged and leaves the program in English.
void UTL_translate_load(int lang);
// Back to English: empty tables, nothing translated or logged.
void UTL_translate_clear();

// The translation of `text` from the string table (0) or the genitive table (1), or the text
// itself. With "--missing_strings" an untranslated text is logged once as a ready-made entry.
std::string UTL_translate_string(const std::string& text, int table = 0);
// The translated form that `count` calls for in the current language.
std::string UTL_translate_plural(int count, const std::string& singular,
                                 const std::string& plural);
// Marks an English text kept in a table and translated only where it is shown. It changes
// nothing at run time; the tests find the texts that need translations by it.
constexpr const char* tr_later(const char* text) { return text; }

// Appends the number of every placeholder of the text ("%1:name%") that is above 0, in order.
void UTL_string_check(const std::string& text, std::vector<int>& numbers);
// "\r" (backslash, r) becomes CR, then "\n" (backslash, n) becomes LF, in place.
void str_unescape(std::string& text);
