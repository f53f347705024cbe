/*
 * Checks error_str's table from codes to messages, and the two rules that decide which delete and
 * make-folder failures are shown. A code missing from the table, negative or positive, falls back
 * to "Error code N". The table itself must end in a terminator row and hold each code once.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "files/file_errors.h"

TEST(ErrorStr, Messages) {
  struct Case {
    int code;
    const char* expect;
  } cases[] = {
      {0, ""},
      {20001, "We were unable to open a zip file. It may be missing or damaged"},
      {20007, "We were unable to connct to the network due to an internal reconnect error"},
      {20008, "We wre unable to connect to the network due to a bad state error"},
      {20012, "Part of the downloaded zip file is corrupted (the resource fork header is bad)"},
      {20013, "Error code 20013"},
      {20014, "Error code 20014"},
      {-105, "Error code -105"},
      {-1, "Error code -1"},
      {-43, "File not found"},
      {-5000, "You have insufficient privileges for this operation"},
      {-48, "duplicate file name"},
      {123456, "Error code 123456"},
  };
  // Streaming the code after each check names the failing row, since several rows expect the same
  // fallback text.
  for (const auto& c : cases) EXPECT_EQ(error_str(c.code), c.expect) << c.code;
}

// errno values of this system find their own sentences, whatever number the constant has here.
TEST(ErrorStr, KeyedByThisSystemsErrnoConstants) {
  struct Case {
    int code;
    const char* expect;
  } cases[] = {
      {EAGAIN, "Resource temporarily unavailable"},
      {EDEADLK, "Resource deadlock avoided"},
      {ENAMETOOLONG, "File name too long"},
      {ENOSYS, "Function not implemented"},
      {ENOTEMPTY, "Directory not empty"},
      {EILSEQ, "Wide character encoding error"},
      {EACCES, "Permission denied. Perhaps you do not have access to a directory or file system"},
      {ENOENT, "No such file or directory"},
      {ENOSPC, "No space left on device. Perhaps your hard drive is full"},
      {EROFS, "The destination file system is read-only"},
      {EXDEV, "Cross-device link"},
      {ENOLCK, "No locks available"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_str(c.code), c.expect) << c.code;
}

TEST(ErrorStr, TableShape) {
  std::set<int> codes;
  int rows = 0;
  // The walk stops at the first row whose message is null; row is left on that terminator for the
  // check after the loop.
  const err_msg_t* row = kErrMsgs;
  for (; row->message; ++row, ++rows) {
    // A repeated code would make lookup depend on row order, so every code must be new to the set.
    EXPECT_TRUE(codes.insert(row->code).second) << "duplicate code " << row->code;
    EXPECT_GT(std::strlen(row->message), 0u);
  }
  // 79 rows come before the terminator, so adding or removing a message means changing this count.
  EXPECT_EQ(rows, 79);
  EXPECT_EQ(row->code, 0);
}

TEST(ErrorPolicy, WhichFailuresAreReported) {
  // show_del_err returns 0 for every code tried, the failures included.
  for (int e : {0, EEXIST, EACCES, -48, -43, 20001, ENOTEMPTY}) EXPECT_EQ(show_del_err(e), 0) << e;
  EXPECT_EQ(show_make_dir_err(0), 0);
  // For a new folder, already existing counts as success, whether as errno or as the table's
  // duplicate-name code; the codes below are reported with 1.
  EXPECT_EQ(show_make_dir_err(EEXIST), 0);
  EXPECT_EQ(show_make_dir_err(-48), 0);
  EXPECT_EQ(show_make_dir_err(EACCES), 1);
  EXPECT_EQ(show_make_dir_err(ENOSPC), 1);
  EXPECT_EQ(show_make_dir_err(-43), 1);
}
