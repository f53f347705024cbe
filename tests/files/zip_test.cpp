// Zip extraction and packing on real archives made here with minizip.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <thread>

#include "archive_fixture.h"
#include "files/file_errors.h"
#include "files/zip.h"
#include "support/file_size_limit.h"

using namespace archive_fixture;

namespace {

// Builds on ExtractTest set up for "zip", which supplies root, the destination dest (ending in a
// slash) and the folder outside holding victim; zip is the one archive path each test writes and
// extracts.
class ZipTest : public ExtractTest {
 protected:
  ZipTest() : ExtractTest("zip") {}
  void SetUp() override {
    ExtractTest::SetUp();
    zip = root + "/a.zip";
  }

  // Nothing outside the destination changed.
  void expect_outside_intact() {
    EXPECT_EQ(slurp(outside + "/victim"), "precious");
    EXPECT_EQ(tree(outside), std::set<std::string>{"victim"});
    std::set<std::string> top = tree(root);
    // Every top-level name under root must be the archive or lie under dest/ or outside/; anything
    // else means an extraction wrote beside the destination.
    for (const std::string& n : top) {
      bool known = n == "a.zip" || n.rfind("dest/", 0) == 0 || n.rfind("outside/", 0) == 0;
      EXPECT_TRUE(known) << "unexpected " << n;
    }
  }
  void expect_no_temp_files() {
    // A name holding ".velorn-" is taken as a leftover temporary.
    for (const std::string& n : tree(dest)) EXPECT_EQ(n.find(".velorn-"), std::string::npos) << n;
  }

