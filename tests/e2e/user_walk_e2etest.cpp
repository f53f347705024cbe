// A user's own walk through the program, end to end under Xvfb with real nginx behind tinyproxy:
// what a copy goes through between and during runs that the update and fault tests do not
// already take it through.
#include <gtest/gtest.h>

#include "e2e/walk_rig.h"

namespace {

using namespace e2e;
using walk::WalkRig;

// An updated copy from which the user deleted one small file and in which an older release's
// version of another came back (both under 1000 bytes, so each weighs 0 kilobytes in the
// directory file): the updater fetches both, and does not call the copy up to date.
TEST(UserWalkE2E, SmallFilesMissingFromAnUpdatedCopyAreFetched) {
  WalkRig r("small-files");
  ASSERT_TRUE(r.publish_sets());
  r.copy_is_release_two();
  ASSERT_EQ(r.differences_from_v2(), "");
  run_command("rm " + q(r.copy + "Resources/new file.txt"));
  write_text_file(r.copy + "Resources/readme.txt", r.v1.at("Resources/readme.txt").bytes);

  ASSERT_TRUE(r.start({"-path", r.copy, "--lang=en"})) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Check Disk Space", 90)) << read_text_file(r.log);
  EXPECT_FALSE(file_has(r.log, "is already up to date")) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Check Disk Space: enough room", 10)) << read_text_file(r.log);
  r.shot("walk-small-files-check-disk-space");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Finish: I have finished updating " + r.copy, 120))
      << read_text_file(r.log);
  r.shot("walk-small-files-finish");
  EXPECT_EQ(r.differences_from_v2(), "");
  click_continue(r);  // Quit in Continue's place
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

// Go Back on the install screen in the middle of a download, then Continue: the install starts
// afresh and finishes, and the file that was in flight is not handed in under another's name.
TEST(UserWalkE2E, GoBackInTheMiddleOfADownloadThenContinue) {
  WalkRig r("go-back");
  ASSERT_TRUE(r.publish_sets("limit_rate 1m;\n", true));
  ASSERT_TRUE(r.start_on_copy()) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Welcome")) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Check Disk Space: enough room", 90)) << read_text_file(r.log);
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Install Updates", 30)) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_download(300000)) << read_text_file(r.log);
  r.shot("walk-go-back-installing");
  click_back(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Install Updates\nCheck Disk Space: enough room", 20))
      << read_text_file(r.log);
  ASSERT_LT(r.temp_download_bytes(), (long long)kBigBytes) << "the download ended first";
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Finish", 120)) << read_text_file(r.log);
  r.shot("walk-go-back-finish");
  EXPECT_TRUE(file_has(r.log, "Finish: I have finished updating " + r.copy)) << read_text_file(r.log);
  EXPECT_FALSE(file_has(r.log, "Unpacking failed")) << read_text_file(r.log);
  EXPECT_EQ(r.differences_from_v2(), "");
  click_continue(r);  // Quit in Continue's place
  ASSERT_TRUE(r.wait_exit(20));
  EXPECT_EQ(r.status, 0);
}

}  // namespace
