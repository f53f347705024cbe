// Texture loading and upload on a real OpenGL context (offscreen): power-of-two padding, the
// resolution setting, DDS chains, mipmaps, placeholders, in-place reloads, binding, pool loads,
// the alpha mask and the interface skin.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/xmap.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "runtime/threadpool.h"
#include "textures/tex_fixture.h"
#include "textures/textures.h"
#include "support/log_capture.h"

namespace {

using namespace texfix;

// One hidden-in-offscreen window and its context for the whole program, the driver probe run
// on it, and the texture system started as the program starts it.
class GlEnv : public ::testing::Environment {
 public:
  // Each step needs the one before it: the window needs video, the context needs the window, and
  // every GL query below needs a current context. A failed ASSERT here returns from SetUp early
  // and leaves the later steps undone, so every test after it runs without a texture system.
  void SetUp() override {
    ASSERT_EQ(PLAT_video_init(), 0) << PLAT_window_error();
    PLAT_gl_request(24, 0);
    win = PLAT_window_create(0, 0, 64, 64, 0, 0);
    ASSERT_NE(win, nullptr) << PLAT_window_error();
    ctx = PLAT_gl_context_create(win, 0);
    ASSERT_NE(ctx, nullptr) << PLAT_gl_error();
    ASSERT_EQ(PLAT_gl_make_current(win, ctx), 0);
    // Entry points straight from the system library (the program finds it through its bundle).
    OGL_proc_lookup = [](const char* name) -> void* {
      // The library is opened once, on the first lookup. If it cannot be opened, every later
      // lookup returns null.
      static void* lib = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
      return lib ? dlsym(lib, name) : nullptr;
    };
    glExt.init_extensions();
    // The DDS tests upload compressed levels, so the whole program stops here unless the driver
    // reports texture compression.
    ASSERT_TRUE(glExt.tex_comp_avail);
    reno.reno_init();
    // Tests that change the resolution setting save this value and put it back.
    reno.tex_res = 5;
    THREAD_init();
    // The interface skin test decodes into scratch_array and uploads from it by name, so it must
    // point at real storage before any load.
    scratch_array = scratch_array_storage;
    tman.TEX_init();
  }
  // Both stay open for the whole program; nothing here destroys them.
  void* win = nullptr;
  void* ctx = nullptr;
};
::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new GlEnv);


// Level `level` of the texture bound to GL_TEXTURE_2D on unit 0, as RGBA bytes.
std::vector<unsigned char> read_back(int level, int* w = nullptr, int* h = nullptr) {
  // A level that does not exist reports 0 x 0, which gives an empty vector and skips the read.
  GLint lw = 0, lh = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &lw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &lh);
  if (w) *w = lw;
  if (h) *h = lh;
  std::vector<unsigned char> px((size_t)lw * lh * 4);
  // With alignment 1, GL writes rows with no gaps, so the buffer size is exactly lw * lh * 4
  // bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!px.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

GLint bound_name() {
  // This reads the binding of the active unit only, so callers switch units first to look at
  // another.
  GLint n = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &n);
  return n;
}

// An RGBA PNG of w x h whose pixel (x, y) (y from the top of the file) is r = x, g = y.
bytes ramp_png(int w, int h) {
  png_shape s;
  s.width = w;
  s.height = h;
  s.color_type = PNG_COLOR_TYPE_RGBA;
  s.gamma = 1 / 2.2;  // authored for the display: loads unchanged
  // Red wraps at 256: column 299 reads back as 299 & 255 = 43. Alpha is always 255, so every
  // loaded ramp has alpha.
  s.sample = [](int x, int y, int c) { return c == 0 ? x & 255 : c == 1 ? y & 255 : c == 2 ? 50 : 255; };
  return make_png(s);
}

// The plain PNG loads in these tests use this value. Plain 0x2, used in the DDS test, lets a DDS
// beside the PNG be chosen instead.
const int kRgbaNoDds = 0x202;

