// The driver probe, run against scripted drivers: capability rules, workarounds, switches,
// missing entry points, the capability table and the hardware alerts.
#include <gtest/gtest.h>

#include "gl/gl_fixture.h"

namespace {
bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// Counts occurrences, overlapping ones included, since each search resumes one character after the
// last hit.
int count_of(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
  return n;
}

// A GL 2.1 driver with GLSL 1.20 and four texture units, listing multitexturing and
// `extensions`.
FakeGL driver_21(const std::string& extensions) {
  FakeGL gl;
  // Extensions form one space-separated string, with multitexturing always first.
  gl.extensions = "GL_ARB_multitexture " + extensions;
  gl.ints[GL_MAX_TEXTURE_UNITS] = 4;
  gl.ints[GL_MAX_TEXTURE_SIZE] = 8192;
  return gl;
}

// The trailing space lets more names be appended directly.
const char* const k_glsl_exts =
    "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader "
    "GL_ARB_shading_language_100 ";
}  // namespace

TEST(Probe, VersionNumberFromTheVersionString) {
  const struct {
    const char* version;
    int v;
  } cases[] = {{"2.1 Mesa 22.3.6", 210}, {"1.5.8 Vendor", 150}, {"Mesa", 100}, {"1.10", 200},
               {"4.5 (Compatibility Profile) Mesa 22.3.6", 450}, {"1.2", 120}};
  for (const auto& c : cases) {
    FakeGL gl = driver_21("");
    gl.version = c.version;
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    // The probe logs the raw version string followed by the number in brackets.
    EXPECT_TRUE(contains(log.text(), std::string("OpenGL Version   : ") + c.version + " (" +
                                         std::to_string(c.v) + ")\n"))
        << c.version << "\n"
        << log.text();
  }
}

TEST(Probe, VersionAloneSetsWhatItCovers) {
  FakeGL gl = driver_21("GL_ARB_multitexture ");
  gl.version = "1.5.8 Vendor";
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  // Version 1.5 alone, with no extension strings for them, turns on buffer objects, occlusion
  // queries and texture compression, but not pixel buffers, GLSL or separate stencil.
  EXPECT_EQ(glExt.vbo_avail, 1);
  EXPECT_EQ(glExt.occlude_avail, 1);
  EXPECT_EQ(glExt.tex_comp_avail, 1);
  EXPECT_EQ(glExt.pbo_avail, 0);
  EXPECT_EQ(glExt.glsl_avail, 0);
  EXPECT_EQ(glExt.separate_stencil, 0);
  EXPECT_EQ(glExt.glsl_level, 0);
  // A GLSL line of 0 shows n/a for the language string and 0 for the level.
  EXPECT_TRUE(contains(log.text(), "glsl_avail       : 0 (n/a/0)\n"));
}

TEST(Probe, ShadingLanguageWithoutFragmentShadersIsNoGlsl) {
  FakeGL gl = driver_21(
      "GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_shading_language_100 "
      "GL_ARB_multitexture");
  gl.version = "1.5 Vendor";
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  // Shader objects alone are not enough: without the fragment shader extension, GLSL stays off.
  EXPECT_EQ(glExt.shad_objs_avail, 1);
  EXPECT_EQ(glExt.fshader_avail, 0);
  EXPECT_EQ(glExt.glsl_avail, 0);
}

TEST(Probe, GlslLevelFromTheLanguageVersion) {
  const struct {
    const char* text;
    bool null_text;
    int level;
    const char* logged;
  } cases[] = {{"1.20", false, 120, "(1.20/120)"},
               {"1.10 Vendor", false, 110, "(1.10 Vendor/110)"},
               {"4.50", false, 100, "(4.50/100)"},
               {"", true, 100, "(<null string>/100)"}};
  for (const auto& c : cases) {
    FakeGL gl = driver_21(k_glsl_exts);
    gl.glsl = c.text;
    gl.glsl_null = c.null_text;
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.glsl_level, c.level) << c.text;
    EXPECT_TRUE(contains(log.text(), std::string("glsl_avail       : 1 ") + c.logged))
        << log.text();
  }
}

