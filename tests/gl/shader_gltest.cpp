// Shaders on the real driver: the shipped test shader compiles with its include and draws with
// its uniform and attribute; binds are cached; reloads keep the program and pick up edited
// files (also through the remote command); failures are logged, retried once when nobody can
// answer, or fatal at construction; the dump writes the compiled sources; and the legacy
// shader's variants are built on demand and send their uniforms once.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "gl/colr.h"
#include "gl/fbo.h"
#include "gl/gl_window.h"
#include "gl/shader.h"
#include "gl/shader_variants.h"
#include "runtime/resource.h"
#include "runtime/stats.h"

using namespace glwin;

namespace {

// GL calls counted on their way to the driver.
struct Counts {
  int use_program = 0, uniform1i = 0, uniform2f = 0, link = 0;
  float last2f[2] = {0, 0};
};
Counts g_counts;
PFNGLUSEPROGRAMOBJECTARBPROC real_use = nullptr;
PFNGLUNIFORM1IARBPROC real_uniform1i = nullptr;
PFNGLUNIFORM2FARBPROC real_uniform2f = nullptr;
PFNGLLINKPROGRAMARBPROC real_link = nullptr;

void APIENTRY counted_use(GLhandleARB p) {
  ++g_counts.use_program;
  real_use(p);
}
void APIENTRY counted_uniform1i(GLint loc, GLint v) {
  ++g_counts.uniform1i;
  real_uniform1i(loc, v);
}
void APIENTRY counted_uniform2f(GLint loc, GLfloat a, GLfloat b) {
  ++g_counts.uniform2f;
  g_counts.last2f[0] = a;
  g_counts.last2f[1] = b;
  real_uniform2f(loc, a, b);
}
void APIENTRY counted_link(GLhandleARB p) {
  ++g_counts.link;
  real_link(p);
}

GLint current_program() {
  GLint p = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &p);
  return p;
}

// A square over the middle of the window, in the colour given (for the fixed-function inputs).
void draw_square(float r, float g, float b) {
  view_2d();
  glColor4f(r, g, b, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0.25f, 0.25f);
  glVertex2f(300, 200);
  glTexCoord2f(0.25f, 0.75f);
  glVertex2f(300, 400);
  glTexCoord2f(0.75f, 0.75f);
  glVertex2f(500, 400);
  glTexCoord2f(0.75f, 0.25f);
  glVertex2f(500, 200);
  glEnd();
}

void expect_near(const rgba& got, int r, int g, int b, const char* what) {
  EXPECT_NEAR(got.r, r, 1) << what << " " << got;
  EXPECT_NEAR(got.g, g, 1) << what << " " << got;
  EXPECT_NEAR(got.b, b, 1) << what << " " << got;
}

class Shaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_window();
    ASSERT_EQ(glExt.glsl_avail, 1);
    real_use = glExt.glUseProgramObjectARB;
    real_uniform1i = glExt.glUniform1iARB;
    real_uniform2f = glExt.glUniform2fARB;
    real_link = glExt.glLinkProgramARB;
    glExt.glUseProgramObjectARB = counted_use;
    glExt.glUniform1iARB = counted_uniform1i;
    glExt.glUniform2fARB = counted_uniform2f;
    glExt.glLinkProgramARB = counted_link;
    g_counts = Counts();
    OGL_setstate_forget();
  }
  void TearDown() override {
    OGL_shader::unbind_shaders();
    OGL_release_legacy_shader();
    OGL_framebuffer::mTypeNow = 0;
    glExt.glUseProgramObjectARB = real_use;
    glExt.glUniform1iARB = real_uniform1i;
    glExt.glUniform2fARB = real_uniform2f;
    glExt.glLinkProgramARB = real_link;
    if (!private_dir_.empty()) {
      UTL_resource_set_folder("");
      run_command("rm -rf '" + private_dir_ + "'");
    }
  }

  // A resources folder of this test's own holding the shipped shaders, so files can be edited
  // and dumps written without touching the build.
  void use_private_shaders() {
    const std::string shipped = UTL_resource_folder();
    private_dir_ = make_temp_dir("shader-gl");
    run_command("cp -r '" + shipped + "shaders' '" + private_dir_ + "/'");
    UTL_resource_set_folder(private_dir_);
  }
  void put(const std::string& name, const std::string& text) {
    write_text_file(private_dir_ + "/shaders/" + name, text);
  }
  std::string shader_file(const std::string& name) {
    return private_dir_ + "/shaders/" + name;
  }

  std::string private_dir_;
};

