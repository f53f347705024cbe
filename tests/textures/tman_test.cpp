// The texture manager's table rules, sharing by path, reference counting, failure flags and
// queued loads, on images that are missing (no OpenGL needed: a missing image never uploads).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "runtime/globals.h"
#include "runtime/threadpool.h"
#include "textures/tex_fixture.h"
#include "textures/tman.h"
#include "support/log_capture.h"

namespace {


// The flags value used by every load here that is expected to succeed; TmanDeath shows that 0x200
// and 0x400000 are rejected, so the flag bits are checked even when the file is missing.
const int kRgbNoDds = 0x201;

// A manager leaves the objects it still holds when it goes (the program's one lives until the
// process ends). A test's own manager gives them back here, so that the leak checker of the
// sanitizer build reports only real leaks.
void drop_textures(tman_class& m) {
  // Each slot index is visited because the two kinds of reference are handed back differently:
  // fixed refs through unload_texture, and dynamic refs by releasing until the count reaches 0.
  for (int r = 0; r < (int)m.slots.size(); ++r) {
    TEX_obj* o = m.slots[r];
    if (!o) continue;
    // Calling unload_texture on a dynamic ref would raise the "should be released, not unloaded"
    // alert shown in TmanDeath, so only refs up to tex_ref_last_fixed take this path.
    if (r <= tex_ref_last_fixed)
      m.unload_texture(r);
    else
      while (o->ref_count.load() > 0) o->release_suspend();
  }
  // Dynamic objects released to 0 stay in their slots until a purge, so the purge must run before
  // every slot can be expected to be null.
  m.purge_unused_texes();
  for (TEX_obj* o : m.slots) EXPECT_EQ(o, nullptr);
}

// Each "name/.." pair is collapsed only where a "/" precedes the name, and this repeats, so
// "a/b/c/../../d" loses "c/.." and then "b/.." to become "a/d".
TEST(TmanPaths, NormalisationAndHash) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a/b/../c", "a/c"},
      {"dir/sub/../x.png", "dir/x.png"},
      {"a/b/c/../../d", "a/d"},
      {"../x.png", "../x.png"},      // a leading "../" stays
      {"/../x.png", "/../x.png"},    // and so does "/../"
      {"a/../b", "a/../b"},          // no "/" before the match: nothing to remove
      {"plain.png", "plain.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(tman_normalise_path(c.in), c.out) << c.in;
  tman_path_hash h;
  // With 'a' = 97 and 'b' = 98 this is 5*97 + 98 = 583.
  EXPECT_EQ(h("ab"), (size_t)(5 * 'a' + 'b'));
  // Bytes are taken as signed chars: 0xFF adds -1.
  EXPECT_EQ(h(std::string("\xff", 1)), (size_t)-1);
}

TEST(TmanRefs, DynamicLoadsShareOnePathAndCount) {
  LogCapture log;
  tman_class m;
  const int r1 = m.load_texture(tex_fail_quiet, 0, kRgbNoDds, 2, "nowhere/sub/../x.png");
  // Both spellings normalise to "nowhere/x.png", so this load finds the existing object, returns
  // the same ref and raises its count to 2.
  const int r2 = m.load_texture(tex_fail_quiet, 0, kRgbNoDds, 2, "nowhere/x.png");
  EXPECT_EQ(r1, tex_ref_first_dynamic);
  EXPECT_EQ(r2, r1);
  TEX_obj* o = m.get_known_obj(r1);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ref_count.load(), 2);
  EXPECT_EQ(o->path, "nowhere/x.png");
  EXPECT_TRUE(m.tex_err(r1));  // the placeholder: loaded, no video memory
  EXPECT_EQ(m.tex_dx_tot(r1), 2.0f);
  const int r3 = m.load_texture(tex_fail_quiet, 0, kRgbNoDds, 2, "nowhere/y.png");
  // A different path takes the next free dynamic slot.
  EXPECT_EQ(r3, r1 + 1);
  EXPECT_EQ(log.text(), "");  // the quiet fail mode writes nothing

