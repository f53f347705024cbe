// A whole web update through the engine: an installed copy of set v1 becomes set v2, served by two
// scripted servers, with the user-modified file kept or replaced as the user answers.
#include <sys/stat.h>

#include "engine/checksum.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/sizes.h"
#include "engine_fixture.h"
#include "files/md5.h"
#include "files/zip.h"
#include "runtime/globals.h"
#include "support/scripted_transport.h"

namespace {

struct SetFile {
  std::string path;
  const char* v1;  // content in set v1 (null: not in v1)
  const char* v2;  // content in set v2 (null: removed by v2)
};

const std::string tile = "Global Scenery/P/Earth nav data/+40-120/+40-120.dsf";

const SetFile kFiles[] = {
    {"Resources/unchanged.txt", "same in both sets\n", "same in both sets\n"},
    {"Resources/changed.txt", "first edition\n", "second edition, longer\n"},
    {"Resources/old/deleted.txt", "only in v1\n", nullptr},
    {"Resources/user.txt", "published v1\n", "published v2\n"},
    {"Resources/new/deeper/added.txt", nullptr, "new in v2\n"},
    {"Velorn.app/Contents/MacOS/Velorn", "#!/bin/sh\necho 1\n", "#!/bin/sh\necho 2\n"},
    {tile, "tile v1", "tile v2, bigger"},
};
const std::string user_text = "my own changes\n";

}  // namespace

class UpdateTest : public EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  ScriptedTransport net;
  decltype(engine_clock) saved_clock = engine_clock;
  float now = 0;

  void SetUp() override {
    EngineTest::SetUp();
    stg.target_os = 3;
    net.root = dir + "www";
    net.install();
    engine_clock = [this] { return now; };  // one second per step below
    run_command("mkdir -p '" + temp_path + "' '" + dir + "staging' '" + dir + "expected'");
  }
  void TearDown() override {
    net.uninstall();
    engine_clock = saved_clock;
    checksum_directory_kill();
    servers.clear();
    next = next_class();
    EngineTest::TearDown();
  }

  std::string md5(const std::string& text) {
    std::string p = dir + "probe";
    write_text_file(p, text);
    std::string s;
    calc_file_md5(p, s);
    return s;
  }
  static void write_file(const std::string& path, const std::string& text) {
    run_command("mkdir -p \"$(dirname '" + path + "')\"");
    write_text_file(path, text);
  }

  // Installs v1 into the copy, with the user's edit of Resources/user.txt.
  void install_v1() {
    for (const SetFile& f : kFiles)
      if (f.v1) write_file(dest_dir_path + f.path, f.v1);
    write_file(dest_dir_path + "Resources/user.txt", user_text);
    chmod((dest_dir_path + "Velorn.app/Contents/MacOS/Velorn").c_str(), 0644);
  }

  // Publishes v2 on both servers: packed files, and the directory with every file's history.
  void publish_v2() {
    std::string directory = dir_header();
    for (const SetFile& f : kFiles) {
      std::string folder = f.path.substr(0, f.path.rfind('/') + 1);
      std::string name = f.path.substr(folder.size());
      directory += "\nDIR " + folder + "\n";
      if (f.v1) directory += file_line(0, 100300, 1, 1, md5(f.v1), name);
      if (f.v2) {
        std::string staged = dir + "staging/" + f.path;
        write_file(staged, f.v2);
        for (const char* host : {"mirror-a", "mirror-b"}) {
          std::string served = net.root + "/" + host + "/sets/v2/" + f.path;
          run_command("mkdir -p \"$(dirname '" + served + "')\"");
          if (f.path.find("Global Scenery") != std::string::npos)
            run_command("cp '" + staged + "' '" + served + "'");
          else
            ASSERT_EQ(file_to_zip(staged, served + ".zip"), 0);
        }
        directory += file_line(0, 100301, 1, 2, md5(f.v2), name);
        write_file(dir + "expected/" + f.path, f.v2);
      } else {
        directory += file_line(0, 100301, 0, 0, "GONE", name);
      }
    }
    write_text_file(temp_path + "directory.txt", directory);
    servers = {{"mirror-a", "/sets/v2/", "A"}, {"mirror-b", "/sets/v2/", "B"}};
  }
};

TEST_P(UpdateTest, CopyOfV1BecomesV2) {
  const int answer = GetParam();
  install_v1();
  publish_v2();
  if (answer == sel_keep) write_file(dir + "expected/Resources/user.txt", user_text);
  std::vector<std::string> asked;
  select_alert_source = [&](const std::string& p, int gone) {
    asked.push_back(p);
    EXPECT_EQ(gone, 0);
    return answer;
  };
  // The second server fails its first request: that file is retried elsewhere.
  net.script[4] = {ScriptedTransport::failed};

  ASSERT_EQ(read_directory(temp_path + "directory.txt", ""), 3);
  set_install_filter(1, 1);
  int counter = 0;
  float progress = 0;
  while (!checksum_directory(counter, 0, progress)) {
  }
  scenery_from_install(0);
  EXPECT_EQ(stg.want_tiles[6][13], 1);  // the copy holds this tile
  recalc_disk_sizes();
  EXPECT_EQ(stg.files_to_add, 5);  // changed, user, added, executable, tile
  ASSERT_EQ(choose_files(), 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], dest_dir_path + "Resources/user.txt");
  ASSERT_EQ(make_dirs(), 0);
  next.reset_all_streams();
  int r = 0;
  for (int step = 0; step < 100 && !r; ++step, now += 1) r = grab_files();
  next.reset_all_streams();
  ASSERT_EQ(r, 1);
  EXPECT_EQ(stg.install_error, 0);

  // The tree matches v2 byte for byte (plus the user folders every copy has).
  for (const char* f : {"Output/FMS plans", "Output/logbooks", "Output/replays",
                        "Output/situations", "Output/preferences"})
    run_command("mkdir -p '" + dir + "expected/" + f + "'");
  std::string diff;
  EXPECT_EQ(run_command("diff -r --no-dereference '" + dir + "expected' '" + dest_dir_path +
                            "' 2>&1",
                        &diff),
            0)
      << diff;
  struct stat st;
  ASSERT_EQ(stat((dest_dir_path + "Velorn.app/Contents/MacOS/Velorn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  // Nothing of the download is left in the temporary folder but the directory.
  std::string left;
  run_command("ls -A '" + temp_path + "'", &left);
  EXPECT_EQ(left, "directory.txt\n");
}

INSTANTIATE_TEST_SUITE_P(UserAnswer, UpdateTest, ::testing::Values(int(sel_keep), int(sel_replace)),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return i.param == sel_keep ? std::string("Keep") : std::string("Replace");
                         });
