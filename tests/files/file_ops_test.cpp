/*
 * Exercises the file layer's path operations in a TempDir made for each test: existence through
 * links, sizes, free space, delete, make, rename, chmod, single and recursive copy, recursive
 * delete, the large-address-aware patch and DVD eject. Each test builds its tree with the fixture
 * helpers and POSIX calls, then checks both the returned code and what is left on disk. Failure
 * cases also check that the destination and the folder's entry count are unchanged.
 */
#include <errno.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include "files/file_ops.h"
#include "files_fixture.h"
#include "support/file_size_limit.h"

namespace {

// lstat does not follow links, so this is true for a dangling link and false only when nothing is
// at the path.
bool lexists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// Counts the entries other than "." and "..", and proves that no temporary or partial file was
// left beside the results.
int count_entries(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  int n = 0;
  while (struct dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
  closedir(d);
  return n;
}

}  // namespace

TEST(FileTests, ExistenceFollowsLinks) {
  TempDir t;
  write_bytes(t / "f", "x");
  make_dir(t / "d");
  ASSERT_EQ(symlink("f", (t / "lf").c_str()), 0);
  ASSERT_EQ(symlink("d", (t / "ld").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (t / "dangling").c_str()), 0);
  struct Case {
    const char* name;
    bool file, dir, link;
  } cases[] = {
      {"f", true, false, false},  {"d", false, true, false},  {"d/", false, true, false},
      {"lf", true, false, true},  {"ld", false, true, true},  {"dangling", false, false, true},
      {"absent", false, false, false},
  };
  // file_exists and dir_exists follow links, so a link reports its target's kind and a dangling
  // link reports neither. is_sim_link looks at the entry itself, and a trailing slash on a folder
  // still counts as a folder.
  for (const Case& c : cases) {
    EXPECT_EQ(file_exists(t / c.name), c.file) << c.name;
    EXPECT_EQ(dir_exists(t / c.name), c.dir) << c.name;
    EXPECT_EQ(is_sim_link(t / c.name), c.link) << c.name;
  }
}

TEST(FileTests, LinkTextIsReadWhole) {
  TempDir t;
  std::string target(700, 'q');  // longer than any fixed buffer of old
  ASSERT_EQ(symlink(target.c_str(), (t / "long").c_str()), 0);
  std::string text;
  // The optional second argument receives the whole link text, all 700 bytes here.
  ASSERT_TRUE(is_sim_link(t / "long", &text));
  EXPECT_EQ(text, target);
}

TEST(FileTests, FileSize) {
  TempDir t;
  write_bytes(t / "empty", "");
  write_bytes(t / "five", "12345");
  EXPECT_EQ(APL_file_size(t / "empty"), 0);
  EXPECT_EQ(APL_file_size(t / "five"), 5);
  EXPECT_EQ(APL_file_size(t.path), -1);
  EXPECT_EQ(APL_file_size(t / "absent"), -1);
}

TEST(FreeSpace, VolumeOfAnItemThatNeedNotExist) {
  TempDir t;
  uint64_t total = 0, avail = 0;
  // The item itself need not exist while its folder does, and either output pointer may be null.
  EXPECT_EQ(get_free_space(t / "not-yet-there", &total, &avail), 0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(avail, total);
  EXPECT_EQ(get_free_space(t / "not-yet-there", nullptr, nullptr), 0);
  uint64_t untouched = 77;
  // When the folder is missing the call returns ENOENT and writes nothing, as the 77 staying
  // shows.
  EXPECT_EQ(get_free_space(t / "missing/folder/item", &untouched, nullptr), ENOENT);
  EXPECT_EQ(untouched, 77u);
}

TEST(DeleteFile, FilesFoldersAndLinks) {
  TempDir t;
  // An empty path is refused with 2.
  EXPECT_EQ(delete_file(""), 2);
  make_dir(t / "empty");
  // A folder given with a trailing slash is removed only when empty; a non-empty one returns
  // ENOTEMPTY and stays.
  EXPECT_EQ(delete_file(t / "empty/"), 0);
  EXPECT_FALSE(lexists(t / "empty"));
  make_dir(t / "full");
  write_bytes(t / "full/x", "x");
  EXPECT_EQ(delete_file(t / "full/"), ENOTEMPTY);
  EXPECT_EQ(delete_file(t / "full/x"), 0);
  ASSERT_EQ(symlink("full", (t / "link").c_str()), 0);
  // Deleting a link removes only the link; the folder it names survives.
  EXPECT_EQ(delete_file(t / "link"), 0);
  EXPECT_TRUE(dir_exists(t / "full"));
  EXPECT_EQ(delete_file(t / "absent"), ENOENT);
}

TEST(MakeFolder, OneLevelOnly) {
  TempDir t;
  // Only the last level is made: an existing folder gives EEXIST and a missing parent gives
  // ENOENT.
  EXPECT_EQ(make_folder(t / "a/"), 0);
  EXPECT_EQ(make_folder(t / "a"), EEXIST);
  EXPECT_EQ(make_folder(t / "x/y/"), ENOENT);
  EXPECT_TRUE(dir_exists(t / "a"));
}

TEST(RenameFile, WithinAFolder) {
  TempDir t;
  write_bytes(t / "old", "1");
  // The folder path carries its trailing slash and both names are relative to it; once old is
  // gone, a second rename reports ENOENT.
  EXPECT_EQ(rename_file(t.path + "/", "old", "new"), 0);
  EXPECT_EQ(read_text_file(t / "new"), "1");
  EXPECT_EQ(rename_file(t.path + "/", "old", "new"), ENOENT);
}

TEST(MakeExecutable, SetsMode755) {
  TempDir t;
  write_bytes(t / "tool", "#!/bin/sh\n");
  chmod((t / "tool").c_str(), 0600);
  // The mode is set to 0755 outright, not added to the old bits, so 0600 becomes 0755.
  EXPECT_EQ(make_file_executable(t / "tool"), 0);
  EXPECT_EQ(mode_of(t / "tool"), 0755u);
  EXPECT_EQ(make_file_executable(t / "absent"), ENOENT);
}

TEST(CopyFile, BytesAndPermissionBits) {
  TempDir t;
  std::string mib(1 << 20, 'm');
  // Every 4093rd byte is set from its own offset, so a block copied to the wrong place or copied
  // twice would not match.
  for (size_t i = 0; i < mib.size(); i += 4093) mib[i] = static_cast<char>(i);
  // The sizes are zero, exactly one MiB and two MiB plus one byte, each with its own permission
  // bits that must reach the copy.
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
  } cases[] = {
      {"empty", "", 0644},
      {"one-mib", mib, 0600},
      {"two-mib-and-one", mib + mib + "!", 0750},
  };
  for (const Case& c : cases) {
    write_bytes(t / c.name, c.bytes);
    chmod((t / c.name).c_str(), c.mode);
    std::string dst = t / (std::string(c.name) + ".copy");
    EXPECT_EQ(copy_file(t / c.name, dst), 0) << c.name;
    EXPECT_EQ(read_text_file(dst), c.bytes) << c.name;
    EXPECT_EQ(mode_of(dst), c.mode) << c.name;
  }
  // Only the copies were added: no temporary file stays behind.
  EXPECT_EQ(count_entries(t.path), 6);
}

TEST(CopyFile, FailuresLeaveTheDestinationAsItWas) {
  TempDir t;
  write_bytes(t / "dst", "old contents");
  // A missing source returns 2, and so does a destination in a missing folder below.
  EXPECT_EQ(copy_file(t / "absent", t / "dst"), 2);
  EXPECT_EQ(copy_file(t.path, t / "dst"), EISDIR);  // opens, but every read fails
  EXPECT_EQ(copy_file(t / "dst", t / "no-folder/dst"), 2);
  EXPECT_EQ(read_text_file(t / "dst"), "old contents");
  // Only dst remains, so none of the three failures left a temporary file.
  EXPECT_EQ(count_entries(t.path), 1);
}

// The temporary file beside the destination must fit the file system's name limit even when the
// destination's own name is as long as that limit allows.
TEST(CopyFile, LongestNamesCopy) {
  TempDir t;
  write_bytes(t / "src", "long-named");
  // Each copy is removed at once, so the final count of one shows that no temporary name was left
  // at any length.
  for (size_t len : {200u, 241u, 250u, 255u}) {
    std::string dst = t / std::string(len, 'n');
    EXPECT_EQ(copy_file(t / "src", dst), 0) << len;
    EXPECT_EQ(read_text_file(dst), "long-named") << len;
    EXPECT_EQ(unlink(dst.c_str()), 0) << len;
  }
  EXPECT_EQ(count_entries(t.path), 1);  // nothing left behind
}

// A write that fails part way (here the file-size limit standing in for a full disk) reports
// the error and never replaces the old destination.
TEST(CopyFile, WriteFailureKeepsTheOldFile) {
  TempDir t;
  write_bytes(t / "src", std::string(3 << 20, 's'));
  write_bytes(t / "dst", "old contents");
  // The copy runs under a one MiB file-size limit and its exit status is compared. The three MiB
  // source goes past the limit, so the copy must return EFBIG.
  EXPECT_EQ(exit_status_under_file_size_limit(1 << 20,
                                              [&] { return copy_file(t / "src", t / "dst"); }),
            EFBIG);
  EXPECT_EQ(read_text_file(t / "dst"), "old contents");
  EXPECT_EQ(count_entries(t.path), 2);
}

TEST(CopyFileRecursive, MergesCopiesLinksAsLinksAndSkipsDotNames) {
  TempDir t;
  make_dir(t / "src");
  make_dir(t / "src/sub");
  write_bytes(t / "src/a.txt", "new a");
  write_bytes(t / "src/sub/b", "b");
  write_bytes(t / "src/.hidden", "h");
  ASSERT_EQ(symlink("sub/b", (t / "src/to-b").c_str()), 0);
  ASSERT_EQ(symlink("..", (t / "src/sub/up").c_str()), 0);  // a cycle when followed
  make_dir(t / "dst");
  write_bytes(t / "dst/a.txt", "old a");
  write_bytes(t / "dst/keep", "k");
  write_bytes(t / "dst/to-b", "a file where the link goes");

  // The copy merges into the existing dst: a.txt is overwritten, keep stays, and the plain file
  // to-b is replaced by the link. .hidden is skipped, and links, the cycle-making up included, are
  // copied as links with their own text.
  EXPECT_EQ(copy_file_recursive(t / "src", t / "dst"), 0);
  EXPECT_EQ(read_text_file(t / "dst/a.txt"), "new a");
  EXPECT_EQ(read_text_file(t / "dst/keep"), "k");
  EXPECT_EQ(read_text_file(t / "dst/sub/b"), "b");
  EXPECT_FALSE(lexists(t / "dst/.hidden"));
  std::string text;
  ASSERT_TRUE(is_sim_link(t / "dst/to-b", &text));
  EXPECT_EQ(text, "sub/b");
  ASSERT_TRUE(is_sim_link(t / "dst/sub/up", &text));
  EXPECT_EQ(text, "..");
}

TEST(CopyFileRecursive, SingleFileAndIntoItself) {
  TempDir t;
  write_bytes(t / "f", "data");
  EXPECT_EQ(copy_file_recursive(t / "f", t / "g"), 0);
  EXPECT_EQ(read_text_file(t / "g"), "data");
  make_dir(t / "tree");
  write_bytes(t / "tree/x", "x");
  // Copying a folder to a path inside itself is refused with EINVAL, and a missing source returns
  // 2.
  EXPECT_EQ(copy_file_recursive(t / "tree", t / "tree/inner"), EINVAL);
  EXPECT_EQ(copy_file_recursive(t / "absent", t / "h"), 2);
}

// A destination folder that cannot be made is a failure, also when the source folder is empty
// and there is nothing else to copy; what was there before stays as it was.
TEST(CopyFileRecursive, DestinationFolderThatCannotBeMadeIsReported) {
  TempDir t;
  make_dir(t / "empty");
  make_dir(t / "full");
  write_bytes(t / "full/f", "f");
  write_bytes(t / "a-file", "kept");
  struct Case {
    const char* source;
    const char* destination;
    int expect;
  } cases[] = {
      {"empty", "missing/parent", ENOENT},
      {"full", "missing/parent", ENOENT},
      {"empty", "a-file", EEXIST},
  };
  // A path already taken by a file gives EEXIST, and that file's contents are checked below.
  for (const Case& c : cases)
    EXPECT_EQ(copy_file_recursive(t / c.source, t / c.destination), c.expect)
        << c.source << " -> " << c.destination;
  EXPECT_EQ(read_text_file(t / "a-file"), "kept");
  EXPECT_FALSE(lexists(t / "missing"));
}

TEST(RecursiveDelete, WholeTreeLinksAndSuffixNamedFolders) {
  TempDir t;
  make_dir(t / "victim");
  make_dir(t / "victim/deep");
  make_dir(t / "victim/deep/x.obj");  // a folder named like a file type
  write_bytes(t / "victim/deep/x.obj/inner", "i");
  write_bytes(t / "victim/file", "f");
  make_dir(t / "outside");
  write_bytes(t / "outside/precious", "p");
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "victim/link").c_str()), 0);
  // The folder named like a file type is still entered and emptied, and the link inside is removed
  // as a link, so outside keeps precious.
  EXPECT_EQ(recursive_delete_folder(t / "victim/"), 0);
  EXPECT_FALSE(lexists(t / "victim"));
  EXPECT_EQ(read_text_file(t / "outside/precious"), "p");
}