  // Released to 0 the object waits in its slot until the purge.
  EXPECT_EQ(o->release_suspend(), 1);
  // release_suspend returns the count after the decrement, which goes 2, then 1, then 0.
  EXPECT_EQ(o->release_suspend(), 0);
  EXPECT_TRUE(m.tex_exists(r1));
  m.purge_unused_texes();
  EXPECT_FALSE(m.tex_exists(r1));
  EXPECT_TRUE(m.tex_exists(r3));
  // The freed slot and the path are handed out afresh.
  EXPECT_EQ(m.load_texture(tex_fail_quiet, 0, kRgbNoDds, 2, "nowhere/z.png"), r1);
  EXPECT_EQ(m.get_known_obj(r1)->ref_count.load(), 1);
  drop_textures(m);
}

TEST(TmanRefs, FixedSlotsReloadInPlaceAndKeepTheirFlags) {
  LogCapture log;
  tman_class m;
  // With a manual ref the call returns 0 rather than the ref, and the table grows to manual_ref +
  // 1 slots, giving 1064; 1063 is the highest ref accepted, and 1064 raises an alert.
  EXPECT_EQ(m.load_texture(tex_fail_quiet, 1063, kRgbNoDds, 2, "gone-a.png"), 0);
  TEX_obj* o = m.get_known_obj(1063);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(m.slots.size(), 1064u);
  // Reloading a fixed slot keeps the same object and its first flags; only the path is replaced.
  EXPECT_EQ(m.load_texture(tex_fail_scene, 1063, 0x242, 2, "gone-b.png"), 0);
  EXPECT_EQ(m.get_known_obj(1063), o);
  EXPECT_EQ(o->flags, kRgbNoDds);
  EXPECT_EQ(o->path, "gone-b.png");
  // An empty path still returns 0 but leaves the slot empty.
  EXPECT_EQ(m.load_texture(tex_fail_quiet, 5, kRgbNoDds, 2, ""), 0);
  EXPECT_FALSE(m.tex_exists(5));

  m.unload_texture(1063);
  EXPECT_FALSE(m.tex_exists(1063));
  // Unloading an empty or negative ref does nothing, and queries on unknown refs return 0 or "".
  m.unload_texture(-1);    // nothing there: nothing happens
  m.unload_texture(1000);
  EXPECT_EQ(m.tex_dx_vis(1000), 0.0f);
  EXPECT_EQ(m.get_path(99999), "");
}

TEST(TmanFailModes, MissingFilesReportByMode) {
  LogCapture log;
  tman_class m;
  // Install failures are reported through the global manager's flags.
  const bool had = tman.has_instl_load_fail();
  m.load_texture(tex_fail_quiet, 10, kRgbNoDds, 2, "absent.png");
  EXPECT_EQ(log.text(), "");
  // In install mode a missing file is logged and the failure is recorded on the global tman, not
  // on m.
  m.load_texture(tex_fail_instl, 11, kRgbNoDds, 2, "absent.png");
  EXPECT_NE(log.text().find("WARNING: we are missing the texture: absent.png.\n"),
            std::string::npos);
  EXPECT_TRUE(tman.has_instl_load_fail() || had);
  tman.mute_instl_load_fail();
  EXPECT_FALSE(tman.has_instl_load_fail());
  drop_textures(m);
}

TEST(TmanFailModes, FailureFlagsAreStickyAndMutedForGood) {
  tman_class m;
  EXPECT_FALSE(m.has_scene_load_fail());
  m.got_scene_load_fail();
  EXPECT_TRUE(m.has_scene_load_fail());
  EXPECT_FALSE(m.has_plane_load_fail());
  m.reset_scene_load_fail();
  EXPECT_FALSE(m.has_scene_load_fail());
  m.got_scene_load_fail();
  m.mute_scene_load_fail();
  EXPECT_FALSE(m.has_scene_load_fail());
  m.reset_scene_load_fail();
  m.got_scene_load_fail();
  // Once a category is muted, got_ no longer sets it even after a reset; the plane category is
  // unaffected.
  EXPECT_FALSE(m.has_scene_load_fail());  // nothing clears a muted category
  m.got_plane_load_fail();
  EXPECT_TRUE(m.has_plane_load_fail());
}

