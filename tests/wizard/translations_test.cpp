// The shipped translation files: each loads without a faulty entry, all five hold the same
// texts, and plural forms come out as a reader of the language expects.
#include <gtest/gtest.h>

#include <set>

#include "runtime/globals.h"
#include "runtime/resource.h"
#include "runtime/translate.h"
#include "support/test_servers.h"
#include "wizard/text_format.h"

namespace {

struct ShippedTranslations : ::testing::Test {
  std::string dir = make_temp_dir("wiztr");
  std::string log_file = dir + "/log.txt";
  void SetUp() override {
    UTL_resource_set_folder(std::string(VELORN_SOURCE_DIR) + "/resources/app");
    if (xer.is_open()) xer.close();
    xer.clear();
    xer.open(log_file);
  }
  void TearDown() override {
    UTL_translate_clear();
    UTL_resource_set_folder("");
    xer.close();
    xer.clear();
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
