// A packed symbolic link unpacks into its own folder of the copy but may point at another folder
// of the same copy; it may never point out of the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/download.h"
#include "engine_fixture.h"
#include "files/zip.h"

namespace {

class ExtractLinkTest : public EngineTest {};

TEST_F(ExtractLinkTest, LinksStayInsideTheCopyNotInsideTheirFolder) {
  struct Case {
    const char* what;
    std::string target;
    int want;
  } cases[] = {
      {"into a sibling folder", "../lib/libshared.so", 0},
      {"same folder", "tool-1.2", 0},
      {"out of the copy", "../../elsewhere", EINVAL},
  };
  ASSERT_EQ(run_command("mkdir -p '" + dest_dir_path + "bin' '" + dest_dir_path + "lib' '" +
                        temp_path + "' '" + dir + "src'"),
            0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = dir + "src/tool";
    unlink(link.c_str());
    unlink((dest_dir_path + "bin/tool").c_str());
    ASSERT_EQ(symlink(c.target.c_str(), link.c_str()), 0);
    const std::string packed = temp_path + "tool.zip";
    ASSERT_EQ(file_to_zip(link, packed), 0);
    stg.install_error = 0;
    EXPECT_EQ(extract_and_delete_file(packed, dest_dir_path + "bin/tool"), c.want);
    char text[256] = {};
    const ssize_t n = readlink((dest_dir_path + "bin/tool").c_str(), text, sizeof text - 1);
    if (c.want == 0) {
      EXPECT_EQ(std::string(text, n > 0 ? (size_t)n : 0), c.target);
      EXPECT_EQ(stg.install_error, 0);
    } else {
      EXPECT_LT(n, 0);
      EXPECT_EQ(stg.install_error, 1);
    }
  }
}

}  // namespace
