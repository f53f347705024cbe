// The open/save browser pass by pass over real folders, its path rules, the folder staircase,
// saved names, the flight-data comment and the path pickers.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "runtime/common.h"
#include "shell/app.h"
#include "shell/keys.h"
#include "support/temp_dir.h"
#include "widget_fixture.h"
#include "widgets/browser.h"

namespace {

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

class BrowserTest : public WidgetTest {
 protected:
  TempDir dir{"browser"};
  std::string root;  // dir + "/"
  BTN_opensave_state s;
  std::string path = "untouched";

  void SetUp() override {
    WidgetTest::SetUp();
    root = dir.path + "/";
    // Seven items for ".ACF" (three folders, four planes); other files are not listed.
    for (const char* f : {"a1", "a2", "a3", "a2/b1", "a2/b2", "a2/b3"}) mkdir((root + f).c_str(), 0755);
    for (const char* f : {"p1.acf", "p2.ACF", "p3.acf", "p4.acf", "notes.txt", "a2/c.acf"})
      write_file(root + f, "plane");
    return_hit = escape_hit = delete_hit = 0;
    mnw.double_click = 0;
    app_done = 0;
  }
  void TearDown() override {
    return_hit = escape_hit = delete_hit = 0;
    app_done = 0;
    WidgetTest::TearDown();
  }
  int pass() {
    frame();
    const int r = BTN_opensave_pass(&s, &path);
    return_hit = escape_hit = delete_hit = 0;
    mnw.click_now = mnw.double_click = 0;
    return r;
  }
  std::string selected() const { return s.names.at(size_t(s.selection)); }
};

TEST_F(BrowserTest, PathsSplitIntoFolderAndLeaf) {
  const struct {
    const char *path, *folder, *leaf;
  } cases[] = {
      {"a/b/c.sit", "a/b/", "c.sit"}, {"a/b/c/", "a/b/", "c/"}, {"abc/", "", "abc/"},
      {"/abc/", "/", "abc/"},         {"/", "/", ""},           {"", "", ""},
      {"abc", "", "abc"},             {"a//", "a/", "/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BTN_path_folder(c.path), c.folder) << c.path;
    EXPECT_EQ(BTN_path_leaf(c.path), c.leaf) << c.path;
  }
  // Start folders: the path's folder part, else the type's own.
  const struct {
    const char* path;
    int type;
    std::string folder;
  } starts[] = {{"Output/situations/a.sit", 9, "Output/situations/"},
                {"", 9, out_path + "situations/"},
                {"", 16, reg_path},
                {"", 5, ""},
                {"abc", 3, ""},
                {"", 23, "sim/"}};
  for (const auto& st : starts) {
    BTN_opensave_begin(&s, 998, st.type, st.path);
    EXPECT_EQ(s.folder, st.folder) << st.path << " " << st.type;
    EXPECT_EQ(wins.win_now, 998);
    wins.win_now = 0;
  }
}

TEST_F(BrowserTest, StaircaseEntriesChoicesAndLevel) {
  BTN_staircase st = BTN_opensave_staircase("Output/situations/");
  EXPECT_EQ(st.choices, "V System folder-Output-situations");
  EXPECT_EQ(st.entries[1], "Output/");
  EXPECT_EQ(st.entries[2], "Output/situations/");
  EXPECT_EQ(BTN_opensave_level(st, "Output/situations/", 0), 2);
  EXPECT_EQ(BTN_opensave_level(st, "", 5), 0);

  st = BTN_opensave_staircase("/home/my-plane/");
  // The root's own component, empty in the path, shows as "/".
  EXPECT_EQ(st.choices, "V System folder-/-home-my plane");
  EXPECT_EQ(st.components, (std::vector<std::string>{"/", "home", "my plane"}));
  EXPECT_EQ(st.entries[1], "/");
  EXPECT_EQ(st.entries[3], "/home/my-plane/");  // the pick goes to the real name
  // "/" itself has no component: the level stays where it was.
  st = BTN_opensave_staircase("/");
  EXPECT_EQ(st.choices, "V System folder");
  EXPECT_EQ(BTN_opensave_level(st, "/", 4), 4);

  // A "|" in a folder name reaches the pop-up as a broken bar, which the choice list accepts.
  st = BTN_opensave_staircase("x|y/");
  EXPECT_EQ(st.choices, "V System folder-x\xC2\xA6y");
  EXPECT_EQ(st.components[0], "x|y");
  std::vector<std::string> entries;
  EXPECT_TRUE(BTN_textlist_entries(st.choices, '-', &entries));

  // Deeper than the table: every component from the 299th on writes entry 299.
  std::string deep;
  for (int i = 0; i < 305; ++i) deep += "d" + std::to_string(i) + "/";
  st = BTN_opensave_staircase(deep);
  EXPECT_EQ(st.written, 300);
  EXPECT_EQ(st.entries[299], deep);
  EXPECT_EQ(st.components.size(), 305u);
  EXPECT_EQ(BTN_opensave_level(st, deep, 0), 299);
}

TEST_F(BrowserTest, SavedNamesGetTheTypesSuffix) {
  const struct {
    const char* typed;
    int type;
    const char* want;
  } cases[] = {{"plane.acf", 3, "plane.ACF"}, {"plane", 3, "plane.ACF"}, {"a.b", 3, "a.b.ACF"},
               {"ab.c", 3, "ab.c.ACF"},       {"x.sit", 9, "x.SIT"},     {"map.dsf", 17, "map"},
               {"hill", 19, "hill.OZ"},       {"plane.acf", 0, "plane"}};
  for (const auto& c : cases) EXPECT_EQ(BTN_opensave_finish_name(c.typed, c.type), c.want);
  EXPECT_DEATH(BTN_opensave_finish_name(std::string(500, 'n'), 3), "");
}

TEST_F(BrowserTest, OpenFormReturnEntersFoldersAndPicksFiles) {
  BTN_opensave_begin(&s, 998, 3, root + "p1.acf");  // starts in the file's folder
  ASSERT_EQ(s.names, (std::vector<std::string>{"a1", "a2", "a3", "p1.acf", "p2.ACF", "p3.acf",
                                               "p4.acf"}));
  EXPECT_EQ(s.selection, 3);  // seven items: the middle one
  EXPECT_EQ(pass(), -1);
  // Return on a folder enters it (four items: item 2 selected), Delete goes back up.
  s.selection = 1;
  return_hit = 1;
  EXPECT_EQ(pass(), -1);
  EXPECT_EQ(s.folder, root + "a2/");
  EXPECT_EQ(s.selection, 2);
  delete_hit = 1;
  EXPECT_EQ(pass(), -1);
  EXPECT_EQ(s.folder, root);
  // Return on a file picks it and switches back.
  s.selection = 4;
  return_hit = 1;
  frame();
  EXPECT_EQ(BTN_opensave_pass(&s, &path), 1);
  EXPECT_EQ(return_hit, 0);  // taken: the caller does not act on it again in this frame
  EXPECT_EQ(path, root + "p2.ACF");
  EXPECT_EQ(wins.win_now, 0);
  // The pick touched nothing on disk.
  EXPECT_EQ(read_file(root + "p2.ACF"), "plane");
}

TEST_F(BrowserTest, DeleteClimbsFoldersAndNeverRemovesAnything) {
  const struct {
    std::string from, to;
  } cases[] = {{root + "a2/", root}, {"Output/", ""}, {"", ""}, {"/", "/"}};
  for (const auto& c : cases) {
    BTN_opensave_begin(&s, 998, 3, c.from);
    s.folder = c.from;
    delete_hit = 1;
    EXPECT_EQ(pass(), -1);
    EXPECT_EQ(s.folder, c.to) << c.from;
  }
  EXPECT_TRUE(exists(root + "a2/b1"));
  EXPECT_TRUE(exists(root + "a2/c.acf"));
  EXPECT_TRUE(exists(root + "p1.acf"));
}

TEST_F(BrowserTest, CancelEscapeAndOtherWindowsLeaveThePathAlone) {
  wins.win_now = 2;  // called from the preferences window
  BTN_opensave_begin(&s, 998, 3, root + "x");
  escape_hit = 1;
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(path, "untouched");
  EXPECT_EQ(wins.win_now, 2);
  BTN_opensave_begin(&s, 999, 3, root + "x");
  click_at(33, 18);
  EXPECT_EQ(BTN_opensave_pass(&s, &path), 0);
  EXPECT_EQ(wins.win_now, 2);
  // Another window taking over: 0 without switching.
  BTN_opensave_begin(&s, 998, 3, root + "x");
  wins.win_now = 5;
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(wins.win_now, 5);
  // A program that is finishing leaves the browser.
  wins.win_now = 2;
  BTN_opensave_begin(&s, 998, 3, root + "x");
  app_done = 1;
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(wins.win_now, 2);
  EXPECT_EQ(path, "untouched");
  EXPECT_DEATH(BTN_opensave_begin(&s, 997, 3, root), "");
  EXPECT_DEATH(BTN_opensave_begin(&s, 998, 24, root), "");
}

TEST_F(BrowserTest, SaveFormNamesAndTheFolderPopUp) {
  BTN_opensave_begin(&s, 999, 3, root + "p1.acf");
  EXPECT_EQ(s.folder, root);
  // An empty name: Save and Return do nothing, but a double click on a folder enters it.
  return_hit = 1;
  EXPECT_EQ(pass(), -1);
  click_at(282, 18);
  EXPECT_EQ(BTN_opensave_pass(&s, &path), -1);
  EXPECT_EQ(path, "untouched");
  s.centre = 3;
  click_at(100, 200);  // two rows above the middle: a2
  mnw.double_click = 1;
  EXPECT_EQ(BTN_opensave_pass(&s, &path), -1);
  EXPECT_EQ(s.folder, root + "a2/");
  // The pop-up's first entry climbs to the root, its last shows where we are.
  const int popup_id = int(434 * 1024 + 150);
  frame();
  WID_popup_done_owner() = popup_id;
  BTN_staircase st = BTN_opensave_staircase(root + "a2/");
  WID_popup_choice() = int(st.components.size()) - 1;  // the parent of a2
  EXPECT_EQ(BTN_opensave_pass(&s, &path), -1);
  EXPECT_EQ(s.folder, root);
  // A typed name over an existing file: the path comes back, the file is not touched.
  s.name = "p1.acf";
  return_hit = 1;
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(path, root + "p1.ACF");
  EXPECT_EQ(read_file(root + "p1.acf"), "plane");
  EXPECT_FALSE(exists(root + "p1.ACF"));
}

TEST_F(BrowserTest, NamesFromDiskAreOnlyData) {
  // Names that a shell or a format string would act on are listed and picked as they are.
  const char* names[] = {"$(touch pwned).acf", "%s%n%x.acf", "a;b `c`.acf", "quote'd\".acf"};
  TempDir odd{"browser-odd"};
  for (const char* n : names) write_file(odd / n, "x");
  mkdir((odd / "x|y").c_str(), 0755);
  BTN_opensave_begin(&s, 998, 3, odd.path + "/any");
  ASSERT_EQ(s.names.size(), 5u);
  const std::vector<std::string> listed = s.names;
  const std::vector<int> types = s.types;
  for (size_t i = 0; i < listed.size(); ++i) {
    BTN_opensave_begin(&s, 998, 3, odd.path + "/any");
    s.selection = int(i);
    return_hit = 1;
    const int r = pass();
    if (types[i] == 1) {
      // The folder with "|": its staircase and pop-up are drawn without ending the program.
      EXPECT_EQ(r, -1);
      EXPECT_EQ(s.folder, odd.path + "/x|y/");
      EXPECT_EQ(pass(), -1);
    } else {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(path, odd.path + "/" + listed[i]);
    }
  }
  EXPECT_FALSE(exists(odd / "pwned"));
  EXPECT_FALSE(exists("pwned"));
}

TEST_F(BrowserTest, FlightDataComment) {
  const struct {
    const char* name;
    const char* text;
    const char* want;
  } cases[] = {
      {"a.fdr", "I\n1 made by hand\nACFT, x.acf\n  comm,   over the hills\nTAIL,N1\n",
       "over the hills"},
      {"b.fdr", "A\r\n1\r\nTAIL,N1\r\nCOMM,first\r\nCOMM,second\r\n", "first"},
      {"c.fdr", "I\n1\nTAIL,N1\n", ""},
      {"d.fdr", "I\n2\nCOMM,wrong version\n", ""},
      {"e:f.fdr", "I\n1\nCOMM,colon in the name\n", "colon in the name"},
  };
  for (const auto& c : cases) {
    write_file(dir / c.name, c.text);
    EXPECT_EQ(BTN_fdr_comment(dir / c.name), c.want) << c.name;
  }
  EXPECT_EQ(BTN_fdr_comment(dir / "missing.fdr"), "");
  // Drawn in the Open form for type 8 only when the path holds ".fdr" in lower case.
  write_file(dir / "A.FDR", "I\n1\nCOMM,capitals\n");
  auto glyphs = [&](const std::string& p) {
    frame();
    stand_io_dialog(998, 8, p);
    return quads_with_tex(TEX_FONT_REGULAR);
  };
  const int bare = glyphs("-");
  EXPECT_GT(glyphs(dir / "a.fdr"), bare);
  EXPECT_EQ(glyphs(dir / "A.FDR"), bare);
  // Preview panels for types 3, 8 and 22 in the Open form; none in the Save form.
  frame();
  stand_io_dialog(998, 3, "-");
  const size_t with_previews = rec.quads.size();
  frame();
  stand_io_dialog(998, 4, "-");
  EXPECT_LT(rec.quads.size(), with_previews);
  frame();
  stand_io_dialog(999, 3, "-");
  EXPECT_LT(rec.quads.size(), with_previews);
}

TEST_F(BrowserTest, PickersShowTheLeafAndTakeTypedText) {
  // The field takes the focus (grab) with its whole text selected; End and a key append.
  auto type_into = [&](int file_type, std::string start) {
    focus_id = 0;
    frame();
    BTN_select_path_stl(100, 100, 998, file_type, &start, 40, "Plane|{pick one", 200, 1);
    BTN_dispatch_to_focus(4, 35, 8);  // End
    BTN_dispatch_to_focus('x', 88, 8);
    frame();
    BTN_select_path_stl(100, 100, 998, file_type, &start, 40, "Plane|{pick one", 200, 1);
    return start;
  };
  EXPECT_EQ(type_into(9, "Output/situations/a.sit"), "a.sitx");
  EXPECT_EQ(type_into(9, "Output/situations/"), "x");  // a folder shows nothing
  EXPECT_EQ(type_into(23, "sim/operation/"), "sim/operation/x");
  EXPECT_EQ(type_into(0, "plain"), "plainx");  // no "/": the whole path is the leaf

  // The char form cuts to its buffer.
  char buf[6] = "abcd";
  frame();
  focus_id = 0;
  BTN_select_path_chr(100, 100, 998, 0, buf, 6, "", 200, 1);
  BTN_dispatch_to_focus(4, 35, 8);
  BTN_dispatch_to_focus('e', 69, 8);
  BTN_dispatch_to_focus('f', 70, 8);
  frame();
  BTN_select_path_chr(100, 100, 998, 0, buf, 6, "", 200, 1);
  EXPECT_STREQ(buf, "abcde");

  // The file pickers: typing changes the name, the folder stays.
  std::string folder = "Output/situations/old.sit", name = "old.sit";
  frame();
  focus_id = 0;
  BTN_select_file_stl(100, 100, 998, 9, &name, &folder, 20, "", 200);
  BTN_dispatch_to_focus(4, 35, 8);
  BTN_dispatch_to_focus('2', 50, 8);
  frame();
  EXPECT_EQ(BTN_select_file_stl(100, 100, 998, 9, &name, &folder, 20, "", 200), 0);
  EXPECT_EQ(name, "old.sit2");
  EXPECT_EQ(folder, "Output/situations/old.sit");

  // Help over the folder button; bad arguments end the program.
  frame();
  mnw.mouse_x = 100 - 17;
  mnw.mouse_y = 103;
  std::string p;
  BTN_select_path_stl(100, 100, 999, 3, &p, 40, "Plane|{pick one", 200, 0);
  EXPECT_EQ(help, "pick one");
  EXPECT_DEATH(BTN_select_path_stl(100, 100, 1, 3, &p, 40, "", 200, 0), "");
  EXPECT_DEATH(BTN_select_path_chr(100, 100, 998, -1, buf, 6, "", 200, 0), "");
  EXPECT_DEATH(BTN_select_file_chr(100, 100, 998, 30, buf, &p, 6, "", 200), "");
}

}  // namespace
