// Sizes of an update, the tile selection and the per-file decision with its question.
#include <cstring>

#include "engine/sizes.h"
#include "engine_fixture.h"
#include "runtime/globals.h"
#include "shell/app.h"
#include "wizard/questions.h"
#include "support/log_capture.h"

namespace {

// Appends a history of versions with the given wanted signatures; the local signature and the
// found mark go on the current (last) version.
file_version_struct& add_file(const std::string& path, std::vector<std::string> sigs,
                              const std::string& have, float zip = 1, float raw = 2) {
  file_history_struct h;
  for (const std::string& s : sigs) {
    file_version_struct v;
    v.path = path;
    v.sig_want = s;
    v.zip_kb = zip;
    v.raw_kb = raw;
    v.global_scenery = is_global_scenery_f(path.c_str());
    if (v.global_scenery) find_sector(&v.tile_lon, &v.tile_lat, path);
    h.push_back(v);
  }
  h.back().sig_have = have;
  h.back().have_it = have == h.back().sig_want;
  sim_info.push_back(h);
  return sim_info.back().back();
}

}  // namespace

class ChooseTest : public EngineTest {
 protected:
  std::vector<std::pair<std::string, int>> asked;  // (path, gone) per question
  std::vector<int> answers;                        // scripted answers, in order

  void SetUp() override {
    EngineTest::SetUp();
    sim_info.reserve(64);  // add_file hands out references that must stay valid
    select_alert_source = [this](const std::string& p, int gone) {
      asked.push_back({p, gone});
      if (answers.empty()) return int(sel_cancel);
      int a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
  }
};

// Every row of the decision table, for a plain file and for a deselected tile.
TEST_F(ChooseTest, DecisionTable) {
  const std::string cur = sig('c'), old = sig('o'), mine = sig('m');
  struct Row {
    const char* name;
    std::vector<std::string> versions;
    std::string have;
    int answer;  // 0: no question expected
    int transfer, del;
  } rows[] = {
      {"absent", {old, cur}, "NONE", 0, 1, 0},
      {"equal", {old, cur}, cur, 0, 0, 0},
      {"older", {old, cur}, old, 0, 1, 0},
      {"modified 1", {old, cur}, mine, sel_replace, 1, 0},
      {"modified 2", {old, cur}, mine, sel_keep, 0, 0},
      {"modified 4", {old, cur}, mine, sel_replace_dir, 1, 0},
      {"modified 5", {old, cur}, mine, sel_keep_dir, 0, 0},
      {"gone absent", {old, "GONE"}, "NONE", 0, 0, 0},
      {"gone older", {old, "GONE"}, old, 0, 0, 1},
      {"gone modified 1", {old, "GONE"}, mine, sel_replace, 0, 1},
      {"gone modified 2", {old, "GONE"}, mine, sel_keep, 0, 0},
      {"gone modified 4", {old, "GONE"}, mine, sel_replace_dir, 0, 1},
      {"gone modified 5", {old, "GONE"}, mine, sel_keep_dir, 0, 0},
      {"gone after quick pass", {old, "GONE"}, "GONE", 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sim_info.clear();
    asked.clear();
    answers.clear();
    if (r.answer) answers.push_back(r.answer);
    file_version_struct& v = add_file("Resources/f.txt", r.versions, r.have);
    ASSERT_EQ(choose_files(), 1);
    EXPECT_EQ(v.transfer, r.transfer);
    EXPECT_EQ(v.delete_it, r.del);
    ASSERT_EQ(asked.size(), r.answer ? 1u : 0u);
    if (r.answer) {
      EXPECT_EQ(asked[0].first, dest_dir_path + "Resources/f.txt");
      EXPECT_EQ(asked[0].second, r.versions.back() == "GONE" ? 1 : 0);
    }
  }

  // Deselected tiles count as removed files.
  const std::string tile = "Global Scenery/P/Earth nav data/+40-120/+40-120.dsf";
  struct TileRow {
    const char* name;
    std::string have;
    int answer, del;
  } tiles[] = {
      {"tile absent", "NONE", 0, 0},
      {"tile equal", cur, 0, 1},  // equal to the current version: deleted without a question
      {"tile older", old, 0, 1},
      {"tile modified", mine, sel_replace, 1},
  };
  for (const TileRow& r : tiles) {
    SCOPED_TRACE(r.name);
    sim_info.clear();
    asked.clear();
    answers.clear();
    if (r.answer) answers.push_back(r.answer);
    file_version_struct& v = add_file(tile, {old, cur}, r.have);
    ASSERT_EQ(v.global_scenery, 1);
    ASSERT_EQ(choose_files(), 1);
    EXPECT_EQ(v.transfer, 0);
    EXPECT_EQ(v.delete_it, r.del);
    ASSERT_EQ(asked.size(), r.answer ? 1u : 0u);
    if (r.answer) {
      EXPECT_EQ(asked[0].second, 1);  // the deletion form of the question
    }
  }
}

TEST_F(ChooseTest, FolderAnswersCoverOnlyThatFolder) {
  const std::string cur = sig('c'), mine = sig('m');
  add_file("a/one", {cur}, mine);
  add_file("a/two", {cur}, mine);
  add_file("a/sub/three", {cur}, mine);  // a sub-folder is not covered
  add_file("b/four", {cur}, mine);
  add_file("b/five", {cur}, mine);
  add_file("b/six", {"GONE"}, mine);
  answers = {sel_replace_dir, sel_keep, sel_keep_dir};
  ASSERT_EQ(choose_files(), 1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].first, dest_dir_path + "a/one");
  EXPECT_EQ(asked[1].first, dest_dir_path + "a/sub/three");
  EXPECT_EQ(asked[2].first, dest_dir_path + "b/four");
  int expect_transfer[] = {1, 1, 0, 0, 0, 0};
  int expect_delete[] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sim_info[i].back().transfer, expect_transfer[i]) << i;
    EXPECT_EQ(sim_info[i].back().delete_it, expect_delete[i]) << i;
  }
}