TEST(TextureLoad, OddSizedPngIsPaddedToPowersOfTwoAndKeepsItsVisibleSize) {
  LogCapture log;
  TempDir dir("texgl");
  write_file(dir / "odd.png", ramp_png(300, 200));
  const int ref = 900;
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, ref, kRgbaNoDds, 2, dir / "odd.png"), ref);
  // Each side is rounded up to the next power of two: 300 becomes 512 and 200 becomes 256. That
  // gives 512 * 256 * 4 = 524288 bytes of video memory.
  EXPECT_EQ(tman.tex_dx_tot(ref), 512);
  EXPECT_EQ(tman.tex_dy_tot(ref), 256);
  EXPECT_EQ(tman.tex_dx_vis(ref), 300);
  EXPECT_EQ(tman.tex_dy_vis(ref), 200);
  EXPECT_EQ(tman.tex_vram(ref), 512 * 256 * 4);
  EXPECT_TRUE(tman.has_alpha(ref));
  EXPECT_NE(log.text().find("has a size that is not a power of 2"), std::string::npos);
  tman.bind_ref(ref, 0, 0);
  int w = 0, h = 0;
  std::vector<unsigned char> px = read_back(0, &w, &h);
  ASSERT_EQ(w, 512);
  ASSERT_EQ(h, 256);
  // Texture row 0 is the picture's bottom row (file row 199); (x, row) = (x, 199 - row).
  const unsigned char* p = &px[((size_t)0 * 512 + 10) * 4];
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[1], 199);
  // Texture row 199 is file row 0, so green is 0. Red at column 299 wraps to 43.
  p = &px[((size_t)199 * 512 + 299) * 4];
  EXPECT_EQ(p[0], 299 & 255);
  EXPECT_EQ(p[1], 0);
  // Column 300 is the first padding texel to the right and row 200 the first above. Both must read
  // back fully transparent.
  EXPECT_EQ(px[((size_t)0 * 512 + 300) * 4 + 3], 0);  // padding is transparent
  EXPECT_EQ(px[((size_t)200 * 512 + 0) * 4 + 3], 0);
  tman.unload_texture(ref);

  // The quiet-size flag keeps the log clean.
  LogCapture quiet;
  // The same file loads again with the quiet-size flag added; the new capture must see nothing at
  // all.
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, ref, kRgbaNoDds | tex_flag_quiet_npot, 2,
                              dir / "odd.png"),
            ref);
  EXPECT_EQ(quiet.text(), "");
  tman.unload_texture(ref);
}

TEST(TextureLoad, ResolutionSettingHalvesPngAndSkipsDdsLevels) {
  TempDir dir("texgl");
  write_file(dir / "big.png", ramp_png(256, 256));
  // A DDS of the same size beside a PNG of another name.
  std::vector<unsigned char> rgba(256 * 256 * 4, 180);
  TEX_image_desc d;
  d.format = GL_RGBA;
  d.width = d.height = 256;
  ASSERT_TRUE(TEX_save_dds(dir / "chain.dds", rgba.data(), d));
  const int saved = reno.tex_res;
  // At a quarter, 256 shrinks to 64: each texel averages a 4 x 4 block of the source.
  reno.tex_res = 3;  // a quarter
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 901, kRgbaNoDds, 2, dir / "big.png"), 901);
  EXPECT_EQ(tman.tex_dx_tot(901), 64);
  EXPECT_EQ(tman.tex_dy_vis(901), 64);
  tman.bind_ref(901, 0, 0);
  std::vector<unsigned char> px = read_back(0);
  // Texel (7, 5) covers source columns 28..31, whose red mean is 29.5. The tolerance of 1 accepts
  // 29 or 30.
  EXPECT_NEAR(px[(5 * 64 + 7) * 4], 7 * 4 + 1, 1);  // mean of columns 28..31

  // No chain.png exists, but chain.dds does. The load finds it by its stem and skips top levels to
  // reach 64, so the mode is the DXT5 of an RGBA source.
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 902, 0x2 | tex_flag_mipmap, 2, dir / "chain.png"),
            902);
  EXPECT_EQ(tman.tex_mode(902), GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
  EXPECT_EQ(tman.tex_dx_tot(902), 64);
  EXPECT_EQ(tman.tex_dx_vis(902), 64);
  EXPECT_GT(tman.tex_vram(902), 0);
  // With full resolution the whole chain is uploaded.
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 903, 0x2 | tex_flag_mipmap | tex_flag_full_res, 2,
                              dir / "chain"),
            903);
  EXPECT_EQ(tman.tex_dx_tot(903), 256);
  reno.tex_res = saved;
  for (int r : {901, 902, 903}) tman.unload_texture(r);
}

