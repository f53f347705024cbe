// 7z extraction on real archives made here with the 7zz command.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>

#include <zlib.h>

#include "archive_fixture.h"
#include "files/file_errors.h"
#include "files/p7z.h"
#include "support/file_size_limit.h"

using namespace archive_fixture;

namespace {

class P7zTest : public ExtractTest {
 protected:
  P7zTest() : ExtractTest("p7z") {}
  void SetUp() override {
    ExtractTest::SetUp();
    if (HasFatalFailure()) return;
    src = root + "/src";
    arc = root + "/a.7z";
    ASSERT_EQ(mkdir(src.c_str(), 0755), 0);
  }

  // Packs the named items of src (relative names, as 7zz will store them).
  void pack(const std::string& items, const std::string& options = "") {
    run_command("rm -f '" + arc + "'");
    std::string out;
    ASSERT_EQ(run_command("cd '" + src + "' && 7zz a -bd -y " + options + " '" + arc + "' " +
                              items + " 2>&1",
                          &out),
              0)
        << out;
  }

  std::string src, arc;
};

TEST_F(P7zTest, FilesOfSolidAndPlainArchivesComeOutWhole) {
  ASSERT_EQ(mkdir((src + "/sub").c_str(), 0755), 0);
  std::string big = filler_bytes(700000, 1), text;
  for (int i = 0; text.size() < 300000; ++i) text += "row " + std::to_string(i) + "\n";
  spit(src + "/sub/big.bin", big);
  spit(src + "/sub/text.txt", text);
  spit(src + "/empty", "");
  spit(src + "/\xC3\xBCn\xC3\xAF \xE2\x9C\x93.txt", "utf-8 name");
  const char* options[] = {"-ms=on", "-ms=off", "-m0=Copy", "-m0=PPMd", "-m0=BZip2 -ms=on"};
  for (const char* opt : options) {
    SCOPED_TRACE(opt);
    pack("sub empty '\xC3\xBCn\xC3\xAF \xE2\x9C\x93.txt'", opt);
    run_command("rm -rf '" + dest + "' && mkdir -p '" + dest + "sub'");
    spit(dest + "sub/text.txt", "older contents");
    std::string last;
    ASSERT_EQ(p7z_to_file(arc, dest, &last, 0), 0);
    EXPECT_EQ(slurp(dest + "sub/big.bin"), big);
    EXPECT_EQ(slurp(dest + "sub/text.txt"), text);
    EXPECT_EQ(slurp(dest + "empty"), "");
    EXPECT_EQ(slurp(dest + "\xC3\xBCn\xC3\xAF \xE2\x9C\x93.txt"), "utf-8 name");
    EXPECT_EQ(last.rfind(dest, 0), 0u) << last;
    EXPECT_EQ(tree(dest), (std::set<std::string>{"sub/", "sub/big.bin", "sub/text.txt", "empty",
                                                  "\xC3\xBCn\xC3\xAF \xE2\x9C\x93.txt"}));
  }
}

TEST_F(P7zTest, FolderItemsAreNotMade) {
  ASSERT_EQ(mkdir((src + "/dir").c_str(), 0755), 0);
  spit(src + "/dir/f.txt", "in a folder");
  pack("dir");
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), ENOENT);
  EXPECT_TRUE(tree(dest).empty());
  ASSERT_EQ(mkdir((dest + "dir").c_str(), 0755), 0);
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 0);
  EXPECT_EQ(slurp(dest + "dir/f.txt"), "in a folder");
}

