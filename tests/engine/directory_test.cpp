// The install directory file reader and the queries on the install set.
#include "engine/sizes.h"
#include "engine_fixture.h"
#include "runtime/globals.h"
#include "shell/app.h"
#include "support/log_capture.h"

using DirectoryTest = EngineTest;

TEST_F(DirectoryTest, ReadsDirDiskFileAndHistories) {
  std::string body =
      file_line(0, 100100, 3, 7, sig('1'), "root.txt") +  // before any DIR: at the root
      "\nDIR Resources/plugins/\n" +
      file_line(1, 100200, 10, 20, sig('a'), "A") +
      file_line(1, 100301, 11, 21, sig('b'), "A") +
      "DISK 2 whatever follows\n" +
      file_line(0, 100301, 1, 2, sig('c'), "B") +
      file_line(0, 100301, 1, 2, sig('d'), "A") +
      "\tFILE 0 9 5 1 1 " + sig('e') + " name with  blank \n" +
      "FILE 0 -2 5 1 1 " + sig('f') + " clamped\n";
  ASSERT_EQ(read_directory(write_dir(body), "status"), 3);

  ASSERT_EQ(sim_info.size(), 6u);
  EXPECT_EQ(sim_info[0].back().path, "root.txt");
  // A, A, B, A: two histories for A (two versions, then one) and one for B.
  ASSERT_EQ(sim_info[1].size(), 2u);
  EXPECT_EQ(sim_info[1][0].path, "Resources/plugins/A");
  EXPECT_EQ(sim_info[1][0].sig_want, sig('a'));
  EXPECT_EQ(sim_info[1][1].sig_want, sig('b'));
  EXPECT_EQ(sim_info[1][1].platform, 1);
  EXPECT_EQ(sim_info[1][1].version, 100301);
  EXPECT_FLOAT_EQ(sim_info[1][1].zip_kb, 11);
  EXPECT_FLOAT_EQ(sim_info[1][1].raw_kb, 21);
  EXPECT_EQ(sim_info[1][1].disk, 0);
  EXPECT_EQ(sim_info[2].back().path, "Resources/plugins/B");
  EXPECT_EQ(sim_info[2].back().disk, 2);
  ASSERT_EQ(sim_info[3].size(), 1u);
  EXPECT_EQ(sim_info[3].back().path, "Resources/plugins/A");
  // Leading tab, inner and trailing blanks of a name; platform codes clamped to 0..6.
  EXPECT_EQ(sim_info[4].back().path, "Resources/plugins/name with  blank ");
  EXPECT_EQ(sim_info[4].back().platform, 6);
  EXPECT_EQ(sim_info[5].back().platform, 0);
  for (const auto& h : sim_info)
    for (const auto& v : h) {
      EXPECT_EQ(v.sig_have, "");
      EXPECT_EQ(v.have_it + v.transfer + v.delete_it, 0);
    }
  EXPECT_EQ(stg.has_sim_files, 1);
  EXPECT_EQ(stg.has_scenery, 0);
}

TEST_F(DirectoryTest, SkipsOtherLinesAndDropsEarthOrbitTextures) {
  std::string body = "DIRECTORY Resources/\n"  // only begins with a keyword
                     "DIR\n"                   // a keyword alone on its line
                     "FILE\n"
                     "# FILE 0 0 0 0 x y\n" +
                     file_line(0, 1, 1, 1, sig('a'), "x") +
                     file_line(0, 1, 1, 1, sig('b'), "Earth Orbit Textures/big.png") +
                     file_line(0, 2, 1, 1, sig('c'), "x") +  // same run as the first x
                     "DIR Earth Orbit Textures/\n" + file_line(0, 1, 1, 1, sig('d'), "kept") +
                     "DIR \n" + file_line(0, 1, 1, 1, sig('e'), "at root");
  ASSERT_EQ(read_directory(write_dir(body), ""), 3);
  ASSERT_EQ(sim_info.size(), 3u);
  EXPECT_EQ(sim_info[0].size(), 2u);
  EXPECT_EQ(sim_info[0].back().path, "x");
  EXPECT_EQ(sim_info[1].back().path, "Earth Orbit Textures/kept");
  EXPECT_EQ(sim_info[2].back().path, "at root");
}