TEST_F(ChooseTest, CancelStopsAtOnceAndLogsEveryQuestion) {
  LogCapture log;
  const std::string cur = sig('c'), mine = sig('m');
  add_file("x/first", {cur}, "NONE");
  add_file("x/asked", {cur}, mine);
  file_version_struct& later = add_file("x/later", {cur}, "NONE");
  later.transfer = 7;  // left as it was by the cancelled run
  answers = {sel_cancel};
  EXPECT_EQ(choose_files(), 0);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(later.transfer, 7);
  EXPECT_EQ(sim_info[0].back().transfer, 1);
  EXPECT_NE(log.text().find("File: " + dest_dir_path + "x/asked  sig_want=" + cur +
                                          "  sig_have=" + mine + "\n"),
            std::string::npos);
}

TEST_F(ChooseTest, UnwantedFilesAreLeftAloneAndProgressIsTheShareBefore) {
  add_file("a", {sig('a')}, "NONE", 1, 100);
  add_file("skip", {sig('b')}, sig('b'), 1, 50);
  add_file("b", {sig('c')}, "NONE", 1, 300);
  file_version_struct& win = add_file("win.exe", {sig('d')}, "NONE", 1, 999);
  win.platform = 2;  // not for this target
  win.transfer = 1;
  add_file("c", {sig('e')}, "NONE", 1, 600);
  ASSERT_EQ(choose_files(), 1);
  EXPECT_EQ(win.transfer, 0);
  float want[] = {0.0f, 0.1f, 0.1f, 0.4f, 0.4f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(sim_info[i].back().progress, want[i]) << i;

  // Nothing to transfer: every file sits at one half.
  sim_info.clear();
  add_file("a", {"GONE"}, sig('x'));
  add_file("b", {sig('b')}, sig('b'));
  answers = {sel_replace};
  ASSERT_EQ(choose_files(), 1);
  EXPECT_EQ(sim_info[0].back().delete_it, 1);
  EXPECT_FLOAT_EQ(sim_info[0].back().progress, 0.5f);
  EXPECT_FLOAT_EQ(sim_info[1].back().progress, 0.5f);
}

TEST_F(ChooseTest, DiskSizes) {
  const std::string tile = "Global Scenery/P/Earth nav data/+40-120/+40-120.dsf";
  // Nothing present: everything counts; totals add whole files only.
  add_file("a", {sig('a')}, "NONE", 10, 100);
  add_file("b", {sig('o'), sig('b')}, sig('o'), 20, 200);  // changed: counts in full
  add_file("c", {sig('c')}, sig('c'), 40, 400);            // present
  add_file("d", {"GONE"}, "NONE", 80, 800);                // removed, absent
  file_version_struct& t = add_file(tile, {sig('t')}, sig('x'), 160, 1600);
  recalc_disk_sizes();
  EXPECT_FLOAT_EQ(stg.download_kb, 30);  // the tile is not selected
  EXPECT_FLOAT_EQ(stg.disk_kb, 300);
  EXPECT_EQ(stg.files_to_add, 2);
  EXPECT_EQ(stg.files_to_remove, 0);  // the deselected tile is not present at its signature

  stg.want_tiles[6][13] = 1;
  recalc_disk_sizes();
  EXPECT_FLOAT_EQ(stg.download_kb, 190);
  EXPECT_FLOAT_EQ(stg.disk_kb, 1900);
  EXPECT_EQ(stg.files_to_add, 3);

  // After a quick pass a removed file that exists is "present": one removal; a present tile that
  // is deselected is a second one, and both rules together count two.
  sim_info[3].back().have_it = 1;
  t.sig_want = "GONE";
  t.have_it = 1;
  stg.want_tiles[6][13] = 0;
  recalc_disk_sizes();
  EXPECT_EQ(stg.files_to_remove, 3);
  EXPECT_EQ(stg.files_to_add, 2);

  // Everything present at the wanted signature: all four totals are 0.
  sim_info.clear();
  add_file("a", {sig('a')}, sig('a'));
  add_file("b", {sig('b')}, sig('b'));
  recalc_disk_sizes();
  EXPECT_EQ(stg.download_kb + stg.disk_kb + stg.files_to_add + stg.files_to_remove, 0);

  // Files the filter does not want never count.
  set_install_filter(0, 1);
  add_file("c", {sig('c')}, "NONE");
  recalc_disk_sizes();
  EXPECT_EQ(stg.files_to_add, 0);
}

// Files under 1000 bytes weigh 0 kilobytes in the directory file: whether such an update has
// anything to fetch must not hang on its size.
TEST_F(ChooseTest, SmallFilesStillMakeAnUpdate) {
  const std::string cur = sig('c'), old = sig('o'), mine = sig('m');
  struct Row {
    const char* name;
    std::string have;
    int stale, nothing;
  } rows[] = {
      {"present", cur, 0, 1},
      {"absent", "NONE", 1, 0},
      {"an older release's", old, 1, 0},
      {"the user's own", mine, 0, 1},  // kept once, not asked about on every run
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    sim_info.clear();
    add_file("Resources/readme.txt", {old, cur}, r.have, 0, 0);
    add_file("Resources/big.dat", {cur}, cur, 900, 2000);
    recalc_disk_sizes();
    EXPECT_FLOAT_EQ(stg.disk_kb, 0);
    EXPECT_EQ(stale_file_count, r.stale);
    EXPECT_EQ(nothing_to_fetch(), r.nothing);
  }
  // Any kilobytes to install make an update, whoever changed the file.
  sim_info.clear();
  add_file("Resources/settings.txt", {old, cur}, mine, 3, 5);
  recalc_disk_sizes();
  EXPECT_EQ(nothing_to_fetch(), 0);
}

TEST_F(ChooseTest, TakeAllAndNone) {
  stg.have_tiles[3][4] = 1;
  stg.have_tiles[35][17] = 1;
  stg.want_tiles[0][0] = 1;
  scenery_take_all();
  EXPECT_EQ(0, std::memcmp(stg.want_tiles, stg.have_tiles, sizeof(stg.want_tiles)));
  scenery_take_none();
  for (auto& col : stg.want_tiles)
    for (int t : col) EXPECT_EQ(t, 0);
}

TEST_F(ChooseTest, StgFieldNamesShareStorage) {
  stg.os = 3;
  EXPECT_EQ(stg.target_os, 3);
  stg.error = 1;
  EXPECT_EQ(stg.install_error, 1);
  stg.want[5][6] = 1;
  EXPECT_EQ(stg.want_tiles[5][6], 1);
  stg.have_tiles[7][8] = 1;
  EXPECT_EQ(stg.have[7][8], 1);
  stg.action = 2;
  EXPECT_EQ(stg.file_action, 2);
  stg.file_progress = -0.01f;
  EXPECT_FLOAT_EQ(stg.file_fraction, -0.01f);
}

TEST_F(ChooseTest, QuestionsAnswerCancelWhenTheirWindowCannotOpen) {
  wiz_install_questions();
  add_file("x", {sig('c')}, sig('m'));
  EXPECT_EQ(select_alert(dest_dir_path + "x", 0), sel_cancel);
  EXPECT_EQ(choose_files(), 0);
  EXPECT_EQ(abort_alert("Stop?", "Stop", "the update.", "Continue", "the update process."), 3);
  abort_alert_source = [](const std::string& q, auto&&...) { return q == "Stop?" ? 1 : 0; };
  EXPECT_EQ(abort_alert("Stop?", "Stop", "", "Continue", ""), 1);
}

TEST_F(ChooseTest, StopsOpenOnlyWebAddresses) {
  app_done = 0;
  new_installer("https://www.velorn.example/new updater");
  EXPECT_EQ(app_done, 1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://www.velorn.example/new updater");
  for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "/usr/bin/xterm",
                          "http://x\n-e", ""}) {
    app_done = 0;
    new_installer(bad);
    EXPECT_EQ(app_done, 1) << bad;
  }
  EXPECT_EQ(opened.size(), 1u);
  app_done = 0;
  EXPECT_EQ(url_is_web_address("HTTP://Example.org/"), 1);
  EXPECT_EQ(url_is_web_address("ftp://example.org/"), 0);
}

