// The 3-D shapes and the debug geometry on the real driver. The lit box and wheel are also kept
// as a picture in the build folder (test-shots/) for looking at.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <sys/stat.h>

#include <string>

#include "gl/colr.h"
#include "gl/gl_window.h"
#include "gl/prim3d.h"
#include "gl/screenshot.h"
#include "textures/tex_png.h"

using namespace glwin;

namespace {
class Shapes : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_window();
    view_2d();
    d_probe.clear();
    d_cg.clear();
    d_tris.clear();
    d_forces.clear();
  }
  void TearDown() override {
    OGL_setstate(1, 0, 1, 1, 1, 1);
    view_2d();
  }

  // Pixels of the window that are not the background, in a rectangle.
  static int lit_pixels(const picture& p, int x0, int y0, int x1, int y1, rgba bg) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!(p.at(x, y) == bg)) ++n;
    return n;
  }

  static void keep_picture(const char* name) {
    const std::string dir = std::string(VELORN_BINARY_DIR) + "/test-shots";
    mkdir(dir.c_str(), 0755);
    OGL_screenshot(0);
    write_png_to_disk(dir + "/" + name, scratch_dx, scratch_dy, 3);
  }
};
}  // namespace

TEST_F(Shapes, BoxAndWheelDrawLitAndLeaveTheMatrixStacksAlone) {
  // Fog off, no textures, lighting on, no blending, depth test and writes on; the writes must be
  // on before the clear reaches the depth buffer.
  OGL_setstate(1, 0, 0, 0, 0, 0);
  clear_to(0.15f, 0.15f, 0.2f);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1, 1, -0.75, 0.75, 2, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0, -1, -8);
  glRotatef(20, 1, 0, 0);
  glRotatef(-30, 0, 1, 0);
  const GLfloat light_dir[4] = {0.4f, 0.8f, 0.6f, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, light_dir);
  glEnable(GL_COLOR_MATERIAL);
  GLint depth_before = 0, depth_after = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);

  glColor3f(0.85f, 0.55f, 0.2f);
  OGL_cube(-1.6f, 0, 0, 1.6f, 1.6f, 1.6f, 0, 1, 0, 1);
  // The wheel turned so that its axis runs across the view at a slant.
  glPushMatrix();
  glTranslatef(1.6f, 1.0f, 0);
  glRotatef(55, 0, 1, 0);
  glColor3f(0.3f, 0.6f, 0.9f);
  OGL_disc(0, 0, 0, 1.0f);
  glPopMatrix();

  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after);
  EXPECT_EQ(depth_after, depth_before);
  glDisable(GL_COLOR_MATERIAL);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  view_2d();
  keep_picture("box_and_wheel.png");
  const picture p = read_window();
  const rgba bg{38, 38, 51, 255};
  // The box left of centre, the wheel right of it, both clearly there.
  EXPECT_GT(lit_pixels(p, 0, 0, 400, 600, bg), 10000);
  EXPECT_GT(lit_pixels(p, 400, 0, 800, 600, bg), 10000);
  // Lit faces differ in shade: the box shows more than one colour.
  const rgba top = p.at(230, 330), side = p.at(230, 230);
  EXPECT_FALSE(top == side) << top << " " << side;
}

TEST_F(Shapes, DebugGeometryIsDrawnUntilPurged) {
  // Lines through pixel centres, so each covers the row it names.
  const float a[3] = {100.5f, 400.5f, 0}, b[3] = {300.5f, 400.5f, 0}, c[3] = {200.5f, 550.5f, 0};
  const float base[3] = {100.5f, 100.5f, 0}, vec[3] = {200, 0, 0};
  const float cg[3] = {400.5f, 300.5f, 0}, probe[3] = {600.5f, 300.5f, 0};
  OGL_show_tri(a, c, b);
  OGL_show_force(base, vec);
  OGL_show_cg(cg);
  OGL_show_probe(probe);

  for (bool purge : {false, true}) {
    clear_to(0, 0, 0);
    OGL_draw_and_purge_physics(purge);
    const picture p = read_window();
    // The force runs green to red.
    EXPECT_GT(p.at(101, 100).g, 200) << purge;
    EXPECT_GT(p.at(298, 100).r, 200) << purge;
    // The centre of gravity is a 4-pixel orange dot, the probe a single near-white pixel.
    EXPECT_EQ(p.at(399, 299).r, 255) << purge;
    EXPECT_EQ(p.at(401, 301).g, 204) << purge;
    EXPECT_EQ(p.at(600, 300).r, 230) << purge;
    EXPECT_EQ(p.at(602, 300).r, 0) << purge;
    // The triangle's edge in (0.4, 0.4, 1) under its faint grey fill, and the fill alone.
    EXPECT_GT(p.at(200, 400).b, 200) << purge;
    EXPECT_LT(p.at(200, 400).r, 130) << purge;
    EXPECT_EQ(p.at(200, 450).r, 26) << purge;
  }
  if (HasFailure()) keep_picture("debug_geometry.png");

  // Purged: the next call draws nothing and leaves the point size at 1.
  clear_to(0, 0, 0);
  OGL_draw_and_purge_physics(false);
  const picture p = read_window();
  EXPECT_EQ(lit_pixels(p, 0, 0, 800, 600, rgba{0, 0, 0, 255}), 0);
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
