// The real program, end to end, on a disc written by the installer-maker: the disc menu, a
// repair of a copy with damaged and missing files, and adding and removing scenery tiles by
// clicking and dragging on the world map. Driven only by X input; checked by the log, the
// copy's files and screenshots (build/e2e-screens/disc-*.png).
//
// The disc is a folder named VELORN10 that the program sees as a mounted volume, and the flows
// are entered at the disc menu, through the test-only variables of wizard/test_hooks.h.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/e2e_rig.h"

namespace {

using namespace e2e;

// Tile (lon, lat) of the 36 x 18 grid: its folder and a file name inside it.
std::string tile_file(int lon, int lat) {
  char folder[16], file[16];
  std::snprintf(folder, sizeof folder, "%+03d%+04d", -90 + 10 * lat, -180 + 10 * lon);
  std::snprintf(file, sizeof file, "%+03d%+04d", -90 + 10 * lat + 3, -180 + 10 * lon + 4);
  return std::string("Global Scenery/Velorn 10 Global Scenery/Earth nav data/") + folder + "/" +
         file + ".dsf";
}

// The sample master with more scenery tiles, its disc set, the first disc "mounted", and a
// registered Linux copy of the master. `tiles` are the extra tiles of the set.
struct Disc {
  Rig& r;
  std::string volumes;  // the test's volume list
  explicit Disc(Rig& rig, const std::vector<std::pair<int, int>>& tiles) : r(rig) {
    EXPECT_TRUE(write_sample_master_v1(r.master, 1));
    int seed = 1;
    for (auto& t : tiles) {
      const std::string p = r.master + "/" + tile_file(t.first, t.second);
      run_command("mkdir -p " + q(p.substr(0, p.rfind('/'))));
      write_text_file(p, "tile " + std::to_string(t.first) + "," + std::to_string(t.second) +
                             " " + std::to_string(seed++) + "\n");
    }
    std::string err;
    EXPECT_EQ(run_make_install_set({"--disc", r.master + "/", "-", r.dir + "/discs"}, &err), 0)
        << err;
    EXPECT_EQ(run_command("mkdir -p " + q(r.dir + "/mnt") + " && mv " + q(r.dir + "/discs/disk_0") +
                          " " + q(r.dir + "/mnt/VELORN10")),
              0);
    volumes = r.dir + "/volumes.txt";
    write_text_file(volumes, r.dir + "/mnt/VELORN10\n");
    EXPECT_TRUE(copy_for_linux(r.master, r.copy));
    r.register_copy();
  }
  bool start() {
    return r.start({"--lang=en"}, {"VELORN_TEST_FIRST_SCREEN=dvd_start",
                                   "VELORN_TEST_VOLUMES=" + volumes});
  }
};


// The centre of a map tile, in window units.
float tile_x(int lon) { return 248 + 14 * lon + 7; }
float tile_y(int lat) { return 150 + 14 * lat + 7; }

// A drag with the button held from one tile to another, in small steps, as a hand does.
void drag(Rig& r, int lon0, int lat0, int lon1, int lat1) {
  auto at = [&r](float x, float y) {
    return std::to_string((int)x) + " " + std::to_string(r.win_h - (int)y);
  };
  r.read_geometry();
  const UiState before = r.ui.state();
  run_command("xdotool mousemove --window " + r.window + " " + at(tile_x(lon0), tile_y(lat0)) +
              " mousedown 1");
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.presses > before.presses; }))
      << r.ui.error;
  // A hand's pace: the map follows the held mouse from frame to frame, so each step waits until
  // the program took the pointer where it went.
  for (int i = 1; i <= 4; ++i) {
    const float x = tile_x(lon0) + (tile_x(lon1) - tile_x(lon0)) * i / 4;
    const float y = tile_y(lat0) + (tile_y(lat1) - tile_y(lat0)) * i / 4;
    const int px = int(x), py = r.win_h - int(y);
    run_command("xdotool mousemove --window " + r.window + " " + at(x, y));
    ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) {
      return std::abs(s.pointer_x - px) <= 1 && std::abs(s.pointer_y - py) <= 1;
    })) << "the pointer did not reach " << px << " " << py << "; " << r.ui.error;
  }
  run_command("xdotool mouseup 1");
  ASSERT_TRUE(r.ui.wait_for([&](const UiState& s) { return s.releases > before.releases; }))
      << r.ui.error;
}