TEST(TmanScale, ResolutionSettingAndFlags) {
  tman_class m;
  // reno.tex_res is global, so it is restored at the end for other tests.
  const int saved = reno.tex_res;
  struct Case {
    int setting;
    float ratio;
  } cases[] = {{0, 1 / 32.f}, {1, 1 / 16.f}, {2, 1 / 8.f}, {3, 1 / 4.f}, {4, 1 / 2.f},
               {5, 1}, {6, 1}, {-1, 1}};
  for (const Case& c : cases) {
    reno.tex_res = c.setting;
    EXPECT_FLOAT_EQ(m.scale_rat(), c.ratio) << c.setting;
  }
  // get_scale: the setting, the flags, at least one pixel each way.
  struct ScaleCase {
    int setting, flags, w, h;
    float want;
    int vis_w, vis_h;
  } scales[] = {
      {3, 1, 1024, 1024, 0.25f, 256, 256},
      {3, 1 | tex_flag_full_res, 1024, 1024, 1, 1024, 1024},
      {3, 1 | tex_flag_double_res, 1024, 512, 0.5f, 512, 256},
      {3, 1 | tex_flag_half_res, 1024, 512, 0.125f, 128, 64},
      {0, 1, 2, 2, 0.5f, 1, 1},           // 1/32 of 2 pixels: one pixel each way
      {0, 1, 64, 4, 0.25f, 16, 1},
  };
  for (const ScaleCase& c : scales) {
    reno.tex_res = c.setting;
    TEX_obj o(tex_ref_first_dynamic, 0, "x.png", c.flags, tex_fail_quiet);
    EXPECT_FLOAT_EQ(o.get_scale(1.0f, c.w, c.h), c.want) << c.w << "x" << c.h << " " << c.flags;
    EXPECT_EQ(o.dx_vis, c.vis_w);
    EXPECT_EQ(o.dy_vis, c.vis_h);
  }
  reno.tex_res = saved;
}

TEST(TmanQueue, QueuedLoadHoldsOneReferenceUntilItRan) {
  LogCapture log;
  tman_class m;
  TEX_obj* o = m.load_texture_obj(tex_fail_quiet, kRgbNoDds, 2, "queue/missing.png");
  ASSERT_NE(o, nullptr);
  // With no worker threads, a queued job runs only when this thread calls help_a_bit.
  UTL_threadpool pool(0);
  // queue_load takes its own reference (count 1 to 2) and sets queued to 1; the second call sees
  // queued already set and returns.
  o->queue_load(&pool);
  o->queue_load(&pool);  // already queued: nothing more
  EXPECT_EQ(o->ref_count.load(), 2);
  EXPECT_EQ(o->queued.load(), 1);
  // While queued, a release to "no users" leaves it to the purge, which must not take it.
  EXPECT_EQ(o->release_suspend(), 1);
  m.purge_unused_texes();
  EXPECT_TRUE(m.tex_exists(o->ref));
  // help_a_bit runs the one queued job, which clears queued and drops the queue's reference,
  // leaving the count at 0.
  EXPECT_EQ(pool.help_a_bit(), 1);
  EXPECT_EQ(o->queued.load(), 0);
  EXPECT_EQ(o->ref_count.load(), 0);
  m.purge_unused_texes();
  EXPECT_FALSE(m.tex_exists(tex_ref_first_dynamic));
}

TEST(TmanQueue, PoolThreadLoadOfAMissingFileFinishesThere) {
  LogCapture log;
  tman_class m;
  TEX_obj* o = m.load_texture_obj(tex_fail_quiet, kRgbNoDds, 2, "queue/missing2.png");
  ASSERT_NE(o, nullptr);
  {
    UTL_threadpool pool(1);
    o->queue_load(&pool);
    // The wait is at most 500 times 10 ms, about five seconds, before the pool is destroyed at the
    // end of the block.
    for (int i = 0; i < 500 && o->queued.load(); ++i) usleep(10000);
  }
  EXPECT_EQ(o->queued.load(), 0);
  // Only the caller's own reference from load_texture_obj remains.
  EXPECT_EQ(o->ref_count.load(), 1);
  EXPECT_TRUE(m.tex_err(o->ref));
  drop_textures(m);
}

