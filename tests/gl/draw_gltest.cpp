// The real window and context, offscreen: the set-up lines in the log, the probe on the real
// driver, and the exact pixels that the primitives and the background fill cover.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "gl/draw.h"
#include "gl/gl_fixture.h"
#include "gl/ogl_ext.h"
#include "gl/xcam.h"
#include "platform/gl_context.h"
#include "shell/cons.h"
#include "shell/wins.h"

namespace {
std::string g_setup_log;

class Drawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LogCapture log;
    cmdline.opts["--qa_script"] = "";
    wins.x_res_wind = 800;
    wins.y_res_wind = 600;
    ASSERT_EQ(cons.cons_make(0), 1);
    OGL_pix_specs(0);
    glExt.init_extensions();
    reno.reno_init();
    g_setup_log = log.text();
  }

  // Reads the whole drawable back (rows from the bottom, RGBA).
  std::vector<unsigned char> pixels() {
    std::vector<unsigned char> p(size_t(wins.x_res_now) * wins.y_res_now * 4);
    glReadPixels(0, 0, wins.x_res_now, wins.y_res_now, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  const unsigned char* at(const std::vector<unsigned char>& p, int x, int y) {
    return &p[(size_t(y) * wins.x_res_now + x) * 4];
  }
  // The pixels of the colour (r, g, b), as a bounding box and a count.
  struct box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
  };
  box find(const std::vector<unsigned char>& p, int r, int g, int b) {
    box out;
    for (int y = 0; y < wins.y_res_now; ++y)
      for (int x = 0; x < wins.x_res_now; ++x) {
        const unsigned char* c = at(p, x, y);
        if (c[0] != r || c[1] != g || c[2] != b) continue;
        ++out.count;
        if (x < out.x0) out.x0 = x;
        if (y < out.y0) out.y0 = y;
        if (x > out.x1) out.x1 = x;
        if (y > out.y1) out.y1 = y;
      }
    return out;
  }
  void clear_black() {
    colr.col_assign(43, 0, 0, 0);
    wins.start_win(0);
    OGL_plot_back_col();
  }
};
}  // namespace

TEST_F(Drawing, TheSetUpIsLogged) {
  for (const char* line : {"AGL_RGBA         : 1\n", "AGL_DOUBLEBUFFER : ",
                           "AGL_RED_SIZE     : 8\n", "AGL_DEPTH_SIZE   : ",
                           "OpenGL Vendor    : ", "OpenGL Version   : ", "This video card is: "})
    EXPECT_NE(g_setup_log.find(line), std::string::npos) << line << "\n" << g_setup_log;
  EXPECT_GE(PLAT_gl_describe().depth, 24);
  EXPECT_EQ(wins.x_res_now, 800);
  EXPECT_EQ(wins.y_res_now, 600);
  EXPECT_EQ(glExt.threaded_avail, 0);
  EXPECT_EQ(glExt.multitex_avail, 1);
  EXPECT_GE(reno.max_tex_units, 1);
  // The GL state every primitive relies on.
  GLint front = 0;
  glGetIntegerv(GL_FRONT_FACE, &front);
  EXPECT_EQ(front, GL_CW);
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);
}

TEST_F(Drawing, FillrectCoversExactlyItsPixelsInAView) {
  clear_black();
  wins.start_win(2);
  ASSERT_EQ(wins.org_x, 50);
  ASSERT_EQ(wins.org_y, 110);
  colr.col_assign(100, 1, 0, 0);
  OGL_fillrect(100, 1, 10, 20, 30, 40);
  const box b = find(pixels(), 255, 0, 0);
  EXPECT_EQ(b.x0, 60);
  EXPECT_EQ(b.y0, 130);
  EXPECT_EQ(b.x1, 89);  // up to x 90, not including it
  EXPECT_EQ(b.y1, 169);
  EXPECT_EQ(b.count, 30 * 40);
}