// The main log at a path that a death test's child process (which runs the test again from the
// start) finds too, so the parent can read what the child logged before it exited.
class SharedLog {
 public:
  SharedLog() : capture_(shared_path(), std::ios::out | std::ios::app) {}
  std::string text() { return capture_.text(); }

 private:
  // The variable stays for the child processes to come.
  static std::string shared_path() {
    if (const char* known = std::getenv("VELORN_SHADER_TEST_LOG")) return known;
    const std::string path = make_temp_dir("shader-death") + "/log.txt";
    setenv("VELORN_SHADER_TEST_LOG", path.c_str(), 1);
    return path;
  }
  LogCapture capture_;
};

const std::vector<std::string> kColor = {"u_color"};
const std::vector<std::string> kWeight = {"a_weight"};

// The test shader's colour: u_color scaled by the attribute a_weight.
rgba draw_with(OGL_shader& s, float r, float g, float b, float weight) {
  s.bind();
  glExt.glUniform4fARB(s.get_uniform_loc(0), r, g, b, 1);
  glExt.glVertexAttrib1fARB(GLuint(s.get_attribute_loc(0)), weight);
  clear_to(0, 0, 0);
  draw_square(1, 1, 1);
  return read_window().at(400, 300);
}

}  // namespace

TEST_F(Shaders, TheShippedTestShaderDrawsWithItsUniformAndAttribute) {
  const float live = g_num_shaders;
  {
    OGL_shader s("test_flat.glsl", "", "test_flat.glsl", nullptr, kColor, kWeight);
    EXPECT_EQ(g_num_shaders, live + 1);
    EXPECT_EQ(OGL_shader::shaders.count(&s), 1u);
    EXPECT_EQ(s.prefix, "// no prefix\n");
    EXPECT_EQ(s.gshader, 0u);
    EXPECT_NE(s.get_uniform_loc(0), -1);
    // Attributes are bound from location 5 on.
    EXPECT_EQ(s.get_attribute_loc(0), 5);
    EXPECT_THROW(s.get_uniform_loc(1), std::out_of_range);
    EXPECT_THROW(s.get_attribute_loc(-1), std::out_of_range);

    // The included helper scales the colour; the magenta branch would mean a wrong platform.
    const rgba c = draw_with(s, 1, 0.5f, 0, 0.5f);
    expect_near(c, 128, 64, 0, "u_color x a_weight");

    // The compiled source is the stage header, the platform prefix, the caller's prefix and
    // the expanded file.
    std::string src;
    OGL_shader::get_shader_src(s.fshader, src);
    EXPECT_EQ(src.rfind(OGL_shader_stage_header(2) + OGL_shader_platform_prefix(false) +
                            "// no prefix\n// A test shader",
                        0),
              0u)
        << src;
    EXPECT_NE(src.find("vec4 test_scale(vec4 c, float k)"), std::string::npos);
    EXPECT_EQ(src.find("#include"), std::string::npos);
  }
  EXPECT_EQ(g_num_shaders, live);
}

