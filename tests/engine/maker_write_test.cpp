// Writing whole install sets: layout, carried histories, removal lines, disc sets and the stops.
#include <sys/stat.h>

#include <sstream>

#include "engine/maker_fixture.h"
#include "files/md5.h"
#include "files/zip.h"
#include "support/scoped_env.h"

namespace {

// The directory file of a written set, unpacked into `scratch`.
std::string unpacked_directory(const std::string& set_folder, const std::string& scratch) {
  // mkdir -p makes the scratch folder if needed. The zip holds directory.txt, which is then read
  // back as text.
  run_command("mkdir -p '" + scratch + "'");
  EXPECT_EQ(zip_to_file(set_folder + "directory.txt.zip", scratch, nullptr, 0), 0);
  return read_text_file(scratch + "directory.txt");
}

// The FILE lines of one path, each as "platform version zip raw signature".
std::vector<std::string> versions_of(const std::string& text, const std::string& path) {
  // A DIR line sets the folder prefix for every FILE line after it. A FILE line gives six tokens,
  // then the rest of the line as the name. For "DIR Resources/" followed by "FILE 0 0 100301 1 1
  // <sig> readme.txt", the path "Resources/readme.txt" yields "0 100301 1 1 <sig>". The first
  // token is read and dropped.
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line, prefix;
  while (std::getline(in, line)) {
    if (line.compare(0, 4, "DIR ") == 0) {
      prefix = line.substr(4);
    } else if (line.compare(0, 5, "FILE ") == 0) {
      std::istringstream f(line.substr(5));
      std::string zero, plat, ver, zip, raw, sig;
      f >> zero >> plat >> ver >> zip >> raw >> sig;
      std::string name;
      // getline takes the rest of the line, so names with spaces such as "naca 0012.afl" survive.
      // Only the one separating space is stripped.
      std::getline(f, name);
      if (!name.empty() && name[0] == ' ') name.erase(0, 1);
      if (prefix + name == path) out.push_back(plat + " " + ver + " " + zip + " " + raw + " " + sig);
    }
  }
  return out;
}

class MakerSetTest : public MakerTest {
 protected:
  // The master folder without src_folder's trailing slash, the form write_master_v1 is given.
  std::string master() const { return src_folder.substr(0, src_folder.size() - 1); }
  std::string set_folder() const { return dst_fold_base + kWebSetName + "/"; }
};

// Packed files carry .zip, but the Global Scenery tile is stored unpacked. Refused files, CVS
// folders, PNG twins and, in a web set, Earth Orbit Textures and the main scenery pack are absent.
TEST_F(MakerSetTest, WebSetHoldsPackedFilesAndOnlyTheZippedDirectory) {
  write_master_v1(master());
  build_install();
  const std::string s = set_folder();
  EXPECT_TRUE(path_exists(s + "directory.txt.zip"));
  EXPECT_FALSE(path_exists(s + "directory.txt"));
  for (const char* p : {"Velorn.exe.zip", "Velorn-i686.zip", "Velorn.app/Contents/MacOS/Velorn.zip",
                        "Airfoils/naca 0012.afl.zip", "Resources/latest notes.zip",
                        "Resources/empty.txt.zip", "Resources/plugins/VNLM.so.zip",
                        "Global Scenery/Bug Fixes/Earth nav data/+40-120/+42-118.dsf"})
    EXPECT_TRUE(path_exists(s + p)) << p;
  for (const char* p : {"Release Notes.txt.zip", "Resources/Thumbs.db.zip", "Resources/build.sh.zip",
                        "Resources/old settings.bak.zip", "Resources/CVS",
                        "Resources/bitmaps/Earth Orbit Textures",
                        "Aircraft/General Aviation/Cirrus/liveries/blue.png.zip",
                        "Global Scenery/Velorn 10 Global Scenery"})
    EXPECT_FALSE(path_exists(s + p)) << p;

  const std::string text = unpacked_directory(s, dir + "v1dir/");
  // The header is 27 characters: "I\n" (2) + "1000 version\n" (13) + "INSTALLER\n" (10) + "\n\n"
  // (2).
  EXPECT_EQ(text.compare(0, 27, "I\n1000 version\nINSTALLER\n\n\n"), 0) << text.substr(0, 40);
  // The six executables come first, in their fixed order.
  EXPECT_LT(text.find(" Velorn.exe\n"), text.find(" Craftsmith.exe\n"));
  EXPECT_LT(text.find(" Wingsmith-i686\n"), text.find("DIR Velorn.app/Contents/"));
  struct stat st;
  ASSERT_EQ(stat((s + "Velorn-i686.zip").c_str(), &st), 0);
  // The zip field is the packed file's size in bytes divided by 1000 with truncation. A 2500-byte
  // zip gives 2. The signature is the MD5 of the unpacked source.
  EXPECT_EQ(versions_of(text, "Velorn-i686"),
            std::vector<std::string>{"3 100301 " + std::to_string(st.st_size / 1000) + " 4 " +
                                     md5_of(src_folder + "Velorn-i686")});
  EXPECT_EQ(versions_of(text, "Resources/readme.txt").size(), 1u);
  EXPECT_EQ(text.find("DISK"), std::string::npos);  // the split tile is not in web sets
  // The checklist follows the set.
  ASSERT_EQ(maker_warnings().size(), 1u);
  EXPECT_EQ(maker_warnings()[0].l1, "OK compression is done. Checklist if doing net:");
}

TEST_F(MakerSetTest, SecondReleaseCarriesHistoriesAndRemovesVanishedFiles) {
  write_master_v1(master());
  // The first build is written as 100300. The lines expected from the second build carry 100301.
  version_number = 100300;
  build_install();
  const std::string v1 = unpacked_directory(set_folder(), dir + "v1dir/");
  const std::string old_readme = md5_of(src_folder + "Resources/readme.txt");
  const std::string old_missile = md5_of(src_folder + "Weapons/missile.wpn");

  maker_restore_load_state();
  alert_sink = maker_throwing_alert;
  change_master_to_v2(master());
  // A new output folder, because building into an existing one stops. old_dir_path points at
  // release 1's unpacked directory, so its histories are carried.
  dst_fold_base = dir + "out2/";
  old_dir_path = dir + "v1dir/directory.txt";
  build_install();
  const std::string v2 = unpacked_directory(set_folder(), dir + "v2dir/");

  // A changed file: its release-1 version, then the new one.
  const std::vector<std::string> readme = versions_of(v2, "Resources/readme.txt");
  ASSERT_EQ(readme.size(), 2u);
  EXPECT_EQ(readme[0], versions_of(v1, "Resources/readme.txt")[0]);
  // The last 32 characters of a version line are the hex MD5 signature.
  EXPECT_EQ(readme[0].substr(readme[0].size() - 32), old_readme);
  EXPECT_EQ(readme[0].substr(0, 9), "0 100300 ");
  EXPECT_EQ(readme[1].substr(0, 9), "0 100301 ");
  EXPECT_EQ(readme[1].substr(readme[1].size() - 32), md5_of(src_folder + "Resources/readme.txt"));
  // An unchanged file loses its equal record: one line, the new release's.
  const std::vector<std::string> manual = versions_of(v2, "Instructions/Manual.pdf");
  ASSERT_EQ(manual.size(), 1u);
  EXPECT_EQ(manual[0].substr(0, 9), "0 100301 ");
  // substr(9) drops "0 " plus the six-digit version and its space, so the zip size, raw size and
  // signature must equal release 1's.
  EXPECT_EQ(manual[0].substr(9), versions_of(v1, "Instructions/Manual.pdf")[0].substr(9));
  // A removed file: its history, then a removal line.
  EXPECT_EQ(versions_of(v2, "Weapons/missile.wpn"),
            (std::vector<std::string>{versions_of(v1, "Weapons/missile.wpn")[0],
                                      "0 100301 0 0 GONE"}));
  EXPECT_EQ(versions_of(v2, "Weapons/missile.wpn")[0].substr(0, 9), "0 100300 ");
  // Skipping 10 characters passes the version prefix and a one-digit zip field, leaving the raw
  // size 1 and the old signature.
  EXPECT_EQ(versions_of(v2, "Weapons/missile.wpn")[0].substr(9 + 1), " 1 " + old_missile);
  // An added file: one new line.
  EXPECT_EQ(versions_of(v2, "Resources/new file.txt").size(), 1u);
  // A link whose text changed is a changed file.
  EXPECT_EQ(versions_of(v2, "Resources/latest notes").size(), 2u);
  // Removed files come after every packed file.
  EXPECT_GT(v2.find(" GONE missile.wpn\n"), v2.find(" +42-118.dsf\n"));
  // The engine reads the result back.
  EXPECT_EQ(read_directory(dir + "v2dir/directory.txt", ""), 3);
}

TEST_F(MakerSetTest, DiscSetSplitsAtTheTileAndWritesTheDiscIdentity) {
  build_type = 1;
  write_master_v1(master());
  build_install();
  const std::string d0 = dst_fold_base + "disk_0/";
  const std::string d1 = dst_fold_base + "disk_1/";
  // Only disc 1 gets the identity file, and disc 2 gets no directory zip of its own.
  EXPECT_EQ(read_text_file(d0 + "dvd_version.txt"), "I\n1000 version\nDVD\n\nVERSION Velorn 10\n");
  EXPECT_FALSE(path_exists(d1 + "dvd_version.txt"));
  EXPECT_TRUE(path_exists(d1 + "README DVD 2 .txt"));
  EXPECT_FALSE(path_exists(d1 + "Velorn 10/directory.txt.zip"));
  const std::string tile_folder = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/";
  EXPECT_TRUE(path_exists(d0 + "Velorn 10/" + tile_folder + "+10+020/+10+025.dsf"));
  EXPECT_TRUE(path_exists(d1 + "Velorn 10/" + tile_folder + "+40-120/+40-120.dsf"));
  EXPECT_TRUE(path_exists(d0 + "Velorn 10/Resources/bitmaps/Earth Orbit Textures/earth.png.zip"));

  const std::string text = unpacked_directory(d0 + "Velorn 10/", dir + "discdir/");
  // The DISK 1 line follows directly after the last tile written to disk_0. Every line after it
  // belongs to disc 2, including the +40-120 tile.
  const size_t split = text.find("+10+025.dsf\nDISK 1\n");
  ASSERT_NE(split, std::string::npos);
  EXPECT_GT(text.find("+40-120.dsf\n"), split);
  ASSERT_EQ(read_directory(dir + "discdir/directory.txt", ""), 3);
  // After reading the directory back, each history's newest version records its disc: 1 only for
  // the tile past the split.
  for (const file_history_struct& h : sim_info) {
    const bool later = h.back().path.find("+40-120/+40-120.dsf") != std::string::npos;
    EXPECT_EQ(h.back().disk, later ? 1 : 0) << h.back().path;
  }
}

TEST_F(MakerSetTest, WebSetIntoAnExistingFolderStopsAtOnce) {
  write_master_v1(master());
  // Only the base folder needs to exist for the set folder's creation to stop the build.
  run_command("mkdir -p '" + dst_fold_base + "'");
  maker_stopped s = expect_stop([] { build_install(); });
  EXPECT_EQ(s.l1, "Could not make the dst_folder!");
  EXPECT_EQ(s.l3, "THIS MAY SIMPLY BE BECAUSE THE FOLDER ALREADY EXISTS THOUGH!");
}

TEST_F(MakerSetTest, PreviousDirectoryThatBreaksTheRulesStopsBeforePacking) {
  write_master_v1(master());
  // The old directory already holds readme.txt at 100301, the new release's own number. The build
  // must stop on it, and nothing is written: dst_fold_base stays absent.
  write_text_file(old_dir_path, "I\n1000 version\nINSTALLER\n\nDIR Resources/\n"
                                "FILE 0 0 100301 1 1 " + std::string(32, 'a') + " readme.txt\n");
  maker_stopped s = expect_stop([] { build_install(); });
  EXPECT_EQ(s.l1, "You idiot! Version numbers must always go up!  I already have a version:");
  EXPECT_EQ(s.l2, "version_number 100301.000000");
  EXPECT_EQ(s.l4, "Resources/readme.txt");
  EXPECT_FALSE(path_exists(dst_fold_base));

  maker_restore_load_state();
  alert_sink = maker_throwing_alert;
  // readme.txt appears twice in one old directory, at 100001 and 100002. other.txt appears once
  // and causes no stop.
  write_text_file(old_dir_path, "I\n1000 version\nINSTALLER\n\nDIR Resources/\n"
                                "FILE 0 0 100001 1 1 " + std::string(32, 'a') + " readme.txt\n"
                                "FILE 0 0 100001 1 1 " + std::string(32, 'b') + " other.txt\n"
                                "FILE 0 0 100002 1 1 " + std::string(32, 'c') + " readme.txt\n");
  s = expect_stop([] { build_install(); });
  EXPECT_EQ(s.l1, "WARNING: you appear to have a file TWICE in an old directory file.");
  EXPECT_EQ(s.l4, "Resources/readme.txt");
}

TEST_F(MakerSetTest, MissingRequiredFileOrEmptyFolderStops) {
  write_master_v1(master());
  // Removing a required plugins file stops the build with the file's path on the third line.
  unlink((src_folder + "Resources/plugins/DataRefs.txt").c_str());
  maker_stopped s = expect_stop([] { build_install(); });
  EXPECT_EQ(s.l1, "A required file is missing.");
  EXPECT_EQ(s.l2, "That file is:");
  EXPECT_EQ(s.l3, "Resources/plugins/DataRefs.txt");

  maker_restore_load_state();
  alert_sink = maker_throwing_alert;
  // The glob sits outside the quotes, so the shell empties Instructions but keeps the folder. The
  // first build's output is removed so the existing-folder stop does not fire first.
  run_command("rm -rf '" + dst_fold_base + "' '" + src_folder + "Instructions/'*");
  s = expect_stop([] { build_install(); });
  EXPECT_EQ(s.l1, "YOU IDIOT!");
  EXPECT_EQ(s.l2, "!found_ins_fold");
}

// Old Pack is refused by the web filter, so its history is dropped entirely. dropped.txt already
// ends in GONE and is copied as is. moved.txt gets a removal line that keeps its platform 6 and
// takes the new release number.
TEST_F(MakerSetTest, VanishedFilesTheFilterRefusesOrAlreadyGoneGetNoRemovalLine) {
  write_master_v1(master());
  const std::string a(32, 'a'), b(32, 'b');
  write_text_file(old_dir_path,
                  "I\n1000 version\nINSTALLER\n\n"
                  "DIR Global Scenery/Old Pack/\nFILE 0 0 100001 1 1 " + a + " +30-100.dsf\n"
                  "DIR Resources/\nFILE 0 0 100001 1 1 " + a + " dropped.txt\n"
                  "FILE 0 0 100002 0 0 GONE dropped.txt\n"
                  "FILE 0 6 100003 2 3 " + b + " moved.txt\n");
  build_install();
  const std::string text = unpacked_directory(set_folder(), dir + "dir/");
  EXPECT_TRUE(versions_of(text, "Global Scenery/Old Pack/+30-100.dsf").empty());
  EXPECT_EQ(versions_of(text, "Resources/dropped.txt"),
            (std::vector<std::string>{"0 100001 1 1 " + a, "0 100002 0 0 GONE"}));
  EXPECT_EQ(versions_of(text, "Resources/moved.txt"),
            (std::vector<std::string>{"6 100003 2 3 " + b, "6 100301 0 0 GONE"}));
}

TEST(MakeInstallSetTool, WritesReleasesAndReportsStops) {
  const std::string d = make_temp_dir("maker-tool") + "/";
  write_master_v1(d + "master");
  std::string err;
  // "--release=100300" sets the version, "-" gives no previous directory, and the last argument is
  // the output folder. A zero exit means the set was written.
  ASSERT_EQ(run_make_install_set({"--release=100300", d + "master", "-", d + "v1"}, &err), 0)
      << err;
  const std::string v1_zip = d + "v1/" + kWebSetName + "/directory.txt.zip";
  ASSERT_TRUE(path_exists(v1_zip));
  change_master_to_v2(d + "master");
  ASSERT_EQ(run_make_install_set({d + "master", v1_zip, d + "v2"}, &err), 0) << err;
  EXPECT_TRUE(path_exists(d + "v2/" + kWebSetName + "/Weapons/rocket.wpn.zip"));
  ASSERT_EQ(run_make_install_set({"--disc", d + "master", "-", d + "disc"}, &err), 0) << err;
  EXPECT_TRUE(path_exists(d + "disc/disk_0/dvd_version.txt"));

  // Into an existing folder: the stop's lines, and a failed exit. The scratch folder that held
  // the previous directory goes with the stop.
  const std::string scratch = d + "scratch";
  run_command("mkdir -p '" + scratch + "'");
  {
    // TMPDIR points the tool's scratch folder into a known place for this call only.
    ScopedEnv env("TMPDIR", scratch);
    EXPECT_NE(run_make_install_set({d + "master", v1_zip, d + "v1"}, &err), 0);
  }
  EXPECT_NE(err.find("Could not make the dst_folder!"), std::string::npos) << err;
  // grep -q exits nonzero when nothing matches, so this checks that the tool's scratch entry is
  // gone after the stop.
  EXPECT_NE(run_command("ls -A '" + scratch + "' | grep -q make-install-set"), 0);
  // A call with only the master folder fails.
  EXPECT_NE(run_make_install_set({d + "master"}, &err), 0);
  // The temporary folder is kept when a check failed, and removed otherwise.
  if (!::testing::Test::HasFailure()) run_command("rm -rf '" + d + "'");
}

}  // namespace
