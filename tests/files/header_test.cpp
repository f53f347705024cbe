/*
 * Tests xmap_class::check_file, which checks a text or binary header against a list of accepted
 * versions and leaves the cursor on the data after it. It also tests ouf_open, which writes the
 * matching header when creating a file. The check helper maps a temporary file, runs the check and
 * returns the version with the bytes from the cursor on. A text header is a letter line and a "<n>
 * version" line, with an optional keyword line after; a binary header is a letter and a 32-bit
 * version whose byte order sets swapped.
 */
#include <sys/stat.h>

#include "files/xmap.h"
#include "files_fixture.h"

namespace {

struct HeaderResult {
  int version;
  std::string rest;  // the bytes from the cursor on
};

HeaderResult check(const std::string& bytes, const int* versions, const char* keyword,
                   std::string* comment = nullptr) {
  TempDir t;
  write_bytes(t / "h.txt", bytes);
  xmap_class m(t / "h.txt");
  HeaderResult r;
  r.version = m.check_file(xmap_kind_text, versions, keyword, comment);
  r.rest = m.begin ? std::string(m.cursor, m.end) : std::string();
  m.close();
  return r;
}

// Each version list ends in 0.
const int k10[] = {10, 0};
const int k1000[] = {1000, 0};
const int k900or1000[] = {900, 1000, 0};

}  // namespace

