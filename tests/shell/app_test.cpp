// Start-up and finish-up pieces: the log header, the log move, the tables, the palette from the
// skin, the language rule, the application folder and what finish-up saves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/app_path.h"
#include "files/paths.h"
#include "files/prefs.h"
#include "gl/colr.h"
#include "platform/sysinfo.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "shell/app.h"
#include "support/temp_dir.h"
#include "support/scoped_env.h"

namespace {

// Runs with a clean command line and puts it back afterwards.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = cmdline.opts; cmdline.opts.clear(); }
  void TearDown() override {
    cmdline.opts = saved_;
    if (xer.is_open()) xer.close();
    xer.clear();
  }
  std::map<std::string, std::string> saved_;
};

}  // namespace

TEST(SysInfo, CpuinfoTakesTheFirstProcessorsModelAndSpeed) {
  PLAT_sys_info a;
  PLAT_parse_cpuinfo("processor\t: 0\nmodel name\t: AMD EPYC 7B13\ncpu MHz\t\t: 2449.6\n\n"
                     "processor\t: 1\nmodel name\t: Other\ncpu MHz\t\t: 1000.0\n",
                     &a);
  EXPECT_EQ(a.cpu_model, "AMD EPYC 7B13");
  EXPECT_EQ(a.cpu_mhz, 2450);
  // An ARM board names its processor differently and gives no speed.
  PLAT_sys_info b;
  PLAT_parse_cpuinfo("Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n", &b);
  EXPECT_EQ(b.cpu_model, "ARMv7 Processor rev 4 (v7l)");
  EXPECT_EQ(b.cpu_mhz, -1);
}

TEST(LogHeader, LinuxReleaseCpuLineAndFolderLine) {
  PLAT_sys_info info;
  info.os_release = "6.1.0-18-amd64";
  info.machine = "x86_64";
  info.cpu_model = "AMD EPYC 7B13";
  info.cpu_mhz = 2450;
  info.ram_mb = 15988;
  std::ostringstream out;
  app_path.clear();
  app_write_log_header(out, info);
  const std::string h = out.str();
  EXPECT_EQ(h.rfind("Installer log.txt for Velorn Web Updater 3.02r2 compiled on ", 0), 0u) << h;
  // The build date reads like "Dec  5 2011 11:18:37".
  const size_t on = h.find(" compiled on ") + 13;
  EXPECT_EQ(h.substr(on).find("\n\n"), 20u) << h;
  EXPECT_NE(h.find("\n\nLinux 6.1.0-18-amd64\nCPU type: x86_64 (AMD EPYC 7B13) CPU speed (mhz): "
                   "2450 Bus speed (mhz): ? RAM (MB): 15988\n\nV-System folder:'', case "
                   "sensitive="),
            std::string::npos)
      << h;
  EXPECT_EQ(h.find("PowerPC"), std::string::npos);
  EXPECT_EQ(h.find("Mac OS X"), std::string::npos);
  // Failed queries are question marks.
  PLAT_sys_info none;
  none.os_release = "?";
  std::ostringstream out2;
  app_write_log_header(out2, none);
  EXPECT_NE(out2.str().find("Linux ?\nCPU type: ? (unknown) CPU speed (mhz): ? Bus speed (mhz): ? "
                            "RAM (MB): ?\n"),
            std::string::npos)
      << out2.str();
}

TEST_F(AppTest, LogPathMovesEverythingAfterTheCommandLine) {
  TempDir d("shell");
  xer.open(d / "first.txt", std::ios::out | std::ios::trunc);
  xer << "header\n";
  app_apply_log_path();  // no option: the log stays
  xer << "still first\n";
  cmdline.opts["--log_path"] = d / "x.txt";
  testing::internal::CaptureStdout();
  app_apply_log_path();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Changing log to: " + (d / "x.txt") + "\n");
  xer << 1.5f << " after\n";
  xer.close();
  EXPECT_EQ(read_text_file(d / "first.txt"), "header\nstill first\n");
  // Fixed-point notation holds in the new log too.
  EXPECT_EQ(read_text_file(d / "x.txt"), "1.500000 after\n");
}

