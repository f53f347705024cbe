/*
 * Checks the MD5 routines against the RFC 1321 test vectors, against the same data fed in pieces,
 * and against the system md5sum. digest_of runs init, wide update and final on one context, then
 * formats the digest as hex text; most cases use it as the reference. calc_file_md5 is then
 * checked on plain files, on symlinks (whose link text is what gets hashed), on folders and
 * missing names, and from four threads at once.
 */
#include <atomic>
#include <cstring>
#include <thread>

#include "files/md5.h"
#include "files_fixture.h"

namespace {

// Init, update and final must run in that order on one context; the wide update takes the full
// size_t length.
std::string digest_of(const std::string& bytes) {
  MD5Context ctx;
  MD5Init(&ctx);
  MD5UpdateWide(&ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  MD5Final(&ctx);
  return md5_digest_text(ctx.digest);
}

// What the system's md5sum says about a file.
std::string md5sum_of(const std::string& path) {
  std::string out;
  EXPECT_EQ(run_command("md5sum '" + path + "'", &out), 0);
  // md5sum prints the 32 hex digits before the file name, so only those digits are kept.
  return out.substr(0, 32);
}

}  // namespace

TEST(MD5, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(digest_of(c.text), c.digest) << c.text;
}

TEST(MD5, SplitUpdatesGiveTheSameDigest) {
  std::string text(1000, 0);
  // Byte i holds (i*7+3) mod 256, so byte 1 is 10 and byte 37 is 6.
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  const std::string whole = digest_of(text);
  // 63, 64 and 65 put a piece boundary just before, on and after the 64-byte MD5 block; 999 leaves
  // a last piece of one byte.
  for (size_t step : {1u, 3u, 63u, 64u, 65u, 127u, 999u}) {
    MD5Context ctx;
    MD5Init(&ctx);
    // std::min trims the last piece: with step 64, 1000 = 15*64 + 40, so the final update gets 40
    // bytes.
    for (size_t at = 0; at < text.size(); at += step)
      MD5UpdateWide(&ctx, reinterpret_cast<const unsigned char*>(text.data()) + at,
                    std::min(step, text.size() - at));
    MD5Final(&ctx);
    EXPECT_EQ(md5_digest_text(ctx.digest), whole) << "step " << step;
  }
}

TEST(MD5, ChunkBoundaryBuffersAgreeWithMd5sum) {
  TempDir t;
  // Sizes sit on or next to multiples of 65536, and 200003 ends off any of them, to cross chunk
  // edges in calc_file_md5.
  for (size_t size : {65535u, 65536u, 131072u, 200003u}) {
    std::string bytes(size, 0);
    uint32_t x = 12345;
    for (char& c : bytes) {
      // The generator wraps mod 2^32 in uint32_t, and each byte takes bits 16 to 23 of the state.
      x = x * 1103515245 + 12345;
      c = static_cast<char>(x >> 16);
    }
    std::string f = t / ("buf" + std::to_string(size));
    write_bytes(f, bytes);
    std::string want = md5sum_of(f);
    EXPECT_EQ(digest_of(bytes), want) << size;
    std::string sig;
    EXPECT_EQ(calc_file_md5(f, sig), 0);
    EXPECT_EQ(sig, want) << size;
  }
}

TEST(MD5, SixteenBitUpdateTakesTheLengthModulo65536) {
  std::string bytes(65536 + 10, 'z');
  MD5Context ctx;
  MD5Init(&ctx);
  // Per the test, the length 65546 counts as 65546 mod 65536 = 10, so only ten 'z' bytes are
  // hashed.
  MD5Update(&ctx, reinterpret_cast<const unsigned char*>(bytes.data()), 65536 + 10);
  MD5Final(&ctx);
  EXPECT_EQ(md5_digest_text(ctx.digest), digest_of(std::string(10, 'z')));
}

TEST(CalcFileMd5, FilesLinksAndFailures) {
  TempDir t;
  write_bytes(t / "empty", "");
  write_bytes(t / "abc", "abc");
  make_dir(t / "folder");
  ASSERT_EQ(symlink("abc", (t / "link").c_str()), 0);
  ASSERT_EQ(symlink("missing/target", (t / "dangling").c_str()), 0);
  std::string long_target(600, 'L');
  ASSERT_EQ(symlink(long_target.c_str(), (t / "longlink").c_str()), 0);

  struct Case {
    const char* name;
    int result;
    std::string sig;
  } cases[] = {
      {"empty", 0, "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", 0, "900150983cd24fb0d6963f7d28e17f72"},
      {"link", 0, digest_of("abc")},  // the link text "abc", not the target's bytes
      {"dangling", 0, digest_of("missing/target")},
      {"longlink", 0, digest_of(long_target)},
      {"folder", 20006, "NONE"},
      {"absent", 20006, "NONE"},
  };
  for (const Case& c : cases) {
    // Starting from "NONE" shows that a failing call leaves sig untouched.
    std::string sig = "NONE";
    EXPECT_EQ(calc_file_md5(t / c.name, sig), c.result) << c.name;
    EXPECT_EQ(sig, c.sig) << c.name;
    if (c.result == 0) {
      // A successful digest must be lowercase hex.
      for (char ch : sig) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << c.name;
    }
  }
}

// The checksum pass runs calc_file_md5 on several worker threads at once.
TEST(CalcFileMd5, ConcurrentCallsAgree) {
  TempDir t;
  std::vector<std::string> files, want;
  for (int i = 0; i < 24; ++i) {
    std::string bytes(size_t(i) * 40000 + 1, static_cast<char>('a' + i));
    files.push_back(t / ("f" + std::to_string(i)));
    write_bytes(files.back(), bytes);
    want.push_back(digest_of(bytes));
  }
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < files.size(); ++i) {
          // Thread k starts at file 7k mod 24, so the four threads read different files at the
          // same moment.
          size_t at = (i + size_t(k) * 7) % files.size();
          std::string sig = "NONE";
          // wrong is atomic because all four threads may increment it at once.
          if (calc_file_md5(files[at], sig) != 0 || sig != want[at]) ++wrong;
        }
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}