  std::string zip;
};

// --------------------------------------------------------------------------- round trips

TEST_F(ZipTest, PackAndExtractKeepBytesModeAndTime) {
  std::string src = root + "/src";
  ASSERT_EQ(mkdir(src.c_str(), 0755), 0);
  struct Case {
    const char* name;
    size_t size;
    unsigned mode;
  } cases[] = {{"small.txt", 11, 0644}, {"tool", 3 * 1024 * 1024 + 7, 0754},
               {"empty", 0, 0600}, {"h\xC3\xA9llo w\xC3\xB6rld.dat", 70000, 0640}};
  const time_t when = 1600000000;  // even seconds survive the zip date's two-second steps
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = src + "/" + c.name;
    // Seeding the filler with the size gives each file different bytes.
    std::string bytes = filler_bytes(c.size, (uint32_t)c.size);
    spit(path, bytes);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    struct utimbuf ut = {when, when};
    ASSERT_EQ(utime(path.c_str(), &ut), 0);

    // file_to_zip packs one file; the checks that follow open the archive with minizip itself
    // rather than trusting the packer.
    ASSERT_EQ(file_to_zip(path, zip), 0);
    // One deflated entry, named by the leaf, carrying the mode.
    unzFile zf = unzOpen64(zip.c_str());
    ASSERT_NE(zf, nullptr);
    unz_global_info64 gi;
    ASSERT_EQ(unzGetGlobalInfo64(zf, &gi), UNZ_OK);
    EXPECT_EQ(gi.number_entry, 1u);
    unz_file_info64 info;
    char name[512];
    ASSERT_EQ(unzGoToFirstFile(zf), UNZ_OK);
    ASSERT_EQ(unzGetCurrentFileInfo64(zf, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(info.compression_method, (uLong)Z_DEFLATED);
    // The mode sits in the high 16 bits of the external attributes; shifting down and masking with
    // 07777 keeps the permission and special bits.
    EXPECT_EQ((info.external_fa >> 16) & 07777, c.mode);
    unzClose(zf);

    std::string got_name;
    // With 0 as the last argument nothing is renamed, and got_name receives the entry's stored
    // name.
    ASSERT_EQ(zip_to_file(zip, dest, &got_name, 0), 0);
    EXPECT_EQ(got_name, c.name);
    std::string out = dest + c.name;
    struct stat st;  // before reading, which moves the access time
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(slurp(out), bytes);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    // Both times come back exactly as set on the source, because 1600000000 is an even second.
    EXPECT_EQ(st.st_mtime, when);
    EXPECT_EQ(st.st_atime, when);
  }
  expect_no_temp_files();
}

// A symbolic link is packed as its target text, stored uncompressed, as the only entry, so the
// uncompressed size equals the text's length.
TEST_F(ZipTest, PackedLinkIsOneStoredEntryAndComesBackAsLink) {
  std::string link = root + "/lnk";
  ASSERT_EQ(symlink("../somewhere/missing.txt", link.c_str()), 0);
  ASSERT_EQ(file_to_zip(link, zip), 0);
  unzFile zf = unzOpen64(zip.c_str());
  ASSERT_NE(zf, nullptr);
  unz_file_info64 info;
  ASSERT_EQ(unzGoToFirstFile(zf), UNZ_OK);
  ASSERT_EQ(unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
  EXPECT_EQ(info.compression_method, 0u);
  EXPECT_EQ(info.external_fa, 0xA1ED0000u);
  EXPECT_EQ(info.uncompressed_size, strlen("../somewhere/missing.txt"));
  EXPECT_EQ(unzGoToNextFile(zf), UNZ_END_OF_LIST_OF_FILE);
  unzClose(zf);

  // The dangling link is made as it was; it replaces a file of the same name.
  ASSERT_EQ(mkdir((dest + "sub").c_str(), 0755), 0);
  // Seen from dest/sub, the link's target is dest/somewhere/missing.txt: inside the destination
  // but absent, so the link dangles.
  ASSERT_EQ(mkdir((dest + "somewhere").c_str(), 0755), 0);
  spit(dest + "sub/lnk", "old file");
  std::string name = "sub/lnk";
  // With renaming set, "sub/lnk" is where the first entry lands, and name is then overwritten with
  // its stored leaf, "lnk".
  ASSERT_EQ(zip_to_file(zip, dest, &name, 1), 0);
  EXPECT_EQ(name, "lnk");
  EXPECT_TRUE(is_link(dest + "sub/lnk"));
  EXPECT_EQ(link_text(dest + "sub/lnk"), "../somewhere/missing.txt");
}

TEST_F(ZipTest, FoldersEmptyFilesAndPlainAttributes) {
  ASSERT_EQ(mkdir((dest + "have").c_str(), 0755), 0);
  spit(dest + "have/old.txt", "old contents that are longer");
  // umask is set only to read the current mask, which the next line puts back unchanged.
  mode_t um = umask(022);
  umask(um);
  // Folder attributes are the type and mode shifted into the high 16 bits. "have/" already exists
  // and is simply accepted, and old.txt gets a shorter body, so none of its old tail may remain.
  ASSERT_TRUE(write_zip(zip, {{"have/", "", (S_IFDIR | 0755) << 16, 0},
                              {"new/", "", (S_IFDIR | 0755) << 16, 0},
                              {"new/empty.bin", "", file_attr(0600)},
                              {"have/old.txt", "new", file_attr(0640)},
                              {"plain.txt", "no attributes", 0}}));
  time_t before = time(nullptr);
  std::string first;
  ASSERT_EQ(zip_to_file(zip, dest, &first, 0), 0);
  EXPECT_EQ(first, "have/");  // the first entry's name even when it is a folder
  EXPECT_EQ(slurp(dest + "have/old.txt"), "new");
  struct stat st;
  ASSERT_EQ(stat((dest + "new/empty.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // External attributes of 0: creation's own bits and time are kept.
  ASSERT_EQ(stat((dest + "plain.txt").c_str(), &st), 0);
  // With attributes of 0 the file keeps the mode creation gives, 0666 less the umask (0644 under
  // 022), and its time is the extraction time, not the entry's.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~um);
  EXPECT_GE(st.st_mtime, before - 1);
  expect_no_temp_files();
}

TEST_F(ZipTest, EntryDateIsLocalTime) {
  // The same six numbers must come back from localtime_r, so the entry date is written and read as
  // local time; 58 is an even second and survives the zip date's two-second steps.
  ASSERT_TRUE(write_zip(zip, {{"d.txt", "x", file_attr(0644), Z_DEFLATED, 2019, 11, 31, 23, 59, 58}}));
  ASSERT_EQ(zip_to_file(zip, dest, nullptr, 0), 0);
  struct stat st;
  ASSERT_EQ(stat((dest + "d.txt").c_str(), &st), 0);
  struct tm t;
  localtime_r(&st.st_mtime, &t);
  EXPECT_EQ(t.tm_year + 1900, 2019);
  EXPECT_EQ(t.tm_mon, 11);
  EXPECT_EQ(t.tm_mday, 31);
  EXPECT_EQ(t.tm_hour, 23);
  EXPECT_EQ(t.tm_min, 59);
  EXPECT_EQ(t.tm_sec, 58);
}

TEST_F(ZipTest, RenameFirstWritesTheFirstFileUnderTheGivenName) {
  ASSERT_TRUE(write_zip(zip, {{"stored.txt", "one", file_attr(0644)},
                              {"second.txt", "two", file_attr(0644)}}));
  // Only the first file takes the given name; later entries keep theirs, and name returns the
  // first entry's stored name.
  std::string name = "renamed.txt";
  ASSERT_EQ(zip_to_file(zip, dest, &name, 1), 0);
  EXPECT_EQ(name, "stored.txt");
  EXPECT_EQ(slurp(dest + "renamed.txt"), "one");
  EXPECT_EQ(slurp(dest + "second.txt"), "two");
  EXPECT_EQ(tree(dest), (std::set<std::string>{"renamed.txt", "second.txt"}));
}

// --------------------------------------------------------------------------- forks

TEST_F(ZipTest, ForkEntries) {
  // Entries under "__MACOSX/" whose leaf starts with "._" carry fork data for the file of the same
  // name. Neither they nor the "__MACOSX" folder may appear in dest, doc.txt is extracted either
  // way, and damage shows only in the result, 20012.
  std::string good = fork_entry("resource bytes");
  std::string bad_magic = good;
  bad_magic[3] = 0x08;
  std::string bad_filler = good;
  bad_filler[12] = 1;
  std::string past_end = good.substr(0, 82 + 4);  // the fork claims more than is there
  std::string table_past_end = good.substr(0, 30);
  std::string odd_finder = fork_entry("fork", 31);
  std::string no_fork = fork_entry("");
  // The entry count is a signed 16-bit number: a negative one walks no descriptors, and the
  // largest one walks a full table (of ids that mean nothing) without reading past it.
  std::string negative_count = good;
  negative_count[24] = (char)0xff;
  negative_count[25] = (char)0xfe;
  // The 24 header bytes, a count of 32767, then exactly 32767 twelve-byte descriptors and nothing
  // after them.
  std::string largest_table = good.substr(0, 24) + "\x7f\xff" + std::string(12 * 32767, '\xee');
  std::string far_offset = good;
  far_offset[42] = (char)0xff;  // the fork's offset near 4 GiB: offset plus length overflows 32 bits
  struct Case {
    const char* what;
    std::string data;
    bool with_file;
    int result;
  } cases[] = {
      {"good fork", good, true, 0},
      {"fork without its file", good, false, 0},
      {"finder info of other length", odd_finder, true, 0},
      {"empty fork", no_fork, true, 0},
      {"wrong magic", bad_magic, true, 20012},
      {"nonzero filler", bad_filler, true, 20012},
      {"shorter than the header", good.substr(0, 20), true, 20012},
      {"fork past the end", past_end, true, 20012},
      {"descriptor table past the end", table_past_end, true, 20012},
      {"negative entry count", negative_count, true, 0},
      {"largest descriptor table", largest_table, true, 0},
      {"fork offset far past the end", far_offset, true, 20012},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // dest is removed and made again, so each case's tree holds only what that case extracted.
    run_command("rm -rf '" + dest + "' && mkdir '" + dest + "'");
    // The archive always opens with a "__MACOSX/" folder entry of attributes 0; doc.txt, when
    // present, comes before its fork.
    std::vector<zentry> es = {{"__MACOSX/", "", 0, 0}};
    if (c.with_file) es.push_back({"doc.txt", "file data", file_attr(0644)});
    es.push_back({"__MACOSX/._doc.txt", c.data, 0});
    ASSERT_TRUE(write_zip(zip, es));
    EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), c.result);
    std::set<std::string> want;
    if (c.with_file) want.insert("doc.txt");
    EXPECT_EQ(tree(dest), want);  // no "__MACOSX" folder, no stray files
    if (c.with_file) {
      EXPECT_EQ(slurp(dest + "doc.txt"), "file data");
    }
  }
}

// --------------------------------------------------------------------------- confinement

TEST_F(ZipTest, NothingIsWrittenOutsideTheDestination) {
  // keep.txt stands for an installed file that every case must leave in place and unchanged.
  spit(dest + "keep.txt", "installed");
  // Names that climb out or are absolute fail with EINVAL, and so do links whose targets resolve
  // outside dest. A link that stays inside is made, but writing through any link fails with
  // err_link_refused, which is why sub/up exists afterwards while x.txt does not. Entries before
  // the failing one stay, as dest_after lists, with a trailing slash marking a folder.
  struct Case {
    const char* what;
    std::vector<zentry> entries;
    int result;
    std::set<std::string> dest_after;  // besides keep.txt
  } cases[] = {
      {"dot-dot file", {{"../outside/victim", "evil", file_attr(0644)}}, EINVAL, {}},
      {"dot-dot inside", {{"a/../../outside/victim", "evil", file_attr(0644)}}, EINVAL, {}},
      {"absolute file", {{"/" + outside.substr(1) + "/victim", "evil", file_attr(0644)}}, EINVAL, {}},
      {"dot-dot folder", {{"../evil/", "", (S_IFDIR | 0755) << 16, 0}}, EINVAL, {}},
      {"dot-dot fork", {{"__MACOSX/../../outside/._victim", fork_entry("x"), 0}}, EINVAL, {}},
      {"dot-dot link name", {{"../outside/l", "x", link_attr(), 0}}, EINVAL, {}},
      {"link up and out", {{"l", "../outside", link_attr(), 0}, {"l/victim", "evil", file_attr(0644)}},
       EINVAL, {}},
      {"link to absolute place", {{"l", outside, link_attr(), 0}, {"l/victim", "evil", file_attr(0644)}},
       EINVAL, {}},
      {"link with dot-dot after a name",
       {{"sub/", "", (S_IFDIR | 0755) << 16, 0}, {"l", "sub/../..", link_attr(), 0}},
       EINVAL, {"sub/"}},
      // A link the archive made is never written through, even where it stays inside.
      {"link then file through it",
       {{"sub/", "", (S_IFDIR | 0755) << 16, 0}, {"sub/up", "..", link_attr(), 0},
        {"sub/up/x.txt", "fine", file_attr(0644)}},
       err_link_refused, {"sub/", "sub/up"}},
      {"link inside is fine",
       {{"t.txt", "t", file_attr(0644)}, {"l", "t.txt", link_attr(), 0}}, 0, {"t.txt", "l"}},
      {"rename to dot-dot", {{"ok.txt", "x", file_attr(0644)}}, EINVAL, {}},
      {"link to the folder itself, then up from there",
       {{"a", ".", link_attr(), 0}, {"a/b", "..", link_attr(), 0},
        {"a/b/outside/victim", "evil", file_attr(0644)}},
       err_link_refused, {"a"}},
      {"link to a link that climbs, then up again",
       {{"sub/", "", (S_IFDIR | 0755) << 16, 0}, {"sub/a", "..", link_attr(), 0},
        {"b", "sub/a", link_attr(), 0}, {"b/up", "..", link_attr(), 0},
        {"b/up/outside/victim", "evil", file_attr(0644)}},
       err_link_refused, {"sub/", "sub/a", "b"}},
      {"link to the outside replaced by a folder",
       {{"l", "../outside", link_attr(), 0}, {"l/", "", (S_IFDIR | 0755) << 16, 0},
        {"l/victim", "evil", file_attr(0644)}},
       EINVAL, {}},
      {"link then a file of the same name",
       {{"t", "t", file_attr(0644)}, {"l", "t", link_attr(), 0}, {"l", "new", file_attr(0644)}},
       0, {"t", "l"}},
      {"folder then a file of the same name",
       {{"d/", "", (S_IFDIR | 0755) << 16, 0}, {"d/x", "in", file_attr(0644)},
        {"d", "x", file_attr(0644)}},
       EISDIR, {"d/", "d/x"}},
      {"file then a folder of the same name, then a file below it",
       {{"f", "x", file_attr(0644)}, {"f/", "", (S_IFDIR | 0755) << 16, 0},
        {"f/g", "y", file_attr(0644)}},
       ENOTDIR, {"f"}},
      {"empty name", {{"", "x", file_attr(0644)}}, EINVAL, {}},
      {"file named dot", {{"a/.", "x", file_attr(0644)}}, EINVAL, {}},
  };
  // Not const because keep.txt is added to each expected tree.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deletes everything in dest except keep.txt, so links and folders left by one case cannot
    // change the next.
    run_command("find '" + dest + "' -mindepth 1 ! -name keep.txt -delete");
    ASSERT_TRUE(write_zip(zip, c.entries));
    std::string rename = "../outside/victim";
    bool renaming = std::string(c.what) == "rename to dot-dot";
    // Only the "rename to dot-dot" case renames, to a name that climbs out of dest; every other
    // case passes no name.
    EXPECT_EQ(zip_to_file(zip, dest, renaming ? &rename : nullptr, renaming), c.result);
    c.dest_after.insert("keep.txt");
    // Worked: in "link with dot-dot after a name", "sub/../.." first returns to dest, then climbs
    // to root, so the link is refused while the earlier sub/ stays. In "folder then a file of the
    // same name" the file fails with EISDIR; in the reverse order the entry below f fails with
    // ENOTDIR.
    EXPECT_EQ(tree(dest), c.dest_after);
    EXPECT_EQ(slurp(dest + "keep.txt"), "installed");
    expect_outside_intact();
  }
}

// One file's archive is unpacked into that file's folder, but the copy as a whole confines it:
// a link may reach a sibling folder of the copy, never beyond the copy.
TEST_F(ZipTest, ConfiningFolderAboveTheDestinationBoundsLinksAndWrites) {
  ASSERT_EQ(mkdir((dest + "lib").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dest + "bin").c_str(), 0755), 0);
  // The copy is dest holding lib and bin/tools; the archive is unpacked into bin/tools, two levels
  // down.
  ASSERT_EQ(mkdir((dest + "bin/tools").c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::string target;
    bool confined_to_copy;
    int want;
  } cases[] = {
      {"sibling folder, copy confines", "../../lib/x.so", true, 0},
      {"sibling folder, own folder confines", "../../lib/x.so", false, EINVAL},
      {"copy root itself", "../..", true, 0},
      {"beyond the copy", "../../../outside/victim", true, EINVAL},
      {"absolute inside the copy", dest + "lib/x.so", true, 0},
      {"absolute outside the copy", outside + "/victim", true, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The link from the previous case is removed, so each case starts without l.
    unlink((dest + "bin/tools/l").c_str());
    ASSERT_TRUE(write_zip(zip, {{"l", c.target, link_attr(), 0}}));
    // Passing dest as the last argument lets links reach anywhere in the copy; an empty string
    // keeps the bound at the extraction's own folder. Worked: from bin/tools, "../../lib/x.so" is
    // dest/lib/x.so and "../.." is dest itself, both allowed only under the copy; a third ".."
    // reaches root and is always refused.
    EXPECT_EQ(zip_to_file(zip, dest + "bin/tools/", nullptr, 0, c.confined_to_copy ? dest : ""),
              c.want);
    // The link exists exactly when extraction succeeded.
    EXPECT_EQ(is_link(dest + "bin/tools/l"), c.want == 0);
  }
  // A destination outside the confining folder is refused before anything is written.
  ASSERT_TRUE(write_zip(zip, {{"f.txt", "x", file_attr(0644)}}));
  // dest/bin is not under dest/lib, so the call fails at once and f.txt never appears.
  EXPECT_EQ(zip_to_file(zip, dest + "bin/", nullptr, 0, dest + "lib/"), EINVAL);
  EXPECT_NE(access((dest + "bin/f.txt").c_str(), F_OK), 0);
}

TEST_F(ZipTest, SpecialModeBitsAreNotRestored) {
  // Only permission bits come back: no set-id or sticky bits, and entries that claim to be
  // devices, pipes or sockets become plain files.
  struct Case {
    const char* name;
    uint32_t mode;
    mode_t want;
  } cases[] = {{"setid", S_IFREG | 07755, 0755},      {"fifo", S_IFIFO | 0644, 0644},
               {"chardev", S_IFCHR | 0666, 0666},      {"blockdev", S_IFBLK | 0640, 0640},
               {"socket", S_IFSOCK | 0600, 0600}};
  std::vector<zentry> es;
  // Type and permission bits together go into the high half of each attribute word.
  for (const Case& c : cases) es.push_back({c.name, "data", c.mode << 16});
  ASSERT_TRUE(write_zip(zip, es));
  ASSERT_EQ(zip_to_file(zip, dest, nullptr, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat st;
    // lstat rather than stat, so a link or special file is seen as itself and not as what it leads
    // to.
    ASSERT_EQ(lstat((dest + c.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // setid's 07755 comes back as 0755: the set-user-id, set-group-id and sticky bits are dropped.
    EXPECT_EQ(st.st_mode & 07777, c.want);
    EXPECT_EQ(slurp(dest + c.name), "data");
  }
}

TEST_F(ZipTest, ExistingLinkOutOfTheDestinationIsNotWrittenThrough) {
  // The copy already holds a link (or gets one) that leads out; entries below it are refused.
  ASSERT_EQ(symlink(outside.c_str(), (dest + "ext").c_str()), 0);
  // dest/ext leads to outside by an absolute path and dest/victim to outside/victim by a relative
  // one; both exist before extraction.
  ASSERT_EQ(symlink("../outside/victim", (dest + "victim").c_str()), 0);
  ASSERT_TRUE(write_zip(zip, {{"ext/victim", "evil", file_attr(0644)}}));
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), err_link_refused);
  ASSERT_TRUE(write_zip(zip, {{"ext/new/", "", (S_IFDIR | 0755) << 16, 0}}));
  // A folder entry below ext is refused in the same way as the file entry below it.
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), err_link_refused);
  expect_outside_intact();
  // A file entry whose own name is such a link replaces the link instead of following it.
  ASSERT_TRUE(write_zip(zip, {{"victim", "new contents", file_attr(0644)}}));
  // The file replaces the link victim, so outside/victim keeps "precious".
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), 0);
  EXPECT_FALSE(is_link(dest + "victim"));
  EXPECT_EQ(slurp(dest + "victim"), "new contents");
  expect_outside_intact();
}

TEST_F(ZipTest, OverlongNamesAreRefusedNotCut) {
  std::string longname(300, 'n');
  // 300 bytes is past the 255-byte limit; the entry fails with ENAMETOOLONG and nothing is written
  // under a shortened name.
  ASSERT_TRUE(write_zip(zip, {{longname, "x", file_attr(0644)}}));
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), ENAMETOOLONG);
  EXPECT_TRUE(tree(dest).empty());
  // 255 bytes is the limit of one name, and works.
  std::string longest(255, 'n');
  ASSERT_TRUE(write_zip(zip, {{longest, "x", file_attr(0644)}}));
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), 0);
  EXPECT_EQ(slurp(dest + longest), "x");
}