TEST_F(P7zTest, ReplacedFilesKeepTheirPermissionBits) {
  // 7z items bring no modes: an updated program or script must stay runnable, and a new file
  // gets what creation gives it. A link of the item's name is replaced, never followed.
  spit(src + "/tool", "new tool");
  spit(src + "/secret", "new secret");
  spit(src + "/fresh", "new file");
  spit(src + "/l", "new l");
  pack("tool secret fresh l");
  spit(dest + "tool", "old tool");
  ASSERT_EQ(chmod((dest + "tool").c_str(), 0755), 0);
  spit(dest + "secret", "old secret");
  ASSERT_EQ(chmod((dest + "secret").c_str(), 0600), 0);
  ASSERT_EQ(chmod((outside + "/victim").c_str(), 0700), 0);
  ASSERT_EQ(symlink("../outside/victim", (dest + "l").c_str()), 0);
  mode_t old_mask = umask(022);
  int result = p7z_to_file(arc, dest, nullptr, 0);
  umask(old_mask);
  ASSERT_EQ(result, 0);
  struct Want {
    const char* name;
    mode_t mode;
  } wants[] = {{"tool", 0755}, {"secret", 0600}, {"fresh", 0644}, {"l", 0644}};
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    struct stat st;
    ASSERT_EQ(lstat((dest + w.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, w.mode);
  }
  EXPECT_EQ(slurp(dest + "tool"), "new tool");
  EXPECT_EQ(slurp(outside + "/victim"), "precious");
}

TEST_F(P7zTest, LinkItemBecomesAFileHoldingItsText) {
  ASSERT_EQ(symlink("../outside/victim", (src + "/l").c_str()), 0);
  pack("l", "-snl");
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 0);
  EXPECT_FALSE(is_link(dest + "l"));
  EXPECT_EQ(slurp(dest + "l"), "../outside/victim");
  EXPECT_EQ(slurp(outside + "/victim"), "precious");
}

TEST_F(P7zTest, UnsafeNamesAreRefused) {
  spit(src + "/a.txt", "evil");
  spit(dest + "keep.txt", "installed");
  struct Case {
    const char* what;
    std::string items;
  } cases[] = {{"absolute", "'" + src + "/a.txt'"}, {"dot-dot", "../src/a.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pack(c.items, "-spf");
    EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), EINVAL);
    EXPECT_EQ(tree(dest), std::set<std::string>{"keep.txt"});
    EXPECT_EQ(tree(outside), std::set<std::string>{"victim"});
    EXPECT_EQ(slurp(outside + "/victim"), "precious");
  }
  // A folder of the copy that is a link out of it is not written through.
  ASSERT_EQ(symlink(outside.c_str(), (dest + "ext").c_str()), 0);
  ASSERT_EQ(mkdir((src + "/ext").c_str(), 0755), 0);
  spit(src + "/ext/victim", "evil");
  pack("ext/victim");
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), err_link_refused);
  EXPECT_EQ(slurp(outside + "/victim"), "precious");
}

TEST_F(P7zTest, UnreadableArchives) {
  EXPECT_EQ(p7z_to_file(root + "/missing.7z", dest, nullptr, 0), ENOENT);
  spit(arc, "plain text, no archive");
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 20001);
  spit(arc, "");
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 20001);
  // A zip is not a 7z archive.
  spit(src + "/z.txt", "zipped");
  std::string out;
  ASSERT_EQ(run_command("cd '" + src + "' && 7zz a -bd -tzip '" + root + "/z.zip' z.txt", &out), 0);
  EXPECT_EQ(p7z_to_file(root + "/z.zip", dest, nullptr, 0), 20001);
  EXPECT_TRUE(tree(dest).empty());
}

TEST_F(P7zTest, TruncatedAndDamagedArchivesKeepTheOldFile) {
  spit(src + "/f.bin", filler_bytes(300000, 5));
  pack("f.bin", "-ms=off");
  std::string whole = slurp(arc);
  spit(dest + "f.bin", "installed");
  for (size_t cut : {(size_t)6, (size_t)32, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    spit(arc, whole.substr(0, cut));
    EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 20001);  // its header sits at the end
    EXPECT_EQ(slurp(dest + "f.bin"), "installed");
    EXPECT_EQ(tree(dest), std::set<std::string>{"f.bin"});
  }
  std::string bad = whole;
  bad[32 + 150000] ^= 0x55;  // inside the packed data of the one file
  spit(arc, bad);
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), SZ_ERROR_CRC);
  EXPECT_EQ(slurp(dest + "f.bin"), "installed");
  EXPECT_EQ(tree(dest), std::set<std::string>{"f.bin"});
}

