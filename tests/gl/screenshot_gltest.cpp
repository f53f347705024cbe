// Screenshots on the real driver: the PNG written under the next free name in the working
// folder holds exactly the window's pixels; a capture without saving writes nothing; a drawable
// wider than 2048 pixels is captured from its centre.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/xmap.h"
#include "gl/colr.h"
#include "gl/draw.h"
#include "gl/gl_window.h"
#include "gl/screenshot.h"
#include "textures/tex_png.h"

using namespace glwin;

namespace {
enum { slot_a = 102, slot_b = 103, slot_c = 104 };

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_window();
    view_2d();
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    old_ = buf;
    dir_ = make_temp_dir("screenshot");
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    colr.col_assign(slot_a, 0.9f, 0.3f, 0.1f);
    colr.col_assign(slot_b, 0.1f, 0.5f, 0.8f);
    colr.col_assign(slot_c, 1, 1, 0.6f);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(old_.c_str()), 0);
    run_command("rm -rf '" + dir_ + "'");
  }

  // Something with structure in both directions, so a flipped or shifted capture shows.
  void draw_picture() {
    clear_to(0.05f, 0.05f, 0.1f);
    OGL_fillrect(slot_a, 1, 40, 40, 300, 200);
    OGL_fillrect(slot_b, 1, 460, 360, 300, 200);
    OGL_fillcircle(slot_c, 1, 400, 300, 80);
    OGL_line(slot_c, 1, 0, 0, 799, 599);
  }

  // The window as 8-bit RGB, rows from the bottom.
  std::vector<unsigned char> window_rgb() {
    std::vector<unsigned char> p(size_t(wins.x_res_now) * wins.y_res_now * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, wins.x_res_now, wins.y_res_now, GL_RGB, GL_UNSIGNED_BYTE, p.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return p;
  }

  std::string old_, dir_;
};

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}
}  // namespace

TEST_F(Screenshot, WritesNumberedPngsThatHoldTheWindowsPixels) {
  draw_picture();
  const std::vector<unsigned char> want = window_rgb();

  OGL_screenshot(1);
  ASSERT_TRUE(exists("V-System_1.png"));
  EXPECT_EQ(scratch_dx, 800);
  EXPECT_EQ(scratch_dy, 600);

  xmap_class map("V-System_1.png");
  unsigned char* got = nullptr;
  TEX_image_desc desc;
  ASSERT_EQ(TEX_load_png("V-System_1.png", map, got, GL_RGB, 0, 0, 0, 0, desc, nullptr), 1);
  ASSERT_EQ(desc.width, 800);
  ASSERT_EQ(desc.height, 600);
  EXPECT_EQ(std::memcmp(got, want.data(), want.size()), 0);
  // Rows bottom first, as GL reads them: the first rectangle's corner is near the bottom left.
  const unsigned char* px = got + (size_t(50) * 800 + 50) * 3;
  EXPECT_EQ(int(px[0]), int(0.9f * 255 + 0.5f));
  std::free(got);

  OGL_screenshot(1);
  EXPECT_TRUE(exists("V-System_2.png"));
  // Kept for looking at.
  run_command(std::string("mkdir -p '") + VELORN_BINARY_DIR + "/test-shots' && cp V-System_2.png '" +
              VELORN_BINARY_DIR + "/test-shots/screenshot.png'");

  // Without saving the capture only fills the scratch image.
  clear_to(1, 0, 0);
  OGL_screenshot(0);
  EXPECT_FALSE(exists("V-System_3.png"));
  EXPECT_EQ(int(scratch_array[0]), 255);
  EXPECT_EQ(int(scratch_array[1]), 0);

  // A capture that cannot be written (an empty drawable) leaves no claimed file behind.
  const int saved_w = wins.x_res_now;
  wins.x_res_now = 0;
  OGL_screenshot(1);
  wins.x_res_now = saved_w;
  EXPECT_FALSE(exists("V-System_3.png"));
}

TEST_F(Screenshot, WideDrawableIsCapturedFromItsCentre) {
  // A 2560 x 1600 drawable: a framebuffer object with a colour renderbuffer stands in for a
  // large window.
  ASSERT_EQ(glExt.framebuf_avail, 1);
  GLuint fbo = 0, rb = 0;
  glExt.glGenFramebuffersEXT(1, &fbo);
  glExt.glGenRenderbuffersEXT(1, &rb);
  glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, rb);
  glExt.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, 2560, 1600);
  glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo);
  glExt.glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, rb);
  ASSERT_EQ(glExt.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
            GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
  const int saved_w = wins.x_res_now, saved_h = wins.y_res_now;
  wins.x_res_now = 2560;
  wins.y_res_now = 1600;
  OGL_pix_specs(0);
  clear_to(0, 0, 0);
  // Marks on the first and last columns that the capture should keep.
  OGL_fillrect(slot_a, 1, 256, 0, 1, 1600);
  OGL_fillrect(slot_b, 1, 256 + 2047, 0, 1, 1600);
  OGL_screenshot(0);
  glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glExt.glDeleteFramebuffersEXT(1, &fbo);
  glExt.glDeleteRenderbuffersEXT(1, &rb);
  wins.x_res_now = saved_w;
  wins.y_res_now = saved_h;
  OGL_pix_specs(0);

  EXPECT_EQ(scratch_dx, 2048);
  EXPECT_EQ(scratch_dy, 1600);
  const auto at = [](int x, int y) { return scratch_array + (size_t(y) * 2048 + x) * 3; };
  EXPECT_EQ(int(at(0, 0)[0]), int(0.9f * 255 + 0.5f));
  EXPECT_EQ(int(at(0, 1599)[0]), int(0.9f * 255 + 0.5f));
  EXPECT_EQ(int(at(1, 0)[0]), 0);
  EXPECT_EQ(int(at(2047, 800)[2]), int(0.8f * 255 + 0.5f));
  EXPECT_EQ(int(at(2046, 800)[2]), 0);
}
