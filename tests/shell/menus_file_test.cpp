// Reading a menus file into the menu bar's slots.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/log_capture.h"

namespace {
// Each test gets its own temporary folder holding an empty menus/English folder, a log capture, a
// screen height of 768, language 0 and a bar with every slot cleared, so no test sees another's
// menus.
class MenusFileTest : public ::testing::Test {
 protected:
  TempDir dir{"menus"};
  LogCapture log_{dir / "log.txt"};
  mbar_class m;
  int saved_y_res = 0;
  void SetUp() override {
    saved_y_res = wins.y_res_now;
    wins.y_res_now = 768;
    mnw.language = 0;
    m.mbar_nuke_menus(1);
    run_command("mkdir -p '" + dir.path + "/menus/English'");
  }
  void TearDown() override {
    wins.y_res_now = saved_y_res;
  }
  // The flush matters because log() reads the capture file, and messages still buffered in xer
  // would be missing from it.
  void read(const std::string& body) {
    write_text_file(dir / "menus/English/bar.txt", body);
    m.mbar_read_menus(dir.path + "/", "bar.txt");
    xer.flush();
  }
  std::string log() { return log_.text(); }
};

// Each record is an anchor and a title, then item lines of a command number and text, closed by
// "-". Anchor 0 puts a title on the bar, and any other anchor is slot times 300 plus item; for
// example, 602 = 2*300 + 2 hangs the submenu from item 2 of slot 2.
TEST_F(MenusFileTest, RecordsFillSlotsInOrder) {
  read(
      "A\n1\n"
      "0 File\n100 Open\n0 -\n101 Quit\n-\n"
      "\n\n   \t0 Edit\n"           // blank lines and indentation mean nothing
      "\t200   Copy\r\n  =Note\r\n"  // "=Note" has no number: refused, not indexed
      "201 Paste\n-\n"
      "0 Tools\n300 One\n301 Two\n302 Three\n-\n"
      "602 Sub\n400 Deep\n-\n");
  ASSERT_EQ(m.menus[0].title, "File");
  EXPECT_EQ(m.menus[0].parent, -1);
  ASSERT_EQ(m.menus[0].items.size(), 3u);
  EXPECT_EQ(m.menus[0].items[1].text, "-");
  EXPECT_EQ(m.menus[0].items[2].cmnd_id, 101);
  EXPECT_EQ(m.menus[0].items[2].text, "Quit");

  EXPECT_EQ(m.menus[1].title, "Edit");
  EXPECT_EQ(m.menus[1].left, m.menus[0].right);  // placed right of the previous title
  ASSERT_EQ(m.menus[1].items.size(), 2u);
  EXPECT_EQ(m.menus[1].items[0].text, "Copy");
  EXPECT_EQ(m.menus[1].items[1].text, "Paste");
  EXPECT_EQ(m.menus[1].items[1].cmnd_id, 201);

  EXPECT_EQ(m.menus[3].title, "Sub");
  EXPECT_EQ(m.menus[3].parent, 2);  // 602: item 2 of slot 2
  EXPECT_EQ(m.menus[3].bottom, m.menus[2].items[2].bottom);
  // The four accepted records filled slots 0 to 3, so slot 4 stays empty.
  EXPECT_TRUE(m.menus[4].title.empty());
  EXPECT_NE(log().find("=Note"), std::string::npos);
}

// 302 = 1*300 + 2 names item b2 of B in slot 1, and the submenu takes the next free slot, 2,
// copying that item's vertical span.
TEST_F(MenusFileTest, AnchorsHangSubmenusFromTheirItem) {
  read(
      "I\n1\n"
      "0 A\n1 a0\n2 a1\n-\n"
      "0 B\n3 b0\n4 b1\n5 b2\n-\n"
      "302 Under b2\n6 x\n-\n");
  const auto& sub = m.menus[2];
  EXPECT_EQ(sub.title, "Under b2");
  EXPECT_EQ(sub.parent, 1);
  EXPECT_EQ(sub.bottom, m.menus[1].items[2].bottom);
  EXPECT_EQ(sub.top, m.menus[1].items[2].top);
}

// The Help record lands in slot 1, so neither refused record used up a slot. Inside it, "About"
// without a number is dropped while the numbered line after it is kept.
TEST_F(MenusFileTest, LinesThatCannotBePlacedAreLoggedAndLeftOut) {
  read(
      "A\n1\n"
      "0 File\n100 Open\n-\n"
      "907 Nowhere\n1 lost\n-\n"  // slot 3 item 7 does not exist
      "Broken\n2 lost too\n-\n"   // no anchor
      "0 Help\nAbout\n7 About\n-\n");
  EXPECT_EQ(m.menus[0].title, "File");
  EXPECT_EQ(m.menus[1].title, "Help");  // the refused records took no slot
  ASSERT_EQ(m.menus[1].items.size(), 1u);
  EXPECT_EQ(m.menus[1].items[0].cmnd_id, 7);
  EXPECT_TRUE(m.menus[2].title.empty());
  const std::string l = log();
  EXPECT_NE(l.find("anchor 907 names no menu item"), std::string::npos) << l;
  EXPECT_NE(l.find("Broken"), std::string::npos) << l;
  EXPECT_NE(l.find("bar.txt:"), std::string::npos) << l;
}

// The first title ends on a lead byte with no continuation byte, so it is logged yet kept as it
// is. The second is a complete two-byte sequence and produces no log line.
TEST_F(MenusFileTest, InvalidUtf8TitlesAreLoggedAndKept) {
  read("A\n1\n0 Caf\xC3\n1 x\n-\n0 Ok\xC3\xA9\n2 y\n-\n");
  EXPECT_EQ(m.menus[0].title, "Caf\xC3");
  EXPECT_EQ(m.menus[1].title, "Ok\xC3\xA9");
  const std::string l = log();
  EXPECT_NE(l.find("ERROR: menu string Caf\xC3 has invalid UTF8 characters.\n"), std::string::npos);
  EXPECT_EQ(l.find("menu string Ok"), std::string::npos);
}

// With no closing "-", the items read before the end of the file still count.
TEST_F(MenusFileTest, AFileThatEndsInsideARecordKeepsWhatItRead) {
  read("A\n1\n0 File\n1 Open\n2 Save");
  EXPECT_EQ(m.menus[0].items.size(), 2u);
  EXPECT_EQ(m.menus[0].items[1].text, "Save");
}

// A file with no header, an empty file and one whose second line is 2 each end the process with
// the same message. xer is pointed at standard error so the death test can match the dying child's
// text.
TEST_F(MenusFileTest, MissingOrHeaderlessFilesAreFatal) {
  for (const char* body : {"0 File\n1 Open\n-\n", "", "A\n2\n0 File\n-\n"}) {
    write_text_file(dir / "menus/English/bad.txt", body);
    EXPECT_DEATH(
        {
          xer.std::ios::rdbuf(std::cerr.rdbuf());
          m.mbar_read_menus(dir.path + "/", "bad.txt");
        },
        "Cannot open file!(.|\n)*menus/English/bad.txt(.|\n)*Trash this copy and re-install Velorn.")
        << body;
  }
  EXPECT_DEATH(
      {
        xer.std::ios::rdbuf(std::cerr.rdbuf());
        m.mbar_read_menus(dir.path + "/", "absent.txt");
      },
      "Cannot open file!");
}
}  // namespace