TEST(Probe, MissingProcWarnsAndSwitchesItsGroupOff) {
  FakeGL gl = driver_21("GL_ARB_vertex_buffer_object GL_ARB_pixel_buffer_object");
  gl.missing = {"glMapBufferARB", "glMapBuffer"};
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  const std::string text = log.text();
  // Exactly one warning is logged, naming the ARB entry point, and the whole buffer-object group
  // is switched off, which in turn switches pixel buffers off with its own message.
  EXPECT_EQ(count_of(text, "WARNING: extension missing proc "), 1) << text;
  EXPECT_TRUE(contains(
      text,
      "WARNING: extension missing proc glMapBufferARB.  This is a problem with your video "
      "driver.\n"));
  EXPECT_EQ(glExt.vbo_avail, 0);
  EXPECT_EQ(glExt.pbo_avail, 0);
  EXPECT_TRUE(contains(text, "Disabling PBOs because VBOs are not available.  This probably "
                             "means that VBOs are disabled for compatibility reasons.\n"));
  // The rest of the group is still looked up.
  bool saw_unmap = false, saw_pointerv = false;
  // A missing entry point does not stop the lookups of the rest of its group.
  for (const std::string& n : gl.lookups) {
    saw_unmap = saw_unmap || n == "glUnmapBufferARB";
    saw_pointerv = saw_pointerv || n == "glGetBufferPointervARB";
  }
  EXPECT_TRUE(saw_unmap);
  EXPECT_TRUE(saw_pointerv);
  // Buffer names always go through the locked wrappers.
  EXPECT_EQ(reinterpret_cast<void*>(glExt.glGenBuffersARB),
            reinterpret_cast<void*>(MY_glGenBuffers));
  EXPECT_EQ(reinterpret_cast<void*>(glExt.glDeleteBuffersARB),
            reinterpret_cast<void*>(MY_glDeleteBuffers));
}

TEST(Probe, GroupsOffAreNotLookedUp) {
  FakeGL gl = driver_21("");
  gl.version = "1.4";
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  // With version 1.4 and no extensions, no uniform entry point is looked up and the framebuffer
  // pointer stays null.
  for (const std::string& n : gl.lookups) {
    EXPECT_NE(n.find("Framebuffer"), 0u);
    EXPECT_EQ(n.find("glUniform"), std::string::npos) << n;
  }
  EXPECT_EQ(glExt.glBindFramebufferEXT, nullptr);
}

TEST(Probe, FragmentProgramLimits) {
  const struct {
    int native;
    const char* flag;
    int fprog, first_gen;
  } cases[] = {{64, "", 1, 1}, {0, "", 0, 1}, {0, "--use_fprogs", 1, 1}, {200, "", 1, 0}};
  for (const auto& c : cases) {
    FakeGL gl = driver_21("GL_ARB_vertex_program GL_ARB_fragment_program");
    gl.fp_native = c.native;
    FakeGLScope scope(&gl);
    if (*c.flag) cmdline.opts[c.flag] = "";
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.fprog_avail, c.fprog) << c.native << c.flag;
    EXPECT_EQ(glExt.first_gen_shaders, c.first_gen) << c.native << c.flag;
    // The log shows the native count first, followed by three zeros.
    EXPECT_TRUE(contains(log.text(), "fprog_avail      : " + std::to_string(c.fprog) + " (" +
                                         std::to_string(c.native) + "/0/0/0)\n"))
        << log.text();
  }
}