// Asked to delete a folder that is really a link to one, the deletion must not empty the
// link's target: it lies outside the tree being deleted.
TEST(RecursiveDelete, FolderThatIsALinkLeavesItsTargetAlone) {
  TempDir t;
  make_dir(t / "outside");
  write_bytes(t / "outside/precious", "p");
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "victim").c_str()), 0);
  // A link given with a trailing slash is refused with ENOTDIR, and the link itself is kept too.
  EXPECT_EQ(recursive_delete_folder(t / "victim/"), ENOTDIR);
  EXPECT_EQ(read_text_file(t / "outside/precious"), "p");
  EXPECT_TRUE(is_sim_link(t / "victim"));
}

TEST(RecursiveDelete, DotEntriesAreNotListedSoTheFolderStays) {
  TempDir t;
  make_dir(t / "v");
  write_bytes(t / "v/.DS_Store", "x");
  write_bytes(t / "v/a", "a");
  // The dot-named entry stays and the folder cannot be removed, yet the call still deletes a
  // before reporting ENOTEMPTY.
  EXPECT_EQ(recursive_delete_folder(t / "v/"), ENOTEMPTY);
  EXPECT_FALSE(lexists(t / "v/a"));
  EXPECT_TRUE(lexists(t / "v/.DS_Store"));
}

