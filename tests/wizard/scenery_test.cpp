// The scenery flow: its finish texts, and adding and removing tiles of a copy from a disc written
// by the installer-maker, driven through the flow's own screens (the map's choice set directly).
#include <gtest/gtest.h>

#include "disc_fixture.h"
#include "engine/sizes.h"
#include "wizard/disc_menu.h"
#include "wizard/scenery.h"

namespace {

TEST(SceneryTexts, FinishTextByWhatWasAddedRemovedAndFailed) {
  UTL_translate_clear();
  const std::string tail =
      "  Your copy of Velorn may not be usable.\n\nYou can click Go Back and use the repair and "
      "add-remove scenery functions to try to reinstall any missing or damaged files.";
  struct {
    int add, remove, errors;
    std::string text;
  } cases[] = {
      {0, 0, 0, "I have successfully updated scenery to match your choices on the map."},
      {3, 2, 0, "I have successfully added and removed scenery to match your choices on the map."},
      {1, 0, 0, "I have successfully installed more scenery to match your choices on the map."},
      {0, 4, -2, "I have successfully removed scenery to match your choices on the map."},
      {0, 0, 1, "There were errors while updating your scenery." + tail},
      {2, 1, 1, "There were errors while adding and removing your scenery." + tail},
      {2, 0, 5, "There were errors while installing your scenery." + tail},
      {0, 1, 1, "There were errors while removing your scenery." + tail},
  };
  for (auto& c : cases) {
    EXPECT_EQ(scenery_done_text(c.add, c.remove, c.errors), c.text)
        << c.add << " " << c.remove << " " << c.errors;
    // The finish screen reads the counts the map left in stg.
    stg.files_to_add = c.add;
    stg.files_to_remove = c.remove;
    num_install_errors = c.errors;
    wizard_screen s;
    dvd_done_scenery(1, s);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.title, "Finished With Add/Remove Scenery");
    EXPECT_EQ(s.choice_labels.size(), c.errors <= 0 ? 1u : 0u);
    EXPECT_EQ(s.back_screen, dvd_start);
    EXPECT_EQ(s.next_screen, wizard_quit);
  }
  stg = stg_class();
  num_install_errors = 0;
}

class SceneryFlow : public DiscFixture {
 protected:
  // Tile files of the support master: two in tile (6, 13), one in tile (20, 10).
  const std::string west = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf";
  const std::string fixes = "Global Scenery/Bug Fixes/Earth nav data/+40-120/+42-118.dsf";
  const std::string east = "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/+10+025.dsf";

  void SetUp() override {
    DiscFixture::SetUp();
    make_copy();
    wizard_screen s;
    dvd_start(1, s);
    ASSERT_EQ(stg.dir_state, 3);
    all_vsystems = {copy};
    ASSERT_EQ(unlink((copy + east).c_str()), 0);  // this copy lacks one tile
  }
  // The scan, then the map's preset as its first frame makes it.
  void scan() {
    wizard_screen s;
    ASSERT_GT(run_until_moved(dvd_scan_scenery, s), 0);
    EXPECT_EQ(s.next_screen, dvd_edit_scenery);
    scenery_from_install(0);
    recalc_disk_sizes();
  }
};

TEST_F(SceneryFlow, AddsChosenTilesRemovesDeselectedOnesAndLeavesTheRestAlone) {
  write_text_file(copy + "Resources/readme.txt", "the user's own notes");  // not scenery
  scan();
  EXPECT_EQ(stg.have[6][13], 1);
  EXPECT_EQ(stg.have[20][10], 1);
  EXPECT_EQ(stg.want[6][13], 1);   // installed
  EXPECT_EQ(stg.want[20][10], 0);  // its folder holds nothing
  EXPECT_EQ(stg.files_to_add, 0);
  EXPECT_EQ(stg.files_to_remove, 0);

  stg.want[6][13] = 0;
  stg.want[20][10] = 1;
  stg.want[0][0] = 1;  // painted, but the set has no such tile: nothing to do
  recalc_disk_sizes();
  EXPECT_EQ(stg.files_to_add, 1);
  EXPECT_EQ(stg.files_to_remove, 2);

  wizard_screen s;
  ASSERT_GT(run_until_moved(dvd_install_scenery, s), 0);
  EXPECT_EQ(s.next_screen, dvd_done_scenery);
  EXPECT_EQ(scenery_install_is_running, 0);
  EXPECT_EQ(num_install_errors, 0);
  EXPECT_TRUE(exists(copy + east));
  EXPECT_EQ(read_text_file(copy + east), read_text_file(master + "/" + east));
  EXPECT_FALSE(exists(copy + west));
  EXPECT_FALSE(exists(copy + fixes));
  // Simulator files are never touched by this flow, nor is custom scenery.
  EXPECT_EQ(read_text_file(copy + "Resources/readme.txt"), "the user's own notes");
  EXPECT_TRUE(exists(copy + "Custom Scenery/KSEA Demo Area/Earth nav data/+40-130/+47-123.dsf"));

  dvd_done_scenery(1, s = wizard_screen());
  EXPECT_EQ(s.text, "I have successfully added and removed scenery to match your choices on the map.");
}

TEST_F(SceneryFlow, TileFolderWithOnlyOtherFilesCountsAsInstalledAndGetsTheSetsFile) {
  // The tile's folder holds a file of the user's: the map shows the tile as installed, and the
  // scan marks the set's missing file for transfer while the tile stays wanted.
  write_text_file(copy + "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/mine.txt",
                  "custom");
  scan();
  EXPECT_EQ(stg.want[20][10], 1);
  EXPECT_EQ(stg.files_to_add, 1);
  wizard_screen s;
  ASSERT_GT(run_until_moved(dvd_install_scenery, s), 0);
  EXPECT_TRUE(exists(copy + east));
  EXPECT_TRUE(exists(copy + "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/mine.txt"));
  dvd_done_scenery(1, s = wizard_screen());
  EXPECT_EQ(s.text, "I have successfully installed more scenery to match your choices on the map.");
}

}  // namespace