TEST(TextureLoad, DdsIsPreferredOnlyWhenAllowed) {
  TempDir dir("texgl");
  write_file(dir / "sky.png", ramp_png(8, 8));
  std::vector<unsigned char> rgb(8 * 8 * 3, 90);
  TEX_image_desc d;
  d.format = GL_RGB;
  d.width = d.height = 8;
  ASSERT_TRUE(TEX_save_dds(dir / "sky.dds", rgb.data(), d));
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 904, 0x2, 2, dir / "sky.png"), 904);
  // The RGB source was saved as DXT1, and this mode shows the DDS won over the PNG.
  EXPECT_EQ(tman.tex_mode(904), GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 905, 0x2 | tex_flag_no_dds, 2, dir / "sky.png"), 905);
  EXPECT_EQ(tman.tex_mode(905), GL_RGBA);
  const int saved = reno.comp_texes;
  // With compressed textures turned off, the DDS is ignored even though the flags allow it. The
  // setting is restored straight after.
  reno.comp_texes = 0;
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 906, 0x2, 2, dir / "sky.png"), 906);
  EXPECT_EQ(tman.tex_mode(906), GL_RGBA);
  reno.comp_texes = saved;
  // A DDS without a mip chain counts as unreadable.
  write_file(dir / "flat.dds", make_dds(8, 8, "DXT1", 0x4, 0, 0, 32));
  // A failed load returns 0 rather than the ref, and sets the error flag.
  EXPECT_EQ(tman.load_texture(tex_fail_quiet, 907, 0x2, 2, dir / "flat.dds"), 0);
  EXPECT_TRUE(tman.tex_err(907));
  for (int r : {904, 905, 906, 907}) tman.unload_texture(r);
}

TEST(TextureLoad, MissingFilesBindTheBlankTextureInEveryQuietMode) {
  LogCapture log;
  // Every mode except alert must return 0 but still mark the ref loaded, so that binding it gives
  // the blank texture, GL name 3.
  for (int mode : {tex_fail_quiet, tex_fail_scene, tex_fail_plane, tex_fail_instl}) {
    EXPECT_EQ(tman.load_texture(mode, 908, kRgbaNoDds, 2, "/no/such/dir/x.png"), 0) << mode;
    EXPECT_TRUE(tman.tex_err(908));
    EXPECT_TRUE(tman.tex_loaded(908));
    tman.bind_ref(908, 0, 0);
    EXPECT_EQ(bound_name(), 3) << mode;
    tman.unload_texture(908);
  }
  // Only the scene and plane failures are checked here. The mute calls run after all four modes
  // have failed once.
  EXPECT_TRUE(tman.has_scene_load_fail());
  EXPECT_TRUE(tman.has_plane_load_fail());
  tman.mute_scene_load_fail();
  tman.mute_plane_load_fail();
  tman.mute_instl_load_fail();
  // A damaged PNG is a missing picture too, never the end of the program.
  TempDir dir("texgl");
  bytes cut = ramp_png(16, 16);
  // Half a PNG makes libpng fail partway through decoding. The load must report an error rather
  // than crash.
  cut.resize(cut.size() / 2);
  write_file(dir / "cut.png", cut);
  EXPECT_EQ(tman.load_texture(tex_fail_quiet, 908, kRgbaNoDds, 2, dir / "cut.png"), 0);
  EXPECT_TRUE(tman.tex_err(908));
  tman.unload_texture(908);
}

TEST(TextureLoad, MissingFileWithTheAlertModeEndsTheProgram) {
  // The statement runs in a child process inside a fresh folder; the regex must match the alert
  // text that the child prints before it dies.
  TEX_EXPECT_ALERT_DEATH(tman.load_texture(tex_fail_alert, 909, kRgbaNoDds, 2, "/no/such.png"),
                         "Trying to load a texture that you do not have!");
}

