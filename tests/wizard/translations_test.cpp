// The shipped translation files: each loads without a faulty entry, all five hold the same
// texts, every text the screens ask for is in them, and plural forms come out as a reader of the
// language expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/stg.h"
#include "engine/stops.h"
#include "files/translate.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/resource.h"
#include "runtime/url.h"
#include "shell/app.h"
#include "support/test_servers.h"
#include "support/log_capture.h"
#include "wizard/eula.h"
#include "wizard/text_format.h"

namespace {

// ---------------------------------------------------------------- texts the code asks for
// The keys are the English texts exactly as the code writes them. They are read from the
// sources: every string literal (adjacent literals joined) in the arguments of a call that
// translates them. A literal joined to something else with "+" is part of a text built at run
// time and is no key of its own.
struct asked_texts {
  std::map<std::string, std::string> where;                 // text -> first file asking for it
  std::vector<std::pair<std::string, std::string>> plurals;  // singular, plural
};

// The calls whose literal arguments are keys: the lookups, the mark of texts kept in tables, and
// the wizard helpers that translate their own arguments (step names, directory-fetch texts).
const char* const kTranslating[] = {"tr",       "UTL_translate_string", "UTL_translate_plural",
                                    "tr_later", "wiz_set_steps",        "wiz_directory_fetch_step"};

bool ident_char(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

// Skips a string or character literal starting at code[i] (a quote); returns the index after it.
size_t skip_quoted(const std::string& code, size_t i) {
  const char q = code[i++];
  while (i < code.size() && code[i] != q) i += code[i] == '\\' ? 2 : 1;
  return std::min(i + 1, code.size());
}

// The code with its comments replaced by blanks (literals kept as they are).
std::string without_comments(const std::string& code) {
  std::string out = code;
  for (size_t i = 0; i < out.size();) {
    if (out[i] == '"' || out[i] == '\'') {
      i = skip_quoted(out, i);
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

// The text of the literal at code[i] (a double quote), its escapes resolved.
std::string literal_text(const std::string& code, size_t i) {
  std::string out;
  const size_t end = skip_quoted(code, i) - 1;
  for (++i; i < end; ++i) {
    if (code[i] != '\\') {
      out += code[i];
      continue;
    }
    const char e = code[++i];
    if (e == 'n') out += '\n';
    else if (e == 'r') out += '\r';
    else if (e == 't') out += '\t';
    else if (e == 'x') {
      int v = 0;
      while (i + 1 < end && std::isxdigit((unsigned char)code[i + 1]))
        v = v * 16 + std::stoi(std::string(1, code[++i]), nullptr, 16);
      out += (char)v;
    } else {
      out += e;  // \\ \" \'
    }
  }
  return out;
}

char prev_nonblank(const std::string& code, size_t i) {
  while (i > 0 && std::isspace((unsigned char)code[i - 1])) --i;
  return i > 0 ? code[i - 1] : '\0';
}
char next_nonblank(const std::string& code, size_t i) {
  while (i < code.size() && std::isspace((unsigned char)code[i])) ++i;
  return i < code.size() ? code[i] : '\0';
}

void scan_source(const std::string& source, const std::string& file, asked_texts& out) {
  const std::string code = without_comments(source);
  for (const char* name : kTranslating) {
    const std::string n = name;
    for (size_t at = code.find(n); at != std::string::npos; at = code.find(n, at + 1)) {
      if ((at > 0 && ident_char(code[at - 1])) || ident_char(code[at + n.size()])) continue;
      size_t i = at + n.size();
      if (next_nonblank(code, i) != '(') continue;
      i = code.find('(', i) + 1;
      // The arguments, to the matching parenthesis; each run of adjacent literals is one text.
      std::vector<std::string> runs;
      for (int depth = 1; i < code.size() && depth > 0;) {
        const char c = code[i];
        if (c == '\'') {
          i = skip_quoted(code, i);
        } else if (c == '"') {
          const size_t start = i;
          std::string text;
          for (;;) {
            text += literal_text(code, i);
            i = skip_quoted(code, i);
            if (next_nonblank(code, i) != '"') break;
            while (code[i] != '"') ++i;
          }
          if (prev_nonblank(code, start) != '+' && next_nonblank(code, i) != '+')
            runs.push_back(text);
        } else {
          depth += (c == '(' || c == '{' || c == '[') - (c == ')' || c == '}' || c == ']');
          ++i;
        }
      }
      for (const std::string& t : runs) out.where.emplace(t, file);
      if (n == "UTL_translate_plural" && runs.size() == 2) out.plurals.emplace_back(runs[0], runs[1]);
    }
  }
}

// The texts asked for anywhere in the program: the installer's screens, the engine's questions,
// the shell's alerts, questions, window titles and key editor, the OpenGL alerts and the widgets.
asked_texts texts_of_the_screens() {
  asked_texts out;
  const std::filesystem::path src = std::filesystem::path(VELORN_SOURCE_DIR) / "src";
  for (const auto& e : std::filesystem::recursive_directory_iterator(src)) {
    if (e.path().extension() != ".cpp") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    scan_source(ss.str(), std::filesystem::relative(e.path(), VELORN_SOURCE_DIR).string(), out);
  }
  return out;
}

struct ShippedTranslations : ::testing::Test {
  std::string dir = make_temp_dir("wiztr");
  std::string log_file = dir + "/log.txt";
  LogCapture log_{log_file};
  void SetUp() override { UTL_resource_set_folder(std::string(VELORN_SOURCE_DIR) + "/resources/app"); }
  void TearDown() override {
    UTL_translate_clear();
    UTL_resource_set_folder("");
    run_command("rm -rf '" + dir + "'");
  }
};

TEST_F(ShippedTranslations, EveryFileLoadsCleanAndHoldsTheSameTexts) {
  std::set<std::string> first_keys;
  for (int lang = 1; lang <= 5; ++lang) {
    run_command("truncate -s 0 '" + log_file + "'");
    xer.seekp(0);
    UTL_translate_load(lang);
    xer.flush();
    std::string log = read_text_file(log_file);
    // Only the language-change line: no faulty entry, mismatched placeholder or blank.
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << kLangInfo[lang].file << "\n" << log;
    EXPECT_EQ(log.find("does not"), std::string::npos) << kLangInfo[lang].file << "\n" << log;
    EXPECT_EQ(log.find("second translation"), std::string::npos) << log;
    ASSERT_EQ(has_translation, 1) << kLangInfo[lang].file;
    std::set<std::string> keys;
    for (const auto& kv : dictionary[0]) keys.insert(kv.first);
    if (lang == 1)
      first_keys = keys;
    else
      EXPECT_EQ(keys, first_keys) << kLangInfo[lang].file;
  }
  EXPECT_GT(first_keys.size(), 100u);
}

// The scan reads what the code hands to the translating calls, and nothing else.
TEST(ScreenTextScan, FindsTheKeysOfCallsTablesAndPlurals) {
  const std::string code = R"code(
    // tr("a comment is no key")
    s.title = tr("Joined "
                 "text\n\nwith \"quotes\" (and parentheses)");
    s.text = UTL_string_sub(tr("Copy %1:name%."), name);  /* tr("nor is this") */
    s.text = tr(p.title) + tr("Built " + name) + tr(name + ".");
    int n = UTL_translate_plural(count, "%1:n% file", "%1:n% files");
    static const row_t rows[] = {{tr_later("Kept in a table"), 3}, {"not marked", 4}};
    wiz_set_steps({{"Step One", first}, {"Step Two", second}});
    const char* plain = "no call";
    std::string attr(const char* s) { return UTL_translate_string(s); }
    xer << UTL_translate_string(gone ? "Deleting" : "Installing") << "\n";
  )code";
  asked_texts found;
  scan_source(code, "f.cpp", found);
  std::set<std::string> texts;
  for (const auto& kv : found.where) texts.insert(kv.first);
  EXPECT_EQ(texts, (std::set<std::string>{
                       "Joined text\n\nwith \"quotes\" (and parentheses)", "Copy %1:name%.",
                       "%1:n% file", "%1:n% files", "Kept in a table", "Step One", "Step Two",
                       "Deleting", "Installing"}));
  ASSERT_EQ(found.plurals.size(), 1u);
  EXPECT_EQ(found.plurals[0], std::make_pair(std::string("%1:n% file"), std::string("%1:n% files")));
}

// A text a screen shows without its translation reads as English in the middle of a translated
// screen; a plural without its Russian genitive reads "2 файлов".
TEST_F(ShippedTranslations, EveryTextTheScreensAskForIsTranslated) {
  const asked_texts asked = texts_of_the_screens();
  // The scan reaches into the flows and into the texts kept in tables.
  ASSERT_GT(asked.where.size(), 200u);
  EXPECT_EQ(asked.where.count("Repairing Velorn - Checking DVD"), 1u);
  EXPECT_EQ(asked.where.count("Check Servers"), 1u);
  // ... and past the installer: the key editor, the alert titles and the OpenGL alerts.
  EXPECT_EQ(asked.where.count("|-custom cmnds from plugins"), 1u);
  EXPECT_EQ(asked.where.count("BE ADVISED"), 1u);
  EXPECT_EQ(asked.where.count("You do not have OpenGL drivers installed!"), 1u);
  EXPECT_EQ(asked.where.count("Velorn has run out of video card memory."), 1u);
  for (int lang = 1; lang <= 5; ++lang) {
    UTL_translate_load(lang);
    ASSERT_EQ(has_translation, 1) << kLangInfo[lang].file;
    std::string missing;
    for (const auto& kv : asked.where)
      if (!dictionary[0].count(kv.first)) missing += kv.second + ": \"" + kv.first + "\"\n";
    if (lang == 3)
      for (const auto& p : asked.plurals)
        if (!dictionary[1].count(p.second)) missing += "GENITIVE \"" + p.second + "\"\n";
    EXPECT_EQ(missing, "") << kLangInfo[lang].file;
  }
}

// Each language has its own licence with every numbered clause of the English one, so a reader
// accepts the same terms in any language.
TEST_F(ShippedTranslations, EveryLanguageHasTheWholeLicence) {
  // The numbers that open a paragraph ("\n\n7. "), in order.
  auto clauses = [](const std::string& text) {
    std::vector<int> out;
    for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2)) {
      const size_t dot = text.find(". ", at + 2);
      const std::string n = text.substr(at + 2, dot == std::string::npos ? 0 : dot - at - 2);
      if (!n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), ::isdigit))
        out.push_back(std::stoi(n));
    }
    return out;
  };
  const std::string english = eula_license_text(0);
  const std::vector<int> english_clauses = clauses(english);
  ASSERT_EQ(english_clauses.size(), 11u);
  for (int lang = 1; lang <= 5; ++lang) {
    const std::string text = eula_license_text(lang);
    EXPECT_NE(text, english) << kLangInfo[lang].file;
    EXPECT_EQ(clauses(text), english_clauses) << kLangInfo[lang].file;
  }
}

