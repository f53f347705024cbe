// Render targets on the real driver: drawing through a framebuffer object and through the copy
// path lands in the target's texture; the window's metrics and the current-target record come
// back after a pass; G-buffers, mipmaps, blits into the window and into another target; and an
// incomplete framebuffer object falls back to the copy path without losing the caller's place.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "gl/colr.h"
#include "gl/draw.h"
#include "gl/fbo.h"
#include "gl/gl_window.h"
#include "gl/shader_variants.h"

using namespace glwin;

namespace {
enum { slot_red = 100, slot_blue = 101 };

// Texture references of the tests, far from the program's own.
enum { ref_plain = 200, ref_copy = 210, ref_gbuf = 220, ref_mip = 230, ref_float = 240,
       ref_dest = 250, ref_fail = 260, ref_outer = 270, ref_both = 280 };

class RenderTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_window();
    colr.col_assign(slot_red, 1, 0, 0);
    colr.col_assign(slot_blue, 0, 0, 1);
    ASSERT_EQ(glExt.framebuf_avail, 1);
    view_2d();
  }

  // Blue everywhere, a red rectangle over the left half of the current target.
  void draw_scene() {
    view_2d();
    clear_to(0, 0, 1);
    OGL_fillrect(slot_red, 1, 0, 0, float(wins.x_res_now) / 2, float(wins.y_res_now));
  }

  void expect_scene(const picture& p) {
    ASSERT_GT(p.w, 4);
    ASSERT_GT(p.h, 4);
    EXPECT_EQ(p.at(1, 1), kRed);
    EXPECT_EQ(p.at(p.w / 2 - 2, p.h - 2), kRed);
    EXPECT_EQ(p.at(p.w / 2 + 2, 1), kBlue);
    EXPECT_EQ(p.at(p.w - 2, p.h - 2), kBlue);
  }
};
}  // namespace

TEST_F(RenderTarget, FramebufferObjectPassLandsInTheTextureAndLeavesTheWindowAlone) {
  clear_to(0, 1, 0);
  OGL_framebuffer fbo(ref_plain, 2, fbo_opt_depth_rb, 256, 128, 0, 0, "plain");
  ASSERT_NE(fbo.mFBO, 0u);
  ASSERT_NE(fbo.mDepthRB, 0u);
  const float flushes = g_fbo_flushes.own_value;

  fbo.begin_render(1);
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 0);
  EXPECT_EQ(OGL_framebuffer::mObjNow, &fbo);
  EXPECT_EQ(wins.x_res_now, 256);
  EXPECT_EQ(wins.y_res_now, 128);
  EXPECT_EQ(wins.ext_r, 256);
  draw_scene();
  fbo.end_render();

  EXPECT_EQ(g_fbo_flushes.own_value, flushes + 1);
  EXPECT_EQ(OGL_framebuffer::mObjNow, nullptr);
  EXPECT_EQ(wins.x_res_now, 800);
  EXPECT_EQ(wins.y_res_now, 600);
  EXPECT_EQ(wins.ext_r, 800);
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(tman.get_path(ref_plain), "fbo-plain");
  EXPECT_EQ(tman.get_known_obj(ref_plain)->flags, 2 | 0x84200);

  expect_scene(read_texture(ref_plain));
  view_2d();
  const picture win = read_window();
  EXPECT_EQ(win.at(10, 10), kGreen);
  EXPECT_EQ(win.at(790, 590), kGreen);
}

TEST_F(RenderTarget, CopyPathHalvesToFitTheWindowAndCopiesTheDrawing) {
  OGL_framebuffer fbo(ref_copy, 2, 0, 2048, 2048, 0, 0, "big");
  fbo.begin_render(0);
  // 2048 halves to 1024 and then 512 to fit 800 x 600.
  EXPECT_EQ(fbo.mPassWidth, 512);
  EXPECT_EQ(fbo.mPassHeight, 512);
  EXPECT_EQ(wins.x_res_now, 512);
  draw_scene();
  fbo.end_render();
  EXPECT_EQ(wins.x_res_now, 800);
  EXPECT_EQ(tman.get_path(ref_copy), "fbo-big-copytex");
  EXPECT_EQ(tman.tex_dx_tot(ref_copy), 512);
  EXPECT_EQ(tman.tex_dy_tot(ref_copy), 512);
  expect_scene(read_texture(ref_copy));

  // The second pass at the same size reuses the texture object and its GL name.
  const unsigned name = tman.get_known_obj(ref_copy)->gl_name.load();
  fbo.begin_render(0);
  view_2d();
  clear_to(0, 1, 0);
  fbo.end_render();
  EXPECT_EQ(tman.get_known_obj(ref_copy)->gl_name.load(), name);
  EXPECT_EQ(read_texture(ref_copy).at(300, 300), kGreen);
}