TEST_F(Drawing, NegativeSizesFollowTheWinding) {
  clear_black();
  colr.col_assign(100, 0, 1, 0);
  OGL_fillrect(100, 1, 100, 100, -20, 10);  // one negative side: counter-clockwise, culled
  EXPECT_EQ(find(pixels(), 0, 255, 0).count, 0);
  OGL_fillrect(100, 1, 100, 100, -20, -10);  // both: the rectangle on the other side
  const box b = find(pixels(), 0, 255, 0);
  EXPECT_EQ(b.x0, 80);
  EXPECT_EQ(b.y0, 90);
  EXPECT_EQ(b.count, 200);
  OGL_grayrect(300, 300, 310, 290, 1);  // one pair reversed: culled as well
  colr.col_assign(43, 1, 1, 1);
  OGL_plot_back_col();
  OGL_grayrect(300, 300, 310, 290, 1);
  EXPECT_EQ(find(pixels(), 0, 0, 0).count, 0);
  OGL_grayrect(310, 310, 300, 300, 0.5f);  // both reversed: drawn, half dark
  const unsigned char* c = at(pixels(), 305, 305);
  EXPECT_NEAR(c[0], 128, 1);
}

TEST_F(Drawing, LinesAndOutlinesCoverThePixelsTheyName) {
  clear_black();
  colr.col_assign(100, 1, 1, 0);
  OGL_line(100, 1, 0, 5, 10, 5);
  const box l = find(pixels(), 255, 255, 0);
  EXPECT_EQ(l.y0, 5);
  EXPECT_EQ(l.y1, 5);
  EXPECT_EQ(l.x0, 0);
  EXPECT_GE(l.x1, 9);
  clear_black();
  OGL_framerect(100, 1, 10, 20, 30, 40);
  const auto p = pixels();
  for (int y : {25, 40, 55}) {
    EXPECT_EQ(at(p, 10, y)[0], 255) << y;
    EXPECT_EQ(at(p, 40, y)[0], 255) << y;
    EXPECT_EQ(at(p, 25, y)[0], 0) << y;
  }
  for (int x : {15, 25, 35}) {
    EXPECT_EQ(at(p, x, 20)[1], 255) << x;
    EXPECT_EQ(at(p, x, 60)[1], 255) << x;
  }
}

TEST_F(Drawing, BackgroundCoversTheDrawableWhateverTheOrigin) {
  clear_black();
  wins.start_win(994);
  ASSERT_EQ(wins.org_x, 190);
  ASSERT_EQ(wins.org_y, 170);
  colr.col_assign(43, 0, 0, 1);
  OGL_plot_back_col();
  EXPECT_EQ(find(pixels(), 0, 0, 255).count, 800 * 600);
}

// The background may be cleared rather than filled: every colour comes out as the fill makes
// it, the byte values, the half-way ones between them and a spread of others; under a scissor
// the fill's clipping holds.
TEST_F(Drawing, BackgroundGivesTheFillsPixels) {
  wins.start_win(994);
  std::vector<float> values;
  for (int k = 0; k < 256; ++k) values.push_back(k / 255.0f);
  for (int k = 0; k < 255; ++k) values.push_back((k + 0.5f) / 255.0f);
  for (int k = 0; k <= 100; ++k) values.push_back(k / 100.0f);
  for (size_t i = 0; i < values.size(); ++i) {
    const float r = values[i], g = values[(i * 7 + 3) % values.size()],
                b = values[(i * 13 + 5) % values.size()];
    colr.col_assign(43, r, g, b);
    OGL_fillrect(43, 1.0f, -wins.org_x, -wins.org_y, 800, 600);
    unsigned char want[4], got[4];
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, want);
    colr.col_assign(43, 1 - r, 1 - g, 1 - b);
    OGL_plot_back_col();
    colr.col_assign(43, r, g, b);
    OGL_plot_back_col();
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, got);
    ASSERT_EQ(std::vector<int>(got, got + 4), std::vector<int>(want, want + 4))
        << r << " " << g << " " << b;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  clear_black();
  OGL_scissors(10, 10, 20, 30);
  colr.col_assign(43, 0, 1, 0);
  OGL_plot_back_col();
  OGL_scissors_end();
  const box green = find(pixels(), 0, 255, 0);
  EXPECT_EQ(green.count, 20 * 30);
  EXPECT_EQ(green.x0, 10 + int(wins.org_x));
}