// The stop for files newer than this updater names the site of the site settings, whichever it
// is, in the user's language; the page it opens is the configured one.
TEST_F(ShippedTranslations, NewFormatStopNamesTheConfiguredSite) {
  const std::string old_site = engine_site_name, old_page = engine_download_page;
  engine_site_name = "mirror.example.org";
  engine_download_page = "https://mirror.example.org/get/";
  std::vector<std::string> opened;
  go_to_URL_opener = [&](const std::string& address) { opened.push_back(address); };
  cmdline.opts["--qa_script"] = "";  // the alert is logged, not shown
  const struct {
    int lang;
    const char* line;
  } cases[] = {
      {0, "No problem... grab it at the download section of mirror.example.org."},
      {2, "Kein Problem... Sie finden ihn im Download-Bereich von mirror.example.org."},
      {3, "Не беда... возьмите его в разделе загрузок на mirror.example.org."},
  };
  for (const auto& c : cases) {
    if (c.lang)
      UTL_translate_load(c.lang);
    else
      UTL_translate_clear();
    run_command("truncate -s 0 '" + log_file + "'");
    xer.seekp(0);
    new_format("Custom Scenery/x.dsf");
    xer.flush();
    const std::string log = read_text_file(log_file);
    EXPECT_NE(log.find(c.line), std::string::npos) << c.lang << "\n" << log;
    EXPECT_EQ(log.find("%1:"), std::string::npos) << log;
    EXPECT_EQ(stg.format_stop, 2);
    app_done = 0;
    stg.format_stop = 0;
  }
  EXPECT_EQ(opened, std::vector<std::string>(3, "https://mirror.example.org/get/"));
  cmdline.opts.erase("--qa_script");
  go_to_URL_opener = nullptr;
  engine_site_name = old_site;
  engine_download_page = old_page;
}

TEST_F(ShippedTranslations, PluralFormsPerLanguage) {
  UTL_translate_load(3);  // Russian: 1, 2-4 and 5+ take three forms
  EXPECT_EQ(get_time_str_one_unit(1), "1 секунда");
  EXPECT_EQ(get_time_str_one_unit(3), "3 секунды");
  EXPECT_EQ(get_time_str_one_unit(5), "5 секунд");
  EXPECT_EQ(get_time_str_one_unit(12), "12 секунд");
  EXPECT_EQ(rate_str(22), "22 килобайта/с");
  UTL_translate_load(1);  // French: 0 and 1 are singular
  EXPECT_EQ(get_time_str_one_unit(0), "0 seconde");
  EXPECT_EQ(get_time_str_one_unit(2), "2 secondes");
  UTL_translate_load(2);
  EXPECT_EQ(get_time_str_one_unit(7200), "2 Stunden");
}

}  // namespace