// --------------------------------------------------------------------------- damage

TEST_F(ZipTest, DamagedEntriesLeaveTheInstalledFileAsItWas) {
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  struct Case {
    const char* what;
    int method;
    int result;
  } cases[] = {{"stored data with a wrong CRC", 0, UNZ_CRCERROR},
               {"damaged deflate stream", Z_DEFLATED, 20002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spit(dest + "big.bin", "installed version");
    ASSERT_TRUE(write_zip(zip, {{"big.bin", text, file_attr(0644), c.method}}));
    std::string bytes = slurp(zip);
    // For the deflated entry the byte is 100 past the 30 fixed header bytes and the 7-byte name
    // "big.bin"; for the stored one it is 150000 bytes into the data, found by its first 64 bytes.
    // Inverting it breaks the deflate stream in one case and only the CRC in the other.
    size_t at = c.method ? 30 + 7 + 100 : bytes.find(text.substr(0, 64)) + 150000;
    bytes[at] = (char)~bytes[at];
    spit(zip, bytes);
    EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), c.result);
    // The damage is found only after much of the new data was read, yet big.bin still holds its
    // old bytes.
    EXPECT_EQ(slurp(dest + "big.bin"), "installed version");
    expect_no_temp_files();
  }
}

TEST_F(ZipTest, UnreadableArchives) {
  // A missing file, plain text and a cut-off archive all give 20001 and write nothing.
  EXPECT_EQ(zip_to_file(root + "/missing.zip", dest, nullptr, 0), 20001);
  spit(zip, "this is not a zip archive at all, just text");
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), 20001);
  // A cut-off archive loses its central directory.
  ASSERT_TRUE(write_zip(zip, {{"f.bin", filler_bytes(5000, 3), file_attr(0644)}}));
  std::string bytes = slurp(zip);
  spit(zip, bytes.substr(0, bytes.size() - 30));
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), 20001);
  EXPECT_TRUE(tree(dest).empty());
}