TEST(Probe, SwitchesActInOrder) {
  struct option_case {
    std::vector<std::pair<std::string, std::string>> opts;
    // A pointer to member lets one table check a different flag in each case.
    int OGL_extensions::*flag;
    int expected;
  };
  const std::string exts = std::string(k_glsl_exts) +
                           "GL_ARB_shader_texture_lod GL_EXT_gpu_shader4 GL_ARB_instanced_arrays "
                           "GL_EXT_texture_filter_anisotropic";
  // With both --use_shader_lod and --no_shader_lod, LOD stays on; with both --limited_glsl and
  // --unlimited_glsl, the unlimited one wins; --no_vbos also takes pixel buffers off; and with no
  // options, sub-texturing and indices in video memory are on and threading is off.
  const option_case cases[] = {
      {{{"--use_shader_lod", ""}, {"--no_shader_lod", ""}}, &OGL_extensions::shad_lod_avail, 1},
      {{{"--limited_glsl", ""}, {"--unlimited_glsl", ""}}, &OGL_extensions::first_gen_shaders, 0},
      {{{"--limited_glsl", ""}}, &OGL_extensions::first_gen_shaders, 1},
      {{{"--no_vbos", ""}}, &OGL_extensions::pbo_avail, 0},
      {{{"--no_glsl", ""}}, &OGL_extensions::glsl_avail, 0},
      {{{"--no_instancing", ""}}, &OGL_extensions::instance_avail, 0},
      {{{"--no_subtex", ""}}, &OGL_extensions::subtex_avail, 0},
      {{}, &OGL_extensions::subtex_avail, 1},
      {{}, &OGL_extensions::idx_in_vram, 1},
      {{}, &OGL_extensions::threaded_avail, 0},
  };
  for (const option_case& c : cases) {
    FakeGL gl = driver_21(exts);
    FakeGLScope scope(&gl);
    for (const auto& o : c.opts) cmdline.opts[o.first] = o.second;
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.*c.flag, c.expected) << (c.opts.empty() ? "" : c.opts[0].first);
  }
}

TEST(Probe, AnisotropySwitchResetsTheLimit) {
  FakeGL gl = driver_21("GL_EXT_texture_filter_anisotropic");
  gl.floats[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 16;
  {
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    // The driver's limit of 16 goes to reno.max_aniso and into the log.
    EXPECT_EQ(reno.max_aniso, 16.0f);
    EXPECT_TRUE(contains(log.text(), "max iso filtering: 16\n")) << log.text();
  }
  FakeGLScope scope(&gl);
  cmdline.opts["--no_aniso_filtering"] = "";
  LogCapture log;
  glExt.init_extensions();
  EXPECT_EQ(glExt.aniso_avail, 0);
  // The switch both turns anisotropy off and drops the limit back to 1.
  EXPECT_EQ(reno.max_aniso, 1.0f);
}

TEST(Probe, TextureUnits) {
  {  // GLSL raises the unit count to the image units once the table is written.
    FakeGL gl = driver_21(std::string(k_glsl_exts) + "GL_ARB_fragment_program GL_ARB_vertex_program");
    gl.ints[GL_MAX_TEXTURE_IMAGE_UNITS_ARB] = 16;
    gl.ints[GL_MAX_TEXTURE_COORDS_ARB] = 8;
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    // The table logs the fixed-function count 4 with the image and coordinate counts after it, and
    // the count is raised to 16 only after the table.
    EXPECT_TRUE(contains(log.text(), "max tex units    : 4 (16/8)\n")) << log.text();
    EXPECT_EQ(reno.max_tex_units, 16);
  }
  const struct {
    const char* value;
    int units;
  } cases[] = {{"", 0}, {"3", 3}, {"many", 0}};
  // Without GLSL, --num_units sets the count: 3 gives 3, while an empty or non-numeric value gives
  // 0; image units and coordinates keep the driver's 16 and 8.
  for (const auto& c : cases) {
    FakeGL gl = driver_21("GL_ARB_fragment_program GL_ARB_vertex_program");
    gl.version = "1.5 Vendor";  // no GLSL, so no raise to the image units at the end
    gl.ints[GL_MAX_TEXTURE_IMAGE_UNITS_ARB] = 16;
    gl.ints[GL_MAX_TEXTURE_COORDS_ARB] = 8;
    FakeGLScope scope(&gl);
    cmdline.opts["--num_units"] = c.value;
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(reno.max_tex_units, c.units) << c.value;
    EXPECT_EQ(reno.max_image_units, 16);
    EXPECT_EQ(reno.max_tex_coords, 8);
  }
  {  // A driver that reports no units still has one.
    FakeGL gl = driver_21("");
    // With no answer for the unit query, the count still ends at 1.
    gl.ints.erase(GL_MAX_TEXTURE_UNITS);
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(reno.max_tex_units, 1);
  }
}

TEST(Probe, CardBuckets) {
  const struct {
    const char* exts;
    const char* vendor;
    int bucket;
    const char* name;
  } cases[] = {
      {"GL_EXT_gpu_shader4 GL_ARB_instanced_arrays", "Mesa", 3, "DX10 or 11 - With instancing"},
      {"GL_EXT_gpu_shader4", "Mesa", 2, "DX10 - No instancing"},
      {"GL_ARB_instanced_arrays", "Mesa", 1, "Later-generation DX9"},
      // The vendor workaround marks GLSL without NV_fragment_program2 as first generation.
      {"", "NVIDIA Corporation", 0, "First-generation DX9"},
  };
  for (const auto& c : cases) {
    FakeGL gl = driver_21(std::string(k_glsl_exts) + c.exts);
    gl.vendor = c.vendor;
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.card_bucket, c.bucket) << c.exts << c.vendor;
    EXPECT_TRUE(contains(log.text(), std::string("This video card is: ") + c.name + "\n"));
  }
}

