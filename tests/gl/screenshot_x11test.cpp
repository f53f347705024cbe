// A screenshot of the real window under X, on a private Xvfb screen so that no other test's
// window can cover it: the PNG the program writes holds the same pixels that the X server shows
// for the window once the frame is swapped.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/xmap.h"
#include "gl/colr.h"
#include "gl/draw.h"
#include "gl/gl_window.h"
#include "gl/screenshot.h"
#include "platform/window.h"
#include "textures/tex_png.h"
#include "support/private_screen.h"

namespace {


// Decodes a PNG as RGB rows from the bottom; false when it cannot.
bool load_rgb(const std::string& path, unsigned char*& px, TEX_image_desc& desc) {
  xmap_class map(path);
  px = nullptr;
  return TEX_load_png(path, map, px, GL_RGB, 0, 0, 0, 0, desc, nullptr) == 1;
}
}  // namespace

TEST(ScreenshotChild, PngMatchesWhatTheServerShows) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  glwin::ensure_window();
  const std::string dir = make_temp_dir("shot-x11");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);

  glwin::view_2d();
  colr.col_assign(43, 0.12f, 0.18f, 0.26f);
  OGL_plot_back_col();
  colr.col_assign(105, 0.95f, 0.7f, 0.2f);
  colr.col_assign(106, 0.3f, 0.8f, 0.5f);
  OGL_fillrect(105, 1, 30, 30, 250, 150);
  OGL_fillcircle(106, 1, 560, 420, 120);
  OGL_line(105, 1, 0, 599, 799, 0);
  OGL_screenshot(1);
  OGL_sbuff();

  int wx = 0, wy = 0, ww = 0, wh = 0;
  PLAT_window_get_content(cons.win[0], &wx, &wy, &ww, &wh);
  ASSERT_EQ(ww, 800);
  ASSERT_EQ(wh, 600);
  unsigned char *shot = nullptr, *root = nullptr;
  TEX_image_desc sd, rd;
  ASSERT_TRUE(load_rgb("V-System_1.png", shot, sd));
  ASSERT_EQ(sd.width, 800);
  ASSERT_EQ(sd.height, 600);
  // The swapped frame reaches the X server on its own time: the screen is taken again until it
  // shows the frame, and the last one taken is the one judged.
  int differing = -1;
  for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
    std::free(root);
    root = nullptr;
    ASSERT_EQ(run_command("import -window root root.png"), 0);
    ASSERT_TRUE(load_rgb("root.png", root, rd));
    ASSERT_EQ(rd.width, 1024);
    differing = 0;
    for (int r = 0; r < 600; ++r) {
      // Row r from the window's bottom is screen row wy + 599 - r from the top.
      const int root_row = rd.height - 1 - (wy + 599 - r);
      for (int x = 0; x < 800; ++x) {
        const unsigned char* a = shot + (size_t(r) * 800 + x) * 3;
        const unsigned char* b = root + (size_t(root_row) * rd.width + wx + x) * 3;
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  std::free(shot);
  std::free(root);
  // Kept for looking at.
  run_command(std::string("mkdir -p '") + VELORN_BINARY_DIR + "/test-shots' && cp root.png '" +
              VELORN_BINARY_DIR + "/test-shots/screenshot_x11_screen.png'");
  EXPECT_EQ(chdir(old), 0);
  run_command("rm -rf '" + dir + "'");
}

TEST(Screenshot, PngMatchesWhatTheServerShowsOnAPrivateScreen) {
  if (on_private_screen()) GTEST_SKIP() << "the parent's case";
  std::string out;
  const int rc = run_on_private_screen("1024x768x24", "ScreenshotChild.PngMatchesWhatTheServerShows",
                                         &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}