// The 32-byte block a 7z file opens with: its CRC, then the header's offset (after the
// block), size and CRC. Rewrites the fields and makes the block's own CRC match again.
void set_start_block(std::string& a, uint64_t offset, uint64_t size, uint32_t header_crc) {
  auto put = [&](size_t at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) a[at + i] = (char)((v >> (8 * i)) & 0xff);
  };
  put(12, offset, 8);
  put(20, size, 8);
  put(28, header_crc, 4);
  put(8, crc32(0, (const Bytef*)a.data() + 12, 20), 4);
}

TEST_F(P7zTest, DamagedStartBlockFailsAtOnceAndKeepsTheOldFile) {
  spit(src + "/f.bin", filler_bytes(5000, 7));
  pack("f.bin");
  const std::string whole = slurp(arc);
  const uint64_t after = whole.size() - 32;
  uint64_t offset = 0, size = 0;
  for (int i = 7; i >= 0; --i) offset = (offset << 8) | (unsigned char)whole[12 + i];
  for (int i = 7; i >= 0; --i) size = (size << 8) | (unsigned char)whole[20 + i];
  const uint32_t header_crc = crc32(0, (const Bytef*)whole.data() + 32 + offset, (uInt)size);
  ASSERT_EQ(offset + size, after);  // the tool puts the header last

  // A download damaged in the start block (the kept fuzz input is one: its header size says
  // half a terabyte, and libarchive grew buffers to gigabytes on it).
  std::string kept = slurp(VELORN_SOURCE_DIR "/fuzz/regressions/p7z/huge-header-count");
  ASSERT_EQ(kept.size(), 124u);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"kept fuzz input", kept}, {"block CRC", whole}, {"header past the end", whole},
               {"header size past the end", whole}, {"size wraps past the end", whole},
               {"header CRC", whole}};
  cases[1].bytes[9] ^= 0x10;
  set_start_block(cases[2].bytes, offset + 1, size, header_crc);
  set_start_block(cases[3].bytes, offset, (uint64_t)0x7c << 32 | size, header_crc);
  set_start_block(cases[4].bytes, offset, ~(uint64_t)0 - offset + 2, header_crc);
  set_start_block(cases[5].bytes, offset, size, header_crc ^ 1);
  spit(dest + "f.bin", "installed");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spit(arc, c.bytes);
    EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 20001);
    unsigned char *b = (unsigned char*)1, *e = (unsigned char*)1;
    EXPECT_EQ(p7z_to_mem(arc, b, e), 20001);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(slurp(dest + "f.bin") == "installed") << "the installed file was replaced";
    EXPECT_EQ(tree(dest), std::set<std::string>{"f.bin"});
  }
  // The same fields written back as they were still open.
  std::string again = whole;
  set_start_block(again, offset, size, header_crc);
  ASSERT_EQ(again, whole);
  spit(arc, again);
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 0);
  EXPECT_TRUE(slurp(dest + "f.bin") == slurp(src + "/f.bin"));
}

TEST_F(P7zTest, EmptyArchivesAndLargeHeadersStillOpen) {
  // An archive with its last item deleted has a start block with no header at all.
  spit(src + "/only.txt", "only");
  pack("only.txt");
  std::string out;
  ASSERT_EQ(run_command("7zz d -bd '" + arc + "' only.txt 2>&1", &out), 0) << out;
  ASSERT_EQ(slurp(arc).size(), 32u);
  EXPECT_EQ(p7z_to_file(arc, dest, nullptr, 0), 0);
  EXPECT_TRUE(tree(dest).empty());
  unsigned char *b = nullptr, *e = nullptr;
  EXPECT_EQ(p7z_to_mem(arc, b, e), 20001);

  // Enough files that the header is read in several pieces, stored plain and compressed, with
  // empty files among them and a few megabytes of data.
  ASSERT_EQ(mkdir((src + "/many").c_str(), 0755), 0);
  std::set<std::string> want{"many/"};
  const std::string pad(90, 'n');
  for (int i = 0; i < 1500; ++i) {
    std::string name = "many/" + pad + std::to_string(i);
    spit(src + "/" + name, i % 3 == 0 ? std::string() : filler_bytes(i % 7 == 1 ? 20000 : 40, i));
    want.insert(name);
  }
  for (const char* opt : {"-mhc=off -ms=on", "-ms=off"}) {
    SCOPED_TRACE(opt);
    pack("many", opt);
    run_command("rm -rf '" + dest + "' && mkdir -p '" + dest + "many'");
    ASSERT_EQ(p7z_to_file(arc, dest, nullptr, 0), 0);
    EXPECT_EQ(tree(dest), want);
    for (int i : {0, 1, 8, 1499}) {
      std::string name = "many/" + pad + std::to_string(i);
      EXPECT_EQ(slurp(dest + name), slurp(src + "/" + name)) << name;
    }
  }
}

