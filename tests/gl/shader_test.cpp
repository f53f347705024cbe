// Shader sources without a GL context: include expansion against a private shader folder, the
// stage headers and platform prefix from the capability flags, and the variant ids and prefixes
// of shader families.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/xmap.h"
#include "gl/gl_fixture.h"
#include "gl/shader.h"
#include "gl/shader_variants.h"
#include "runtime/resource.h"

namespace {

// A resources folder of its own whose "shaders/" holds the given files; the program's resources
// come back when it goes.
class ShaderFolder {
 public:
  ShaderFolder() : dir_(make_temp_dir("shaders")) {
    run_command("mkdir -p '" + dir_ + "/shaders'");
    UTL_resource_set_folder(dir_);
  }
  ~ShaderFolder() {
    UTL_resource_set_folder("");
    run_command("rm -rf '" + dir_ + "'");
  }
  void put(const std::string& name, const std::string& text) {
    write_text_file(dir_ + "/shaders/" + name, text);
  }
  std::string expand(const std::string& name, int depth = 10) {
    xmap_class file(OGL_shader_folder() + name);
    std::string out;
    OGL_shader::do_glsl_substitutions(file, out, depth);
    return out;
  }

 private:
  std::string dir_;
};

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ShaderIncludes, ExpandsDirectivesAsWritten) {
  ShaderFolder f;
  f.put("a.glsl", "A1\n");
  f.put("b.glsl", "B[#include \"a.glsl\"]B");
  f.put("empty.glsl", "");
  struct {
    const char* main;
    const char* expanded;
  } cases[] = {
      // The directive up to its closing quote is replaced; the rest of the line stays.
      {"x #include \"a.glsl\" tail\ny", "x A1\n tail\ny"},
      // Nested includes expand at every level.
      {"#include \"b.glsl\"", "B[A1\n]B"},
      // Other spellings are not directives.
      {"#include\"a.glsl\" #include  \"a.glsl\"", "#include\"a.glsl\" #include  \"a.glsl\""},
      // A missing or empty file leaves its directive; later directives still expand.
      {"#include \"nope.glsl\" #include \"empty.glsl\" #include \"a.glsl\"",
       "#include \"nope.glsl\" #include \"empty.glsl\" A1\n"},
      // Directives inside comments are found too.
      {"// #include \"a.glsl\"", "// A1\n"},
  };
  for (const auto& c : cases) {
    f.put("main.glsl", c.main);
    EXPECT_EQ(f.expand("main.glsl"), c.expanded) << c.main;
  }
}

TEST(ShaderIncludes, AnUnclosedQuoteStopsTheRestOfTheFile) {
  LogCapture log;
  ShaderFolder f;
  f.put("a.glsl", "A");
  f.put("main.glsl", "#include \"a.glsl\" mid #include \"a.glsl");
  EXPECT_EQ(f.expand("main.glsl"), "A mid #include \"a.glsl");
  EXPECT_NE(log.text().find("Aborted #include directive because there was no closign quote.\n"),
            std::string::npos)
      << log.text();

  // A quote left open swallows the next directive's opening quote: the name is then the text
  // between them, no such file exists, and the well-formed directive after it is never seen.
  f.put("main.glsl", "#include \"a.glsl #include \"a.glsl\"");
  EXPECT_EQ(f.expand("main.glsl"), "#include \"a.glsl #include \"a.glsl\"");
}

TEST(ShaderIncludes, AnIncludeLoopStopsAfterTenLevelsWithOneLogLine) {
  LogCapture log;
  ShaderFolder f;
  f.put("self.glsl", "A#include \"self.glsl\"B");
  const std::string out = f.expand("self.glsl");
  // Ten expansions around the innermost copy, which keeps its directive.
  EXPECT_EQ(out, std::string(11, 'A') + "#include \"self.glsl\"" + std::string(11, 'B'));
  const std::string line =
      "Aborted #include directive because self.glsl is part of an include-infinite loop, or at "
      "least too many includes.\n";
  EXPECT_EQ(occurrences(log.text(), line), 1u) << log.text();

  // A depth of 0 expands nothing at all.
  f.put("main.glsl", "#include \"self.glsl\" and more");
  EXPECT_EQ(f.expand("main.glsl", 0), "#include \"self.glsl\" and more");
}