TEST_F(Shaders, BindsAreCachedAndPushPopReturnsToThePreviousProgram) {
  const char* const uniforms[] = {"u_color", nullptr};
  const char* const attributes[] = {"a_weight", nullptr};
  OGL_shader a("test_flat.glsl", nullptr, "test_flat.glsl", "#define A 1\n", uniforms,
               attributes);
  OGL_shader b("test_flat.glsl", nullptr, "test_flat.glsl", "", nullptr, nullptr);
  EXPECT_EQ(a.prefix, "#define A 1\n");
  EXPECT_TRUE(b.uniform_names.empty());
  g_counts.use_program = 0;

  a.bind();
  a.bind();
  EXPECT_EQ(g_counts.use_program, 1);
  EXPECT_EQ(current_program(), GLint(a.get_gl_id()));
  OGL_shader::unbind_shaders();
  OGL_shader::unbind_shaders();
  EXPECT_EQ(g_counts.use_program, 2);
  EXPECT_EQ(current_program(), 0);

  // From the fixed-function pipeline into b and back.
  OGL_shader::push();
  b.bind();
  OGL_shader::pop();
  EXPECT_EQ(OGL_shader::current_shader, nullptr);
  EXPECT_EQ(current_program(), 0);
  // From a into b and back to a.
  a.bind();
  OGL_shader::push();
  b.bind();
  OGL_shader::pop();
  EXPECT_EQ(OGL_shader::current_shader, &a);
  EXPECT_EQ(current_program(), GLint(a.get_gl_id()));
  EXPECT_TRUE(OGL_shader::stack.empty());

  // Destroying the current shader leaves no program and no record behind it.
  {
    OGL_shader c("test_flat.glsl", nullptr, "test_flat.glsl", nullptr, nullptr, nullptr);
    c.bind();
  }
  EXPECT_EQ(OGL_shader::current_shader, nullptr);
  EXPECT_EQ(current_program(), 0);
}

TEST_F(Shaders, ReloadKeepsTheProgramAndPicksUpEditedFiles) {
  use_private_shaders();
  OGL_shader s("test_flat.glsl", "", "test_flat.glsl", nullptr, kColor, kWeight);
  const GLhandleARB id = s.get_gl_id();
  expect_near(draw_with(s, 0, 1, 0, 1), 0, 255, 0, "before");
  s.uniform_cache[0].kind = 1;

  // The shared helper now halves every colour; the remote command "Reload Pixel Shaders..."
  // (id 1) rebuilds every live shader from disk.
  put("test_common.glsl", "vec4 test_scale(vec4 c, float k) { return vec4(c.rgb * k * 0.5, c.a); }\n");
  const int links = g_counts.link;
  UTL_remote_cmd::invoke(nullptr, 1);
  EXPECT_GE(g_counts.link, links + 1);
  EXPECT_EQ(s.get_gl_id(), id);
  EXPECT_EQ(s.uniform_cache[0].kind, 0);
  EXPECT_EQ(s.get_attribute_loc(0), 5);
  OGL_shader::unbind_shaders();
  expect_near(draw_with(s, 0, 1, 0, 1), 0, 128, 0, "after");
}

TEST_F(Shaders, FailuresAreLoggedAndAnUnansweredReloadIsRetriedOnce) {
  use_private_shaders();
  LogCapture log;
  OGL_shader s("test_flat.glsl", "", "test_flat.glsl", nullptr, kColor, kWeight);

  // A compile error: logged with the prefix that was used, then one warning per attempt; with
  // nobody to answer ("--qa_script"), the second failure ends the reload.
  put("test_common.glsl", "vec4 test_scale(vec4 c, float k) { return c * ; }\n");
  const int links = g_counts.link;
  s.reload(1);
  EXPECT_EQ(g_counts.link, links + 2);
  const std::string text = log.text();
  const std::string banner = "=====" + OGL_shader_folder() + "test_flat.glsl=====\n   (prefix:\n" +
                             OGL_shader_platform_prefix(false) + "// no prefix\nend prefix)\n";
  EXPECT_NE(text.find(banner), std::string::npos) << text;
  size_t alerts = 0;
  for (size_t at = text.find("There was a problem processing a GLSL pixel shader.\nYou may need to "
                             "rerun the installer or update your graphics drivers.\n" +
                             OGL_shader_folder() + "test_flat.glsl\n");
       at != std::string::npos; at = text.find("There was a problem processing", at + 1))
    ++alerts;
  EXPECT_EQ(alerts, 2u) << text;

  // A link failure (no fragment main) is logged under both stage paths, and at construction
  // it is fatal; the construction runs in a child process.
  put("nomain.glsl",
      "#if VSHADER\nvoid main() { gl_Position = ftransform(); }\n#endif\n"
      "#if FSHADER\nvec4 unused() { return vec4(1.0); }\n#endif\n");
  SharedLog shared;
  const char* const none[] = {nullptr};
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OGL_shader("nomain.glsl", nullptr, "nomain.glsl", nullptr, none, none),
              ::testing::ExitedWithCode(1), "");
  const std::string child = shared.text();
  const std::string link_name =
      "=====" + OGL_shader_folder() + "nomain.glsl+" + OGL_shader_folder() + "nomain.glsl=====";
  EXPECT_NE(child.find(link_name), std::string::npos) << child;
  EXPECT_EQ(child.find("=====" + OGL_shader_folder() + "nomain.glsl====="), std::string::npos);
  EXPECT_NE(child.find("There was a problem processing a GLSL pixel shader."), std::string::npos);
}