TEST(TexObj, WantRedFollowsTheDriver) {
  const int saved = glExt.texture_rg;
  glExt.texture_rg = 1;
  // ColourCodes maps 9 to GL_RED and 2 to GL_RGBA.
  EXPECT_EQ(tex_want_red(), 9);
  glExt.texture_rg = 0;
  EXPECT_EQ(tex_want_red(), 2);
  glExt.texture_rg = saved;
}

TEST(TexObj, ColourCodes) {
  struct Case {
    int code;
    unsigned format;
    int alpha_mode;
  } cases[] = {{1, GL_RGB, 0}, {2, GL_RGBA, 0}, {3, GL_ALPHA, 0}, {4, GL_RGB, 2},
               {5, GL_RGB, 1}, {6, GL_RGBA, 1}, {7, GL_DEPTH_COMPONENT, 0}, {8, GL_BGRA, 0},
               {9, GL_RED, 0}, {10, GL_RG, 0}, {11, GL_RGB, 0}, {15, GL_RGB, 0}};
  for (const Case& c : cases) {
    // Codes 11 and 15 both give GL_RGB with alpha mode 0.
    EXPECT_EQ(tex_color_format(c.code), c.format) << c.code;
    EXPECT_EQ(tex_color_alpha_mode(c.code), c.alpha_mode) << c.code;
  }
}

TEST(TexObj, CountersFollowLifeAndLoadedState) {
  LogCapture log;
  // The counters are static and shared by the whole process, so they are compared against their
  // values at the start.
  const int total = TEX_obj::total_texes(), loaded = TEX_obj::loaded_texes();
  {
    tman_class m;
    m.load_texture(tex_fail_quiet, 20, kRgbNoDds, 2, "counted.png");
    EXPECT_EQ(TEX_obj::total_texes(), total + 1);
    EXPECT_EQ(TEX_obj::loaded_texes(), loaded + 1);
    m.unload_texture(20);
  }
  EXPECT_EQ(TEX_obj::total_texes(), total);
  EXPECT_EQ(TEX_obj::loaded_texes(), loaded);
}

TEST(TmanDeath, ProgrammingErrorsRaiseTheCrashAlert) {
  tman_class m;
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_quiet, 1064, 1, 2, "x.png"),
                         "Trying to bind too low or high a manual_ref!");
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_quiet, -1, 1, 2, "x.png"), "manual_ref");
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_quiet, 5, 1, 3, "x.png"),
                         "Trying to create an invalid texture load_time!");
  TEX_EXPECT_ALERT_DEATH(m.unload_texture(1064),
                         "Error: dynamic textures should be released, not unloaded.");
  // Binding slot 42, which was never loaded, raises the alert.
  TEX_EXPECT_ALERT_DEATH(m.bind_ref(42, 0, 0), "Null texture - how?");
  // Unlike the quiet and install modes, the alert mode ends the program on a missing file.
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_alert, 30, kRgbNoDds, 2, "not-here.png"),
                         "Trying to load a texture that you do not have!");
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_quiet, 31, 0x400000, 2, "not-here.png"),
                         "Trying to bind an invalid filter type!");
  TEX_EXPECT_ALERT_DEATH(m.load_texture(tex_fail_quiet, 32, 0x200, 2, "not-here.png"),
                         "BAD color enum for tman");
}

TEST(TexObjDeath, MemoryBuffersOfOddSizesNeedFlags) {
  // A 100x64 buffer (100 is not a power of two) is accepted with flags 0x201 but alerts with flags
  // 0.
  TEX_obj fine(1, 0, 0x201, nullptr, 100, 64, "odd but flagged");
  EXPECT_EQ(fine.dx_vis, 100);
  TEX_EXPECT_ALERT_DEATH(TEX_obj(1, 0, 0, nullptr, 100, 64, "odd"),
                         "Error: texture buffer has non-power-of-2 dims");
  TEX_obj counted(1, 0, "p.png", 1, tex_fail_quiet);
  counted.ref_count = 0;
  // A count of 0 alerts on release, and a count of -5 alerts on retain.
  TEX_EXPECT_ALERT_DEATH(counted.release_suspend(), "Ref count went negative");
  counted.ref_count = -5;
  TEX_EXPECT_ALERT_DEATH(counted.retain(), "Ref count never went positive");
  counted.ref_count = 1;
}

}  // namespace