TEST_F(Drawing, ScissorsClipInViewCoordinates) {
  clear_black();
  wins.start_win(2);
  OGL_scissors(0, 0, 10, 5);
  colr.col_assign(100, 1, 0, 1);
  OGL_fillrect(100, 1, -100, -100, 1000, 1000);
  OGL_scissors_end();
  const box b = find(pixels(), 255, 0, 255);
  EXPECT_EQ(b.x0, 50);
  EXPECT_EQ(b.y0, 110);
  EXPECT_EQ(b.count, 50);
  // A width that is not positive clips everything.
  clear_black();
  OGL_scissors(0, 0, -5, 5);
  OGL_fillrect(100, 1, 0, 0, 100, 100);
  OGL_scissors_end();
  EXPECT_EQ(find(pixels(), 255, 0, 255).count, 0);
}

TEST_F(Drawing, ViewportAndScissorBoxes) {
  wins.start_win(0);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[2], 800);
  EXPECT_EQ(vp[3], 600);
  // The orthographic set-up: one unit is one pixel from the lower-left corner.
  EXPECT_FLOAT_EQ(xcam.projection[0], 2.0f / 800);
  EXPECT_FLOAT_EQ(xcam.projection[12], -1);
  // keep_aspect on an 800 x 400 viewport halves bottom and top.
  OGL_viewport(2, -1, 0, -1, 0, 1, 800, -1, 1, 400, 1, 1, 1, 0);
  EXPECT_FLOAT_EQ(xcam.projection[5], 2.0f);
  const float kept = xcam.projection[5];
  // Another mode sets only the viewport; the projection stays.
  OGL_viewport(5, 0, 10, 0, 20, 0, 110, 0, 0, 220, 0, 1, 0, 0);
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(vp[0], 10);
  EXPECT_EQ(vp[3], 200);
  EXPECT_FLOAT_EQ(xcam.projection[5], kept);
  wins.start_win(0);
  OGL_scissors(10.7f, 20.2f, 5.5f, 3);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 10);
  EXPECT_EQ(box[1], 20);
  EXPECT_EQ(box[2], 5);
  EXPECT_EQ(box[3], 3);
  OGL_scissors_end();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Drawing, SwapLeavesTheTintOfWhite) {
  const struct {
    float fade;
    int green;
    float r, g, b;
  } cases[] = {{0.3f, 0, 1, 0.4f, 0.4f}, {0.6f, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 1}};
  for (const auto& c : cases) {
    colr.fade = c.fade;
    colr.green_mode = c.green;
    OGL_sbuff();
    GLfloat now[4];
    glGetFloatv(GL_CURRENT_COLOR, now);
    EXPECT_NEAR(now[0], c.r, 1e-6) << c.fade;
    EXPECT_NEAR(now[1], c.g, 1e-6) << c.fade;
    EXPECT_NEAR(now[2], c.b, 1e-6) << c.fade;
  }
  colr.fade = 0;
  colr.green_mode = 0;
}

