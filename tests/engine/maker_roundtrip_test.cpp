// The installer-maker's sets as the engine uses them: release 1 written from a master folder is
// installed into an empty copy through the download loop, release 2 written from the changed
// master updates it, and after each step the copy equals the master file by file (bytes,
// permission bits, links), less what the set leaves out or the target system does not want.
#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/maker_fixture.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/zip.h"
#include "support/scripted_transport.h"
#include "wizard/questions.h"

namespace {

class MakerRoundTrip : public ::testing::Test {
 protected:
  std::string dir;
  ScriptedTransport net;
  decltype(engine_transport) saved_transport;
  decltype(engine_transport_progress) saved_progress;
  decltype(engine_clock) saved_clock;

  void SetUp() override {
    dir = make_temp_dir("maker-roundtrip") + "/";
    stg = stg_class();
    stg.target_os = 3;
    sim_info.clear();
    deleted_files.clear();
    dest_dir_path = dir + "copy/";
    temp_path = dir + "tmp/";
    run_command("mkdir -p '" + temp_path + "' '" + dir + "www/mirror'");
    net.root = dir + "www";
    saved_transport = engine_transport;
    saved_progress = engine_transport_progress;
    saved_clock = engine_clock;
    net.install();
    engine_clock = [] { return 0.0f; };
    select_alert_source = [](const std::string& p, int) {
      ADD_FAILURE() << "asked about " << p;
      return 0;
    };
  }
  void TearDown() override {
    net.uninstall();
    engine_transport = saved_transport;
    engine_transport_progress = saved_progress;
    engine_clock = saved_clock;
    wiz_install_questions();
    checksum_directory_kill();
    servers.clear();
    next = next_class();
    if (!HasFailure()) run_command("rm -rf '" + dir + "'");
  }

  // Serves the set written below `out` and reads its directory as the wizard does.
  void fetch_directory(const std::string& out) {
    const std::string set = out + kWebSetName + "/";
    run_command("rm -f '" + dir + "www/mirror/sets' && ln -s '" + out + "' '" + dir +
                "www/mirror/sets'");
    servers = {{"mirror", std::string("/sets/") + kWebSetName + "/", "Mirror"}};
    ASSERT_EQ(zip_to_file(set + "directory.txt.zip", temp_path, nullptr, 0), 0);
    ASSERT_EQ(read_directory(temp_path + "directory.txt", ""), 3);
  }

  // One web update of the copy, as the wizard's screens drive it.
  void update(bool first_install) {
    set_install_filter(1, 1);
    int counter = 0;
    float progress = 0;
    while (!checksum_directory(counter, 0, progress)) {
    }
    if (first_install)
      scenery_take_all();
    else
      scenery_from_install(0);
    recalc_disk_sizes();
    ASSERT_EQ(choose_files(), 1);
    ASSERT_EQ(make_dirs(), 0);
    next.reset_all_streams();
    int r = 0;
    for (int step = 0; step < 10000 && !r; ++step) r = grab_files();
    next.reset_all_streams();
    ASSERT_EQ(r, 1);
    EXPECT_EQ(stg.install_error, 0);
  }

  // The master's files that the set in sim_info publishes for the target system.
  std::map<std::string, tree_entry> expected_from(const std::string& master) {
    const std::map<std::string, tree_entry> all = snapshot_tree(master);
    std::map<std::string, tree_entry> want;
    for (int i = 0; i < (int)sim_info.size(); ++i) {
      const file_version_struct& v = sim_info[(size_t)i].back();
      if (v.sig_want == "GONE" || !want_this_f(i, (int)sim_info[(size_t)i].size() - 1)) continue;
      EXPECT_TRUE(all.count(v.path)) << v.path;
      if (all.count(v.path)) want[v.path] = all.at(v.path);
    }
    return want;
  }
};

TEST_F(MakerRoundTrip, ReleaseOneInstallsAndReleaseTwoUpdatesToTheMaster) {
  const std::string master = dir + "master";
  write_master_v1(master);
  std::string err;
  ASSERT_EQ(run_make_install_set({"--release=100300", master, "-", dir + "v1"}, &err), 0) << err;

  fetch_directory(dir + "v1/");
  update(true);
  std::map<std::string, tree_entry> want = expected_from(master);
  EXPECT_TRUE(want.count("Velorn-i686"));
  EXPECT_TRUE(want.count("Resources/plugins/VNLM.so"));
  EXPECT_TRUE(want.count("Resources/latest notes"));
  EXPECT_TRUE(want.count("Global Scenery/Bug Fixes/Earth nav data/+40-120/+42-118.dsf"));
  EXPECT_FALSE(want.count("Velorn.exe"));           // another system's
  EXPECT_FALSE(want.count("Resources/Thumbs.db"));  // left out by the maker
  EXPECT_EQ(snapshot_tree(dir + "copy"), want);

  change_master_to_v2(master);
  ASSERT_EQ(run_make_install_set({master, dir + "v1/" + kWebSetName + "/directory.txt.zip",
                                  dir + "v2"},
                                 &err),
            0)
      << err;
  fetch_directory(dir + "v2/");
  update(false);
  want = expected_from(master);
  EXPECT_TRUE(want.count("Weapons/rocket.wpn"));
  EXPECT_FALSE(want.count("Weapons/missile.wpn"));
  EXPECT_EQ(snapshot_tree(dir + "copy"), want);
}

}  // namespace
