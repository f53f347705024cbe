// The tile picker drawn on a real (offscreen) GL context with the generated map image: a tile of
// the set shows its own cell of the "available" or "wanted" band, a tile outside the set shows
// the plain map, and the Select All and Select None buttons change the choice and the sizes.
// The frame is kept as map-picker.png in the build folder for a person to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/resource.h"
#include "shell/cons.h"
#include "shell/wins.h"
#include "textures/tex_bind.h"
#include "textures/tman.h"
#include "wizard/map.h"

namespace {

const std::string kRes = std::string(VELORN_APP_DIR) + "/Contents/Resources/";
constexpr int W = 800, H = 600;

// The map image as stored, rows bottom first (as the texture holds them).
struct MapImage {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* texel(int col, int row) const { return &rgba[(size_t(row) * w + col) * 4]; }
};

MapImage read_map() {
  MapImage m;
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, (kRes + "map.png").c_str())) return m;
  pi.format = PNG_FORMAT_RGBA;
  m.w = pi.width;
  m.h = pi.height;
  m.rgba.resize(PNG_IMAGE_SIZE(pi));
  // A negative stride stores the picture's bottom row first.
  png_image_finish_read(&pi, nullptr, m.rgba.data(), -(int)pi.width * 4, nullptr);
  return m;
}

std::vector<unsigned char> grab() {
  std::vector<unsigned char> rgb(size_t(W) * H * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

class MapPicker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cmdline.opts["--qa_script"] = "";
    UTL_resource_set_folder(kRes);
    wins.x_res_wind = W;
    wins.y_res_wind = H;
    wins.is_full = 0;
    ready = cons.cons_make(0) != 0;
    if (!ready) return;
    OGL_pix_specs(0);
    glExt.init_extensions();
    reno.reno_init();
    scratch_array = scratch_array_storage +
                    (16 - reinterpret_cast<uintptr_t>(scratch_array_storage) % 16) % 16;
    tman.TEX_init();
    tman.load_texture(tex_fail_quiet, 1024, 590402, 0, "RESOURCE:map.png");
    tman.load_texture(tex_fail_quiet, 1023, 590402, 0, "RESOURCE:elements_English.png");
    wins.start_win(0);
  }
  void SetUp() override {
    stg = stg_class();
    sim_info.clear();
    mnw.mouse_x = mnw.mouse_y = -1000;
    mnw.click_now = mnw.button_held = 0;
    mnw.language = 0;
    TEX_reset_bind();
  }
  void TearDown() override { stg = stg_class(); }
  // One frame of the picker on a black window.
  std::vector<unsigned char> frame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    UTIL_world_map();
    return grab();
  }
  static inline bool ready = false;
};

TEST_F(MapPicker, EachTileShowsItsOwnCellOfTheBandForItsState) {
  ASSERT_TRUE(ready) << "no GL context";
  const MapImage m = read_map();
  ASSERT_EQ(m.w, 512);
  ASSERT_EQ(m.h, 1024);
  stg.have[6][13] = stg.have[20][10] = 1;  // in the set: available, then wanted
  stg.want[20][10] = 1;
  stg.want[30][3] = 1;  // wanted but not in the set: never drawn
  const std::vector<unsigned char> shot = frame();
  {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    pi.width = W;
    pi.height = H;
    pi.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&pi, (std::string(VELORN_BINARY_DIR) + "/map-picker.png").c_str(), 0,
                            shot.data(), -W * 3, nullptr);
  }
  struct {
    int lon, lat, band;  // band: the first texel row of the band the tile must show
  } cases[] = {{6, 13, 252}, {20, 10, 504}, {30, 3, 0}, {0, 0, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lon) + "," + std::to_string(c.lat));
    // Inner texels of the cell, away from its grid lines, in the screen and in the image.
    for (int dx : {4, 9})
      for (int dy : {4, 9}) {
        const int sx = map_x0 + map_cell * c.lon + dx, sy = map_y0 + map_cell * c.lat + dy;
        const unsigned char* got = &shot[(size_t(sy) * W + sx) * 3];
        const unsigned char* want = m.texel(map_cell * c.lon + dx, c.band + map_cell * c.lat + dy);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 12) << dx << "," << dy << " " << k;
      }
  }
}

TEST_F(MapPicker, SelectAllAndSelectNoneTakeTheSetsTilesAndUpdateTheSizes) {
  ASSERT_TRUE(ready) << "no GL context";
  // Two tile files of the set; the sizes count only what is wanted and missing.
  file_version_struct v;
  v.sig_want = std::string(32, 'a');
  v.sig_have = "NONE";
  v.global_scenery = 1;
  v.zip_kb = 10;
  v.raw_kb = 20;
  v.path = "Global Scenery/X/Earth nav data/+40-120/+40-120.dsf";
  v.tile_lon = 6;
  v.tile_lat = 13;
  sim_info.push_back({v});
  v.path = "Global Scenery/X/Earth nav data/+10+020/+10+025.dsf";
  v.tile_lon = 20;
  v.tile_lat = 10;
  sim_info.push_back({v});
  stg.have[6][13] = stg.have[20][10] = 1;
  stg.want[0][0] = 1;
  set_install_filter(0, 1);

  // Select All: right edge at 765 minus the width of Select None (ending at 770).
  frame();
  mnw.mouse_x = 560;
  mnw.mouse_y = 130;
  mnw.click_now = mnw.button_held = 1;
  frame();
  EXPECT_EQ(stg.want[6][13], 1);
  EXPECT_EQ(stg.want[20][10], 1);
  EXPECT_EQ(stg.want[0][0], 0);  // exactly the set's tiles
  EXPECT_EQ(stg.files_to_add, 2);
  EXPECT_FLOAT_EQ(stg.download_kb, 20);

  mnw.mouse_x = 700;  // Select None
  frame();
  EXPECT_EQ(stg.want[6][13], 0);
  EXPECT_EQ(stg.want[20][10], 0);
  EXPECT_EQ(stg.files_to_add, 0);
  EXPECT_FLOAT_EQ(stg.download_kb, 0);

  // A click on a tile of the set: selected, and the sizes follow in the same frame.
  mnw.mouse_x = map_x0 + map_cell * 20 + 7;
  mnw.mouse_y = map_y0 + map_cell * 10 + 7;
  frame();
  EXPECT_EQ(stg.want[20][10], 1);
  EXPECT_EQ(stg.files_to_add, 1);
  set_install_filter(1, 1);
}

}  // namespace