TEST(TextureLoad, MipmapsFromTheDriverOrByHalving) {
  TempDir dir("texgl");
  write_file(dir / "m.png", ramp_png(8, 8));
  // Driver mipmap generation is assumed to be present, so the first load below can take that path.
  ASSERT_TRUE(glExt.automini_avail);
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 910, kRgbaNoDds | tex_flag_mipmap, 2, dir / "m.png"),
            910);
  tman.bind_ref(910, 0, 0);
  GLint gen = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &gen);
  EXPECT_EQ(gen, 1);
  int w = 0;
  read_back(3, &w);
  // 8 x 8 halves to 4, 2 and then 1, so level 3 is the last level of the chain.
  EXPECT_EQ(w, 1);  // the driver made the chain down to 1 x 1
  GLint min = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
  EXPECT_EQ(min, GL_LINEAR_MIPMAP_LINEAR);

  // With the sized flag, the driver generates nothing and the levels are built by halving on the
  // CPU.
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 911,
                              kRgbaNoDds | tex_flag_mipmap | tex_flag_sized, 2, dir / "m.png"),
            911);
  tman.bind_ref(911, 0, 0);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &gen);
  EXPECT_EQ(gen, 0);
  std::vector<unsigned char> l1 = read_back(1, &w);
  ASSERT_EQ(w, 4);
  // Red is x, so level-1 texel 0 averages columns 0 and 1 over two rows: (0 + 1 + 0 + 1) / 4 = 0.
  // Texel 1 gives (2 + 3 + 2 + 3) / 4 = 2.
  EXPECT_EQ(l1[0], (0 + 1 + 0 + 1) / 4);  // red = x: mean of columns 0 and 1
  EXPECT_EQ(l1[4], (2 + 3 + 2 + 3) / 4);
  read_back(3, &w);
  EXPECT_EQ(w, 1);
  tman.unload_texture(910);
  tman.unload_texture(911);
}

TEST(TextureLoad, ReloadOfTheSameSizeKeepsTheName) {
  TempDir dir("texgl");
  write_file(dir / "a.png", ramp_png(16, 16));
  png_shape s;
  s.width = s.height = 16;
  s.color_type = PNG_COLOR_TYPE_RGBA;
  s.gamma = 1 / 2.2;
  s.sample = [](int, int, int) { return 77; };
  write_file(dir / "b.png", make_png(s));
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 912, kRgbaNoDds, 2, dir / "a.png"), 912);
  // Both files are 16 x 16, so the second load must upload into the same GL texture rather than
  // make a new one.
  const uint32_t name = tman.get_known_obj(912)->gl_name;
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 912, kRgbaNoDds, 2, dir / "b.png"), 912);
  EXPECT_EQ(tman.get_known_obj(912)->gl_name, name);
  tman.bind_ref(912, 0, 0);
  EXPECT_EQ(read_back(0)[0], 77);
  tman.unload_texture(912);
  // Unloading the ref deletes its GL texture, so the name no longer counts as a texture.
  EXPECT_FALSE(glIsTexture(name));
}

TEST(TextureObjects, BlankNameIsNeverDeletedAndQueuedNamesAreDeletedByTheDrain) {
  TEX_obj* blank = new TEX_obj(77, 3, "fake blank", 1, tex_fail_quiet);
  delete blank;
  // Name 3 is the blank texture's, so destroying any object that holds it must leave the GL
  // texture alive.
  EXPECT_TRUE(glIsTexture(3));
  GLuint n = 0;
  glGenTextures(1, &n);
  // A name from glGenTextures only becomes a texture once it is bound, so glIsTexture would be
  // false without this bind.
  glBindTexture(GL_TEXTURE_2D, n);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The binds above went around the cache, so the cache is reset to keep later tests consistent.
  TEX_reset_bind();
  ASSERT_TRUE(glIsTexture(n));
  UTL_message_queue_write(TEX_obj::sKillQueue, (uintptr_t)n);
  TEX_obj::delete_some_texes();
  EXPECT_FALSE(glIsTexture(n));
}