TEST_F(RenderTarget, GBufferMakesFourTexturesAndFourDrawBuffers) {
  OGL_framebuffer fbo(ref_gbuf, 2, fbo_opt_gbuffer | fbo_opt_depth_rb, 64, 64, 0, 0, "g");
  fbo.begin_render(1);
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 2);
  GLint bufs[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) glGetIntegerv(GL_DRAW_BUFFER0_ARB + i, &bufs[i]);
  draw_scene();
  fbo.end_render();
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bufs[i], int(GL_COLOR_ATTACHMENT0_EXT + i)) << i;

  const int rgba = glExt.texture_rg ? 0x8C602 : 0x8D602;
  const int rg = glExt.texture_rg ? 0x8D60A : 0x8D602;
  const struct {
    int ref, flags;
    const char* name;
  } want[] = {{ref_gbuf, rgba, "fbo-g-fbo_gbuf1_alb"},
              {ref_gbuf + 1, rg, "fbo-g-fbo_gbuf1_pos"},
              {ref_gbuf + 2, rg, "fbo-g-fbo_gbuf2_nrm"},
              {ref_gbuf + 3, rgba, "fbo-g-fbo_gbuf3_lit"}};
  for (const auto& w : want) {
    ASSERT_NE(tman.get_known_obj(w.ref), nullptr) << w.name;
    EXPECT_EQ(tman.get_known_obj(w.ref)->flags, w.flags) << w.name;
    EXPECT_EQ(tman.get_path(w.ref), w.name);
    // Every attachment received the same drawing (the two-channel ones keep red and green).
    const picture p = read_texture(w.ref);
    if (w.flags == rgba) {
      expect_scene(p);
    } else {
      EXPECT_EQ(p.at(1, 1).r, 255) << w.name;
      EXPECT_EQ(p.at(p.w - 2, 1).r, 0) << w.name;
    }
  }
}

TEST_F(RenderTarget, GBufferWithDepthTextureIsRefused) {
  LogCapture log;
  OGL_framebuffer fbo(ref_both, 2, fbo_opt_gbuffer | fbo_opt_depth_tex, 64, 64, 0, 0, "both");
  EXPECT_EQ(fbo.mGBuffer, 1);
  EXPECT_EQ(fbo.mDepthTex, 0);
  EXPECT_NE(log.text().find("cannot be a G-buffer and carry a depth texture"), std::string::npos)
      << log.text();
  fbo.begin_render(1);
  draw_scene();
  fbo.end_render();
  // The position buffer keeps its own texture.
  EXPECT_EQ(tman.get_path(ref_both + 1), "fbo-both-fbo_gbuf1_pos");
}

TEST_F(RenderTarget, MipmappedTargetGetsItsLevelsRebuilt) {
  OGL_framebuffer fbo(ref_mip, 2 | 0x20, 0, 64, 64, 0, 0, "mip");
  fbo.begin_render(1);
  view_2d();
  clear_to(1, 0, 0);
  fbo.end_render();
  const picture level1 = read_texture(ref_mip, 1);
  ASSERT_EQ(level1.w, 32);
  EXPECT_EQ(level1.at(16, 16), kRed);
}

TEST_F(RenderTarget, BlitIntoTheWindowAndIntoAnotherTarget) {
  OGL_framebuffer src(ref_plain, 2, 0, 256, 128, 0, 0, "src");
  src.begin_render(1);
  draw_scene();
  src.end_render();

  // Same type as the window: a framebuffer blit, stretched over the window.
  ASSERT_EQ(glExt.frameblit_avail, 1);
  view_2d();
  clear_to(0, 1, 0);
  src.blit_to(nullptr, 0, 0, 0);
  picture win = read_window();
  EXPECT_EQ(win.at(100, 300), kRed);
  EXPECT_EQ(win.at(700, 300), kBlue);

  // Into a target whose texture does not exist yet: it is made first.
  OGL_framebuffer dest(ref_dest, 2, 0, 128, 64, 0, 0, "dest");
  EXPECT_FALSE(tman.tex_loaded(ref_dest));
  src.blit_to(&dest, 0, 0, 0);
  expect_scene(read_texture(ref_dest));
}

TEST_F(RenderTarget, FloatTargetIntoTheWindowDrawsAQuad) {
  OGL_framebuffer src(ref_float, 2 | 0x1000, 0, 256, 128, 0, 0, "float");
  src.begin_render(1);
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 1);
  draw_scene();
  src.end_render();

  view_2d();
  clear_to(0, 1, 0);
  GLint vp_before[4], vp_after[4], proj_depth_before = 0, proj_depth_after = 0;
  glGetIntegerv(GL_VIEWPORT, vp_before);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &proj_depth_before);
  LogCapture log;
  src.blit_to(nullptr, 0, 0, 0);
  // Drawn through the legacy shader, and back to the fixed-function pipeline afterwards.
  ASSERT_EQ(glExt.glsl_avail, 1);
  EXPECT_NE(OGL_legacy_shader(), nullptr);
  EXPECT_EQ(log.text(), "");
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  glGetIntegerv(GL_VIEWPORT, vp_after);
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &proj_depth_after);
  const picture win = read_window();
  EXPECT_EQ(win.at(100, 300), kRed);
  EXPECT_EQ(win.at(700, 300), kBlue);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vp_after[i], vp_before[i]);
  EXPECT_EQ(proj_depth_after, proj_depth_before);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {
GLenum APIENTRY incomplete_status(GLenum) { return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT; }
}  // namespace

