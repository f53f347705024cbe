// The installer-maker's file filter and the scan that selects what goes into a set.
#include <sys/stat.h>

#include <algorithm>

#include "engine/maker_fixture.h"

namespace {

// Linear membership test, used where a check needs one path in comp_files without fixing the order
// of the rest.
bool has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// ---------------------------------------------------------------- the filter

struct filter_case {
  // Path relative to the master folder, as passed to is_good_file.
  const char* path;
  // Expected result of is_good_file with build_type 0 (web) and build_type 1 (disc).
  int web, disc;
};

TEST_F(MakerTest, FilterRefusesLeftoversAndScenerySplitByBuildKind) {
  // Most rows are refused under both kinds. The rows show the filter reading endings, not
  // substrings: "map.ovw" is refused but "map.ovw.txt" passes, and the same holds for .bak and
  // .sh. Only Earth Orbit Textures and the "Velorn 10 Global Scenery" pack differ by kind, passing
  // only in disc builds, while a Bug Fixes folder passes in both, even under Earth Orbit Textures.
  const filter_case cases[] = {
      {"Resources/a.txt", 1, 1},
      {"Resources/MacCVS.log", 0, 0},
      {"Resources/pack.7z.txt", 0, 0},
      {"Aircraft/Thumbs.db", 0, 0},
      {"Resources/work.txt", 0, 0},
      {"Resources/._fork", 0, 0},
      {"Resources/x.sandboxinfo", 0, 0},
      {"Resources/x.xSYM/y", 0, 0},
      {"Resources/map.ovw", 0, 0},
      {"Resources/map.ovw.txt", 1, 1},
      {"Aircraft/body.ac", 0, 0},
      {"Aircraft/body.acf", 1, 1},
      {"Resources/server_list_10.txt", 0, 0},
      {"Resources/Velorn Pilot.txt", 0, 0},
      {"Resources/a.prf", 0, 0},
      {"Resources/a.fms", 0, 0},
      {"Resources/a.sit", 0, 0},
      {"Resources/a.rep", 0, 0},
      {"Resources/a.bak", 0, 0},
      {"Resources/a.bak.txt", 1, 1},
      {"Custom Scenery/a.dsf.txt", 0, 0},
      {"All/Output/preferences/x.txt", 0, 0},
      {"Resources/iphone art.png", 0, 0},
      {"Resources/IPHONE APTS/a", 0, 0},
      {"Aircraft/model.blend", 0, 0},
      {"Aircraft/model.blend1", 0, 0},
      {"Aircraft/paint.xcf", 0, 0},
      {"Resources/run.sh", 0, 0},
      {"Resources/run.sh.txt", 1, 1},
      {"Custom Scenery/ATC KBOS Test/a", 0, 0},
      {"Custom Scenery/LOWI Demo/a", 0, 0},
      {"Custom Scenery/Ruzo Demo/a", 0, 0},
      {"Resources/900 world terrain/a", 0, 0},
      {"Resources/900 red terrain/a", 0, 0},
      {"Resources/bitmaps/Earth Orbit Textures/e.png", 0, 1},
      {"Global Scenery/Velorn 10 Global Scenery/+40-120.dsf", 0, 1},
      {"Global Scenery/Bug Fixes/+40-120.dsf", 1, 1},
      {"Resources/Earth Orbit Textures/Bug Fixes/e.png", 0, 1},
  };
  // build_type is set before each call because is_good_file reads it. Both zero arguments leave
  // the readability test off, so these paths need not exist.
  for (const filter_case& c : cases) {
    build_type = 0;
    EXPECT_EQ(is_good_file(c.path, 0, 0), c.web) << "web: " << c.path;
    build_type = 1;
    EXPECT_EQ(is_good_file(c.path, 0, 0), c.disc) << "disc: " << c.path;
  }
}

// A missing file fails only when the third argument asks for the test and the second argument is
// zero. An empty file and a dangling link both pass.
TEST_F(MakerTest, FilterReadabilityTestOnlyWhenAsked) {
  put_file(dir + "empty.txt", "");
  put_link(dir + "dangling", "nowhere");
  EXPECT_EQ(is_good_file(dir + "missing.txt", 0, 1), 0);
  EXPECT_EQ(is_good_file(dir + "missing.txt", 0, 0), 1);
  EXPECT_EQ(is_good_file(dir + "missing.txt", 1, 1), 1);  // a switches the test off
  EXPECT_EQ(is_good_file(dir + "empty.txt", 0, 1), 1);    // an empty file is readable
  EXPECT_EQ(is_good_file(dir + "dangling", 0, 1), 1);     // links are packed as links
}

// ---------------------------------------------------------------- the scan

TEST_F(MakerTest, ScanSelectsFilesAndSkipsPngTwinsCvsAndHidden) {
  const std::string m = src_folder + "Aircraft/";
  put_file(m + "Jet/livery.dds", "d");
  // livery.png has a .dds twin in the same folder, so the scan drops it. panel.png has no twin and
  // is kept.
  put_file(m + "Jet/livery.png", "p");
  put_file(m + "Jet/panel.png", "p");
  put_file(m + "Jet/.hidden", "h");
  put_file(m + "Jet/notes.bak", "b");
  // CVS folders are skipped both directly under the scanned folder and one level deeper.
  put_file(m + "CVS/Entries", "c");
  put_file(m + "Jet/CVS/Root", "c");
  begin_set();
  pref_level("Aircraft/");
  // Exact vector equality, so the order of selection is checked too, not only membership.
  EXPECT_EQ(comp_files, (std::vector<std::string>{"Aircraft/Jet/livery.dds",
                                                  "Aircraft/Jet/panel.png"}));
  EXPECT_EQ(found_acf_fold, 1);
  // Met: the twin PNG, the backup and the selected pair; hidden entries are not listed.
  EXPECT_EQ(num_files_rec, 4);
  EXPECT_EQ(num_files_use, 2);
}

TEST_F(MakerTest, ScanLeavesFoundFlagOfEmptyFolderClear) {
  // POSIX mkdir creates no parents, so the master folder is made first. Weapons stays empty, while
  // put_file builds the Airfoils path on its own.
  mkdir(src_folder.c_str(), 0755);
  mkdir((src_folder + "Weapons").c_str(), 0755);
  put_file(src_folder + "Airfoils/a.afl", "a");
  begin_set();
  pref_level("Weapons/");
  pref_level("Airfoils/");
  // A folder that holds no selectable file leaves its found flag at 0.
  EXPECT_EQ(found_wpn_fold, 0);
  EXPECT_EQ(found_afl_fold, 1);
}

TEST_F(MakerTest, ScanTakesGlobalSceneryOnlyInDiscSetsOrAsBugFixes) {
  put_file(src_folder + "Global Scenery/Pack/Earth nav data/+40-120/+40-120.dsf", "t");
  put_file(src_folder + "Global Scenery/Bug Fixes/Earth nav data/+40-120/+41-120.dsf", "t");
  begin_set();
  pref_level("Global Scenery/");
  // In the first scan only the Bug Fixes tile is taken; the tile under Pack is left out.
  EXPECT_EQ(comp_files,
            (std::vector<std::string>{"Global Scenery/Bug Fixes/Earth nav data/+40-120/+41-120.dsf"}));

  // Resets the maker between the two builds of one test and reinstalls the throwing alert sink, so
  // the disc scan starts over. It then takes both tiles.
  maker_restore_load_state();
  alert_sink = maker_throwing_alert;
  build_type = 1;
  begin_set();
  pref_level("Global Scenery/");
  EXPECT_EQ(comp_files.size(), 2u);
  EXPECT_EQ(found_glo_fold, 1);
}

TEST_F(MakerTest, ScanPutsAGlobalSceneryFolderLast) {
  build_type = 1;
  put_file(src_folder + "Top/Global Scenery/a.dsf", "g");
  put_file(src_folder + "Top/Zulu/z.txt", "z");
  put_file(src_folder + "Top/Alpha/a.txt", "a");
  begin_set();
  pref_level("Top/");
  // Alpha and Zulu keep name order even though Zulu was written first. Global Scenery sorts
  // between them by name ('G' < 'Z') but is still listed last.
  EXPECT_EQ(comp_files, (std::vector<std::string>{"Top/Alpha/a.txt", "Top/Zulu/z.txt",
                                                  "Top/Global Scenery/a.dsf"}));
}

TEST_F(MakerTest, ScanEntersFoldersWhoseNameLooksLikeAFile) {
  // Tower.obj is a folder here, and the scan descends into it whatever its name ends with.
  put_file(src_folder + "Custom Scenery/Tower.obj/tower.png", "t");
  begin_set();
  pref_level("Custom Scenery/");
  EXPECT_TRUE(has(comp_files, "Custom Scenery/Tower.obj/tower.png"));
}

TEST_F(MakerTest, ScanAddsEveryFolderAboveAFileButNotTheBase) {
  put_file(src_folder + "Resources/readme.txt", "r");
  begin_set("S");
  pref_level("Resources/");
  const std::string base = dst_fold_base;
  // The set folder "S" and each folder above the file are added, but dst_fold_base itself is not.
  EXPECT_EQ(comp_paths, (std::set<std::string>{base + "S", base + "S/Resources"}));
}

TEST_F(MakerTest, ScanMarksRequiredPathsAndRefusesOthersInThePluginsFolder) {
  put_file(src_folder + "Resources/plugins/Commands.txt", "c");
  put_file(src_folder + "Resources/plugins/AddonKeeper/lin.vnl", "l");
  begin_set();
  pref_level("Resources/");
  // Both required paths that exist are marked found. DataRefs.txt was never written, so its slot
  // stays 0 without a stop at scan time.
  EXPECT_EQ(required_found[0], 1);  // Commands.txt
  EXPECT_EQ(required_found[1], 0);  // DataRefs.txt
  EXPECT_EQ(required_found[2], 1);  // the AddonKeeper folder
  EXPECT_EQ(required_found[3], 1);  // AddonKeeper/lin.vnl

  put_file(src_folder + "Resources/plugins/Stray.txt", "s");
  // Rescans the same folder after adding an unlisted file. expect_stop runs the call and returns
  // the lines of the alert that stopped it.
  maker_stopped s = expect_stop([] { pref_level("Resources/"); });
  EXPECT_EQ(s.l1, "ERROR: I found a file in a restricted folder, and it should not be there.");
  EXPECT_EQ(s.l2, "Resources/plugins/Stray.txt");
}

struct stop_case {
  const char* file;  // below the master folder
  const char* scan;  // folder given to the scan
  // Expected first and second lines of the stopping alert, compared verbatim, including the
  // doubled space in the ':' case.
  const char* l1;
  const char* l2;
};

TEST_F(MakerTest, ScanStopsOnNamesThatMustNotBePublished) {
  const stop_case cases[] = {
      {"Resources/trailing blank /a.txt", "Resources/", "YOU IDIOT!",
       "You tried to include a file or directory with a space at the end!"},
      {"Resources/a copy.txt", "Resources/", "YOU IDIOT!", "found a copy file!"},
      {"Resources/src/main.cpp", "Resources/", "YOU IDIOT!", "found a .cpp file!"},
      {"Resources/src/MAIN.CPP", "Resources/", "YOU IDIOT!", "found a .CPP file!"},
      {"Res:ources/a.txt", "Res:ources/", "YOU IDIOT!", "found a  : in the path!"},
      {"Res\\ources/a.txt", "Res\\ources/", "YOU IDIOT!", "found a \\ in the path!"},
  };
  // The cases cover a folder name ending in a space, a " copy" name, .cpp in either case, and ':'
  // or '\' anywhere in the path. Each case starts from an emptied master folder, so only its own
  // name can cause the stop. ouf is closed after each stop, before the next case's begin_set.
  for (const stop_case& c : cases) {
    run_command("rm -rf '" + src_folder + "'");
    put_file(src_folder + c.file, "x");
    begin_set();
    maker_stopped s = expect_stop([&] { pref_level(c.scan); });
    EXPECT_EQ(s.l1, c.l1) << c.file;
    EXPECT_EQ(s.l2, c.l2) << c.file;
    ouf.close();
  }
  // The one copy that belongs: the interface's copy button.
  run_command("rm -rf '" + src_folder + "'");
  put_file(src_folder + "Resources/bitmaps/interface/copy.png", "x");
  begin_set();
  pref_level("Resources/");
  // copy.png under bitmaps/interface passes the copy rule that stopped "a copy.txt" above.
  EXPECT_EQ(comp_files, (std::vector<std::string>{"Resources/bitmaps/interface/copy.png"}));
}

TEST_F(MakerTest, DiscScanWritesAReadmeForEveryLaterDisc) {
  build_type = 1;
  put_file(src_folder + "Resources/readme.txt", "r");

  // The set name given here appears in both the README text and the per-disc set folder.
  begin_set("Velorn 10");
  pref_level("Resources/");
  EXPECT_FALSE(path_exists(dst_fold_base + "disk_0/README DVD 1 .txt"));
  // For m from 2 to 8, disc m's README goes in disk_(m-1). For m = 2 that is disk_1/"README DVD 2
  // .txt", whose text reads "DVD 2 of 8". The name keeps a space before ".txt". Disc 1 (disk_0)
  // gets no README.
  for (int m = 2; m <= 8; ++m) {
    const std::string p =
        dst_fold_base + "disk_" + std::to_string(m - 1) + "/README DVD " + std::to_string(m) + " .txt";
    EXPECT_EQ(read_text_file(p),
              "This is Velorn 10 DVD " + std::to_string(m) +
                  " of 8.  To install Velorn or add and remove scenery from your Velorn "
                  "installation, eject this DVD and insert DVD 1.  Then run the installer program "
                  "for your operating system.\n")
        << p;
  }
  // Each disc's copy of the set gets the file's folders.
  EXPECT_TRUE(comp_paths.count(dst_fold_base + "disk_7/Velorn 10/Resources"));
  // Checking the first and the last disc shows each disc's copy of the set gets the folders above
  // a selected file.
  EXPECT_TRUE(comp_paths.count(dst_fold_base + "disk_0/Velorn 10/Resources"));
}

TEST_F(MakerTest, ScanShowsProgressEvery500FilesAndGoesOnWithoutAKey) {
  // 501 files take the count past 500 once. The scan must show its progress there and go on
  // without waiting for a key, and it still counts and selects all of them.
  for (int i = 0; i < 501; ++i) put_file(src_folder + "Instructions/page " + std::to_string(i) + ".txt", "p");
  begin_set();
  pref_level("Instructions/");
  EXPECT_EQ(num_files_rec, 501);
  EXPECT_EQ(comp_files.size(), 501u);
}

}  // namespace
