// The unfinished files that an extraction killed before its rename leaves beside the final name:
// the next run removes them, and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "files/extract_dest.h"
#include "support/test_servers.h"

namespace {

TEST(UnpackLeftovers, OnlyTemporariesOfProcessesThatAreGoneAreRemoved) {
  const std::string d = make_temp_dir("leftovers");
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), self = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {".velorn-" + dead + "-0.tmp", true},
      {".velorn-" + dead + "-4294967295.tmp", true},
      {".velorn-" + self + "-3.tmp", false},  // this process may be writing it now
      {".velorn-1-3.tmp", false},             // a process that runs
      {".velorn-" + dead + "-3.tmpx", false},
      {".velorn-" + dead + "-.tmp", false},
      {".velorn--3.tmp", false},
      {".velorn-x" + dead + "-3.tmp", false},
      {"velorn-" + dead + "-3.tmp", false},
      {"settings.txt", false},
  };
  for (const Case& c : cases) write_text_file(d + "/" + c.name, "partial");
  EXPECT_EQ(extract_dest_class::remove_leftovers(d), 2);
  for (const Case& c : cases)
    EXPECT_EQ(access((d + "/" + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  EXPECT_EQ(extract_dest_class::remove_leftovers(d + "/no such folder"), 0);
  run_command("rm -rf '" + d + "'");
}

}  // namespace
