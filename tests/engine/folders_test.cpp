// Creating the folders of an update and removing files and emptied folders.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/folders.h"
#include "engine_fixture.h"
#include "support/file_checks.h"
#include "runtime/globals.h"
#include "support/log_capture.h"

namespace {

// False on any stat failure; stat follows links, so a link to a folder also counts.
bool is_dir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// Appends a one-version history to sim_info and returns the stored version so a caller can set
// platform, have_it or sig_have on it.
file_version_struct& add(const std::string& path, int transfer, int del = 0) {
  file_version_struct v;
  v.path = path;
  v.sig_want = sig('a');
  v.transfer = transfer;
  v.delete_it = del;
  sim_info.push_back({v});
  return sim_info.back().back();
}

}  // namespace

// Fixture whose log_ member captures the log text, which the tests search for the messages of
// make_dirs and delete_files.
class FoldersTest : public EngineTest {
 protected:
  LogCapture log_;
  void SetUp() override {
    EngineTest::SetUp();
    // Room for every history a test adds, so sim_info does not reallocate while a test still holds
    // pointers returned by add.
    sim_info.reserve(32);
  }
  std::string log() { return log_.text(); }
};

// Missing parents deep/er are made too, as are the Output folders though no file lies in them; the
// other platform's entry and the one with transfer 0 get no folder.
TEST_F(FoldersTest, MakeDirsCreatesParentsFileFoldersAndUserFolders) {
  dest_dir_path = dir + "deep/er/copy/";
  add("Resources/a/c/y", 1);
  add("Resources/a/b/x", 1);
  add("root.txt", 1);                     // no folder at the root
  add("Unwanted/q", 1).platform = 2;      // not for this system
  add("Kept/z", 0);                       // nothing to transfer
  ASSERT_EQ(make_dirs(), 0);
  for (const char* f : {"", "Resources/a/b", "Resources/a/c", "Output/FMS plans", "Output/logbooks",
                        "Output/replays", "Output/situations", "Output/preferences"})
    EXPECT_TRUE(is_dir(dest_dir_path + f)) << f;
  EXPECT_FALSE(path_exists(dest_dir_path + "Unwanted"));
  EXPECT_FALSE(path_exists(dest_dir_path + "Kept"));
  // Running again over existing folders reports nothing and succeeds.
  ASSERT_EQ(make_dirs(), 0);
  // The captured log covers both runs, so this also shows the first run reported no failure.
  EXPECT_EQ(log().find("unable to install"), std::string::npos);
}

TEST_F(FoldersTest, MakeDirsReportsTheFirstFailure) {
  // A file where a folder must go.
  ASSERT_EQ(mkdir((dir + "copy").c_str(), 0755), 0);
  write_text_file(dest_dir_path + "Resources", "not a folder");
  add("Resources/x/y", 1);
  int e = make_dirs();
  // make_dirs returns the error number of the failed creation, and the logged install path is the
  // folder it tried, Resources/x, not the file below it.
  EXPECT_EQ(e, ENOTDIR);
  std::string text = log();
  EXPECT_NE(text.find("An error occurred while creating new folders."), std::string::npos);
  EXPECT_NE(text.find("Install Path:" + dest_dir_path + "Resources/x"), std::string::npos);
}

// A Versions/Current or Resources that is a real folder inside a .framework gets a leading
// underscore; f2 already has _Current and keeps Resources as a link.
TEST_F(FoldersTest, FrameworkEntriesThatAreNotLinksAreSetAside) {
  const std::string f1 = dest_dir_path + "Resources/plugins/VNLM.framework/";
  const std::string f2 = dest_dir_path + "Resources/plugins/VNWidgets.framework/";
  ASSERT_EQ(run_command("mkdir -p '" + f1 + "Versions/Current' '" + f1 + "Resources' '" + f2 +
                        "Versions/A' '" + f2 + "Versions/_Current/x' '" + f2 + "Versions/Current'"),
            0);
  ASSERT_EQ(symlink("Versions/Current/Resources", (f2 + "Resources").c_str()), 0);
  ASSERT_EQ(make_dirs(), 0);
  EXPECT_TRUE(is_dir(f1 + "Versions/_Current"));
  EXPECT_FALSE(path_exists(f1 + "Versions/Current"));
  EXPECT_TRUE(is_dir(f1 + "_Resources"));
  // A rename onto an existing "_Current" fails quietly; a link stays where it is.
  EXPECT_TRUE(is_dir(f2 + "Versions/Current"));
  EXPECT_TRUE(path_exists(f2 + "Resources"));
  EXPECT_FALSE(path_exists(f2 + "_Resources"));
}

TEST_F(FoldersTest, DeleteFilesRemovesEmptiedFoldersChildrenFirst) {
  stg.log_actions = 1;
  ASSERT_EQ(run_command("mkdir -p '" + dest_dir_path + "Resources/x/y' '" + dest_dir_path +
                        "a/b' '" + dest_dir_path + "a/c' '" + dest_dir_path + "keep'"),
            0);
  write_text_file(dest_dir_path + "Resources/x/y/z.txt", "z");
  write_text_file(dest_dir_path + "Resources/other.txt", "o");
  write_text_file(dest_dir_path + "a/b/x", "x");
  write_text_file(dest_dir_path + "a/c/y", "y");
  write_text_file(dest_dir_path + "keep/.hidden", "h");  // invisible, but not empty
  write_text_file(dest_dir_path + "keep/gone", "g");
  // Five entries marked for deletion; the last has no file on disk, so its deletion is logged with
  // result=2.
  file_version_struct* v[] = {&add("Resources/x/y/z.txt", 0, 1), &add("a/b/x", 0, 1),
                              &add("a/c/y", 0, 1), &add("keep/gone", 0, 1),
                              &add("missing/file", 0, 1)};
  // Marks each as present with the wanted signature, the state of a copy that holds these files.
  for (file_version_struct* p : v) {
    p->have_it = 1;
    p->sig_have = sig('a');
  }
  delete_files();
  EXPECT_FALSE(path_exists(dest_dir_path + "Resources/x"));
  EXPECT_TRUE(path_exists(dest_dir_path + "Resources/other.txt"));
  EXPECT_FALSE(path_exists(dest_dir_path + "a"));
  EXPECT_TRUE(path_exists(dest_dir_path + "keep/.hidden"));
  for (file_version_struct* p : v) {
    EXPECT_EQ(p->have_it, 0);  // also the one that failed to delete
    EXPECT_EQ(p->sig_have, "NONE");
  }
  EXPECT_EQ(stg.file_action, 0);
  std::string text = log();
  EXPECT_NE(text.find("DELETING  file " + dest_dir_path + "missing/file, with result=2.\n"),
            std::string::npos);
  // Emptied folders are removed deepest first: y before x, and c before its parent a, so each
  // parent is empty when its turn comes.
  size_t y = text.find("cleanup: DELETING  file " + dest_dir_path + "Resources/x/y/, with result=0");
  size_t x = text.find("cleanup: DELETING  file " + dest_dir_path + "Resources/x/, with result=0");
  size_t c = text.find("cleanup: DELETING  file " + dest_dir_path + "a/c/, with result=0");
  size_t a = text.find("cleanup: DELETING  file " + dest_dir_path + "a/, with result=0");
  ASSERT_NE(y, std::string::npos);
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(y, x);
  EXPECT_LT(c, a);
  // Only a hidden item left: the listing shows nothing, and the deletion fails.
  EXPECT_NE(text.find("cleanup: DELETING  file " + dest_dir_path + "keep/, with result=" +
                      std::to_string(ENOTEMPTY) + ".\n"),
            std::string::npos);
}
