// Sets written by the installer-maker, installed and then updated through the whole engine with
// the scripted transport: a first install into an empty folder, then release 2 over it with a
// file the user changed.
#include <sys/stat.h>

#include <set>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/maker_fixture.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/md5.h"
#include "files/zip.h"
#include "support/scripted_transport.h"
#include "wizard/questions.h"

namespace {

std::string md5_or_none(const std::string& path) {
  std::string s = "NONE";
  calc_file_md5(path, s);
  return s;
}

// Every file and link below the copy, relative to it.
std::set<std::string> files_below(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : snapshot_tree(root.substr(0, root.size() - 1))) out.insert(e.first);
  return out;
}

}  // namespace

class MakerUpdateTest : public MakerTest {
 protected:
  ScriptedTransport net;
  decltype(engine_clock) saved_clock = engine_clock;
  float now = 0;

  void SetUp() override {
    MakerTest::SetUp();
    stg = stg_class();
    stg.target_os = 1;
    set_install_filter(1, 1);
    dest_dir_path = dir + "copy/";
    temp_path = dir + "tmp/";
    run_command("mkdir -p '" + temp_path + "'");
    net.root = dir + "www";
    net.install();
    engine_clock = [this] { return now; };
    servers = {{"mirror-a", std::string("/sets/") + kWebSetName + "/", "A"},
               {"mirror-b", std::string("/sets/") + kWebSetName + "/", "B"}};
  }
  void TearDown() override {
    net.uninstall();
    engine_clock = saved_clock;
    checksum_directory_kill();
    wiz_install_questions();
    servers.clear();
    sim_info.clear();
    next = next_class();
    MakerTest::TearDown();
  }

  // Writes the set of the master folder as it stands and publishes it on both mirrors; the
  // plain directory is kept for the next release.
  void make_and_publish(const std::string& out, const std::string& previous, int release) {
    maker_restore_load_state();
    alert_sink = maker_throwing_alert;
    version_number = release;
    src_folder = dir + "master/";
    dst_fold_base = dir + out + "/";
    old_dir_path = previous;
    try {
      build_install();
    } catch (const maker_stopped& s) {
      FAIL() << "the maker stopped: " << s.l1 << " / " << s.l2 << " / " << s.l3 << " / " << s.l4;
    }
    for (const char* host : {"mirror-a", "mirror-b"})
      ASSERT_EQ(run_command("mkdir -p '" + net.root + "/" + host + "/sets' && rm -rf '" + net.root +
                            "/" + host + "/sets/" + kWebSetName + "' && cp -a '" + dst_fold_base +
                            kWebSetName + "' '" + net.root + "/" + host + "/sets/'"),
                0);
  }

  // The web update's engine calls, in the order its screens make them. Returns grab_files' last
  // result.
  int update(bool all_tiles) {
    // The wizard fetches and unzips the directory into the temporary folder.
    EXPECT_EQ(zip_to_file(net.root + "/mirror-a/sets/" + kWebSetName + "/directory.txt.zip",
                          temp_path, nullptr, 0),
              0);
    EXPECT_EQ(read_directory(temp_path + "directory.txt", ""), 3);
    set_install_filter(1, 1);
    int counter = 0;
    float progress = 0;
    while (!checksum_directory(counter, 0, progress)) {
    }
    if (all_tiles)
      scenery_take_all();
    else
      scenery_from_install(0);
    recalc_disk_sizes();
    EXPECT_EQ(choose_files(), 1);
    EXPECT_EQ(make_dirs(), 0);
    next.reset_all_streams();
    int r = 0;
    for (int step = 0; step < 2000 && !r; ++step, now += 1) r = grab_files();
    next.reset_all_streams();
    return r;
  }

  // Checks that every wanted file of the set is in the copy at its published signature, that the
  // removed ones are gone, and that nothing else is there. `mine` is a file expected to keep the
  // user's own content instead.
  void expect_copy_matches_set(const std::string& mine = "") {
    std::set<std::string> expected;
    for (int i = 0; i < int(sim_info.size()); ++i) {
      const int vi = int(sim_info[i].size()) - 1;
      const file_version_struct& v = sim_info[i][vi];
      if (!want_this_f(i, vi)) continue;
      if (v.global_scenery && !stg.want_tiles[v.tile_lon][v.tile_lat]) continue;
      const std::string full = dest_dir_path + v.path;
      if (v.sig_want == "GONE") {
        EXPECT_EQ(md5_or_none(full), "NONE") << v.path;
        continue;
      }
      expected.insert(v.path);
      if (v.path == mine)
        EXPECT_NE(md5_or_none(full), v.sig_want) << v.path;
      else
        EXPECT_EQ(md5_or_none(full), v.sig_want) << v.path;
    }
    EXPECT_EQ(files_below(dest_dir_path), expected);
  }
};

TEST_F(MakerUpdateTest, FirstInstallThenReleaseTwoOverAUserChange) {
  write_master_v1(dir + "master");
  make_and_publish("out1", dir + "previous.txt", 100300);
  net.script[4] = {ScriptedTransport::failed};  // one retry on the other mirror

  // Release 1 into a folder that does not exist yet, with every tile of the set.
  ASSERT_EQ(update(true), 1);
  EXPECT_EQ(stg.install_error, 0);
  expect_copy_matches_set();
  struct stat st;
  ASSERT_EQ(stat((dest_dir_path + "Velorn.app/Contents/MacOS/Velorn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_TRUE(S_ISLNK((lstat((dest_dir_path + "Resources/latest notes").c_str(), &st), st.st_mode)));
  const std::string v1_directory = dir + "v1directory.txt";
  ASSERT_EQ(run_command("cp '" + temp_path + "directory.txt' '" + v1_directory + "'"), 0);

  // The user edits a file that release 2 changes, and one that release 2 keeps as it was.
  write_text_file(dest_dir_path + "Resources/readme.txt", "my notes\n");
  write_text_file(dest_dir_path + "Instructions/Manual.pdf", "my manual\n");
  change_master_to_v2(dir + "master");
  make_and_publish("out2", v1_directory, 100301);
  std::set<std::string> asked;
  select_alert_source = [&](const std::string& p, int) {
    asked.insert(p);
    return p.find("readme") != std::string::npos ? int(sel_keep) : int(sel_replace);
  };
  ASSERT_EQ(update(false), 1);
  EXPECT_EQ(stg.install_error, 0);
  EXPECT_EQ(asked, (std::set<std::string>{dest_dir_path + "Instructions/Manual.pdf",
                                             dest_dir_path + "Resources/readme.txt"}));
  EXPECT_EQ(read_text_file(dest_dir_path + "Resources/readme.txt"), "my notes\n");
  expect_copy_matches_set("Resources/readme.txt");
  EXPECT_EQ(md5_or_none(dest_dir_path + "Weapons/missile.wpn"), "NONE");
  EXPECT_TRUE(S_ISLNK((lstat((dest_dir_path + "Resources/latest notes").c_str(), &st), st.st_mode)));
}