TEST_F(ZipTest, MissingParentFolderIsTheSystemsError) {
  ASSERT_TRUE(write_zip(zip, {{"no/such/folder/f.txt", "x", file_attr(0644)}}));
  // Parent folders named in an entry are not made: no/such/folder is missing and the error is
  // ENOENT.
  EXPECT_EQ(zip_to_file(zip, dest, nullptr, 0), ENOENT);
}

TEST_F(ZipTest, FailedWriteKeepsTheOldFileAndStops) {
  // A write limit stands in for a full disk: the kernel refuses bytes past it.
  spit(dest + "big.bin", "installed version");
  ASSERT_TRUE(write_zip(zip, {{"first.txt", "first", file_attr(0644)},
                              {"big.bin", filler_bytes(600000, 9), file_attr(0644)},
                              {"after.txt", "after", file_attr(0644)}}));
  // Worked: the limit is 100000 bytes; first.txt's 5 bytes fit, big.bin's 600000 do not, so its
  // write fails with EFBIG. The lambda turns that wanted EFBIG into status 0, and the missing
  // after.txt shows extraction stops at the first failure.
  EXPECT_EQ(exit_status_under_file_size_limit(
                100000, [&] { return zip_to_file(zip, dest, nullptr, 0) == EFBIG ? 0 : 1; }),
            0);
  EXPECT_EQ(slurp(dest + "first.txt"), "first");
  EXPECT_EQ(slurp(dest + "big.bin"), "installed version");
  EXPECT_EQ(tree(dest), (std::set<std::string>{"first.txt", "big.bin"}));
}