TEST(LargeAddressAware, HeaderChecksAndThePatch) {
  TempDir t;
  // The smallest image the patch accepts: "MZ" at the start, the PE header's offset in byte 60,
  // the "PE\0\0" signature at 128, and the characteristics field 22 bytes past it holding 0x02.
  // Byte 200 is other content that must survive.
  std::string exe(256, '\0');
  exe[0] = 'M';
  exe[1] = 'Z';
  exe[60] = static_cast<char>(128);  // PE header at 128
  exe.replace(128, 4, std::string("PE\0\0", 4));
  exe[128 + 22] = 0x02;
  exe[200] = 'k';
  write_bytes(t / "ok.exe", exe);
  EXPECT_EQ(make_file_large_address_aware(t / "ok.exe"), 0);
  std::string want = exe;
  // Only the 0x20 bit is or-ed into that byte, so 0x02 becomes 0x22 and every other byte stays.
  want[128 + 22] = 0x22;
  EXPECT_EQ(read_text_file(t / "ok.exe"), want);
  EXPECT_EQ(make_file_large_address_aware(t / "ok.exe"), 0);  // already set: unchanged
  EXPECT_EQ(read_text_file(t / "ok.exe"), want);

  std::string no_pe = exe;
  no_pe[129] = 'X';
  write_bytes(t / "nope.exe", no_pe);
  write_bytes(t / "short.exe", "MZ");
  write_bytes(t / "text.exe", std::string(100, 'a'));
  std::string cut = exe.substr(0, 140);
  write_bytes(t / "cut.exe", cut);
  // A two-byte file and one cut to 140 bytes, which ends before the field at byte 150, both return
  // 5. A file without "MZ" returns 20013, and a broken signature returns 20014.
  EXPECT_EQ(make_file_large_address_aware(t / "short.exe"), 5);
  EXPECT_EQ(make_file_large_address_aware(t / "text.exe"), 20013);
  EXPECT_EQ(make_file_large_address_aware(t / "nope.exe"), 20014);
  EXPECT_EQ(make_file_large_address_aware(t / "cut.exe"), 5);
  EXPECT_EQ(make_file_large_address_aware(t / "absent.exe"), ENOENT);
  EXPECT_EQ(read_text_file(t / "nope.exe"), no_pe);
}

TEST(EjectDvd, MissingPathIsReportedWithoutRunningAnything) {
  TempDir t;
  EXPECT_EQ(eject_dvd(t / "no/such/volume"), ENOENT);
}