TEST_F(P7zTest, ShortWriteIs20004) {
  spit(src + "/f.bin", filler_bytes(400000, 2));
  pack("f.bin");
  spit(dest + "f.bin", "installed");
  // 20004 does not fit an exit status: the child says whether it got it.
  EXPECT_EQ(exit_status_under_file_size_limit(
                100000, [&] { return p7z_to_file(arc, dest, nullptr, 0) == 20004 ? 0 : 1; }),
            0);
  EXPECT_EQ(slurp(dest + "f.bin"), "installed");
  EXPECT_EQ(tree(dest), std::set<std::string>{"f.bin"});
}

TEST_F(P7zTest, RenameFirstAndNameIo) {
  spit(src + "/stored.txt", "payload");
  pack("stored.txt");
  std::string name = "renamed.txt";
  EXPECT_EQ(p7z_to_file(arc, dest, &name, 1), 0);
  EXPECT_EQ(name, dest + "renamed.txt");
  EXPECT_EQ(tree(dest), std::set<std::string>{"renamed.txt"});
  EXPECT_EQ(slurp(dest + "renamed.txt"), "payload");
}

TEST_F(P7zTest, ToMemoryHoldsExactlyOneFile) {
  std::string bytes = filler_bytes(123457, 4);
  spit(src + "/one.bin", bytes);
  spit(src + "/two.bin", "second");
  spit(src + "/zero.bin", "");
  unsigned char *b = nullptr, *e = nullptr;

  pack("one.bin");
  ASSERT_EQ(p7z_to_mem(arc, b, e), 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string((const char*)b, (size_t)(e - b)), bytes);
  std::free(b);

  pack("zero.bin");
  ASSERT_EQ(p7z_to_mem(arc, b, e), 0);
  EXPECT_EQ(e, b);
  std::free(b);

  pack("one.bin two.bin", "-ms=on");
  b = e = (unsigned char*)1;
  EXPECT_EQ(p7z_to_mem(arc, b, e), 20001);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(e, nullptr);

  EXPECT_EQ(p7z_to_mem(root + "/missing.7z", b, e), ENOENT);
}

TEST_F(P7zTest, StreamSeeksPastFourGigabytes) {
  // A sparse file stands in for a large archive: the whole 64-bit position must reach the file.
  const uint64_t far = (5ull << 30) + 12345;
  std::string big = root + "/sparse.bin";
  int fd = open(big.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "far", 3, (off_t)far), 3);
  ASSERT_EQ(pwrite(fd, "near", 4, (off_t)(far & 0xffffffffu)), 4);
  p7z_file_stream s;
  s.fd = fd;
  char got[4] = {};
  uint32_t n = 99;
  EXPECT_EQ(SzFileSeekImp(&s, far), 0);
  EXPECT_EQ(SzFileReadImp(&s, got, 4, &n), 0);
  EXPECT_EQ(n, 3u);  // a short read shows only in the count
  EXPECT_EQ(std::string(got, 3), "far");
  EXPECT_EQ(SzFileReadImp(&s, got, 0, &n), 0);
  EXPECT_EQ(n, 0u);
  close(fd);
  s.fd = -1;
  EXPECT_EQ((uint32_t)SzFileSeekImp(&s, 0), 0x80004005u);
}

}  // namespace