TEST_F(ZipTest, SeveralExtractionsAtOnce) {
  // The disc install unpacks on several threads into one copy.
  const int kThreads = 6;
  std::vector<std::string> zips;
  for (int t = 0; t < kThreads; ++t) {
    std::vector<zentry> es;
    for (int f = 0; f < 40; ++f)
      es.push_back({"t" + std::to_string(t) + "_" + std::to_string(f), filler_bytes(3000 + f, t * 100 + f),
                    file_attr(0644)});
    es.push_back({"shared.txt", "from " + std::to_string(t), file_attr(0644)});
    zips.push_back(root + "/z" + std::to_string(t) + ".zip");
    ASSERT_TRUE(write_zip(zips.back(), es));
  }
  // -999 marks a thread that never stored a result.
  std::vector<int> results(kThreads, -999);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { results[t] = zip_to_file(zips[t], dest, nullptr, 0); });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(results[t], 0);
    for (int f = 0; f < 40; ++f)
      EXPECT_EQ(slurp(dest + "t" + std::to_string(t) + "_" + std::to_string(f)),
                filler_bytes(3000 + f, t * 100 + f));
  }
  // shared.txt comes from whichever thread wrote it last; only its opening "from " is checked.
  EXPECT_EQ(slurp(dest + "shared.txt").rfind("from ", 0), 0u);
  // 6 * 40 own files plus shared.txt gives 241 names; a leftover temporary would raise the count.
  EXPECT_EQ(tree(dest).size(), (size_t)(kThreads * 40 + 1));
}

TEST_F(ZipTest, PackingAMissingFileIsACrash) {
  // The death message must match "err." with the dot taken literally.
  EXPECT_DEATH(file_to_zip(root + "/nothing-here", zip), "err\\.");
}

}  // namespace
