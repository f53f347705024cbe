// The real window under X, each case on a private Xvfb screen so that its full-screen switch and
// its screenshot meet no other test's windows: on a 1280 x 1024 screen the window opens framed at
// 800 x 600, logs the GL lines, draws the background colour and a few primitives (saved as
// screenshots in the build folder) and switches display modes; on an 800 x 600 screen the switch
// to at least 1024 x 768 is refused.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files/xmap.h"
#include "gl/draw.h"
#include "gl/gl_fixture.h"
#include "gl/ogl_ext.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "shell/cons.h"
#include "shell/wins.h"
#include "shell/wins_modes.h"
#include "textures/tex_png.h"
#include "support/private_screen.h"

namespace {
bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// Starts the window and context as start-up does, with the log captured into *log.
void open_window(std::string* log) {
  LogCapture capture;
  cmdline.opts["--qa_script"] = "";
  wins.x_res_wind = 800;
  wins.y_res_wind = 600;
  ASSERT_EQ(cons.cons_make(0), 1) << PLAT_window_error();
  OGL_pix_specs(0);
  glExt.init_extensions();
  reno.reno_init();
  *log = capture.text();
}

// One frame: the background colour, a panel with an outline, a darkened box and lines.
void draw_frame() {
  colr.col_assign(43, 0.22f, 0.33f, 0.44f);
  wins.start_win(0);
  OGL_plot_back_col();
  wins.start_win(2);
  colr.col_assign(100, 0.9f, 0.9f, 0.85f);
  OGL_fillrect(100, 1, 0, 0, wins.win_dx, wins.win_dy);
  OGL_framerect(4, 1, 0, 0, wins.win_dx - 1, wins.win_dy - 1);
  OGL_fillrect(10, 1, 20, 20, 200, 120);
  OGL_grayrect(240, 20, 440, 140, 0.5f);
  for (int i = 0; i < 20; ++i) OGL_line(17, 1, 20, 170 + 8 * i, 680, 170 + 8 * i + 40);
}

std::vector<unsigned char> read_back() {
  std::vector<unsigned char> p(size_t(wins.x_res_now) * wins.y_res_now * 4);
  glReadPixels(0, 0, wins.x_res_now, wins.y_res_now, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

std::string build_file(const char* name) { return std::string(VELORN_BINARY_DIR) + "/" + name; }


}  // namespace

TEST(RealWindowChild, OpensFramedLogsAndDraws) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  std::string log;
  open_window(&log);
  int sx = 0, sy = 0, sw = 0, sh = 0;
  UTL_get_monitor_res(0, &sx, &sy, &sw, &sh, nullptr, nullptr);
  ASSERT_EQ(sw, 1280) << "expects the 1280 x 1024 test screen";
  ASSERT_EQ(sh, 1024);
  int x = 0, y = 0, w = 0, h = 0;
  PLAT_window_get_content(cons.win[0], &x, &y, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(wins.x_res_now, 800);
  EXPECT_EQ(wins.y_res_now, 600);
  int dw = 0, dh = 0;
  PLAT_window_drawable_size(cons.win[0], &dw, &dh);
  EXPECT_EQ(dw, 800);
  EXPECT_EQ(dh, 600);
  for (const char* line :
       {"AGL_RGBA         : 1\n", "AGL_DOUBLEBUFFER : 1\n", "AGL_RED_SIZE     : 8\n",
        "AGL_GREEN_SIZE   : 8\n", "AGL_BLUE_SIZE    : 8\n", "AGL_DEPTH_SIZE   : ",
        "OpenGL Vendor    : ", "OpenGL Render    : ", "OpenGL Extensions: ",
        "threaded_avail   : 0\t", "max texture size : ", "This video card is: "})
    EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
  EXPECT_FALSE(contains(log, "I can not find a 3-D accelerator card")) << log;
  EXPECT_GE(PLAT_gl_describe().depth, 24);

  draw_frame();
  ASSERT_EQ(wins.org_x, 50);
  ASSERT_EQ(wins.org_y, 110);
  const std::vector<unsigned char> p = read_back();
  const unsigned char* corner = &p[0];
  EXPECT_EQ(corner[0], 56);  // 0.22 of 255, the background colour
  EXPECT_EQ(corner[2], 112);
  const unsigned char* red_box = &p[(size_t(110 + 60) * 800 + 50 + 100) * 4];
  EXPECT_EQ(red_box[0], 0);  // slot 10 is green
  EXPECT_EQ(red_box[1], 204);
  TEX_image_desc desc;
  desc.format = GL_RGBA;
  desc.width = 800;
  desc.height = 600;
  ASSERT_TRUE(TEX_save_png(build_file("gl_window_frame.png"), desc, p.data()));
  OGL_sbuff();
  // What reached the screen, as the X server has it. The swapped frame gets there on the
  // server's own time: the screen is taken again until the window's bottom left pixel shows the
  // frame's.
  const std::string shot = build_file("gl_window_x11.png");
  bool shown = false;
  for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
    ::unlink(shot.c_str());
    ASSERT_EQ(run_command("import -window root '" + shot + "'"), 0);
    xmap_class map(shot);
    unsigned char* root = nullptr;
    TEX_image_desc rd;
    ASSERT_EQ(TEX_load_png(shot, map, root, GL_RGB, 0, 0, 0, 0, rd, nullptr), 1);
    // Rows load bottom first: screen row y + 599 from the top is row height - 1 - (y + 599).
    const unsigned char* px = root + (size_t(rd.height - 1 - (y + 599)) * rd.width + x) * 3;
    shown = px[0] == corner[0] && px[1] == corner[1] && px[2] == corner[2];
    std::free(root);
  }
  EXPECT_TRUE(shown) << "the screen never showed the frame";
}

TEST(RealWindowChild, ModeSwitchOnTheFullSizeScreen) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  if (!cons.win[0]) {
    std::string log;
    open_window(&log);
  }
  RUVIDI_find_monitor_modes();
  ASSERT_GE(g_res_vec.size(), 2u);
  EXPECT_EQ(g_res_vec[1].width, 1280);
  EXPECT_EQ(g_res_vec[1].height, 1024);
  EXPECT_EQ(RUVIDI_set_picked_mode(1), 1);
  testing::internal::CaptureStdout();
  RUVIDI_go_full_screen(1);
  const std::string in = testing::internal::GetCapturedStdout();
  EXPECT_EQ(in, "Display 0: 0.000000,0.000000,1280.000000,1024.000000\n");
  EXPECT_EQ(cons_last_placement.full, 1);
  EXPECT_EQ(PLAT_window_is_fullscreen(cons.win[0]), 1);
  int w = 0, h = 0;
  PLAT_window_drawable_size(cons.win[0], &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  testing::internal::CaptureStdout();
  RUVIDI_go_full_screen(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(PLAT_window_is_fullscreen(cons.win[0]), 0);
  EXPECT_EQ(cons_last_placement.x, 240);
  EXPECT_EQ(cons_last_placement.y, 212);
  EXPECT_EQ(cons_last_placement.framed, 1);
  // The context moved with the window: drawing still works.
  wins.x_res_now = 800;
  wins.y_res_now = 600;
  OGL_pix_specs(0);
  draw_frame();
  EXPECT_EQ(read_back()[0], 56);
}

// Runs only as the child of SmallScreenRefusesTheSwitch, on an 800 x 600 screen: the start-up's
// display check, the full-screen switch and the window.
TEST(SmallScreenChild, RefusedSwitch) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  int w = 0, h = 0, bpp = 0, hz = 0;
  RUVIDI_get_res_now(w, h, bpp, hz);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  EXPECT_EQ(UTL_set_monitor_res(0, 1024, 768, bpp, hz), 0);  // no mode that large
  wins.is_full = 1;
  wins.x_res_full = 1024;
  wins.y_res_full = 768;
  wins.bpp_full = bpp;
  wins.hz_full = hz;
  RUVIDI_go_full_screen(2);
  std::string log;
  open_window(&log);
  std::printf("%s", log.c_str());
  EXPECT_EQ(wins.x_res_now, 1024);
  EXPECT_EQ(wins.y_res_now, 768);
  int dw = 0, dh = 0;
  PLAT_window_drawable_size(cons.win[0], &dw, &dh);
  EXPECT_EQ(dw, 1024);
  EXPECT_EQ(dh, 768);
  wins.start_win(-1);
  EXPECT_EQ(wins.org_x, 0);
  EXPECT_EQ(wins.org_y, 0);
  std::fflush(stdout);
}

TEST(RealWindow, OpensDrawsAndSwitchesOnA1280By1024Screen) {
  std::string out;
  const int rc = run_on_private_screen("1280x1024x24", "RealWindowChild.*",
                                         &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_TRUE(contains(out, "[  PASSED  ] 2 tests")) << out;
  EXPECT_EQ(access(build_file("gl_window_x11.png").c_str(), R_OK), 0);
}

TEST(SmallScreen, AScreenBelow1024By768RefusesTheSwitch) {
  std::string out;
  const int rc = run_on_private_screen("800x600x24", "SmallScreenChild.*",
                                         &out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_TRUE(contains(out, "Display 0: 0.000000,0.000000,800.000000,600.000000\n")) << out;
  EXPECT_TRUE(contains(out, "AGL_DOUBLEBUFFER : 1\n")) << out;
  EXPECT_TRUE(contains(out, "OpenGL Render    : ")) << out;
  EXPECT_TRUE(contains(out, "[  PASSED  ] 1 test")) << out;
}
