// Packing one file: the packed form, sizes, platform rules, carried histories and disc splits.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/maker_fixture.h"
#include "files/md5.h"

namespace {

file_version_struct version_rec(const std::string& path, int plat, int ver, float zip, float raw,
                                const std::string& sig) {
  file_version_struct v;
  v.path = path;
  v.platform = plat;
  v.version = ver;
  v.zip_kb = zip;
  v.raw_kb = raw;
  v.sig_want = sig;
  return v;
}

// Loads one history into sim_info and the index, marked as not seen, as sub_install does.
void add_history(const std::vector<file_version_struct>& h) {
  // transfer 1 marks the history not yet seen, which comp_file clears; the index maps the recorded
  // path to its position.
  sim_info.push_back(h);
  sim_info.back().front().transfer = 1;
  sim_info_index[h.front().path] = (int)sim_info.size() - 1;
}

// The last matching rule decides: a .so inside Velorn.app gets 6, not the bundle's 1, and a
// lin.vnl in a folder gets 0.
TEST(MakerPlatform, LastMatchingRuleWins) {
  const struct {
    const char* path;
    int platform;
  } cases[] = {
      {"Velorn.exe", 2},
      {"Wingsmith-i686", 3},
      {"Velorn.app/Contents/MacOS/Velorn", 1},
      {"Resources/plugins/VNLM.framework/VNLM", 1},
      {"Resources/plugins/VNWidgets.dll", 2},
      {"Resources/plugins/VNLM.so", 6},
      {"Resources/plugins/AddonKeeperLin.vnl", 6},
      {"Resources/plugins/AddonKeeperMac.vnl", 1},
      {"Velorn.app/Resources/plugins/VNLM.so", 6},
      {"Resources/readme.txt", 0},
      {"Resources/plugins/AddonKeeper/lin.vnl", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(maker_platform_for(c.path), c.platform) << c.path;
}

TEST_F(MakerTest, NewFileGetsOneLineWithTruncatedSizes) {
  // Installed sizes are bytes over 1000 truncated, so 1499 bytes give 1 and 999 give 0; packed
  // sizes are computed the same way from the zip files below.
  put_file(src_folder + "Weapons/a.wpn", noise(1499, 1));
  put_file(src_folder + "Weapons/b.wpn", noise(999, 2));
  put_file(src_folder + "top.txt", "t");
  begin_set("S");
  run_command("mkdir -p '" + dst_fold_base + "S/Weapons'");
  comp_file("top.txt");
  comp_file("Weapons/a.wpn");
  comp_file("Weapons/b.wpn");
  const std::string zip_a = dst_fold_base + "S/Weapons/a.wpn.zip";
  const std::string zip_b = dst_fold_base + "S/Weapons/b.wpn.zip";
  ASSERT_TRUE(path_exists(zip_a));
  struct stat st;
  stat(zip_a.c_str(), &st);
  const long za = (long)st.st_size / 1000;
  stat(zip_b.c_str(), &st);
  const long zb = (long)st.st_size / 1000;
  // Each change of folder writes a blank line and a DIR line with the folder, the root as an empty
  // name, before the FILE lines of that folder.
  EXPECT_EQ(written(),
            "\nDIR \n"
            "FILE 0 0 100301 0 0 " + md5_of(src_folder + "top.txt") + " top.txt\n"
            "\nDIR Weapons/\n"
            "FILE 0 0 100301 " + std::to_string(za) + " 1 " + md5_of(src_folder + "Weapons/a.wpn") +
                " a.wpn\n"
            "FILE 0 0 100301 " + std::to_string(zb) + " 0 " + md5_of(src_folder + "Weapons/b.wpn") +
                " b.wpn\n");
  EXPECT_EQ(num_files_com, 3);
}

TEST_F(MakerTest, HistoryKeepsOlderVersionsButNotTheSameOrGoneOnes) {
  put_file(src_folder + "Resources/readme.txt", "now");
  const std::string now = md5_of(src_folder + "Resources/readme.txt");
  const std::string a(32, 'a'), b(32, 'b');
  // Recorded under another case: the file was renamed only in case.
  add_history({version_rec("resources/README.TXT", 0, 100100, 3.7f, 9.9f, a),
               version_rec("resources/README.TXT", 1, 100150, 0, 0, "GONE"),
               version_rec("resources/README.TXT", 0, 100200, 1, 2, now),
               version_rec("resources/README.TXT", 0, 100250, 4, 5, b)});
  begin_set("S");
  run_command("mkdir -p '" + dst_fold_base + "S/Resources'");
  comp_file("Resources/readme.txt");
  const std::string text = written();
  // Found despite the case change, the history keeps the versions whose signatures differ from the
  // file's, drops GONE and the 100200 entry matching the new signature, then adds the new version
  // under the master's name.
  EXPECT_NE(text.find("FILE 0 0 100100 3 9 " + a + " readme.txt\n"
                      "FILE 0 0 100250 4 5 " + b + " readme.txt\n"
                      "FILE 0 0 100301 0 0 " + now + " readme.txt\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("GONE"), std::string::npos);
  EXPECT_EQ(sim_info[0].front().transfer, 0);  // seen
}

TEST_F(MakerTest, ExecutableIsMarkedLargeAddressAwareAndGetsWindowsPlatform) {
  put_file(src_folder + "Velorn.exe", pe_image(100));
  begin_set("S");
  comp_file("Velorn.exe");
  // comp_file edits the master file itself, so the flag is read back from src_folder, and its line
  // carries platform 2.
  const std::string img = read_text_file(src_folder + "Velorn.exe");
  EXPECT_EQ(img[64 + 22] & 0x20, 0x20);
  EXPECT_NE(written().find("FILE 0 2 100301 "), std::string::npos);

  // A file that is not an executable image cannot be marked, and the maker stops with the alert's
  // four lines, the third naming the file.
  put_file(src_folder + "Wingsmith.exe", std::string(100, 'x'));
  maker_stopped s = expect_stop([] { comp_file("Wingsmith.exe"); });
  EXPECT_EQ(s.l1, "Oops! We could not make a windows exe file large-address-aware!");
  EXPECT_EQ(s.l2, "error# 20013.000000");
  EXPECT_EQ(s.l3, "Wingsmith.exe");
}

TEST_F(MakerTest, SplitFileIsHardLinkedAndStartsTheNextDisc) {
  // In a disc build the tile is hard linked, so its copy on disk_0 shares the master's inode, and
  // the second tile moves dvd_now and dst_folder to disk_1.
  build_type = 1;
  const std::string folder = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/";
  put_file(src_folder + folder + "+10+025.dsf", noise(5000, 3));
  put_file(src_folder + folder + "+11+025.dsf", noise(5000, 4));
  begin_set("Velorn 10");
  // The tile folder must exist below the set on both discs, or the hard link fails as in
  // FailedLinkOrMissingSourceStops.
  for (int k = 0; k < 2; ++k)
    run_command("mkdir -p '" + dst_fold_base + "disk_" + std::to_string(k) + "/Velorn 10/" + folder + "'");
  comp_file(folder + "+10+025.dsf");
  comp_file(folder + "+11+025.dsf");
  struct stat master, packed;
  stat((src_folder + folder + "+10+025.dsf").c_str(), &master);
  stat((dst_fold_base + "disk_0/Velorn 10/" + folder + "+10+025.dsf").c_str(), &packed);
  EXPECT_EQ(master.st_ino, packed.st_ino);
  EXPECT_TRUE(path_exists(dst_fold_base + "disk_1/Velorn 10/" + folder + "+11+025.dsf"));
  EXPECT_EQ(dvd_now, 1);
  EXPECT_EQ(dst_folder, dst_fold_base + "disk_1/");
  const std::string text = written();
  // The DISK 1 line follows the first tile's line and comes before the next FILE line, and the
  // second tile's line comes later.
  const size_t split = text.find("+10+025.dsf\nDISK 1\nFILE ");
  EXPECT_NE(split, std::string::npos) << text;
  EXPECT_NE(text.find("+11+025.dsf\n", split), std::string::npos);
}

TEST_F(MakerTest, WebSetsWriteTheSameDiscLinesIntoOneFolder) {
  const std::string folder = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/";
  put_file(src_folder + folder + "+10+025.dsf", "tile");
  begin_set("S");
  run_command("mkdir -p '" + dst_fold_base + "S/" + folder + "'");
  comp_file(folder + "+10+025.dsf");
  // dst_folder stays at dst_fold_base, yet the same DISK line is written.
  EXPECT_EQ(dst_folder, dst_fold_base);
  EXPECT_NE(written().find("DISK 1\n"), std::string::npos);
}

TEST_F(MakerTest, FailedLinkOrMissingSourceStops) {
  begin_set("S");
  // No folder for the link in the set.
  put_file(src_folder + "Global Scenery/Bug Fixes/a.dsf", "a");
  EXPECT_EQ(expect_stop([] { comp_file("Global Scenery/Bug Fixes/a.dsf"); }).l1,
            "ERROR: could not make hard link!");
}

// A file whose checksum cannot be computed must stop the maker: going on would publish the
// previous file's checksum for it. Needs a reader that cannot open the file, so the packing
// runs as an unprivileged user in a child process.
TEST_F(MakerTest, UnreadableFileStopsInsteadOfPublishingAnotherChecksum) {
  const std::string folder = "Global Scenery/Bug Fixes/";
  put_file(src_folder + folder + "a.dsf", "readable");
  put_file(src_folder + folder + "b.dsf", "not readable", 0);
  begin_set("S");
  run_command("mkdir -p '" + dst_fold_base + "S/" + folder + "'");
  if (geteuid() == 0) {
    // Root reads everything: hand the file and the folders to an unprivileged user.
    chown((src_folder + folder + "b.dsf").c_str(), 65534, 65534);
    run_command("chmod -R a+rwX '" + dir + "' && chmod 0 '" + src_folder + folder + "b.dsf'");
  }
  const std::string lines = dir + "lines.txt";
  // The parent closes the lines file and flushes all C streams before fork, so the child reopens
  // it itself and no buffered output is written twice.
  ouf.close();
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // Exit 0 only for the checksum stop naming b.dsf; 90, 91 and 92 mark a failed switch of user,
    // another stop, or no stop.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    ouf.open(lines);
    try {
      comp_file(folder + "a.dsf");
      comp_file(folder + "b.dsf");
    } catch (const maker_stopped& s) {
      ouf.close();
      _exit(s.l1 == "Could not MD5 file!" && s.l2 == folder + "b.dsf" ? 0 : 91);
    }
    _exit(92);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The stopped file left no line in the directory file.
  EXPECT_EQ(read_text_file(lines).find("b.dsf"), std::string::npos);
}

}  // namespace