TEST(TextureObjects, PoolThreadDecodesAndTheMainThreadUploads) {
  TempDir dir("texgl");
  write_file(dir / "q.png", ramp_png(32, 32));
  // A missing path still returns an object, which lets the test point it at the real file before
  // queueing the load.
  TEX_obj* o = tman.load_texture_obj(tex_fail_quiet, kRgbaNoDds, 2, dir / "q-missing.png");
  ASSERT_NE(o, nullptr);
  o->change_path(dir / "q.png", tex_fail_quiet);
  {
    UTL_threadpool pool(1);
    o->queue_load(&pool);
    // This waits up to 500 polls of 10 ms, about 5 s, for the pool to finish. Leaving the block
    // then destroys the pool.
    for (int i = 0; i < 500 && pool.empty() == 0; ++i) usleep(10000);
  }
  // Decoded on the pool thread; nothing was uploaded there.
  EXPECT_EQ(o->queued.load(), 1);
  EXPECT_EQ(o->vram, 0);
  // Draining on the main thread uploads the decoded pixels, clears queued and sets the size and
  // video memory.
  TEX_obj::delete_some_texes();
  EXPECT_EQ(o->queued.load(), 0);
  EXPECT_EQ(o->ref_count.load(), 1);
  EXPECT_EQ(o->dx_tot, 32);
  EXPECT_GT(o->vram, 0);
  tman.bind_ref(o->ref, 0, 0);
  // Texture row 31 is file row 0, so texel (5, 31) has red 5.
  EXPECT_EQ(read_back(0)[(31 * 32 + 5) * 4], 5);
  o->release_kill();
}

TEST(TextureBinding, CacheUnitsAndModes) {
  GLuint names[2];
  glGenTextures(2, names);
  TEX_reset_bind();
  TEX_bind_ref((int)names[0], 2, 0, GL_TEXTURE_2D);
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  // The bind leaves unit 0 active afterwards, even though it bound on unit 2.
  EXPECT_EQ(active, GL_TEXTURE0);
  glActiveTexture(GL_TEXTURE2);
  EXPECT_EQ(bound_name(), (GLint)names[0]);
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  // Mode 0 leaves the unit in GL_MODULATE.
  EXPECT_EQ(mode, GL_MODULATE);
  // Behind the cache's back: a matching bind does not repair it, a reset does.
  glBindTexture(GL_TEXTURE_2D, names[1]);
  glActiveTexture(GL_TEXTURE0);
  // The cache still records names[0] on unit 2, so this bind is skipped and names[1] stays bound.
  TEX_bind_ref((int)names[0], 2, 0, GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE2);
  EXPECT_EQ(bound_name(), (GLint)names[1]);
  glActiveTexture(GL_TEXTURE0);
  TEX_reset_bind();
  // After the reset, the cache knows nothing, so this bind reaches GL and sets the new mode as
  // well.
  TEX_bind_ref((int)names[0], 2, GL_REPLACE, GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE2);
  EXPECT_EQ(bound_name(), (GLint)names[0]);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_REPLACE);
  glActiveTexture(GL_TEXTURE0);
  // A combiner preset.
  TEX_bind_ref((int)names[0], 0, 24, GL_TEXTURE_2D);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_COMBINE);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &mode);
  EXPECT_EQ(mode, GL_INTERPOLATE);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_SRC2_RGB, &mode);
  EXPECT_EQ(mode, GL_TEXTURE);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_OPERAND2_RGB, &mode);
  EXPECT_EQ(mode, GL_SRC_ALPHA);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  TEX_set_tint(0, 0.25f, 0.5f, 0.75f, 1.0f);
  float c[4] = {};
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  // Unit numbers start at 0, so max_tex_units is one past the last unit. The call must leave all
  // GL state as it was.
  TEX_set_blend_level(reno.max_tex_units, 0.9f);  // no such unit: nothing happens
  glDeleteTextures(2, names);
  TEX_reset_bind();
}

TEST(TextureBindingDeath, UnitsBeyondTheCacheAreRefused) {
  // Unit 16 lies beyond the bind cache, so the call must stop the program with this alert.
  TEX_EXPECT_ALERT_DEATH(TEX_bind_ref(5, 16, 0, GL_TEXTURE_2D), "Texture unit out of range!");
}

