/*
 * Tests the translation layer: loading a language file from the fixture resource folder, looking
 * strings up in two tables, choosing plural forms per language, picking a default language from
 * the command line and locale variables, and helpers that read placeholders and undo escapes.
 * Fixture tests clear the loaded tables before and after each test and erase the options they set,
 * so translations, plural mode and options do not leak between tests. Findings are checked against
 * the captured main log, often compared whole.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "files/translate.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/resource.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"

namespace {

// Translation files come from tests/runtime/translations; the main log goes to a private file.
class Translate : public ::testing::Test {
 protected:
  // log() returns only what this test wrote, so exact comparisons fail on any extra message.
  LogCapture log_;

  void SetUp() override {
    // The folder is built from the source tree, so names like RESOURCE:Spanish.txt resolve
    // whatever the working directory is.
    UTL_resource_set_folder(std::string(VELORN_SOURCE_DIR) + "/tests/runtime/translations");
    UTL_translate_clear();
  }
  void TearDown() override {
    UTL_translate_clear();
    UTL_resource_set_folder("");
    // Options are erased rather than set to empty, because a present but empty "--missing_strings"
    // still turns missing-string logging on.
    cmdline.opts.erase("--lang");
    cmdline.opts.erase("--missing_strings");
  }
  std::string log() { return log_.text(); }
};

}  // namespace

TEST_F(Translate, LoaderStoresEntriesAndLogsEveryFaultyOne) {
  // The log is compared whole: each faulty entry gets exactly one message, and any extra or
  // reordered line fails the test.
  UTL_translate_load(1);
  EXPECT_EQ(has_translation, 1);
  EXPECT_EQ(plural_mode, 0);
  EXPECT_EQ(log(),
            " ==== CHANGING LANGUAGE TO: Fran\xC3\xA7" "ais. ====\n"
            "ERROR: language file line ' Quit====Quitter' does not have the same leading "
            "spaces.\n"
            "ERROR: language file line 'Empty====' missing right side translation.\n"
            "ERROR: language file line 'No splitter here' missing ==== splitter.\n"
            "ERROR: language file line 'Installing: %1:file%====Installation' has incorrect "
            "translated parameters.\n"
            "ERROR: language file line 'Bad \xFF byte====Mauvais' contains invalid UTF8 "
            "characters.\n"
            "ERROR: language file line 'Save|Saves the file{Help====Enregistrer|' does not have "
            "its help tips correctly formatted.\n"
            "ERROR: language file line 'Trailing ====Fin' does not have the same trailing "
            "spaces.\n"
            "ERROR: language file line 'Accept====Autre' is a second translation of "
            "Accept====Accepter\n");

  struct Case {
    const char* english;
    // Selects one of the two dictionaries; the same English text can hold a different entry in
    // each.
    int table;
    const char* want;
  } cases[] = {
      {"Accept", 0, "Accepter"},           // the first translation stays in force
      {"Cancel", 0, "Annuler"},            // a tab after the keyword works as a blank
      {" Quit", 0, "Quitter"},             // stored despite its finding
      {"x", 0, "y"},                       // one byte is a translation
      {"Empty", 0, "Empty"},               // dropped
      {"Installing: %1:file%", 0, "Installation"},
      {"Scanning %1:number% of %2:total% files.", 0,
       "Analyse : %2:total% fichiers, %1:number%."},
      {"Line\nbreak", 0, "Ligne\ncoupure"},  // escapes are undone on both sides
      {"Accept", 1, "Accepter (genitive)"},  // same English in the other table: no duplicate
      {"Not in the file", 0, "Not in the file"},
  };
  for (const Case& c : cases) EXPECT_EQ(UTL_translate_string(c.english, c.table), c.want);
  // The rejected second "Accept" entry must not be stored under a key that still carries the
  // splitter.
  EXPECT_EQ(dictionary[0].count("Accept===="), 0u);
}

TEST_F(Translate, MissingFileAndBadHeadersLeaveEnglish) {
  // With no file to load, has_translation drops to 0 and plural_mode falls back to 1.
  UTL_translate_load(5);  // no Spanish file among the fixtures
  EXPECT_EQ(has_translation, 0);
  EXPECT_EQ(plural_mode, 1);
  // A file whose header is not version 900 is refused the same way, so lookups return the English
  // unchanged.
  UTL_translate_load(4);  // version 800
  EXPECT_EQ(has_translation, 0);
  EXPECT_EQ(UTL_translate_string("Accept"), "Accept");
  EXPECT_EQ(log(),
            " ==== CHANGING LANGUAGE TO: Espa\xC3\xB1ol. ====\n"
            "Could not find translation file: RESOURCE:Spanish.txt; using English.\n"
            " ==== CHANGING LANGUAGE TO: Italiano. ====\n"
            "Translation file RESOURCE:Italian.txt is not version 900 or has a bad header.\n");
}

TEST_F(Translate, EmptyButValidFileTranslatesNothingAndLogsMissingTextsOnce) {
  cmdline.opts["--missing_strings"] = "";
  UTL_translate_load(2);
  EXPECT_EQ(has_translation, 1);
  EXPECT_EQ(log_missing, 1);
  // The second lookup adds no log line, so each missing text is logged once, written back with its
  // escapes.
  EXPECT_EQ(UTL_translate_string("Two\r\nlines"), "Two\r\nlines");
  EXPECT_EQ(UTL_translate_string("Two\r\nlines"), "Two\r\nlines");
  EXPECT_EQ(UTL_translate_string("Other"), "Other");
  EXPECT_EQ(log(),
            " ==== CHANGING LANGUAGE TO: Deutsch. ====\n"
            "STRING Two\\r\\nlines====Two\\r\\nlines\n"
            "STRING Other====Other\n");
  UTL_translate_clear();
  // After clearing, missing-string logging no longer applies, so "Third" is returned but never
  // logged.
  EXPECT_EQ(UTL_translate_string("Third"), "Third");
  EXPECT_EQ(log().find("Third"), std::string::npos);
}

TEST_F(Translate, RussianPluralsAndTheGenitiveWarning) {
  UTL_translate_load(3);
  EXPECT_NE(log().find("WARNING: language file line days====\xD0\xB4\xD0\xBD\xD1\x8F is provided "
                       "in genitive but not plural case.\n"),
            std::string::npos);
  const std::string singular = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB";
  const std::string genitive = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xB0";
  const std::string plural = "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB\xD0\xBE\xD0\xB2";
  // Under this file's plural mode, 2, 3, 4, 22 and 102 take the genitive, while 5, 11 to 20, 21, 0
  // and negatives take the plural.
  for (int n : {2, 3, 4, 22, 102}) EXPECT_EQ(UTL_translate_plural(n, "file", "files"), genitive);
  for (int n : {5, 11, 12, 14, 20, 21, 0, -3})
    EXPECT_EQ(UTL_translate_plural(n, "file", "files"), plural) << n;
  EXPECT_EQ(UTL_translate_plural(1, "file", "files"), singular);
  // Without a genitive line the plural serves.
  EXPECT_EQ(UTL_translate_plural(3, "folder", "folders"), "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBE\xD0\xBA");
}

TEST_F(Translate, FrenchAndEnglishPluralModes) {
  UTL_translate_load(1);
  // In this mode 0, 1 and negative counts take the singular; "x" has an entry, while "plural" has
  // none and comes back as is.
  EXPECT_EQ(UTL_translate_plural(0, "x", "plural"), "y");
  EXPECT_EQ(UTL_translate_plural(1, "x", "plural"), "y");
  EXPECT_EQ(UTL_translate_plural(-4, "x", "plural"), "y");
  EXPECT_EQ(UTL_translate_plural(2, "x", "plural"), "plural");
  UTL_translate_clear();
  EXPECT_EQ(UTL_translate_plural(0, "one", "many"), "many");
  EXPECT_EQ(UTL_translate_plural(1, "one", "many"), "one");
  plural_mode = 7;  // unknown modes behave as English
  EXPECT_EQ(UTL_translate_plural(0, "one", "many"), "many");
}

TEST_F(Translate, DefaultLanguage) {
  ScopedEnv env;
  env.set("LANGUAGE", nullptr);
  env.set("LC_ALL", nullptr);
  env.set("LC_MESSAGES", nullptr);
  env.set("LANG", nullptr);
  // No option and no locale variable set gives -1: no language chosen.
  EXPECT_EQ(UTL_get_default_language(), -1);

  cmdline.opts["--lang"] = "ru";
  EXPECT_EQ(UTL_get_default_language(), 3);
  // "RU" matches no code, so LANGUAGE decides; its entries are tried in order and de_CH yields 2
  // before fr is reached.
  cmdline.opts["--lang"] = "RU";  // codes are compared exactly: the system decides
  env.set("LANGUAGE", "pt_BR:de_CH:fr");
  EXPECT_EQ(UTL_get_default_language(), 2);
  cmdline.opts.erase("--lang");

  // A LANGUAGE list with no known code gives -1 here, yet falls through to LANG once LANG is set.
  env.set("LANGUAGE", "a:b");
  EXPECT_EQ(UTL_get_default_language(), -1);
  env.set("LANG", "es_ES.UTF-8");
  EXPECT_EQ(UTL_get_default_language(), 5);
  env.set("LC_ALL", "it_IT.UTF-8");  // the first locale variable that is set decides
  EXPECT_EQ(UTL_get_default_language(), 4);
  // "C" in LC_ALL decides even though LANG names Spanish, since the first variable that is set
  // wins.
  env.set("LC_ALL", "C");
  EXPECT_EQ(UTL_get_default_language(), -1);
}

TEST(Languages, TableRows) {
  std::vector<int> langs = {9, 9};
  // Whatever the vector held before does not appear in the result.
  EXPECT_EQ(UTL_lang_get_languages(langs), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(UTL_lang_get_button(0), "|English");
  EXPECT_EQ(UTL_lang_get_button(3), "|\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
  EXPECT_EQ(UTL_lang_get_folder(5), "Spanish/");
  // An index past the table yields an empty folder.
  EXPECT_EQ(UTL_lang_get_folder(6), "");
}

TEST(StringCheck, PlaceholderNumbersInOrder) {
  struct Case {
    const char* text;
    std::vector<int> want;
  } cases[] = {
      {"Scanning %1:number% of %2:total% files.", {1, 2}},
      {"%2:b%%1:a%", {2, 1}},
      {"%1:x% and %1:x% again", {1, 1}},
      {"100% done", {}},
      {"%0:zero% %x:name%", {}},
      {"% 3:blank%", {3}},
      {"Downloading %1:file%, currently %2:progress%% done", {1, 2}},
  };
  for (const Case& c : cases) {
    // Starting from 42 checks that numbers are appended; "100%", "%0:" and "%x:" add nothing,
    // while a blank before the digit still counts.
    std::vector<int> got = {42};
    UTL_string_check(c.text, got);
    std::vector<int> want = {42};
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(got, want) << c.text;
  }
}

TEST(StrUnescape, CrThenLf) {
  // Only \r and \n are undone: \t stays, and a doubled backslash is not collapsed, so its second
  // backslash joins the following n into a newline.
  std::string s = "a\\r\\nb\\\\nc\\t";
  str_unescape(s);
  EXPECT_EQ(s, "a\r\nb\\\nc\\t");
}