TEST_F(DirectoryTest, TilesAndTheSetsTotals) {
  stg.download_kb = 5;
  stg.files_to_add = 3;
  stg.files_to_remove = 2;
  stg.disk_kb = 9;
  deleted_files.insert("x/");
  std::string body = "DIR Global Scenery/Pack/Earth nav data/+40-120/\n" +
                     file_line(0, 1, 1, 1, sig('a'), "+40-120.dsf") +
                     "DIR Custom/-global terrain-/\n" +
                     file_line(0, 1, 1, 1, sig('b'), "+80+170.DSF") + "DIR Global Scenery/x/\n" +
                     file_line(0, 1, 1, 1, sig('c'), "-90-180.dsf") +
                     file_line(0, 1, 1, 1, sig('d'), "readme.dsf") +  // no tile name: (17, 8)
                     file_line(0, 1, 1, 1, "GONE", "-50+010.dsf") +    // a removed tile counts
                     "DIR Other/\n" + file_line(0, 1, 1, 1, sig('e'), "+10+010.dsf");
  ASSERT_EQ(read_directory(write_dir(body), ""), 3);
  EXPECT_EQ(stg.download_kb, 0);
  EXPECT_EQ(stg.disk_kb, 0);
  EXPECT_EQ(stg.files_to_add, 0);
  EXPECT_EQ(stg.files_to_remove, 0);
  EXPECT_TRUE(deleted_files.empty());

  struct Want {
    int gs, lon, lat;
  } want[] = {{1, 6, 13}, {1, 35, 17}, {1, 0, 0}, {1, 17, 8}, {1, 19, 4}, {0, 0, 0}};
  ASSERT_EQ(sim_info.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(sim_info[i].back().path);
    EXPECT_EQ(sim_info[i].back().global_scenery, want[i].gs);
    EXPECT_EQ(sim_info[i].back().tile_lon, want[i].lon);
    EXPECT_EQ(sim_info[i].back().tile_lat, want[i].lat);
  }
  int marked = 0;
  for (auto& col : stg.have_tiles)
    for (int t : col) marked += t;
  EXPECT_EQ(marked, 5);
  EXPECT_EQ(stg.have_tiles[6][13], 1);
  EXPECT_EQ(stg.have_tiles[19][4], 1);
  EXPECT_EQ(stg.has_scenery, 1);
  EXPECT_EQ(stg.has_sim_files, 1);
  EXPECT_EQ(suffix_for_file(0), "");      // under "Global Scenery/": published unpacked
  EXPECT_EQ(suffix_for_file(1), ".zip");  // a tile elsewhere is zipped
  EXPECT_EQ(suffix_for_file(5), ".zip");
}

TEST_F(DirectoryTest, RefusedHeadersCallNewFormat) {
  const char* bad[] = {
      "",                                             // empty file
      "X\n1000 version\nINSTALLER\n",                 // wrong letter
      "I\n999 version\nINSTALLER\n",                  // other version
      "I\n-1000 version\nINSTALLER\n",                // minus sign
      "I\n1000version\nINSTALLER\n",                  // no blank before the word
      "I 1000 version\nINSTALLER\n",                  // version on the first line
      "I\n1000 version\nINSTALLERS\n",                // keyword is a whole word
      "I\n1000 version\nSERVERS\n",                   // other keyword
      "I\n1000 version\n",                            // no keyword
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    opened.clear();
    app_done = 0;
    stg.format_stop = 0;
    std::string p = dir + "bad.txt";
    write_text_file(p, text);
    EXPECT_EQ(read_directory(p, ""), 2);
    EXPECT_EQ(stg.format_stop, 2);
    EXPECT_EQ(app_done, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], engine_download_page);
  }
  app_done = 0;
  const char* good[] = {"\xEF\xBB\xBFI\n1000 version\nINSTALLER\n",
                        "A\r\n\r\n+1000 version note\r\n\r\n  INSTALLER more words\r\n",
                        "I\n1000\nINSTALLER"};
  for (const char* text : good) {
    SCOPED_TRACE(text);
    std::string p = dir + "good.txt";
    write_text_file(p, std::string(text) + "\n" + file_line(0, 1, 1, 1, sig('a'), "f"));
    EXPECT_EQ(read_directory(p, ""), 3);
    EXPECT_EQ(app_done, 0);
  }
}

