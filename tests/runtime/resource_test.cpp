/*
 * Checks three groups of helpers: stripping a leading resource marker from a path, finding files
 * in the resource folder (the application's own or one set by the caller), and converting between
 * UTF-8 and UTF-16, including how broken or cut-short input is handled.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/resource.h"
#include "support/test_servers.h"

// Only the exact uppercase "RESOURCE:" at the very start counts; it is removed in place, and any
// other string is left as it was.
TEST(ResourcePath, Prefix) {
  struct Case {
    const char* in;
    bool accepted;
    const char* out;
  } cases[] = {
      {"RESOURCE:French.txt", true, "French.txt"},
      {"RESOURCE:", true, ""},
      {"resource:French.txt", false, "resource:French.txt"},
      {"RESOURCE", false, "RESOURCE"},
      {"RESOURCEX:a", false, "RESOURCEX:a"},
      {"", false, ""},
      {"/abs/RESOURCE:x", false, "/abs/RESOURCE:x"},
  };
  for (const auto& c : cases) {
    std::string p = c.in;
    EXPECT_EQ(UTL_path_is_resource(p), c.accepted) << c.in;
    EXPECT_EQ(p, c.out) << c.in;
  }
}

// The default folder is Contents/Resources inside the application folder; a missing or empty name
// gives an empty string, not a path.
TEST(ResourcePath, FindsFilesOfTheApplicationFolder) {
  const std::string res = std::string(VELORN_APP_DIR) + "/Contents/Resources/";
  EXPECT_EQ(UTL_resource_folder(), res);
  EXPECT_EQ(UTL_resource_get_file("DejaVuSans.ttf"), res + "DejaVuSans.ttf");
  EXPECT_EQ(UTL_resource_get_file("no such resource.txt"), "");
  EXPECT_EQ(UTL_resource_get_file(""), "");
}

// Setting a folder replaces the default, so the bundled font is no longer found; setting an empty
// folder ends the override.
TEST(ResourcePath, FolderCanBeSetAndReset) {
  const std::string dir = make_temp_dir("resource");
  write_text_file(dir + "/only here.txt", "x");
  UTL_resource_set_folder(dir);
  EXPECT_EQ(UTL_resource_get_file("only here.txt"), dir + "/only here.txt");
  EXPECT_EQ(UTL_resource_get_file("DejaVuSans.ttf"), "");
  UTL_resource_set_folder("");
  EXPECT_EQ(UTL_resource_get_file("only here.txt"), "");
  run_command("rm -rf '" + dir + "'");
}

// Each valid sequence turns into its code point; a character above U+FFFF becomes a surrogate
// pair, and a sequence cut short by the end of the input becomes U+FFFD.
TEST(Utf8To16, Conversions) {
  struct Case {
    std::string in;
    std::u16string expect;
  } cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", {0x00E9}},
      {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
      {"\xC3\x41", {0x00C1, 0x0041}},         // a lead byte followed by a letter
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xED\xB0\x80", {0xDC00}},             // an encoded surrogate passes through
      {"\x80" "a", {0x0000, 'a'}},            // continuation byte at the start
      {"a\x80\x80" "b", {'a', 'b'}},          // stray continuation bytes vanish
      {"\xF8" "a", {0x0000, 'a'}},
      {"\xFF", {0x0000}},
      {"", u""},
      // Cut short by the end: never read past the input.
      {"a\xC3", {'a', 0xFFFD}},
      {"\xE2\x82", {0xFFFD}},
      {"\xF0\x9F\x98", {0xFFFD}},
      {"\xE2\x41", {0xFFFD, 'A'}},
  };
  for (const auto& c : cases) {
    // Pre-filled with junk to show that the output is replaced, not appended to.
    std::u16string out = u"junk";
    string_utf_8_to_16(c.in, out);
    EXPECT_EQ(out, c.expect) << c.in;
  }
}

TEST(Utf8To16, TruncatedInputHasNoBytesBeyondIt) {
  // The input lives in a buffer of exactly its size, so a read past it shows up under ASan.
  for (const char* s : {"\xF0", "\xF0\x9F", "\xE2", "\xC3"}) {
    std::string in(s);
    in.shrink_to_fit();
    std::u16string out;
    string_utf_8_to_16(in, out);
    EXPECT_EQ(out, std::u16string(1, 0xFFFD));
  }
}

// Lone surrogates are written as three-byte sequences, and the other cases fall on the one-, two-
// and three-byte length limits.
TEST(Utf16To8, Conversions) {
  struct Case {
    std::u16string in;
    std::string expect;
  } cases[] = {
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {{0x00E9}, "\xC3\xA9"},
      {{0xDC00}, "\xED\xB0\x80"},
      {{'a', 0x07FF, 0x0800, 0xFFFF}, "a\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {{0xD83D}, "\xED\xA0\xBD"},  // a high surrogate at the very end
      {u"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "junk";
    string_utf_16_to_8(c.in, out);
    EXPECT_EQ(out, c.expect);
  }
}

// Text with two-, three- and four-byte characters comes back byte for byte after a conversion
// there and back.
TEST(Utf16To8, RoundTripOfValidText) {
  const std::string text = "h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
  std::u16string u;
  string_utf_8_to_16(text, u);
  std::string back;
  string_utf_16_to_8(u, back);
  EXPECT_EQ(back, text);
}