TEST_F(ChooseTest, SceneryFromTheCopysTileFolders) {
  const std::string base = dest_dir_path + "Global Scenery/";
  run_command("mkdir -p '" + base + "A/Earth nav data/+50-100' '" + base + "B/Earth nav data/+40-120' '" +
              base + "B/Earth nav data/-10+020'");
  write_text_file(base + "B/Earth nav data/+40-120/+42-118.dsf", "x");
  write_text_file(base + "B/Earth nav data/-10+020/.hidden", "x");  // lists nothing
  stg.want_tiles[0][0] = 1;
  scenery_from_install(0);
  int selected = 0;
  for (auto& col : stg.want_tiles)
    for (int t : col) selected += t;
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(stg.want_tiles[6][13], 1);

  // Mode 1: the preset regions plus every tile the checksum pass found (or did not examine).
  add_file("Global Scenery/P/Earth nav data/+00+000/+00+000.dsf", {sig('a')}, sig('b'));
  add_file("Global Scenery/P/Earth nav data/-90-180/-90-180.dsf", {sig('a')}, "NONE");
  add_file("Global Scenery/P/Earth nav data/+80+170/+80+170.dsf", {sig('a')}, "");
  scenery_from_install(1);
  EXPECT_EQ(stg.want_tiles[18][9], 1);   // found at another signature
  EXPECT_EQ(stg.want_tiles[0][0], 0);    // absent
  EXPECT_EQ(stg.want_tiles[35][17], 1);  // not examined
  selected = 0;
  for (auto& col : stg.want_tiles)
    for (int t : col) selected += t;
  EXPECT_EQ(selected, 8 * 5 + 3 * 3 + 5 * 4 + 2);
  EXPECT_EQ(stg.want_tiles[5][12] + stg.want_tiles[12][16] + stg.want_tiles[17][13] +
                stg.want_tiles[19][15] + stg.want_tiles[29][5] + stg.want_tiles[33][8],
            6);
}