// Paths from the directory file are outside input: none may leave the copy's folder.
TEST_F(DirectoryTest, RefusesPathsOutsideTheCopyAndBadSignatures) {
  const std::string ok = file_line(0, 1, 1, 1, sig('a'), "fine");
  const std::string bad[] = {
      "DIR /etc/\n" + ok,
      "DIR ../\n" + ok,
      "DIR a/../../\n" + ok,
      "DIR a//b/\n" + ok,
      "DIR ./a/\n" + ok,
      "DIR a\\b/\n" + ok,
      "DIR /\n" + ok,
      file_line(0, 1, 1, 1, sig('a'), "../escape"),
      file_line(0, 1, 1, 1, sig('a'), "/abs/file"),
      file_line(0, 1, 1, 1, sig('a'), "a/./b"),
      file_line(0, 1, 1, 1, sig('a'), "a/.."),
      file_line(0, 1, 1, 1, sig('a'), "a\\..\\b"),
      file_line(0, 1, 1, 1, "NONE", "f"),
      file_line(0, 1, 1, 1, std::string(32, 'A'), "f"),   // upper case
      file_line(0, 1, 1, 1, std::string(31, 'a'), "f"),
      file_line(0, 1, 1, 1, std::string(32, 'g'), "f"),
  };
  for (const std::string& body : bad) {
    SCOPED_TRACE(body);
    app_done = 0;
    EXPECT_EQ(read_directory(write_dir(ok + body), ""), 2);
    EXPECT_TRUE(sim_info.empty());
    EXPECT_EQ(app_done, 0);  // not a newer format: the program goes on
  }
  EXPECT_TRUE(opened.empty());
}

TEST_F(DirectoryTest, MissingFileAndPathWithoutFileAreFatal) {
  EXPECT_EXIT(read_directory(dir + "nothing.txt", ""), ::testing::ExitedWithCode(1),
              "directory file that does not exist");
  std::string p = write_dir("DIR a/\n" + file_line(0, 1, 1, 1, sig('a'), "b/"));
  EXPECT_EXIT(read_directory(p, ""), ::testing::ExitedWithCode(1), "path that has no file");
}

