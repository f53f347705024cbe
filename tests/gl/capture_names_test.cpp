// Capture names: "V-System_<n>" + extension in the current folder, the first free n, claimed so
// that two captures never share a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gl/screenshot.h"
#include "support/test_servers.h"

namespace {
// Runs the test body inside a fresh temporary folder and goes back afterwards.
class CaptureNames : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_ = buf;
    dir_ = make_temp_dir("capture-names");
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(old_.c_str()), 0);
    run_command("rm -rf '" + dir_ + "'");
  }
  static bool is_file(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  std::string old_, dir_;
};
}  // namespace

TEST_F(CaptureNames, FirstFreeNumberIsTakenAndClaimed) {
  const struct {
    std::vector<std::string> files, folders;
    std::string ext, want;
  } cases[] = {
      {{}, {}, ".png", "V-System_1.png"},
      {{"V-System_1.png", "V-System_2.png"}, {}, ".png", "V-System_3.png"},
      {{"V-System_1.png", "V-System_3.png"}, {}, ".png", "V-System_2.png"},
      // Another extension's captures do not count.
      {{"V-System_1.mov"}, {}, ".png", "V-System_1.png"},
      {{"V-System_1.png"}, {}, ".mov", "V-System_1.mov"},
      // A folder of that name cannot take the file: it is passed over.
      {{}, {"V-System_1.png"}, ".png", "V-System_2.png"},
  };
  for (const auto& c : cases) {
    run_command("rm -rf V-System_*");
    for (const auto& f : c.files) write_text_file(f, "taken");
    for (const auto& d : c.folders) ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
    std::string path = "junk";
    gimme_png_mov_paths(c.ext, path);
    EXPECT_EQ(path, c.want);
    // The name is claimed (an empty file) and what was there before is untouched.
    EXPECT_TRUE(is_file(path)) << path;
    for (const auto& f : c.files) EXPECT_EQ(read_text_file(f), "taken") << f;
  }
}

TEST_F(CaptureNames, TwoCapturesInARowNeverShareAName) {
  std::string a, b;
  gimme_png_mov_paths(".png", a);
  gimme_png_mov_paths(".png", b);
  EXPECT_EQ(a, "V-System_1.png");
  EXPECT_EQ(b, "V-System_2.png");
}