TEST_F(Shaders, AMissingFileIsFatalAtConstruction) {
  use_private_shaders();
  SharedLog log;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OGL_shader("absent.glsl", "", "test_flat.glsl", nullptr, kColor, kWeight),
              ::testing::ExitedWithCode(1), "");
  EXPECT_NE(log.text().find("We were unable to load the shader file:\n" + OGL_shader_folder() +
                            "absent.glsl\n\nRe-run the Velorn installer/updater to correct this "
                            "problem.\n"),
            std::string::npos)
      << log.text();
}

TEST_F(Shaders, TheDumpWritesWhatWasCompiled) {
  use_private_shaders();
  LogCapture log;
  OGL_shader s("test_flat.glsl", "", "test_flat.glsl", "#define DUMPED 1\n", kColor, kWeight);
  s.dump();
  std::string vsrc, fsrc;
  OGL_shader::get_shader_src(s.vshader, vsrc);
  OGL_shader::get_shader_src(s.fshader, fsrc);
  EXPECT_EQ(read_text_file(shader_file("broken_vshad.glsl")), vsrc);
  EXPECT_EQ(read_text_file(shader_file("broken_fshad.glsl")), fsrc);
  EXPECT_NE(fsrc.find("#define DUMPED 1\n"), std::string::npos);
  const std::string text = log.text();
  EXPECT_NE(text.find("SHADER SOURCE FOR VERTEX SHADER: " + OGL_shader_folder() +
                      "test_flat.glsl\n" + vsrc + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("SHADER SOURCE FOR FRAGMENT SHADER: "), std::string::npos);
  EXPECT_EQ(text.find("GEOMETRY"), std::string::npos);
}

// ---------------------------------------------------------------- the legacy shader

TEST_F(Shaders, LegacyVariantsAreBuiltOnceAndSendTheirUniformsOnce) {
  // No fog, no units, no lighting: variant 0, and no sampler to set.
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  OGL_shader_conditional* legacy = OGL_legacy_shader();
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->variants.size(), 1u);
  ASSERT_NE(legacy->variant(0), nullptr);
  EXPECT_EQ(current_program(), GLint(legacy->get_gl_id(0)));
  EXPECT_EQ(g_counts.uniform1i, 0);
  EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);

  // The same call again: no build, no program switch, no uniform.
  const int switches = g_counts.use_program;
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  EXPECT_EQ(legacy->variants.size(), 1u);
  EXPECT_EQ(g_counts.use_program, switches);

  // One unit: fog asked for (mode 0) goes to the shader, never to the fixed-function state.
  OGL_set_legacy_shader(0, 1, 1, 0, 1, 1);
  EXPECT_NE(legacy->variant(3), nullptr);
  EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
  EXPECT_EQ(g_counts.uniform1i, 1);
  OGL_set_legacy_shader(0, 1, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform1i, 1);
  // Two units: both samplers, once.
  OGL_set_legacy_shader(1, 2, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform1i, 3);
  OGL_set_legacy_shader(1, 2, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform1i, 3);
  EXPECT_EQ(g_counts.uniform2f, 0);  // gamma only for float targets and G-buffers

  // Drawing into a float target: gamma and its inverse, sent again only when gamma changes.
  OGL_framebuffer::mTypeNow = 1;
  const float gamma = colr.gamma;
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  ASSERT_NE(legacy->variant(6), nullptr);
  EXPECT_EQ(g_counts.uniform2f, 1);
  EXPECT_FLOAT_EQ(g_counts.last2f[0], gamma);
  EXPECT_FLOAT_EQ(g_counts.last2f[1], 1 / gamma);
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform2f, 1);
  colr.gamma = 1.8f;
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform2f, 2);
  colr.gamma = gamma;

  // A reload forgets what the program was sent, so the next call sends it again.
  legacy->variant(3)->reload(1);
  OGL_framebuffer::mTypeNow = 0;
  const int sent = g_counts.uniform1i;
  OGL_set_legacy_shader(0, 1, 1, 0, 1, 1);
  EXPECT_EQ(g_counts.uniform1i, sent + 1);
  EXPECT_EQ(legacy->variants.size(), 4u);  // ids 0, 3, 4 and 6
}