TEST(CheckFile, TextHeaderTable) {
  struct Case {
    const char* name;
    std::string bytes;
    const int* versions;
    const char* keyword;
    int want;
    std::string rest;  // checked when want != 0
  } cases[] = {
      {"plain", "I\n10 version\n_pref 1\n", k10, nullptr, 10, "_pref 1\n"},
      {"letter A", "A\n10 version\n_pref 1\n", k10, nullptr, 10, "_pref 1\n"},
      {"letter I with text after it", "I made by hand\n10 version\nx", k10, nullptr, 10, "x"},
      {"other letter", "B\n10 version\n_pref 1\n", k10, nullptr, 0, ""},
      {"all on line one", "I 10 version\n_pref 1\n", k10, nullptr, 0, ""},
      {"byte-order mark", "\xEF\xBB\xBFI\n10 version\nx", k10, nullptr, 10, "x"},
      {"only the mark", "\xEF\xBB\xBF", k10, nullptr, 0, ""},
      {"blank lines", "I\r\n\r\n  10 version\r\n\r\n\tINSTALLER\r\n\r\ndata", k1000, "INSTALLER",
       0, ""},
      {"blank lines, right version", "I\r\n\r\n  1000 version\r\n\n\n\tINSTALLER\r\n\r\ndata",
       k1000, "INSTALLER", 1000, "data"},
      {"minus version", "I\n-1000 version\nINSTALLER\n", k1000, "INSTALLER", 0, ""},
      {"plus version", "I\n+1000 version\nINSTALLER\nd", k1000, "INSTALLER", 1000, "d"},
      {"no blank before the word", "I\n1000version\nINSTALLER\n", k1000, "INSTALLER", 0, ""},
      {"version not listed", "I\n999 version\n", k900or1000, nullptr, 0, ""},
      {"second listed version", "I\n1000 version\n", k900or1000, nullptr, 1000, ""},
      {"keyword with a letter more", "I\n1000 version\nINSTALLERS\n", k1000, "INSTALLER", 0,
       ""},
      {"keyword at the very end", "I\n1000 version\nINSTALLER", k1000, "INSTALLER", 1000, ""},
      {"keyword line with more words", "I\n1000 version\nINSTALLER more words\nline",
       k1000, "INSTALLER", 1000, "line"},
      {"keyword case counts", "I\n1000 version\ninstaller\n", k1000, "INSTALLER", 0, ""},
      {"version zero never accepted", "I\n0 version\n", k10, nullptr, 0, ""},
      {"crafted long version saturates", "I\n99999999999999999999999999 version\n", k10,
       nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    HeaderResult r = check(c.bytes, c.versions, c.keyword);
    EXPECT_EQ(r.version, c.want) << c.name;
    if (c.want != 0) {
      EXPECT_EQ(r.rest, c.rest) << c.name;
    }
  }
}

TEST(CheckFile, KeywordMismatchLeavesTheCursorOnTheLine) {
  // On a keyword mismatch the cursor is past that line's blanks, at the word that failed.
  HeaderResult r = check("I\n1000 version\n  INSTALLERS\n", k1000, "INSTALLER");
  EXPECT_EQ(r.version, 0);
  EXPECT_EQ(r.rest, "INSTALLERS\n");
}

TEST(CheckFile, CommentIsTheRestOfTheVersionLine) {
  std::string comment;
  // The comment is what follows the number and its blank up to the line end, with CR excluded and
  // trailing spaces kept.
  HeaderResult r = check("I\n10 version by hand  \r\nx", k10, nullptr, &comment);
  EXPECT_EQ(r.version, 10);
  EXPECT_EQ(comment, "version by hand  ");
}

TEST(CheckFile, BinaryHeaders) {
  TempDir t;
  static const int k7[] = {7, 0};
  write_bytes(t / "le", std::string("i\x07\x00\x00\x00rest", 9));
  write_bytes(t / "be", std::string("a\x00\x00\x00\x07", 5));
  write_bytes(t / "short", std::string("i\x07", 2));
  write_bytes(t / "bad", std::string("x\x07\x00\x00\x00", 5));
  xmap_class le(t / "le"), be(t / "be"), sh(t / "short"), bad(t / "bad");
  // "i" then 07 00 00 00 reads as 7 with swapped 0, and "a" then 00 00 00 07 reads as 7 with
  // swapped 1. Two bytes, or any other letter, give 0.
  EXPECT_EQ(le.check_file(xmap_kind_binary, k7, nullptr, nullptr), 7);
  EXPECT_EQ(le.swapped, 0);
  EXPECT_EQ(std::string(le.cursor, le.end), "rest");
  EXPECT_EQ(be.check_file(xmap_kind_binary, k7, nullptr, nullptr), 7);
  EXPECT_EQ(be.swapped, 1);
  EXPECT_EQ(sh.check_file(xmap_kind_binary, k7, nullptr, nullptr), 0);
  EXPECT_EQ(bad.check_file(xmap_kind_binary, k7, nullptr, nullptr), 0);
}

TEST(CheckFile, EmptyAndMissingFilesLeaveSwappedAlone) {
  TempDir t;
  write_bytes(t / "empty", "");
  xmap_class e(t / "empty"), m(t / "missing");
  e.swapped = m.swapped = 5;
  // An empty or missing file returns 0 and leaves swapped at its earlier value.
  EXPECT_EQ(e.check_file(xmap_kind_binary, k10, nullptr, nullptr), 0);
  EXPECT_EQ(m.check_file(xmap_kind_text, k10, nullptr, nullptr), 0);
  EXPECT_EQ(e.swapped, 5);
  EXPECT_EQ(m.swapped, 5);
}

TEST(CheckFileDeathTest, BadKind) {
  TempDir t;
  write_bytes(t / "f", "I\n10 version\n");
  // A kind other than text or binary stops the program.
  EXPECT_DEATH(
      {
        xmap_class m(t / "f");
        m.check_file(10002, k10, nullptr, nullptr);
      },
      "Bad check_file type!");
}

TEST(OufOpen, WritesTheTextHeaderAndReadsBack) {
  TempDir t;
  std::ofstream out;
  ASSERT_EQ(ouf_open(&out, t / "prefs.PRF", xmap_kind_text, 10, "no-copyright-string"), 1);
  out << 1.5f << "\n";
  out.close();
  // The three-letter extension is written in lower case.
  EXPECT_EQ(read_text_file(t / "prefs.prf"), "I\n10 version\n1.500000\n");

  std::ofstream noted;
  ASSERT_EQ(ouf_open(&noted, t / "n.txt", xmap_kind_text, 1000, " (c) someone"), 1);
  noted.close();
  EXPECT_EQ(read_text_file(t / "n.txt"), "I\n1000 version (c) someone\n");

  xmap_class m(t / "n.txt");
  EXPECT_EQ(m.check_file(xmap_kind_text, k1000, nullptr, nullptr), 1000);
}

TEST(OufOpen, BinaryHeader) {
  TempDir t;
  std::ofstream out;
  ASSERT_EQ(ouf_open(&out, t / "b.bin", xmap_kind_binary, 0x01020304, "no-copyright-string"), 1);
  out.close();
  // The binary header is the letter i and the version in little-endian order, so 0x01020304 is
  // written as 04 03 02 01.
  EXPECT_EQ(read_text_file(t / "b.bin"), std::string("i\x04\x03\x02\x01", 5));
}

TEST(OufOpen, MakesTheOneMissingFolder) {
  TempDir t;
  std::ofstream out;
  // One missing parent folder is made.
  ASSERT_EQ(ouf_open(&out, t / "new/file.txt", xmap_kind_text, 10, "no-copyright-string"), 1);
  out.close();
  EXPECT_EQ(read_text_file(t / "new/file.txt"), "I\n10 version\n");
}

TEST(OufOpen, MissingGrandparentWarnsAndFails) {
  TempDir t;
  LogCapture log;
  std::ofstream out;
  // A missing grandparent makes the call return 0, leave the stream failed and closed, log the
  // message and make no folder at all.
  EXPECT_EQ(ouf_open(&out, t / "a/b/file.txt", xmap_kind_text, 10, "no-copyright-string"), 0);
  EXPECT_FALSE(out.is_open());
  EXPECT_TRUE(out.fail());
  EXPECT_NE(log.text().find("I could not save the file!"), std::string::npos);
  struct stat st;
  EXPECT_NE(stat((t / "a").c_str(), &st), 0);
}