TEST(DiscFlowsE2E, RepairReinstallsDamagedAndMissingFiles) {
  Rig r("repair");
  Disc d(r, {{20, 10}});
  const std::string damaged = "Resources/readme.txt", missing = "Weapons/missile.wpn",
                    missing_tile = tile_file(20, 10);
  write_text_file(r.copy + damaged, "scribbled over\n");
  ASSERT_EQ(unlink((r.copy + missing).c_str()), 0);
  ASSERT_EQ(unlink((r.copy + missing_tile).c_str()), 0);

  ASSERT_TRUE(d.start()) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Disc menu")) << read_text_file(r.log);
  r.shot("disc-1-menu");
  r.click("Repair Velorn");
  ASSERT_TRUE(r.wait_log("Wizard screen: Repair: Select Velorn")) << read_text_file(r.log);
  r.shot("disc-repair-1-select");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Repair: Confirm", 60)) << read_text_file(r.log);
  r.shot("disc-repair-2-confirm");
  click_continue(r);
  // The damaged file matches no published version: the user is asked before it is replaced.
  ASSERT_TRUE(r.wait_log("File: " + r.copy + damaged, 30)) << read_text_file(r.log);
  r.shot("disc-repair-3-changed-file-question");
  answer_replace(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Repair: Finish", 60)) << read_text_file(r.log);
  r.shot("disc-repair-4-finish");

  EXPECT_EQ(read_text_file(r.copy + damaged), read_text_file(r.master + "/" + damaged));
  EXPECT_EQ(read_text_file(r.copy + missing), read_text_file(r.master + "/" + missing));
  EXPECT_FALSE(file_exists_in(r.copy, missing_tile));  // scenery is not the repair's business
  const std::string log = read_text_file(r.log);
  EXPECT_NE(log.find("Starting install at "), std::string::npos);
  EXPECT_NE(log.find(" Start of MD5 at "), std::string::npos);

  click_continue(r);  // Quit
  ASSERT_TRUE(r.wait_exit(20));
}

TEST(DiscFlowsE2E, MapClicksAndADragAddAndRemoveScenery) {
  Rig r("scenery");
  // Tiles of the set: the sample's (6, 13), one beside it, a 2 x 2 block and a lone one.
  Disc d(r, {{7, 13}, {25, 9}, {26, 9}, {25, 10}, {26, 10}, {20, 10}});
  // The copy holds tiles (6, 13), (7, 13) and (20, 10); the block is not installed.
  for (auto t : std::vector<std::pair<int, int>>{{25, 9}, {26, 9}, {25, 10}, {26, 10}})
    ASSERT_EQ(run_command("rm -rf " + q(r.copy + tile_file(t.first, t.second).substr(
                                                0, tile_file(t.first, t.second).rfind('/')))),
              0);
  const std::string sim_file = r.copy + "Resources/readme.txt";
  write_text_file(sim_file, "the user's notes\n");  // not scenery: never touched here

  ASSERT_TRUE(d.start()) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Disc menu")) << read_text_file(r.log);
  r.click("Add Or Remove Scenery");
  ASSERT_TRUE(r.wait_log("Wizard screen: Scenery: Select Velorn")) << read_text_file(r.log);
  r.shot("disc-scenery-1-select");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Scenery: Map", 60)) << read_text_file(r.log);
  r.shot("disc-scenery-2-map-as-installed");

  r.click(tile_x(20), tile_y(10));  // deselect an installed tile
  r.click(tile_x(7), tile_y(13));   // and another
  drag(r, 25, 9, 26, 10);           // select the whole block
  r.shot("disc-scenery-3-map-changed");
  click_continue(r);
  ASSERT_TRUE(r.wait_log("Wizard screen: Scenery: Install", 30)) << read_text_file(r.log);
  ASSERT_TRUE(r.wait_log("Wizard screen: Scenery: Finish", 60)) << read_text_file(r.log);
  r.shot("disc-scenery-4-finish");

  // The sample master's own tile, untouched on the map: kept.
  EXPECT_TRUE(file_exists_in(
      r.copy, "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf"));
  EXPECT_FALSE(file_exists_in(r.copy, tile_file(7, 13)));
  EXPECT_FALSE(file_exists_in(r.copy, tile_file(20, 10)));
  for (auto t : std::vector<std::pair<int, int>>{{25, 9}, {26, 9}, {25, 10}, {26, 10}})
    EXPECT_TRUE(read_text_file(r.copy + tile_file(t.first, t.second)) ==
                read_text_file(r.master + "/" + tile_file(t.first, t.second)))
        << t.first << "," << t.second;
  EXPECT_EQ(read_text_file(sim_file), "the user's notes\n");

  click_continue(r);  // Quit
  ASSERT_TRUE(r.wait_exit(20));
}

}  // namespace
