// Installing from disc on the copy and unpack pools: results, disc changes, errors, the kill,
// and a whole disc set written by the installer-maker installed into an empty copy.
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/disc_install.h"
#include "engine/install_globals.h"
#include "engine/maker_fixture.h"
#include "engine/stg.h"
#include "files/md5.h"
#include "files/zip.h"
#include "runtime/globals.h"
#include "support/log_capture.h"

namespace {

// Each test gets a fresh temporary folder holding the copy, a temp folder and one folder per disc,
// and starts from reset globals: sim_info is emptied, stg is rebuilt, target system 1 is set and
// the install filter is set with set_install_filter(1, 1).
class DiscTest : public ::testing::Test {
 protected:
  std::string dir;

  void SetUp() override {
    // The trailing slash lets every later path be made by plain concatenation.
    dir = make_temp_dir("disc") + "/";
    sim_info.clear();
    // stg is shared by every test; assigning a default stg_class drops the counts, flags and
    // errors a previous test left in it.
    stg = stg_class();
    stg.target_os = 1;
    set_install_filter(1, 1);
    dest_dir_path = dir + "copy/";
    temp_path = dir + "tmp/";
    install_name = "Set";
    // Tests start with disc 0 in the drive; disc() is called again only when a pass asks for the
    // next one.
    disc(0);
    // The pass writes into both folders, so they must exist before the first call to
    // install_files.
    run_command("mkdir -p '" + temp_path + "' '" + dest_dir_path + "'");
  }
  void TearDown() override {
    // Stops any pass a test left running before its folder is removed; reading the error
    // afterwards empties it, since a second read returns 0 and "" (see
    // FailedCopyIsReportedOnceAndThePassGoesOn).
    install_files_kill();
    std::string msg;
    install_files_get_error(msg);
    // A failed test keeps its folder so the copy and discs can be inspected.
    if (!HasFailure()) run_command("rm -rf '" + dir + "'");
  }

  // Disc k's files live under dir/disk_k/Set/, where "Set" matches install_name.
  void disc(int k) { dvd_path = dir + "disk_" + std::to_string(k) + "/"; }

  // Puts one file of the set on disc `disk` (packed unless it is scenery) and lists it in
  // sim_info with its checksum; returns its history index.
  int add_file(const std::string& path, const std::string& bytes, int disk, int transfer = 1,
               int mode = 0644) {
    // The master copy is the reference: its md5 becomes sig_want and tests compare installed bytes
    // against it.
    const std::string src = dir + "master/" + path;
    put_file(src, bytes, mode);
    const std::string on_disc = dir + "disk_" + std::to_string(disk) + "/Set/" + path;
    make_parent_folders(on_disc);
    // The copy's parent folders are made here, before any pass runs, as the maker test also does.
    make_parent_folders(dest_dir_path + path);
    // A path containing "Global Scenery" goes on the disc unpacked under its own name; anything
    // else goes as path + ".zip".
    if (path.find("Global Scenery") != std::string::npos) {
      put_file(on_disc, bytes, mode);
    } else {
      EXPECT_EQ(file_to_zip(src, on_disc + ".zip"), 0);
    }
    file_version_struct v;
    v.path = path;
    // Because sig_want is the master's checksum, any disc file whose bytes differ fails the check.
    v.sig_want = md5_of(src);
    v.disk = disk;
    // transfer 0 leaves the file unmarked: the pass skips it, and an unmarked file on another disc
    // causes no disc change.
    v.transfer = transfer;
    sim_info.push_back({v});
    return (int)sim_info.size() - 1;
  }

