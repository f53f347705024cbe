/*
 * Checks the text-scanning calls of xmap_class on small files: each case writes its bytes to a
 * temporary file, maps them through Scan, runs one call, then compares the result and the bytes
 * left between cursor and end. The cases cover whole-word matching, reading to a line end or a
 * separator, integer parsing with clamping, line numbering over LF, CR and CR LF files, and the
 * logged error line.
 */
#include <climits>

#include "files/xmap.h"
#include "files_fixture.h"

namespace {

// A reader over the given bytes; the folder lives as long as the reader.
struct Scan {
  TempDir dir;
  xmap_class m;
  explicit Scan(const std::string& bytes) {
    write_bytes(dir / "s.txt", bytes);
    m.retry(dir / "s.txt", 0, 0);
  }
  ~Scan() { m.close(); }
  // The unread part of the view; comparing it shows how far each call moved the cursor.
  std::string rest() const { return std::string(m.cursor, m.end); }
};

}  // namespace

// Leading blanks and tabs are passed over even when the word then fails, as "  SERVERS x" leaves
// "SERVERS x". A match must end at a blank, at the given delimiter, or at a line end or the end of
// data only when eol_ok is set. Case counts, a shorter text such as "SERV" never matches, and
// after a match the cursor stands right behind the word.
TEST(ScanMatch, WholeWordRules) {
  struct Case {
    std::string bytes;
    const char* word;
    int eol_ok;
    char delimiter;
    int want;
    std::string rest;
  } cases[] = {
      {"  SERVERS x\n", "SERVER", 1, 0, 0, "SERVERS x\n"},
      {"ENDOFLIST", "ENDOFLIST", 1, 0, 1, ""},
      {"ENDOFLIST", "ENDOFLIST", 0, 0, 0, "ENDOFLIST"},
      {"INS_VERSION\n", "INS_VERSION", 0, 0, 0, "INS_VERSION\n"},
      {"INS_VERSION 3\n", "INS_VERSION", 0, 0, 1, " 3\n"},
      {"BETA\r\n", "BETA", 1, 0, 1, "\r\n"},
      {"KEY,value", "KEY", 0, ',', 1, ",value"},
      {"KEY;value", "KEY", 0, ',', 0, "KEY;value"},
      {"key x", "KEY", 1, 0, 0, "key x"},
      {"\tSERVER\tname", "SERVER", 0, 0, 1, "\tname"},
      {"SERV", "SERVER", 1, 0, 0, "SERV"},
  };
  for (const Case& c : cases) {
    Scan s(c.bytes);
    EXPECT_EQ(s.m.TXT_str_scan_match(c.word, c.eol_ok, c.delimiter), c.want) << c.bytes;
    EXPECT_EQ(s.rest(), c.rest) << c.bytes;
  }
}

TEST(ScanEoln, KeepsInnerAndTrailingBlanksAndSkipsEmptyLines) {
  // After "abc  " the call passes the CR LF, the empty line and the two blanks that open the next
  // line, so the cursor waits on "def".
  Scan s("abc  \r\n\r\n  def\n");
  std::string out;
  s.m.TXT_str_scan_eoln(&out);
  EXPECT_EQ(out, "abc  ");
  EXPECT_EQ(s.rest(), "def\n");
  // A null output still moves past the line without storing it.
  s.m.TXT_str_scan_eoln(nullptr);
  EXPECT_EQ(s.m.cursor, s.m.end);
  s.m.TXT_str_scan_eoln(&out);  // at the end: empty, no read past it
  EXPECT_EQ(out, "");
}

TEST(ScanEoln, NulEndsALine) {
  Scan s(std::string("one\0two", 7));
  std::string out;
  s.m.TXT_str_scan_eoln(&out);
  EXPECT_EQ(out, "one");
  EXPECT_EQ(s.rest(), "two");
}

TEST(ScanSpace, WordsUpToSeparators) {
  Scan s("abc\tdef\nghi");
  std::string w;
  // The first call leaves the cursor on the tab; the next one skips it before reading, while a
  // line end is neither skipped nor read.
  s.m.TXT_str_scan_space(&w);
  EXPECT_EQ(w, "abc");
  EXPECT_EQ(*s.m.cursor, '\t');
  s.m.TXT_str_scan_space(&w);
  EXPECT_EQ(w, "def");
  s.m.TXT_str_scan_space(&w);  // standing on the line end
  EXPECT_EQ(w, "");
  EXPECT_EQ(*s.m.cursor, '\n');
}

// Worked: "12a" gives (1*10+2)*10 + ('a'-'0') = 120 + 49 = 169. A sign followed by a blank yields
// 0 and stops on the blank; in "-+5" the plus decides, giving 5; values too large clamp to INT_MAX
// or INT_MIN instead of wrapping.
TEST(IntScan, SignsDigitsAndStops) {
  struct Case {
    std::string bytes;
    int want;
    std::string rest;
  } cases[] = {
      {"- 5", 0, " 5"},
      {"-+5", 5, ""},
      {"-17 x", -17, " x"},
      {"  42\n", 42, "\n"},
      {"12a", 169, ""},  // every byte counts as a digit
      {"", 0, ""},
      {"7\r\n8", 7, "\r\n8"},
      {"99999999999999999999999", INT_MAX, ""},
      {"-99999999999999999999999", INT_MIN, ""},
      {"2147483647", INT_MAX, ""},
      {"-2147483648", INT_MIN, ""},
      {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", INT_MAX, ""},
  };
  for (const Case& c : cases) {
    Scan s(c.bytes);
    EXPECT_EQ(s.m.TXT_int_scan(), c.want) << c.bytes;
    EXPECT_EQ(s.rest(), c.rest) << c.bytes;
  }
}

TEST(LineNum, CountsLfCrAndCrLfFiles) {
  Scan crlf("one\r\ntwo\r\nthree\r\n");
  crlf.m.cursor = crlf.m.begin + 10;  // start of "three"
  EXPECT_EQ(crlf.m.TXT_line_num(), 3);
  Scan cr("a\rb\rc");
  cr.m.cursor = cr.m.end;
  EXPECT_EQ(cr.m.TXT_line_num(), 3);
  cr.m.cursor = cr.m.begin;
  EXPECT_EQ(cr.m.TXT_line_num(), 1);
}

TEST(XerLine, LogsPathLineNumberAndTheWholeLine) {
  LogCapture log;
  Scan s("first\nsecond line\nthird\n");
  s.m.cursor = s.m.begin + 17;  // on the line end of line 2
  s.m.TXT_xer_line();
  EXPECT_EQ(log.text(), s.dir / "s.txt" + ":2\nsecond line\n");
}