TEST(Probe, RendererWorkarounds) {
  const std::string exts =
      std::string(k_glsl_exts) + "GL_EXT_gpu_shader4 GL_ARB_instanced_arrays GL_NV_fragment_program2";
  {
    FakeGL gl = driver_21(exts);
    // This NVIDIA renderer string, together with DX10-level extensions, turns instancing off.
    gl.renderer = "NVIDIA GeForce GTX 285 OpenGL Engine";
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.instance_avail, 0);
    EXPECT_TRUE(contains(log.text(),
                         "Disabling instancing for DX10 NV hw - it is software emulated.\n"));
    // The operating-system version has no answer here: its workarounds never apply.
    EXPECT_EQ(glExt.subtex_avail, 1);
    EXPECT_EQ(glExt.idx_in_vram, 1);
  }
  // Either switch keeps the workaround from taking instancing away.
  for (const char* skip : {"--no_workaround", "--use_hw_instancing"}) {
    FakeGL gl = driver_21(exts);
    gl.renderer = "NVIDIA GeForce GTX 285 OpenGL Engine";
    FakeGLScope scope(&gl);
    cmdline.opts[skip] = "";
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.instance_avail, 1) << skip;
  }
  {
    FakeGL gl = driver_21(k_glsl_exts);
    // This Intel renderer marks the shaders as first generation even with full GLSL.
    gl.renderer = "Intel GMA 950 OpenGL Engine";
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_EQ(glExt.first_gen_shaders, 1);
  }
}

TEST(Probe, CapabilityTableLines) {
  FakeGL gl = driver_21(std::string(k_glsl_exts) + "GL_ARB_multitexture");
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  const std::string t = log.text();
  // Vendor and renderer come from the scripted driver, and the texture size line reports the 8192
  // that driver_21 sets.
  for (const char* line :
       {"OpenGL Vendor    : Mesa\n", "OpenGL Render    : llvmpipe (LLVM 15.0.6, 256 bits)\n",
        "threaded_avail   : 0\ttex_clamp_avail  : 1\tadd_env_avail    : 1\n",
        "sblend_avail     : 1/1\n", "framebuffer_srgb : 0\n",
        "max texture size : 8192 (hardware limit)\n", "max point size   : 255\n",
        "idx in vram      : 1\n", "use_vsync1       : 0\n", "use_vsync2       : 0\n"})
    EXPECT_TRUE(contains(t, line)) << line << "\n---\n" << t;
}

