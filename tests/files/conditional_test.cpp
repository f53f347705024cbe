/*
 * Tests the scanner that filters IF, ELSE IF, ELSE and ENDIF directives out of a mapped text file
 * against a table of named flags, and the header check of io_file. Each scanner case writes its
 * text to a temporary file, maps it and builds the scanner over the map. It then reads one line
 * and asks the scanner to move on, in turn, and compares the lines read with the expected list.
 * Log captures check the messages for unknown names and misplaced directives.
 */
#include "files/conditional.h"
#include "files_fixture.h"

namespace {

// A is set and B is not; the entry with a null name ends the table.
const conditional_t kAB[] = {{"A", 1}, {"B", 0}, {nullptr, 0}};

// Every line the scanner hands out, in order, each read with TXT_str_scan_eoln.
std::vector<std::string> lines_of(const std::string& text, const conditional_t* table) {
  TempDir t;
  write_bytes(t / "c.txt", text);
  xmap_class m(t / "c.txt");
  std::vector<std::string> out;
  // The scanner is built before the first read, so a directive on the first line is already
  // consumed: for "IF A keep this" the first line read is "keep this".
  conditional_scanner scan(&m, table);
  while (m.cursor < m.end) {
    std::string line;
    m.TXT_str_scan_eoln(&line);
    out.push_back(line);
    if (!scan.scan_more()) break;
  }
  m.close();
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

// A taken directive line yields what follows its keywords, often "", while ENDIF lines yield
// nothing: in "if not taken" the "" is what follows ELSE, and "indented directives" hands out only
// "y".
TEST(ConditionalScanner, IfElseTable) {
  struct Case {
    const char* name;
    std::string text;
    Lines want;
    const conditional_t* table;
  } cases[] = {
      {"if taken", "IF A\nx\nELSE\ny\nENDIF\n", {"", "x"}, kAB},
      {"if not taken", "IF NOT A\nx\nELSE\ny\nENDIF\n", {"", "y"}, kAB},
      {"else-if chain, first", "IF A\nx\nELSE IF A\ny\nELSE\nz\nENDIF\n", {"", "x"}, kAB},
      {"else-if chain, second", "IF B\nx\nELSE IF A\ny\nELSE\nz\nENDIF\n", {"", "y"}, kAB},
      {"else-if chain, last", "IF B\nx\nELSE IF B\ny\nELSE\nz\nENDIF\n", {"", "z"}, kAB},
      {"rest of the directive line", "IF A keep this\nx\nENDIF\n", {"keep this", "x"}, kAB},
      {"nested inside inactive",
       "IF B\nIF A\nin\nELSE\nalt\nENDIF\nELSE\nout\nENDIF\ntail\n",
       {"", "out", "tail"}, kAB},
      {"not directives", "IFX\nENDIFS\nIF\n  ELSEWHERE\n", {"IFX", "ENDIFS", "IF", "ELSEWHERE"},
       kAB},
      {"file ends inside a block", "IF A\nx", {"", "x"}, kAB},
      {"indented directives", "  IF B\nx\n\tENDIF\ny\n", {"y"}, kAB},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text, c.table), c.want) << c.name;
}

TEST(ConditionalScanner, UnknownNamesCountAsTrueAndAreLogged) {
  LogCapture log;
  // The unknown name is not consumed, so it comes back as the rest of the directive line.
  EXPECT_EQ(lines_of("IF NOT Q\nx\nENDIF\n", kAB), (Lines{"Q", "x"}));
  std::string text = log.text();
  EXPECT_NE(text.find("ERROR: unknown variable for IF statement.\n"), std::string::npos);
  EXPECT_NE(text.find("c.txt:1\nIF NOT Q\n"), std::string::npos);
}

TEST(ConditionalScanner, MisplacedElseAndEndifAreReportedAndIgnored) {
  LogCapture log;
  // The second ELSE is warned about and its lines are dropped along with the first ELSE's, so only
  // x and w remain.
  EXPECT_EQ(lines_of("IF A\nx\nELSE\ny\nELSE\nz\nENDIF\nw\n", kAB), (Lines{"", "x", "w"}));
  // Unmatched ENDIF and ELSE are warned about and then read as lines whose remainder, empty here,
  // is handed out.
  EXPECT_EQ(lines_of("ENDIF\nafter\nELSE\nmore\n", kAB), (Lines{"", "after", "", "more"}));
  std::string text = log.text();
  EXPECT_NE(text.find("WARNING: more than one ELSE statement for an IF statement.\n"),
            std::string::npos);
  EXPECT_NE(text.find("WARNING: ENDIF in file is not matched by an IF statement.\n"),
            std::string::npos);
  EXPECT_NE(text.find("WARNING: ELSE statement is not inside an IF statement.\n"),
            std::string::npos);
}

TEST(IoFile, ReadsCheckedFilesAndWritesHeaders) {
  TempDir t;
  // Version lists end with 0; writing with k5 puts "5 version" into the header.
  static const int k5[] = {5, 0};
  static const int k6[] = {6, 0};
  io_file out;
  ASSERT_EQ(out.xmap_io_open(1, t / "d.txt", xmap_kind_text, k5), 1);
  out.writer << "payload\n";
  out.xmap_io_close();
  EXPECT_EQ(read_text_file(t / "d.txt"), "I\n5 version\npayload\n");

  io_file in;
  // Reading with the same list checks the header and leaves the cursor just past it.
  ASSERT_EQ(in.xmap_io_open(0, t / "d.txt", xmap_kind_text, k5), 1);
  EXPECT_EQ(std::string(in.reader.cursor, in.reader.end), "payload\n");
  in.xmap_io_close();
  EXPECT_EQ(in.reader.begin, nullptr);

  io_file wrong;
  // A file headed 5 fails a check for 6, yet its mapping stays until xmap_io_close.
  EXPECT_EQ(wrong.xmap_io_open(0, t / "d.txt", xmap_kind_text, k6), 0);
  EXPECT_NE(wrong.reader.begin, nullptr);  // left open for the close
  wrong.xmap_io_close();
  EXPECT_EQ(wrong.reader.begin, nullptr);

  io_file other;
  // Mode 2 and a missing file both give 0.
  EXPECT_EQ(other.xmap_io_open(2, t / "d.txt", xmap_kind_text, k5), 0);
  EXPECT_EQ(other.xmap_io_open(0, t / "missing", xmap_kind_text, k5), 0);
}
