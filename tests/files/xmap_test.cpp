/*
 * Checks how xmap_class maps a file into memory: begin and end bound the view, cursor starts at
 * begin, descriptor holds the open file and path keeps the name as given. A failed open leaves the
 * three pointers null and the descriptor at -1, while an empty file, or an offset at or past the
 * end, gives an open but empty view and logs a warning. Paths starting with "RESOURCE:" are looked
 * up inside the application bundle, and retry swaps one view for another. The last cases cover
 * reversed reads and a file over 2 GiB.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "files/file_ops.h"
#include "files/md5.h"
#include "files/xmap.h"
#include "files_fixture.h"

TEST(Xmap, MissingFileLeavesTheReaderClosed) {
  TempDir t;
  xmap_class m(t / "absent.txt");
  EXPECT_EQ(m.begin, nullptr);
  EXPECT_EQ(m.cursor, nullptr);
  EXPECT_EQ(m.end, nullptr);
  EXPECT_EQ(m.descriptor, -1);
  EXPECT_EQ(m.path, t / "absent.txt");
  m.close();
  // Closing twice a reader that never opened is expected to change nothing.
  m.close();
  EXPECT_EQ(m.begin, nullptr);
}

TEST(Xmap, EmptyFileIsAnOpenEmptyViewAndLogsTheWarning) {
  TempDir t;
  write_bytes(t / "empty", "");
  LogCapture log;
  xmap_class m(t / "empty");
  EXPECT_NE(m.begin, nullptr);
  EXPECT_EQ(m.begin, m.end);
  EXPECT_EQ(m.cursor, m.begin);
  EXPECT_NE(m.descriptor, -1);
  static const int v[] = {10, 0};
  // The version list ends in 0; an empty text view is expected to give 0 here.
  EXPECT_EQ(m.check_file(xmap_kind_text, v, nullptr, nullptr), 0);
  m.close();
  EXPECT_EQ(log.text(),
            "Warning: remaining file space is 0 and offset is 0 for file " + t / "empty" + "\n");
}

TEST(Xmap, EmptyPathOpensNothingAndLogsNothing) {
  LogCapture log;
  xmap_class m("");
  EXPECT_EQ(m.begin, nullptr);
  EXPECT_EQ(log.text(), "");
}

TEST(Xmap, MapsTheWholeFileAndRetryReleasesTheOldView) {
  TempDir t;
  write_bytes(t / "a", "hello");
  write_bytes(t / "b", "second file");
  xmap_class m(t / "a");
  ASSERT_NE(m.begin, nullptr);
  EXPECT_EQ(std::string(m.begin, m.end), "hello");
  int first_fd = m.descriptor;
  EXPECT_NE(m.retry(t / "b", 0, 0), nullptr);
  EXPECT_EQ(std::string(m.begin, m.end), "second file");
  EXPECT_EQ(m.path, t / "b");
  // The first descriptor was closed before the second open, so the number is reused.
  EXPECT_EQ(m.descriptor, first_fd);
  // A failed retry leaves the reader closed instead of still holding the previous view.
  EXPECT_EQ(m.retry(t / "gone", 0, 0), nullptr);
  EXPECT_EQ(m.begin, nullptr);
  EXPECT_EQ(m.descriptor, -1);
  m.close();
}

TEST(Xmap, FoldersAndMissingResourcesAreUnreadable) {
  TempDir t;
  xmap_class dir(t.path);
  EXPECT_EQ(dir.begin, nullptr);
  EXPECT_EQ(dir.descriptor, -1);
  xmap_class res("RESOURCE:no-such-resource.txt");
  EXPECT_EQ(res.begin, nullptr);
  EXPECT_EQ(res.path, "RESOURCE:no-such-resource.txt");
}

TEST(Xmap, ResourcePathsResolveInsideTheBundle) {
  std::string res = std::string(VELORN_APP_DIR) + "/Contents/Resources/DejaVuSans.ttf";
  int64_t size = APL_file_size(res);
  ASSERT_GT(size, 0);
  xmap_class m("RESOURCE:DejaVuSans.ttf");
  ASSERT_NE(m.begin, nullptr);
  EXPECT_EQ(m.end - m.begin, size);
  m.close();
}

TEST(Xmap, OffsetAtOrPastTheEndGivesAnEmptyView) {
  TempDir t;
  write_bytes(t / "f", "0123456789");
  LogCapture log;
  xmap_class past(t / "f", 4096, 0);
  EXPECT_NE(past.begin, nullptr);
  EXPECT_EQ(past.begin, past.end);
  // The remaining space is the file size minus the offset: 10 - 4096 = -4086.
  EXPECT_NE(log.text().find("remaining file space is -4086 and offset is 4096"),
            std::string::npos);
}

TEST(Xmap, AbsoluteAndResourcePathsMayHoldColons) {
  TempDir t;
  write_bytes(t / "a:b", "colon");
  xmap_class m(t / "a:b");
  ASSERT_NE(m.begin, nullptr);
  EXPECT_EQ(std::string(m.begin, m.end), "colon");
  // After "RESOURCE:" the name may hold a colon; "x:y" is not in the bundle, so nothing opens.
  xmap_class r("RESOURCE:x:y");
  EXPECT_EQ(r.begin, nullptr);
}

TEST(XmapDeathTest, RelativePathWithBadDircharIsACallersError) {
  // A relative path may hold neither a backslash nor a colon; the constructor ends the process
  // with "bad dirchar" instead of returning a closed reader.
  EXPECT_DEATH({ xmap_class m("data\\file.txt"); }, "bad dirchar");
  EXPECT_DEATH({ xmap_class m("data:file.txt"); }, "bad dirchar");
}

TEST(Xmap, ReadNRevSwapsWholeWordsOnly) {
  TempDir t;
  write_bytes(t / "w", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
  xmap_class m(t / "w");
  unsigned char out[7];
  // With swapped set, read_n_rev reverses each whole 4-byte group and copies the leftover bytes in
  // order: bytes 1 to 4 come out as 4,3,2,1, bytes 5 to 7 stay as they are, and the cursor ends at
  // end.
  m.swapped = 1;
  m.read_n_rev(out, 7);
  const unsigned char want[7] = {4, 3, 2, 1, 5, 6, 7};
  EXPECT_EQ(memcmp(out, want, 7), 0);
  EXPECT_EQ(m.cursor, m.end);
  m.close();
}

TEST(XmapDeathTest, ReadNRevPastTheEnd) {
  TempDir t;
  write_bytes(t / "w", "abc");
  // Asking for 8 bytes from a 3-byte file ends the process rather than reading past the view.
  EXPECT_DEATH(
      {
        xmap_class m(t / "w");
        char out[8];
        m.read_n_rev(out, 8);
      },
      "Invalid read_n_rev read!");
}

// A sparse file just over 2 GiB with marks at both ends: the view, the size and the checksum
// must all cover the whole file (a 32-bit size would wrap to a small or negative number).
TEST(Xmap, FilesOfTwoGibibytesAndMoreMapWhole) {
  TempDir t;
  // 2^31 + 3 = 2147483651 bytes, four past the largest signed 32-bit value.
  const int64_t size = (int64_t(1) << 31) + 3;
  std::string f = t / "big.bin";
  int fd = open(f.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, "BEG", 3, 0), 3);
  // Only the marks at offset 0 and size - 3 are written; the gap between them reads as zeros
  // without taking disk space.
  ASSERT_EQ(pwrite(fd, "END", 3, size - 3), 3);
  close(fd);

  EXPECT_EQ(APL_file_size(f), size);
  xmap_class m(f);
  ASSERT_NE(m.begin, nullptr);
  ASSERT_EQ(m.end - m.begin, size);
  EXPECT_EQ(std::string(m.end - 3, m.end), "END");
  m.close();

  // The digest of those bytes ("BEG", zeros, "END"), worked out once with a separate tool.
  std::string sig = "NONE";
  // The "NONE" start value shows that the call wrote the digest; the return value is expected to
  // be 0.
  EXPECT_EQ(calc_file_md5(f, sig), 0);
  EXPECT_EQ(sig, "718609843df01e82dc59ad3cd5714833");
}