TEST(Probe, SoftwareRendererWarnsAndGoesOn) {
  // Both renderer strings count as software: the probe warns and still returns.
  for (const char* renderer : {"Mesa GLX Indirect", "generic"}) {
    FakeGL gl = driver_21("GL_ARB_multitexture");
    gl.renderer = renderer;
    FakeGLScope scope(&gl);
    LogCapture log;
    glExt.init_extensions();
    EXPECT_TRUE(contains(log.text(), "I can not find a 3-D accelerator card")) << renderer;
  }
  FakeGL gl = driver_21("GL_ARB_multitexture");  // llvmpipe is the accelerator here
  FakeGLScope scope(&gl);
  LogCapture log;
  glExt.init_extensions();
  EXPECT_FALSE(contains(log.text(), "I can not find a 3-D accelerator card"));
}

TEST(Probe, HardwareTest) {
  {  // Forced: the warning variant, and the program goes on.
    FakeGL gl = driver_21("");
    gl.extensions = "";
    gl.version = "1.2 Old";
    FakeGLScope scope(&gl);
    cmdline.opts["--force_run"] = "";
    LogCapture log;
    glExt.init_extensions();
    const std::string t = log.text();
    EXPECT_TRUE(contains(t, "Your graphics hardware cannot support Velorn.")) << t;
    EXPECT_TRUE(contains(t, "You have used the force-run command inline option")) << t;
  }
  FakeGL gl = driver_21("");
  gl.extensions = "";
  gl.version = "1.2 Old";
  // Without the switch, the process exits with code 1; the scope is set up inside the death-test
  // statement, so the child process installs the fake driver itself.
  EXPECT_EXIT(
      {
        FakeGLScope scope(&gl);
        glExt.init_extensions();
      },
      ::testing::ExitedWithCode(1), "Your graphics hardware cannot support Velorn");
}

TEST(Probe, LateFailuresWarnOnce) {
  FakeGL gl = driver_21("");
  FakeGLScope scope(&gl);
  glExt.framebuf_avail = 1;
  glExt.frameblit_avail = 1;
  LogCapture log;
  // After two calls, blitting is off and the setup problem has been reported only once.
  glExt.framebuf_failed();
  glExt.framebuf_failed();
  EXPECT_EQ(glExt.frameblit_avail, 0);
  EXPECT_EQ(count_of(log.text(), "There was a problem setting up OpenGL."), 1);
}

TEST(Probe, TokenNames) {
  // Known tokens map to their names, and unknown ones print as 0x followed by eight lower-case hex
  // digits; a value shared by several names, such as 0, gives one fixed name, here GL_POINTS.
  EXPECT_EQ(OGL_get_token_name(0x8229), "GL_R8");
  EXPECT_EQ(OGL_get_token_name(0x8CD5), "0x00008cd5");
  EXPECT_EQ(OGL_get_token_name(0), "GL_POINTS");
  EXPECT_EQ(OGL_get_token_name(4), "GL_TRIANGLES");
  EXPECT_EQ(OGL_get_token_name(0x0500), "GL_INVALID_ENUM");
  EXPECT_EQ(OGL_get_token_name(0x0505), "GL_OUT_OF_MEMORY");
}

TEST(Probe, NameVariantsOfALookup) {
  FakeGL gl;
  FakeGLScope scope(&gl);
  gl.missing = {"glBlitFramebufferARB"};
  // Asking for the EXT name tries the ARB name first and then falls back to the EXT name, with
  // each try recorded in gl.lookups.
  EXPECT_NE(glGetProcAddress("glBlitFramebufferEXT"), nullptr);
  EXPECT_EQ(gl.lookups, (std::vector<std::string>{"glBlitFramebufferARB", "glBlitFramebufferEXT"}));
  gl.lookups.clear();
  gl.missing = {"glStencilFuncSeparateEXT", "glStencilFuncSeparateARB"};
  // When both suffixed names are missing, the bare core name is tried last.
  EXPECT_NE(glGetProcAddress("glStencilFuncSeparateEXT"), nullptr);
  EXPECT_EQ(gl.lookups, (std::vector<std::string>{"glStencilFuncSeparateARB",
                                                  "glStencilFuncSeparateEXT",
                                                  "glStencilFuncSeparate"}));
  gl.missing = {"glFoo"};
  // A missing name with no suffix gives null.
  EXPECT_EQ(glGetProcAddress("glFoo"), nullptr);
}
