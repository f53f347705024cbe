// The install-disc finder over an injected volume list of real folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/dvd_finder.h"
#include "platform/volumes.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"

namespace {

// The accepted identity has header version 1000 and the keyword DVD; the cases show that 1001 or
// INSTALLER fail.
const char* kIdentity = "I\n1000 version\nDVD\n\nVERSION Velorn 10.03\n";

// Each test sees only the volumes in vols, with each scan counted and no key file set. dvd_path
// starts as "old/", so a test can tell whether a find replaced it, and the clock starts at 100
// seconds.
class DiscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty());
    PLAT_volume_source = [this] {
      ++scans;
      return vols;
    };
    demo.set_key_file("");
    dvd_path = "old/";
    xtim.real_time = 100.0f;
  }
  // Clearing the source puts the real volume list back for later tests.
  void TearDown() override {
    PLAT_volume_source = nullptr;
    demo.set_key_file("");
    dvd_path.clear();
  }
  // A volume folder named `dir` holding `identity` as dvd_version.txt (none when null).
  std::string volume(const std::string& name, const std::string& dir, const char* identity) {
    std::string r = root + "/" + dir;
    mkdir(r.c_str(), 0755);
    if (identity) write_text_file(r + "/dvd_version.txt", identity);
    vols.push_back({name, r, "iso9660", "/dev/sr0"});
    // Returned with a final slash, the form dvd_path takes when this volume is found.
    return r + "/";
  }

  TempDir tmp{"disc"};
  const std::string root = tmp.path;
  std::vector<PLAT_volume> vols;
  int scans = 0;
};

TEST_F(DiscTest, WhichVolumesAreTheDisc) {
  struct Case {
    const char* what;
    std::string name;
    const char* identity;
    int found;
  } cases[] = {
      {"the disc", "VELORN10", kIdentity, 1},
      {"other letter case", "velorn10", kIdentity, 0},
      {"longer name", "VELORN10 2", kIdentity, 0},
      {"no identity file", "VELORN10", nullptr, 0},
      {"newer identity", "VELORN10", "I\n1001 version\nDVD\n", 0},
      {"other keyword", "VELORN10", "I\n1000 version\nINSTALLER\n", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vols.clear();
    dvd_path = "old/";
    // A decoy with a valid identity but another name comes first; folder names are numbered so
    // each case makes fresh folders in the shared temporary root.
    volume("Other", "other" + std::to_string(n), kIdentity);
    std::string r = volume(c.name, "vol" + std::to_string(n++), c.identity);
    // The second argument 1 forces a scan, as ScansAtMostHourlyUnlessForced shows.
    EXPECT_EQ(demo.check_any(0, 1), c.found);
    EXPECT_EQ(dvd_path, c.found ? r : "old/");
  }
}

// All three volumes have the disc's name and identity: the later in the list wins, and the third,
// whose path is not plain ASCII, is skipped, so dvd_path ends at the second.
TEST_F(DiscTest, OfTwoDiscsTheLaterWinsAndOddRootsAreSkipped) {
  volume("VELORN10", "first", kIdentity);
  std::string second = volume("VELORN10", "second", kIdentity);
  volume("VELORN10", "th\xC3\xAFrd", kIdentity);  // not plain ASCII: never found
  EXPECT_EQ(demo.check_any(0, 1), 1);
  EXPECT_EQ(dvd_path, second);
}

// With a key file set, a volume counts when that file exists below its root, identity or not, and
// a volume with an identity but no key file is not found.
TEST_F(DiscTest, KeyFileReplacesTheIdentityTest) {
  std::string with = volume("VELORN10", "with", nullptr);
  run_command("mkdir -p '" + with + "Set/Folder' && : > '" + with + "Set/Folder/file.zip'");
  demo.set_key_file("Set/Folder/file.zip");
  EXPECT_EQ(demo.check_any(0, 1), 1);
  EXPECT_EQ(dvd_path, with);
  vols.clear();
  volume("VELORN10", "without", kIdentity);
  dvd_path = "old/";
  EXPECT_EQ(demo.check_any(0, 1), 0);
  EXPECT_EQ(dvd_path, "old/");
}

TEST_F(DiscTest, ScansAtMostHourlyUnlessForced) {
  std::string r = volume("VELORN10", "disc", kIdentity);
  EXPECT_EQ(demo.check_any(0, 1), 1);
  EXPECT_EQ(scans, 1);
  vols.clear();  // the disc goes away, but the answer is kept for an hour
  // 3599 seconds is inside the hour, so the unforced call answers from the last scan without
  // scanning.
  xtim.real_time += 3599.0f;
  EXPECT_EQ(demo.check_any(0, 0), 1);
  EXPECT_EQ(scans, 1);
  EXPECT_EQ(demo.check_any(0, 1), 0);  // forced: a fresh scan
  EXPECT_EQ(scans, 2);
  EXPECT_EQ(dvd_path, r);              // nothing found leaves the last disc's path
  // Another 3601 seconds is past the hour from either earlier scan, so the unforced call scans
  // again.
  xtim.real_time += 3601.0f;
  EXPECT_EQ(demo.check_any(0, 0), 0);
  EXPECT_EQ(scans, 3);
}

TEST(Volumes, MountinfoLinesAndMedia) {
  std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 11:0 / /media/user/VELORN10 ro,nosuid shared:90 - iso9660 /dev/sr0 ro\n"
      "41 22 0:50 / /mnt/with\\040space rw - tmpfs tmp\\040fs rw\n"
      "garbage line\n";
  // Mount points and sources turn \040 into a space, the name is the mount point's last part, and
  // the garbage line is dropped.
  std::vector<PLAT_volume> v = PLAT_parse_mountinfo(text);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].root, "/");
  EXPECT_EQ(v[0].fstype, "ext4");
  EXPECT_EQ(v[1].name, "VELORN10");
  EXPECT_EQ(v[1].root, "/media/user/VELORN10");
  EXPECT_EQ(v[1].device, "/dev/sr0");
  EXPECT_EQ(v[2].root, "/mnt/with space");
  EXPECT_EQ(v[2].name, "with space");
  EXPECT_EQ(v[2].device, "tmp fs");

  // With this list only number 2, the iso9660 entry on /dev/sr0, counts as a disc; 4 is past the
  // end.
  PLAT_volume_source = [&] { return v; };
  EXPECT_FALSE(APL_is_dvd_disk(1));
  EXPECT_TRUE(APL_is_dvd_disk(2));
  EXPECT_FALSE(APL_is_dvd_disk(3));
  EXPECT_FALSE(APL_is_dvd_disk(4));
  PLAT_volume_source = nullptr;
  // The real list always has the root file system.
  bool has_root = false;
  // With the source cleared, the list comes from the running system.
  for (const PLAT_volume& x : PLAT_list_volumes()) has_root |= x.root == "/";
  EXPECT_TRUE(has_root);
}

}  // namespace