TEST_F(RenderTarget, IncompleteObjectFallsBackToTheCopyPathAndReturnsToTheOuterPass) {
  LogCapture log;
  // An outer pass into a float target is open when the inner target's object turns out
  // incomplete.
  OGL_framebuffer outer(ref_outer, 2 | 0x1000, 0, 128, 128, 0, 0, "outer");
  OGL_framebuffer inner(ref_fail, 2, 0, 256, 128, 0, 0, "broken");
  const GLuint inner_fbo = inner.mFBO;
  outer.begin_render(1);
  ASSERT_EQ(OGL_framebuffer::mTypeNow, 1);

  const auto real_status = glExt.glCheckFramebufferStatusEXT;
  glExt.glCheckFramebufferStatusEXT = incomplete_status;
  inner.begin_render(1);
  glExt.glCheckFramebufferStatusEXT = real_status;

  EXPECT_EQ(glExt.framebuf_avail, 0);
  EXPECT_EQ(glExt.frameblit_avail, 0);
  EXPECT_FALSE(glExt.glIsFramebufferEXT(inner_fbo));
  EXPECT_EQ(inner.mUseFBO, 0);
  EXPECT_EQ(OGL_framebuffer::mObjNow, &inner);
  // The copy path fits the pass into the outer target (128 wide) and remakes the texture.
  EXPECT_EQ(inner.mPassWidth, 128);
  EXPECT_EQ(tman.tex_dx_tot(ref_fail), 128);
  draw_scene();
  inner.end_render();
  // Back in the outer pass, not in the abandoned first attempt.
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 1);
  EXPECT_EQ(OGL_framebuffer::mObjNow, &outer);
  EXPECT_EQ(wins.x_res_now, 128);
  expect_scene(read_texture(ref_fail));
  outer.end_render();
  EXPECT_EQ(OGL_framebuffer::mTypeNow, 0);
  EXPECT_EQ(OGL_framebuffer::mObjNow, nullptr);
  EXPECT_EQ(wins.x_res_now, 800);

  const std::string text = log.text();
  EXPECT_NE(text.find("Info for FBO: " + std::to_string(inner_fbo) + " (broken)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   Attachment GL_COLOR_ATTACHMENT0_EXT: GL_TEXTURE "), std::string::npos);
  EXPECT_NE(text.find("   Attachment GL_DEPTH_ATTACHMENT_EXT: 0\n"), std::string::npos);
  EXPECT_NE(text.find("Failed with: "), std::string::npos);
  EXPECT_NE(text.find("There was a problem setting up OpenGL."), std::string::npos);

  // With framebuffer objects off, a target makes nothing and its destructor deletes nothing.
  OGL_framebuffer later(ref_plain, 2, fbo_opt_depth_rb, 64, 64, 0, 0, "later");
  EXPECT_EQ(later.mFBO, 0u);
  EXPECT_EQ(later.mDepthRB, 0u);

  // The driver still has them; later tests in this process use them again.
  glExt.framebuf_avail = 1;
  glExt.frameblit_avail = 1;
}

TEST_F(RenderTarget, DestructorAfterFramebufferFailureDeletesNothing) {
  GLuint made = 0, rb = 0;
  {
    OGL_framebuffer fbo(ref_plain, 2, fbo_opt_depth_rb, 64, 64, 0, 0, "kept");
    made = fbo.mFBO;
    rb = fbo.mDepthRB;
    glExt.framebuf_avail = 0;
  }
  glExt.framebuf_avail = 1;
  EXPECT_TRUE(glExt.glIsFramebufferEXT(made));
  EXPECT_TRUE(glExt.glIsRenderbufferEXT(rb));
  glExt.glDeleteFramebuffersEXT(1, &made);
  glExt.glDeleteRenderbuffersEXT(1, &rb);

  // A renderbuffer handed in is shared, never deleted by the target.
  GLuint shared = 0;
  glExt.glGenRenderbuffersEXT(1, &shared);
  glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, shared);
  glExt.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  { OGL_framebuffer fbo(ref_plain, 2, fbo_opt_depth_rb, 64, 64, shared, 0, "shared"); }
  EXPECT_TRUE(glExt.glIsRenderbufferEXT(shared));
  glExt.glDeleteRenderbuffersEXT(1, &shared);
}