TEST(TextureTools, AlphaMaskFromTheRedChannel) {
  std::vector<unsigned char>* px = new std::vector<unsigned char>(4 * 4 * 4, 0);
  // The red channel steps by 16 per pixel: 0, 16, …, 240. Every other channel starts at 0.
  for (int i = 0; i < 16; ++i) (*px)[i * 4] = (unsigned char)(i * 16);
  unsigned char* buf = static_cast<unsigned char*>(std::malloc(px->size()));
  std::memcpy(buf, px->data(), px->size());
  ASSERT_EQ(tman.load_texture_mem_idx(913, 0x2, buf, 4, 4, "mask"), 913);
  TEX_make_alpha_mask(913, 0);
  tman.bind_ref(913, 0, 0);
  std::vector<unsigned char> back = read_back(0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(back[i * 4], 0);
    // Each alpha is 255 minus the source red, and red itself must read back as 0.
    EXPECT_EQ(back[i * 4 + 3], 255 - i * 16) << i;
  }
  delete px;
  tman.unload_texture(913);
}

TEST(TextureTools, LoadAnyChoosesByFirstBytesAndTriesPngThenBmp) {
  TempDir dir("texgl");
  write_file(dir / "pic.bmp", make_bmp(2, 2, [](int, int) { return bgr{1, 2, 3}; }));
  unsigned char* buf = nullptr;
  TEX_image_desc d;
  // No pic.tga exists; the last argument lets another file with the same stem be used, and pic.bmp
  // is found there.
  EXPECT_TRUE(TEX_load_any_ext(dir / "pic.tga", buf, GL_RGBA, 0, 0, 1, d));
  EXPECT_EQ(d.width, 2);
  std::free(buf);
  buf = nullptr;
  write_file(dir / "pic.png", ramp_png(3, 1));
  EXPECT_TRUE(TEX_load_any_ext(dir / "pic", buf, GL_RGBA, 0, 0, 0, d));
  EXPECT_EQ(d.width, 3);
  std::free(buf);
  buf = nullptr;
  // Without a matching file the plain loader returns 0.
  EXPECT_EQ(TEX_load_any(dir / "nothing.png", buf, GL_RGBA, 0, 0, 0, d), 0);
  TEX_EXPECT_ALERT_DEATH(TEX_load_any_ext(std::string(500, 'a'), buf, GL_RGBA, 0, 0, 0, d),
                         "String too long!");
}

TEST(TextureSkin, InterfaceImageUploadsAndReadsBack) {
  xmap_class map("RESOURCE:interface.png", 0, 0);
  // Without the resource the test is skipped, not failed.
  if (!map.begin) GTEST_SKIP() << "the generated interface image is not in the resources";
  TEX_image_desc d;
  unsigned char* buf = scratch_array;
  ASSERT_EQ(TEX_load_png("RESOURCE:interface.png", map, buf, GL_RGBA, 0, 0, 0, 1, d, nullptr), 1);
  // The decoded bytes are copied out before the upload, because the upload reads from
  // scratch_array itself.
  std::vector<unsigned char> decoded(scratch_array, scratch_array + (size_t)d.width * d.height * 4);
  scratch_dx = d.width;
  scratch_dy = d.height;
  // The path names the scratch buffer, and scratch_dx and scratch_dy give it its size.
  ASSERT_EQ(tman.load_texture(tex_fail_quiet, 1020, 524866, 2, "scratch_array-interface"), 1020);
  EXPECT_EQ(tman.tex_dx_tot(1020), d.width);
  tman.bind_ref(1020, 0, 0);
  GLint f = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &f);
  EXPECT_EQ(f, GL_NEAREST);
  // The bytes must come back exactly as decoded, with no padding, since the width was already a
  // power of two.
  EXPECT_EQ(read_back(0), decoded);

  // The map and the background load as start-up loads them.
  ASSERT_EQ(tman.load_texture(tex_fail_alert, 1024, 590402, 2, "RESOURCE:map.png"), 1024);
  ASSERT_EQ(tman.load_texture(tex_fail_alert, 1025, 590401, 2, "RESOURCE:background.png"), 1025);
  EXPECT_GT(tman.tex_vram(1024), 0);
  // The map keeps an alpha channel and the background has none; both are loaded as start-up loads
  // them.
  EXPECT_TRUE(tman.has_alpha(1024));
  EXPECT_FALSE(tman.has_alpha(1025));
  EXPECT_GE(tman.tex_dx_vis(1025), 512);
  for (int r : {1020, 1024, 1025}) tman.unload_texture(r);
}

}  // namespace
