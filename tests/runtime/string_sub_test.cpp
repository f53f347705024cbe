/*
 * Tests placeholder substitution of the form %n:name%, where n picks the n-th argument: numbers
 * outside the given arguments stay as written, substituted text is never scanned again, and huge
 * digit runs neither overflow nor wrap into a valid number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runtime/string_sub.h"

// A "%" not followed by a valid number:name% stays literal, as in "100% sure"; a leading blank or
// plus sign is allowed, text between the digits and the colon is skipped, and the same number may
// be used twice.
TEST(StringSub, Placeholders) {
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {"Installing: %1:file%", "Installing: A"},
      {"Downloading and installing %1:file%, currently %2:progress%% done with that file.",
       "Downloading and installing A, currently B% done with that file."},
      {"%3:too big% and %0:zero% and %x:nan%", "%3:too big% and %0:zero% and %x:nan%"},
      {"%1:a% twice %1:b%", "A twice A"},
      {"%2:b% before %1:a%", "B before A"},
      {"% 1:blank% %+2:plus%", "A B"},
      {"100% sure", "100% sure"},
      {"50% : no closing", "50% : no closing"},
      {"%1junk:name%", "A"},
      {"%-1:neg%", "%-1:neg%"},
      {"", ""},
      {"%%1:x%", "%A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UTL_string_sub(c.text, "A", "B"), c.expect) << c.text;
}

// A substituted argument that itself looks like a placeholder is copied as it is.
TEST(StringSub, ArgumentsAreNotSubstitutedAgain) {
  EXPECT_EQ(UTL_string_sub("[%1:x%] %2:y%", "%2:y%", "Z"), "[%2:y%] Z");
  EXPECT_EQ(UTL_string_sub("%1:a%%1:a%", "%1:a%"), "%1:a%%1:a%");
}

TEST(StringSub, AllArities) {
  const std::string t = "%1:a%%2:b%%3:c%%4:d%%5:e%%6:f%%7:g%";
  EXPECT_EQ(UTL_string_sub(t, "1"), "1%2:b%%3:c%%4:d%%5:e%%6:f%%7:g%");
  EXPECT_EQ(UTL_string_sub(t, "1", "2", "3"), "123%4:d%%5:e%%6:f%%7:g%");
  EXPECT_EQ(UTL_string_sub(t, "1", "2", "3", "4"), "1234%5:e%%6:f%%7:g%");
  EXPECT_EQ(UTL_string_sub(t, "1", "2", "3", "4", "5"), "12345%6:f%%7:g%");
  EXPECT_EQ(UTL_string_sub(t, "1", "2", "3", "4", "5", "6"), "123456%7:g%");
}

// Long runs of digits must neither overflow nor wrap round into a valid argument number.
TEST(StringSub, HugeNumbersDoNotWrap) {
  // 4294967297 wraps to 1 in 32 bits.
  EXPECT_EQ(UTL_string_sub("%4294967297:x%", "A"), "%4294967297:x%");
  const std::string digits(5000, '9');
  const std::string t = "%" + digits + ":x% %1:y%";
  EXPECT_EQ(UTL_string_sub(t, "A"), "%" + digits + ":x% A");
  const char big[] = "  -99999999999999999999";
  // A number too large to represent is clamped to -1000000, never a valid argument; leading blanks
  // and a sign are skipped, and parsing stops at the colon, so "\t+1:" gives 1.
  EXPECT_EQ(UTL_placeholder_number(big, big + sizeof big - 1), -1000000);
  const char one[] = "\t+1:";
  EXPECT_EQ(UTL_placeholder_number(one, one + sizeof one - 1), 1);
}