TEST(ShaderSources, StageHeadersAndPlatformPrefixFollowTheDriver) {
  const OGL_extensions saved = glExt;
  glExt.glsl_level = 110;
  glExt.gpu_shad4_avail = 0;
  glExt.shad_lod_avail = 0;
  glExt.first_gen_shaders = 0;
  EXPECT_EQ(OGL_shader_platform_prefix(false),
            "#define APL 0\n#define IBM 0\n#define LIN 1\n#define LIMITED 0\n"
            "#define HAS_GSHADER 0\n");
  EXPECT_EQ(OGL_shader_stage_header(0), "#define VSHADER 1\n#define GSHADER 0\n#define FSHADER 0\n");
  // Below GLSL 1.20 no version line, except on a geometry stage, which needs it.
  EXPECT_EQ(OGL_shader_stage_header(1).rfind("#version 120\n#extension GL_EXT_geometry_shader4", 0),
            0u);
  EXPECT_EQ(OGL_shader_stage_header(2),
            "#define texture2DGradARB(a,b,c,d) texture2D(a,b)\n"
            "#define shadow2DGradARB(a,b,c,d) shadow2D(a,b)\n"
            "#define VSHADER 0\n#define GSHADER 0\n#define FSHADER 1\n");

  glExt.glsl_level = 120;
  glExt.first_gen_shaders = 1;
  glExt.shad_lod_avail = 1;
  EXPECT_NE(OGL_shader_platform_prefix(true).find("#define LIMITED 1\n#define HAS_GSHADER 1\n"),
            std::string::npos);
  EXPECT_EQ(OGL_shader_stage_header(0).rfind("#version 120\n#define VSHADER 1\n", 0), 0u);
  EXPECT_EQ(OGL_shader_stage_header(2),
            "#version 120\n#extension GL_ARB_shader_texture_lod : enable\n"
            "#define VSHADER 0\n#define GSHADER 0\n#define FSHADER 1\n");
  // GPU shader 4 wins over the texture-lod extension.
  glExt.gpu_shad4_avail = 1;
  EXPECT_NE(OGL_shader_stage_header(2).find(
                "#extension GL_EXT_gpu_shader4 : enable\n"
                "#define texture2DGradARB(a,b,c,d) texture2DGrad(a,b,c,d)\n"),
            std::string::npos);
  EXPECT_EQ(OGL_shader_stage_header(2).find("shader_texture_lod"), std::string::npos);
  glExt = saved;
}

// ---------------------------------------------------------------- variant ids

TEST(ShaderVariants, LegacyIdsAreMixedRadixWithFogLowest) {
  OGL_shader_conditional legacy("legacy.glsl", nullptr, "legacy.glsl", nullptr, nullptr, kSyms,
                                nullptr);
  EXPECT_EQ(legacy.variant_count(), 24u);
  struct {
    int32_t fog, units, gamma, lit;
    uint64_t id;
  } cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {1, 1, 0, 0, 3},
               {0, 0, 1, 0, 6}, {0, 0, 0, 1, 12}, {1, 2, 1, 1, 23}};
  for (const auto& c : cases) {
    const int32_t flags[4] = {c.fog, c.units, c.gamma, c.lit};
    EXPECT_EQ(legacy.id_from_flags(flags), c.id) << c.fog << c.units << c.gamma << c.lit;
  }
  // Every id comes back to the values it was made from.
  for (uint64_t id = 0; id < 24; ++id) {
    int32_t flags[4] = {-1, -1, -1, -1};
    legacy.flags_from_id(id, flags);
    EXPECT_TRUE(legacy.flags_in_range(flags)) << id;
    EXPECT_EQ(legacy.id_from_flags(flags), id);
  }
  // Three texture units would land on the id of one unit with gamma: such values are caught.
  const int32_t three_units[4] = {0, 3, 0, 0}, gamma[4] = {0, 0, 1, 0};
  EXPECT_EQ(legacy.id_from_flags(three_units), legacy.id_from_flags(gamma));
  EXPECT_FALSE(legacy.flags_in_range(three_units));
  const int32_t negative[4] = {0, -1, 0, 0};
  EXPECT_FALSE(legacy.flags_in_range(negative));
  EXPECT_TRUE(legacy.variants.empty());  // nothing is built until bound
}

TEST(ShaderVariants, PrefixesHoldTheFamilyPrefixAndOneDefinePerConditional) {
  OGL_shader_conditional legacy("legacy.glsl", nullptr, "legacy.glsl", nullptr, nullptr, kSyms,
                                nullptr);
  EXPECT_EQ(legacy.variant_prefix(3),
            "#define FOG 1\n#define NUM_TU 1\n#define GAMMA 0\n#define LIT 0\n");

  // No conditionals: a single id 0 whose prefix is the family's own.
  OGL_shader_conditional plain("v.glsl", nullptr, "f.glsl", nullptr, nullptr, nullptr,
                               "#define X 1\n");
  EXPECT_EQ(plain.variant_count(), 1u);
  EXPECT_EQ(plain.id_from_flags(nullptr), 0u);
  EXPECT_EQ(plain.variant_prefix(0), "#define X 1\n");

  // A family prefix near the old 2,048-byte limit keeps every define line whole.
  const OGL_conditional_t many[] = {{"ALPHA_TEST", 2}, {"SHADOWS", 4}, {"DETAIL", 3},
                                    {nullptr, 0}};
  const std::string big = "// " + std::string(2030, 'x') + "\n";
  OGL_shader_conditional long_family("v.glsl", nullptr, "f.glsl", nullptr, nullptr, many,
                                     big.c_str());
  const int32_t flags[3] = {1, 3, 2};
  EXPECT_EQ(long_family.variant_prefix(long_family.id_from_flags(flags)),
            big + "#define ALPHA_TEST 1\n#define SHADOWS 3\n#define DETAIL 2\n");
}