// The log goes beside the application when that folder takes it, else into the user's state
// folder, said once on standard error. Running as root, a folder's mode does not keep the
// program out, so a file standing where the folder should be makes the unwritable folder too.
TEST_F(AppTest, LogBesideTheApplicationElseInTheUsersStateFolder) {
  TempDir d("shell");
  const std::string name = "Velorn Installer Log.txt";
  write_text_file(d / "not a folder", "a file where the application's folder should be\n");
  run_command("mkdir -p '" + (d / "writable") + "' '" + (d / "read-only") + "'");
  std::vector<std::string> unwritable = {d / "not a folder/"};
  if (geteuid() != 0) {
    chmod((d / "read-only").c_str(), 0555);
    unwritable.push_back(d / "read-only/");
  }
  const std::string state = d / "state", home = d / "home";
  struct {
    const char* xdg_state;  // nullptr: unset
    std::string folder;     // where the log is then
  } places[] = {
      {state.c_str(), state + "/velorn/"},
      {nullptr, home + "/.local/state/velorn/"},
      {"relative/state", home + "/.local/state/velorn/"},  // not absolute: as if unset
  };
  ScopedEnv h("HOME", home.c_str());
  for (const auto& place : places) {
    ScopedEnv x("XDG_STATE_HOME", place.xdg_state);
    SCOPED_TRACE(place.folder);
    // A writable folder: the log is there, nothing is said.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app_open_log(d / "writable/"), d / "writable/" + name);
    xer << 2.5f << " beside\n";
    xer.close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read_text_file(d / "writable/" + name), "2.500000 beside\n");
    for (const std::string& app_folder : unwritable) {
      SCOPED_TRACE(app_folder);
      testing::internal::CaptureStderr();
      EXPECT_EQ(app_open_log(app_folder), place.folder + name);
      xer << "elsewhere\n";
      xer.close();
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                "The application's folder cannot be written; the log is at: " + place.folder +
                    name + "\n");
      EXPECT_EQ(read_text_file(place.folder + name), "elsewhere\n");
      struct stat st;
      ASSERT_EQ(stat(place.folder.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
  }
  chmod((d / "read-only").c_str(), 0755);
}

TEST(Tables, RandomTableIsTheSameInEveryRunAndInRange) {
  app_fill_random_tables(12345);
  std::vector<float> first(randrat, randrat + RANDRAT_COUNT);
  const int after_first = rand();
  app_fill_random_tables(777);
  EXPECT_EQ(std::memcmp(first.data(), randrat, sizeof(float) * RANDRAT_COUNT), 0);
  for (int i = 0; i < RANDRAT_COUNT; ++i) {
    ASSERT_GE(randrat[i], 0.0f);
    ASSERT_LT(randrat[i], 0.9999f);
  }
  // glibc's first value after srand(1) is 1804289383.
  EXPECT_FLOAT_EQ(randrat[0], 1804289383.0f * 4.656612873077393e-10f * 0.9999f);
  // The generator is reseeded afterwards, so later draws differ by seed.
  app_fill_random_tables(12345);
  EXPECT_EQ(rand(), after_first);
  app_fill_trig_tables();
  EXPECT_FLOAT_EQ(lookup_sin[90], 1.0f);
  EXPECT_NEAR(lookup_cos[90], 0.0f, 1e-6f);
  EXPECT_NEAR(lookup_sin[360], 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(lookup_cos[0], 1.0f);
}

TEST(Palette, SkinPixelsBecomeSlots43To56) {
  // A 1024-wide image: slot 43 is column 831 of row 77 (from the bottom), slot 53 column 907 of
  // row 57; slot 48 is the mean of 44 and 47.
  std::vector<unsigned char> img(1024 * 80 * 4, 0);
  auto px = [&](int col, int row, int r, int g, int b) {
    unsigned char* p = &img[(size_t(row) * 1024 + col) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  px(831, 77, 255, 0, 51);
  px(831, 73, 200, 100, 0);   // 44
  px(831, 61, 100, 0, 200);   // 47
  px(907, 57, 0, 255, 0);     // 53
  px(831, 33, 10, 20, 30);    // 56
  app_take_palette_from_skin(img.data(), long(img.size()));
  EXPECT_FLOAT_EQ(colr.col[43][0], 1.0f);
  EXPECT_FLOAT_EQ(colr.col[43][2], 0.2f);
  EXPECT_FLOAT_EQ(colr.col[53][1], 1.0f);
  EXPECT_FLOAT_EQ(colr.col[56][2], 30 / 255.0f);
  EXPECT_FLOAT_EQ(colr.col[48][0], (200 + 100) / 2 / 255.0f);
  EXPECT_FLOAT_EQ(colr.col[48][1], 50 / 255.0f);
  EXPECT_FLOAT_EQ(colr.col[48][2], 100 / 255.0f);
  // A small image leaves the slots whose pixel lies outside it alone.
  colr.col[43][0] = 0.5f;
  std::vector<unsigned char> small(64 * 64 * 4, 0);
  app_take_palette_from_skin(small.data(), long(small.size()));
  EXPECT_FLOAT_EQ(colr.col[43][0], 0.5f);
}

TEST(Language, SettleRule) {
  struct Case {
    int lang;
    std::vector<int> avail;
    int want, ask;
  } cases[] = {
      {2, {0, 1, 2}, 2, 0},   // available: kept
      {3, {4}, 4, 0},         // missing, one available: that one, no question
      {3, {0, 1}, 0, 1},      // missing, several: English preselected and asked
      {-1, {0, 5}, 0, 1},     // no default at all
      {-1, {}, 0, 1},
  };
  for (const Case& c : cases) {
    int ask = -1;
    EXPECT_EQ(app_settle_language(c.lang, c.avail, &ask), c.want) << c.lang;
    EXPECT_EQ(ask, c.ask) << c.lang;
  }
}

TEST(AppPath, FolderOfTheBundle) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/Applications/Updater.app", "/Applications/"},
      {"/Applications/Updater.app/", "/Applications/"},
      {"/Updater.app", "/"},
      {"Updater.app", ""},
      {"/a/b c/Velorn Installer.app", "/a/b c/"},
  };
  for (const Case& c : cases) EXPECT_EQ(app_path_parent_folder(c.in), c.out) << c.in;
  // The real lookup: the folder ends in "/", the bundle does not, and the one holds the other.
  std::string folder, bundle;
  RUVIDI_set_app_path(&folder, 0);
  RUVIDI_set_app_path(&bundle, 1);
  ASSERT_FALSE(bundle.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_NE(bundle.back(), '/');
  EXPECT_EQ(bundle.compare(0, folder.size(), folder), 0) << folder << " " << bundle;
  EXPECT_EQ(g_case_sensitive, 1);
}

TEST_F(AppTest, FinishUpSavesPreferencesOnlyWhenFullAndNotUnattended) {
  TempDir d("shell");
  ScopedEnv env("XDG_CONFIG_HOME", d.path);
  const std::string prefs = installer_prefs_path();
  ASSERT_EQ(prefs.compare(0, d.path.size(), d.path), 0) << prefs;
  struct Case {
    int full;
    const char* option;
    bool saves;
  } cases[] = {{1, nullptr, true}, {1, "--qa_script", false}, {1, "--fps_test", false},
               {0, nullptr, false}};
  for (const Case& c : cases) {
    unlink(prefs.c_str());
    cmdline.opts.clear();
    if (c.option) cmdline.opts[c.option] = "1";
    THREAD_init();
    xer.open(d / "log.txt", std::ios::out | std::ios::trunc);
    RUVIDI_finishup(c.full);
    EXPECT_EQ(access(prefs.c_str(), F_OK) == 0, c.saves) << c.full << " " << (c.option ? c.option : "");
    // Full finish-up stops the threads (and says so in the log); the short one leaves them.
    EXPECT_EQ(THREAD_is_inited(), c.full ? 0 : 1);
    EXPECT_FALSE(xer.is_open());
    const std::string log = read_text_file(d / "log.txt");
    EXPECT_EQ(log.find("Clean exit from threads.") != std::string::npos, c.full == 1) << log;
    if (THREAD_is_inited()) THREAD_shutdown();
  }
}
