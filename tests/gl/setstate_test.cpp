// The cached render-state setter against a recording GL: exactly the calls that change state.
#include <gtest/gtest.h>

#include "gl/gl_fixture.h"

namespace {
using calls_t = std::vector<std::string>;

class SetState : public ::testing::Test {
 protected:
  SetState() : scope_(&gl_) { reno.max_tex_units = 8; }
  // Clears the record, makes the call and gives back what it did.
  template <typename F>
  calls_t record(F f) {
    gl_.calls.clear();
    f();
    return gl_.calls;
  }
  FakeGL gl_;
  FakeGLScope scope_;
};
}  // namespace

TEST_F(SetState, FirstCallReadsGlThenARepeatMakesNoCall) {
  gl_.enabled = {GL_BLEND, GL_DEPTH_TEST};
  const calls_t first = record([] { OGL_setstate(1, 0, 1, 1, 1, 1); });
  // Blending was on already; depth test goes off; depth writes were assumed off.
  EXPECT_EQ(first, (calls_t{"Disable GL_DEPTH_TEST"}));
  EXPECT_TRUE(record([] { OGL_setstate(1, 0, 1, 1, 1, 1); }).empty());
}

TEST_F(SetState, EachArgumentChangesOnlyItsOwnState) {
  OGL_setstate(1, 0, 1, 0, 1, 1);
  const struct {
    int fog, units, lit, alpha, deR, deW;
    calls_t expected;
  } steps[] = {
      {1, 0, 1, 1, 1, 1, {"Enable GL_BLEND"}},
      {1, 0, 1, 3, 1, 1, {"Enable GL_ALPHA_TEST"}},
      {1, 0, 1, 2, 1, 1, {"Disable GL_BLEND"}},
      {1, 0, 1, 0, 1, 1, {"Disable GL_ALPHA_TEST"}},
      {0, 0, 1, 0, 1, 1, {"Enable GL_FOG"}},
      {0, 0, 0, 0, 1, 1, {"Enable GL_LIGHTING", "Enable GL_LIGHT0"}},
      {0, 0, 1, 0, 1, 1, {"Disable GL_LIGHTING", "Disable GL_LIGHT0"}},
      {0, 0, 1, 0, 0, 1, {"Enable GL_DEPTH_TEST"}},
      {0, 0, 1, 0, 0, 0, {"DepthMask GL_TRUE"}},
      {1, 0, 1, 0, 1, 1, {"Disable GL_DEPTH_TEST", "DepthMask GL_FALSE", "Disable GL_FOG"}},
      {1, 1, 1, 0, 1, 1, {"Enable GL_TEXTURE_2D"}},
  };
  for (const auto& s : steps)
    EXPECT_EQ(record([&] { OGL_setstate(s.fog, s.units, s.lit, s.alpha, s.deR, s.deW); }),
              s.expected)
        << s.fog << s.units << s.lit << s.alpha << s.deR << s.deW;
}

TEST_F(SetState, TextureUnits) {
  OGL_setstate(1, 3, 1, 1, 1, 1);
  EXPECT_EQ(num_units, 3);
  // From 3 units down to 1: the active unit first, then units 1 and 2 off, unit 0 selected.
  EXPECT_EQ(record([] { OGL_setstate(1, 1, 1, 1, 1, 1); }),
            (calls_t{"Enable GL_TEXTURE_2D", "ActiveTexture 1", "Disable GL_TEXTURE_2D",
                     "ActiveTexture 2", "Disable GL_TEXTURE_2D", "ActiveTexture 0"}));
  EXPECT_EQ(num_units, 1);
  // From 1 unit, another alpha mode touches no unit.
  EXPECT_EQ(record([] { OGL_setstate(1, 1, 1, 0, 1, 1); }), (calls_t{"Disable GL_BLEND"}));
  // -1 units: texturing off on the active unit, none recorded.
  EXPECT_EQ(record([] { OGL_setstate(1, -1, 1, 0, 1, 1); }), (calls_t{"Disable GL_TEXTURE_2D"}));
  EXPECT_EQ(num_units, 0);
}

TEST_F(SetState, UnitsAreClampedToTheDriver) {
  reno.max_tex_units = 2;
  OGL_setstate(1, 0, 1, 1, 1, 1);
  EXPECT_EQ(record([] { OGL_setstate(1, 4, 1, 1, 1, 1); }),
            (calls_t{"Enable GL_TEXTURE_2D", "ActiveTexture 0", "Enable GL_TEXTURE_2D",
                     "ActiveTexture 1", "Enable GL_TEXTURE_2D", "ActiveTexture 0"}));
  EXPECT_EQ(num_units, 2);
  // 4 still differs from the 2 recorded: the active unit again, nothing new enabled.
  EXPECT_EQ(record([] { OGL_setstate(1, 4, 1, 1, 1, 1); }),
            (calls_t{"Enable GL_TEXTURE_2D", "ActiveTexture 0"}));
}

TEST_F(SetState, DepthWritesStartOff) {
  EXPECT_TRUE(record([] { OGL_setstate_depth(1, 1); }).empty());
  OGL_setstate_forget();
  EXPECT_EQ(record([] { OGL_setstate_depth(1, 0); }), (calls_t{"DepthMask GL_TRUE"}));
}

TEST_F(SetState, AlphaAloneAnswersWhetherTheTestIsOn) {
  EXPECT_EQ(OGL_setstate_alpha(3), 1);
  EXPECT_EQ(OGL_setstate_alpha(1), 0);
  EXPECT_EQ(OGL_setstate_alpha(2), 1);
  // A mode outside 0..3 makes no call and records both as off.
  EXPECT_TRUE(record([] { OGL_setstate_alpha(9); }).empty());
  EXPECT_EQ(record([] { OGL_setstate_alpha(3); }),
            (calls_t{"Enable GL_BLEND", "Enable GL_ALPHA_TEST"}));
}

TEST(RenoInit, DefaultsFollowTheDriver) {
  const struct {
    int glsl, first_gen;
    float aniso;
    int g, filter;
  } cases[] = {{1, 0, 16.0f, 1, 4}, {1, 1, 2.0f, 0, 2}, {0, 0, 1.0f, 0, 1}};
  for (const auto& c : cases) {
    glExt = OGL_extensions();
    reno = reno_class();
    glExt.glsl_avail = c.glsl;
    glExt.first_gen_shaders = c.first_gen;
    reno.max_aniso = c.aniso;
    reno.reno_init();
    EXPECT_EQ(reno.draw_detail_apt_03, c.g);
    EXPECT_EQ(reno.draw_volume_fog01, c.g);
    EXPECT_EQ(reno.draw_per_pix_liting, c.g);
    EXPECT_EQ(reno.aniso_filter, c.filter);
    EXPECT_EQ(reno.comp_texes, 1);
    EXPECT_EQ(reno.LOD_bias_rat, 1.0f);
    EXPECT_EQ(reno.diff_FOV, 0);
  }
  glExt = OGL_extensions();
  reno = reno_class();
}