// Opaque lines, outlines, triangles and arcs may be drawn with blending on or off: over a
// background of many colours, at whole and fractional positions, in every direction and in a
// view with an origin, both ways give the same bytes. Each primitive is drawn once in the state
// the drawing code picks and once with blending forced on beneath the state cache.
TEST_F(Drawing, OpaqueThinPrimitivesGiveTheBlendedPixels) {
  const struct {
    const char* what;
    float a, b, c, d;
  } cases[] = {
      {"line", 10, 10, 790, 20},       {"line", 790.25f, 20.5f, 10, 10},
      {"line", 3, 500, 3, 80},         {"line", 100.5f, 100.5f, 300.5f, 100.5f},
      {"line", 0.3f, 0.7f, 599.6f, 599.1f}, {"line", 400, 300, 401, 420.75f},
      {"line", 50, 50, 50, 50},        {"line", -20, 30, 900, 31},
      {"frame", 10, 20, 30, 40},       {"frame", 0.5f, 0.25f, 799, 599},
      {"frame", 200.7f, 150.2f, 1, 1}, {"frame", 300, 300, -40, 25},
      {"tri", 10.5f, 10, 200, 400.25f}, {"circle", 400, 300, 120.5f, 0},
      {"circle", 12.25f, 580, 40, 0},  {"arc", 400, 300, 50, 90},
      {"fillcircle", 600.5f, 200.25f, 60, 0},
  };
  colr.col_assign(100, 0.8f, 0.4f, 0.2f);
  colr.col_assign(101, 0.5f / 255 + 0.5f, 0.25f, 1);
  for (int view : {0, 994}) {
    for (const auto& c : cases) {
      for (int col : {100, 101}) {
        std::vector<unsigned char> got[2];
        for (int forced = 0; forced < 2; ++forced) {
          wins.start_win(view);
          // A background of stripes in many colours, so that what lies beneath shows if mixed in.
          colr.col_assign(43, 0.1f, 0.2f, 0.3f);
          OGL_plot_back_col();
          for (int k = 0; k < 40; ++k) {
            colr.col_assign(102, k / 40.0f, 1 - k / 40.0f, (k % 7) / 7.0f);
            OGL_fillrect(102, 1, -wins.org_x + 20 * k, -wins.org_y, 20, 600);
          }
          OGL_setstate(1, 0, 1, 0, 1, 1);
          if (forced) glEnable(GL_BLEND);  // behind the cache: nothing switches it off
          const std::string what = c.what;
          if (what == "line") OGL_line(col, 1, c.a, c.b, c.c, c.d);
          if (what == "frame") OGL_framerect(col, 1, c.a, c.b, c.c, c.d);
          if (what == "tri") OGL_filltri(col, 1, c.a, c.b, c.a, c.d, c.c, c.d);
          if (what == "circle") OGL_framecircle(col, 1, c.a, c.b, c.c);
          if (what == "arc") OGL_arc(col, c.a, c.b, c.c, c.c + 20, 10, 10 + c.d);
          if (what == "fillcircle") OGL_fillcircle(col, 1, c.a, c.b, c.c);
          got[forced] = pixels();
          glDisable(GL_BLEND);
          OGL_setstate_forget();
        }
        ASSERT_TRUE(got[0] == got[1]) << c.what << " " << c.a << " " << c.b << " " << c.c << " "
                                      << c.d << " colour " << col << " view " << view;
      }
    }
  }
}

// Which blending each primitive leaves: opaque fills and lines switch it off, translucent ones
// on, and an opaque outline keeps what it finds.
TEST_F(Drawing, OnlyAreasAndLinesSwitchBlendingForAnOpaqueColour) {
  wins.start_win(0);
  colr.col_assign(100, 1, 1, 1);
  const struct {
    float first_alpha;
    const char* then;
    bool blending;
  } cases[] = {
      {1, "line", false},   {0.5f, "line", false},    {1, "frame", false},
      {0.5f, "frame", true}, {1, "frame 0.5", true},   {1, "circle", false},
      {0.5f, "circle", true}, {0.5f, "tri", false},    {0.5f, "line 0.5", true},
  };
  for (const auto& c : cases) {
    OGL_fillrect(100, c.first_alpha, 0, 0, 10, 10);
    const std::string then = c.then;
    if (then == "line") OGL_line(100, 1, 0, 0, 10, 10);
    if (then == "line 0.5") OGL_line(100, 0.5f, 0, 0, 10, 10);
    if (then == "frame") OGL_framerect(100, 1, 0, 0, 10, 10);
    if (then == "frame 0.5") OGL_framerect(100, 0.5f, 0, 0, 10, 10);
    if (then == "circle") OGL_framecircle(100, 1, 20, 20, 5);
    if (then == "tri") OGL_filltri(100, 1, 0, 0, 0, 10, 10, 10);
    EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blending) << c.first_alpha << " then " << c.then;
  }
}