TEST(SceneryPaths, GlobalSceneryAndSectors) {
  struct Case {
    const char* path;
    int tile;
  } cases[] = {
      {"Global Scenery/P/Earth nav data/+40-120/+40-120.dsf", 1},
      {"x/-global overlays-/+40-120.dsf", 1},
      {"x/-global terrain-/+40-120.DSF", 1},
      {"Resources/default scenery/DSF 820 earth/+40-120.dsf", 1},
      {"Global Scenery/a.txt", 0},
      {"Custom Scenery/+40-120.dsf", 0},
      {"global scenery/+40-120.dsf", 0},  // exact case
      {"Global Scenery/", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(is_global_scenery_f(c.path), c.tile) << c.path;

  struct Sector {
    const char* path;
    int lon, lat, ok;
  } sectors[] = {
      {"a/+40-120.dsf", 6, 13, 1},  {"-90-180.dsf", 0, 0, 1},   {"a/b/+80+170.dsf", 35, 17, 1},
      {"a/readme.dsf", 17, 8, 1},   {"a/+90+000.dsf", 18, 18, 0}, {"a/-10+180.dsf", 36, 8, 0},
      {"a/+40-120.dsf/", 6, 13, 1},
  };
  for (const Sector& s : sectors) {
    int lon = -7, lat = -7;
    EXPECT_EQ(find_sector(&lon, &lat, s.path), s.ok) << s.path;
    EXPECT_EQ(lon, s.lon) << s.path;
    EXPECT_EQ(lat, s.lat) << s.path;
  }
}

TEST_F(DirectoryTest, WantThisFollowsTargetAndFilter) {
  std::string body;
  for (int plat = 0; plat <= 6; ++plat)
    body += file_line(plat, 1, 1, 1, sig('a'), "p" + std::to_string(plat));
  body += "DIR Global Scenery/\n" + file_line(0, 1, 1, 1, sig('a'), "+40-120.dsf");
  ASSERT_EQ(read_directory(write_dir(body), ""), 3);
  // Wanted platform codes per target system (0 all, 1 Mac, 2 Windows, 3 Linux).
  const char* wanted[] = {"0", "01", "02", "036"};
  for (int os = 0; os <= 3; ++os) {
    stg.target_os = os;
    for (int plat = 0; plat <= 6; ++plat) {
      bool w = std::string(wanted[os]).find(char('0' + plat)) != std::string::npos;
      EXPECT_EQ(want_this_f(plat, 0), w ? 1 : 0) << "os " << os << " plat " << plat;
    }
  }
  stg.target_os = 1;
  set_install_filter(1, 0);
  EXPECT_EQ(want_this_f(0, 0), 1);
  EXPECT_EQ(want_this_f(7, 0), 0);
  set_install_filter(0, 1);
  EXPECT_EQ(want_this_f(0, 0), 0);
  EXPECT_EQ(want_this_f(7, 0), 1);
}

TEST_F(DirectoryTest, RefusedLineIsLoggedWithItsPlace) {
  LogCapture log;
  std::string p = write_dir(file_line(0, 1, 1, 1, sig('a'), "fine") + "DIR Resources/../../\n");
  EXPECT_EQ(read_directory(p, ""), 2);
  std::string text = log.text();
  EXPECT_NE(text.find("folder outside the copy: Resources/../../\n"), std::string::npos) << text;
  EXPECT_NE(text.find(p + ":6\nDIR Resources/../../\n"), std::string::npos) << text;
}

// Damaged or crafted lines: the reader keeps what is well formed, refuses a bad signature,
// saturates huge numbers and never reads past the end of the file. A line cut off before its
// name has no file to name: that is the fatal "no file" alert.
TEST_F(DirectoryTest, MalformedLines) {
  const std::string ok = file_line(0, 1, 1, 1, sig('a'), "fine");
  struct Case {
    std::string body;
    int result;
    size_t histories;
  };
  const Case cases[] = {
      {ok + "FILE 0 1 1 1 1 " + sig('b') + "x fine\n", 2, 0},    // signature of 33 characters
      {ok + "FILE 0 1 1 1 1 " + sig('b') + " last", 3, 2},      // no line end after the name
      {ok + "FILE 0 1 1 1 1 GONE fine\n", 3, 1},                  // a removal joins the history
      {"FILE 0 1 1 1 1 GONE only\n", 3, 1},                       // a removal as the only version
      {ok + "DISK 99999999999999999999999\n" + ok, 3, 1},       // saturates, same run of "fine"
      {ok + "FILE 0 99999999999 -99999999999 99999999999999 -99999999999999 " + sig('c') +
           " big\n",
       3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_directory(write_dir(c.body), ""), c.result);
    EXPECT_EQ(sim_info.size(), c.histories);
  }
  // The last case: clamped platform, saturated version and sizes.
  ASSERT_EQ(sim_info.size(), 2u);
  const file_version_struct& big = sim_info[1].back();
  EXPECT_EQ(big.platform, 6);
  EXPECT_EQ(big.version, -2147483647 - 1);
  EXPECT_GE(big.zip_kb, 2.1e9f);
  EXPECT_LE(big.raw_kb, -2.1e9f);
  for (const char* cut : {"FILE 0 1 100301 5", "FILE 0 1 100301 5 7\n", "FILE\t"})
    EXPECT_EXIT(read_directory(write_dir(ok + cut), ""), ::testing::ExitedWithCode(1),
                "path that has no file")
        << cut;
  // A removal as the only version of its file.
  ASSERT_EQ(read_directory(write_dir("FILE 0 1 1 1 1 GONE only\n"), ""), 3);
  EXPECT_EQ(sim_info[0].back().sig_want, "GONE");
  EXPECT_EQ(sim_info[0].size(), 1u);
}