  // Polls until the pass gives something other than 0; records every result seen.
  int poll(int& cursor, int disk, std::vector<int>* seen = nullptr) {
    // Results seen in these tests: 0 still working, 1 done, 2 the next disc is needed with the
    // cursor on its first marked file, 3 an error to fetch with install_files_get_error. 200000
    // polls of 200 µs wait about 40 s before failing.
    for (int i = 0; i < 200000; ++i) {
      const int r = install_files(cursor, disk);
      if (seen) seen->push_back(r);
      if (r != 0) return r;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ADD_FAILURE() << "the disc install did not finish";
    return -1;
  }

  std::string copy_of(const std::string& path) { return read_text_file(dest_dir_path + path); }
};

TEST_F(DiscTest, NothingMarkedFinishesOnTheFirstPoll) {
  add_file("Resources/a.txt", "a", 0, 0);
  add_file("Resources/b.txt", "b", 1, 0);
  int cursor = 0;
  // With nothing marked, the first call returns 1, moves the cursor past both histories (2) and
  // never creates either pool.
  EXPECT_EQ(install_files(cursor, 0), 1);
  EXPECT_EQ(cursor, 2);
  EXPECT_EQ(copy_pool, nullptr);
  EXPECT_EQ(unzip_pool, nullptr);
}

TEST_F(DiscTest, OneDiscInstallsEveryMarkedFileAndLeavesNoTemporaryFile) {
  for (int i = 0; i < 40; ++i)
    add_file("Resources/file " + std::to_string(i) + ".txt", noise(100 + (size_t)i * 37, (unsigned)i), 0);
  const int tile = add_file("Global Scenery/Pack/Earth nav data/+40-120/+40-120.dsf", noise(3000, 5), 0);
  const int skipped = add_file("Resources/not wanted.txt", "n", 0, 0);
  // Written to the master as 0644, yet it must arrive 0755 (checked below).
  const int app = add_file("Foo.app/Contents/MacOS/Foo", noise(500, 6), 0, 1, 0644);
  int cursor = 0;
  std::vector<int> seen;
  EXPECT_EQ(poll(cursor, 0, &seen), 1);
  // Every result before the last must be 0; a 2 or 3 during a single-disc pass would be wrong.
  for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], 0);
  for (int i = 0; i < (int)sim_info.size(); ++i) {
    const file_version_struct& v = sim_info[(size_t)i].back();
    if (i == skipped) {
      EXPECT_FALSE(path_exists(dest_dir_path + v.path));
      EXPECT_EQ(v.have_it, 0);
      continue;
    }
    EXPECT_EQ(v.have_it, 1) << v.path;
    EXPECT_EQ(v.sig_have, v.sig_want) << v.path;
    EXPECT_EQ(copy_of(v.path), read_text_file(dir + "master/" + v.path)) << v.path;
  }
  EXPECT_TRUE(path_exists(dest_dir_path + sim_info[(size_t)tile].back().path));
  struct stat st;
  ASSERT_EQ(stat((dest_dir_path + sim_info[(size_t)app].back().path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // A clean pass leaves nothing in the temp folder.
  EXPECT_EQ(snapshot_tree(dir + "tmp").size(), 0u);
}

TEST_F(DiscTest, NextDiscIsAskedForOnlyAfterTheCurrentOneIsDone) {
  add_file("A/one.txt", "1", 0);
  add_file("A/not marked.txt", "x", 1, 0);  // another disc but not wanted: no disc change
  add_file("A/two.txt", "2", 0);
  const int first_on_1 = add_file("B/three.txt", "3", 1);
  add_file("B/four.txt", "4", 1);
  int cursor = 0;
  // The pass stops with 2 only once both disc 0 files are in, pointing at three.txt rather than
  // the earlier unmarked file on disc 1.
  EXPECT_EQ(poll(cursor, 0), 2);
  EXPECT_EQ(cursor, first_on_1);
  EXPECT_EQ(sim_info[(size_t)cursor].back().disk, 1);
  EXPECT_EQ(copy_of("A/one.txt"), "1");
  EXPECT_EQ(copy_of("A/two.txt"), "2");
  EXPECT_NE(copy_pool, nullptr);  // the pools stay for the next disc
  disc(1);
  EXPECT_EQ(poll(cursor, 1), 1);
  EXPECT_EQ(copy_of("B/three.txt"), "3");
  EXPECT_EQ(copy_of("B/four.txt"), "4");
  EXPECT_FALSE(path_exists(dest_dir_path + "A/not marked.txt"));
}

TEST_F(DiscTest, FailedCopyIsReportedOnceAndThePassGoesOn) {
  add_file("A/one.txt", "1", 0);
  const int lost = add_file("A/lost.txt", "l", 0);
  add_file("A/three.txt", "3", 0);
  // With its archive gone from the disc, copying this one file fails while the others stay intact.
  unlink((dir + "disk_0/Set/A/lost.txt.zip").c_str());
  int cursor = 0;
  EXPECT_EQ(poll(cursor, 0), 3);
  std::string msg;
  EXPECT_NE(install_files_get_error(msg), 0);
  EXPECT_EQ(msg, "I was unable to copy the file " + dir + "disk_0/Set/A/lost.txt.zip" +
                     " from the DVD to the hard drive.");
  EXPECT_EQ(install_files_get_error(msg), 0);
  EXPECT_EQ(msg, "");
  // Polling again carries on past the lost file and finishes the rest of the disc.
  EXPECT_EQ(poll(cursor, 0), 1);
  EXPECT_EQ(sim_info[(size_t)lost].back().have_it, 0);
  EXPECT_EQ(copy_of("A/three.txt"), "3");
}

TEST_F(DiscTest, FileThatDoesNotMatchItsChecksumIsNotInstalled) {
  const int bad = add_file("Global Scenery/Pack/+40-120.dsf", "published", 0);
  // Overwrites the unpacked tile on the disc so its md5 no longer equals sig_want.
  put_file(dir + "disk_0/Set/Global Scenery/Pack/+40-120.dsf", "damaged on the disc");
  int cursor = 0;
  EXPECT_EQ(poll(cursor, 0), 3);
  std::string msg;
  EXPECT_NE(install_files_get_error(msg), 0);
  EXPECT_NE(msg.find("does not match its checksum"), std::string::npos) << msg;
  EXPECT_EQ(sim_info[(size_t)bad].back().have_it, 0);
  EXPECT_EQ(sim_info[(size_t)bad].back().sig_have, "");
  EXPECT_EQ(poll(cursor, 0), 1);
}

// An archive on the disc that carries more than its own file writes nothing of it: the other
// names would replace files of the copy that the set never listed.
TEST_F(DiscTest, ArchiveWithOtherEntriesIsRefused) {
  const int f = add_file("A/f.txt", "published", 0);
  put_file(dest_dir_path + "A/g.txt", "the user's own");
  const std::string packed = dir + "disk_0/Set/A/f.txt.zip";
  // Rebuilds the archive by hand with two entries, f.txt and g.txt; external_fa holds the Unix
  // mode 0100644 in its upper 16 bits, as zip tools expect.
  unlink(packed.c_str());
  zipFile z = zipOpen64(packed.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  for (const char* name : {"f.txt", "g.txt"}) {
    zip_fileinfo fi = {};
    fi.external_fa = 0100644u << 16;
    ASSERT_EQ(zipOpenNewFileInZip64(z, name, &fi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6,
                                    0),
              ZIP_OK);
    const std::string bytes = std::string(name) == "f.txt" ? "published" : "evil";
    ASSERT_EQ(zipWriteInFileInZip(z, bytes.data(), (unsigned)bytes.size()), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
  }
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
  int cursor = 0;
  EXPECT_EQ(poll(cursor, 0), 3);
  std::string msg;
  EXPECT_NE(install_files_get_error(msg), 0);
  // The user's g.txt keeps its bytes and f.txt is not marked as had: nothing from the archive was
  // written.
  EXPECT_EQ(copy_of("A/g.txt"), "the user's own");
  EXPECT_EQ(sim_info[(size_t)f].back().have_it, 0);
}

TEST_F(DiscTest, SignatureThatIsNotAChecksumNeverBecomesAFileName) {
  const int i = add_file("A/one.txt", "1", 0);
  sim_info[(size_t)i].back().sig_want = "../../escape";
  int cursor = 0;
  EXPECT_EQ(poll(cursor, 0), 3);
  std::string msg;
  EXPECT_EQ(install_files_get_error(msg), EINVAL);
  EXPECT_NE(msg.find("invalid checksum"), std::string::npos) << msg;
  EXPECT_FALSE(path_exists(dest_dir_path + "A/one.txt"));
  EXPECT_EQ(snapshot_tree(dir + "tmp").size(), 0u);
  EXPECT_EQ(snapshot_tree(dir).count("escape_0.zip"), 0u);
  EXPECT_EQ(poll(cursor, 0), 1);
}

TEST_F(DiscTest, KillWaitsForEveryPostedFile) {
  // Killing when no pass is running still returns 1.
  EXPECT_EQ(install_files_kill(), 1);  // no pass running
  for (int i = 0; i < 80; ++i)
    add_file("Many/f" + std::to_string(i) + ".dat", noise(20000, (unsigned)i), 0);
  int cursor = 0;
  // One call posts work to the pools and returns 0 with the cursor advanced; the kill must wait
  // for that work, so exactly the histories before the cursor end up installed.
  EXPECT_EQ(install_files(cursor, 0), 0);
  EXPECT_GT(cursor, 0);
  EXPECT_EQ(install_files_kill(), 1);
  EXPECT_EQ(copy_pool, nullptr);
  EXPECT_EQ(unzip_pool, nullptr);
  for (int i = 0; i < (int)sim_info.size(); ++i)
    EXPECT_EQ(sim_info[(size_t)i].back().have_it, i < cursor ? 1 : 0) << i;
}

TEST_F(DiscTest, LogsEachExpandedFileWhenAsked) {
  LogCapture log;
  // log_actions 1 makes the pass log each expanded file together with its result.
  stg.log_actions = 1;
  add_file("A/one.txt", "1", 0);
  int cursor = 0;
  EXPECT_EQ(poll(cursor, 0), 1);
  EXPECT_NE(log.text().find("EXPANDING file " + dest_dir_path + "A/one.txt, with result=0.\n"),
            std::string::npos);
}

// A disc set written by the installer-maker, installed disc by disc into an empty copy, equals
// the master folder file by file: bytes, permission bits and links.
TEST_F(DiscTest, DiscSetFromTheMakerInstallsTheMaster) {
  write_master_v1(dir + "src");
  std::string err;
  ASSERT_EQ(run_make_install_set({"--disc", dir + "src", "-", dir + "discs"}, &err), 0) << err;
  install_name = "Velorn 10";
  dvd_path = dir + "discs/disk_0/";
  run_command("mkdir -p '" + dir + "dir'");
  // The directory file is read from disc 0 under the set's name, unpacked, and parsed like a
  // downloaded one.
  ASSERT_EQ(zip_to_file(dvd_path + "Velorn 10/directory.txt.zip", dir + "dir/", nullptr, 0), 0);
  ASSERT_EQ(read_directory(dir + "dir/directory.txt", ""), 3);

  std::map<std::string, tree_entry> expected;
  const std::map<std::string, tree_entry> master = snapshot_tree(dir + "src");
  for (int i = 0; i < (int)sim_info.size(); ++i) {
    file_version_struct& v = sim_info[(size_t)i].back();
    // Removals ("GONE") and files the filter rejects stay unmarked and are left out of the
    // expected tree.
    if (v.sig_want == "GONE" || !want_this_f(i, (int)sim_info[(size_t)i].size() - 1)) continue;
    v.transfer = 1;
    ASSERT_TRUE(master.count(v.path)) << v.path;
    expected[v.path] = master.at(v.path);
    make_parent_folders(dest_dir_path + v.path);
  }
  // These bounds keep the final comparison from passing on an almost empty set.
  ASSERT_GT(expected.size(), 25u);
  EXPECT_TRUE(expected.count("Velorn.app/Contents/MacOS/Velorn"));
  EXPECT_TRUE(expected.count("Resources/latest notes"));
  EXPECT_TRUE(expected.count("Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf"));

  int cursor = 0, disk = 0, changes = 0;
  // On each 2 the test reads the wanted disc from the file at the cursor and moves dvd_path to it;
  // exactly one change means the set spans two discs.
  for (;;) {
    const int r = poll(cursor, disk);
    if (r == 2) {
      disk = sim_info[(size_t)cursor].back().disk;
      dvd_path = dir + "discs/disk_" + std::to_string(disk) + "/";
      ++changes;
      continue;
    }
    ASSERT_EQ(r, 1);
    break;
  }
  EXPECT_EQ(changes, 1);
  // The snapshots are compared path by path: bytes, permission bits and links.
  EXPECT_EQ(snapshot_tree(dir + "copy"), expected);
}

}  // namespace