TEST_F(Shaders, LegacyVariantsDrawLikeTheFixedFunctionState) {
  // A 2 x 2 texture, one colour everywhere: (255, 128, 0).
  GLuint tex = 0;
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  const unsigned char px[16] = {255, 128, 0, 255, 255, 128, 0, 255,
                                255, 128, 0, 255, 255, 128, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Plain colour.
  clear_to(0, 0, 0);
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  draw_square(0.2f, 0.4f, 1);
  expect_near(read_window().at(400, 300), 51, 102, 255, "colour");
  // One unit: texture times colour.
  clear_to(0, 0, 0);
  OGL_set_legacy_shader(1, 1, 1, 0, 1, 1);
  draw_square(1, 1, 0.5f);
  expect_near(read_window().at(400, 300), 255, 128, 0, "textured");
  // Fog: the square lies at eye depth 0, past a fog that ends before it: all fog colour.
  const GLfloat fog_colour[4] = {0, 1, 0, 1};
  glFogfv(GL_FOG_COLOR, fog_colour);
  glFogf(GL_FOG_START, -2);
  glFogf(GL_FOG_END, -1);
  clear_to(0, 0, 0);
  OGL_set_legacy_shader(0, 0, 1, 0, 1, 1);
  draw_square(1, 0, 0);
  expect_near(read_window().at(400, 300), 0, 255, 0, "fog");
  // A float target keeps colours linear: 0.5 becomes 0.5 to the power of the display gamma.
  OGL_framebuffer::mTypeNow = 1;
  clear_to(0, 0, 0);
  OGL_set_legacy_shader(1, 0, 1, 0, 1, 1);
  draw_square(0.5f, 0.5f, 0.5f);
  const int lin = int(std::lround(std::pow(0.5, double(colr.gamma)) * 255));
  expect_near(read_window().at(400, 300), lin, lin, lin, "gamma");
  OGL_framebuffer::mTypeNow = 0;

  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &tex);
  TEX_reset_bind();
}

TEST_F(Shaders, LegacyCallsWithoutAVariantOrWithoutGlslUseTheFixedFunctionState) {
  LogCapture log;
  OGL_set_legacy_shader(1, 1, 1, 0, 1, 1);
  OGL_shader_conditional* legacy = OGL_legacy_shader();
  ASSERT_NE(legacy, nullptr);
  // Three units have no variant: nothing is built and no program stays in use.
  OGL_set_legacy_shader(1, 3, 1, 0, 1, 1);
  EXPECT_EQ(legacy->variants.size(), 1u);
  EXPECT_EQ(current_program(), 0);
  EXPECT_NE(log.text().find("WARNING: the legacy shader takes 0 to 2 texture units, not 3.\n"),
            std::string::npos);

  // Without GLSL only the fixed-function state is set, and no shader is made.
  OGL_release_legacy_shader();
  glExt.glsl_avail = 0;
  const float live = g_num_shaders;
  OGL_set_legacy_shader(0, 1, 0, 0, 1, 1);
  glExt.glsl_avail = 1;
  EXPECT_EQ(OGL_legacy_shader(), nullptr);
  EXPECT_EQ(g_num_shaders, live);
  EXPECT_EQ(glIsEnabled(GL_FOG), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
  OGL_setstate(1, 0, 1, 0, 1, 1);
}
