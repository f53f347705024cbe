// The preferences files, checked byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/stg.h"
#include "engine/stops.h"
#include "files/prefs.h"
#include "gl/reno.h"
#include "net/http.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/resource.h"
#include "shell/wins.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/scoped_env.h"

namespace {

// Each test runs inside its own temporary folder: it becomes the working folder and
// XDG_CONFIG_HOME, the installer preferences file is expected directly inside it, and resources
// are looked up in its res subfolder.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(root.c_str()), 0);
    env_.set("XDG_CONFIG_HOME", root);
    file = root + "/Velorn Installer.prf";
    ASSERT_EQ(mkdir((root + "/res").c_str(), 0755), 0);
    UTL_resource_set_folder(root + "/res/");
    // The settings live in globals (cmdline, stg, stls, http) that outlive a single test, so they
    // are reset here; otherwise a value one test wrote or read would leak into the next test's
    // expected bytes.
    cmdline.opts.clear();
    stg = stg_class();
    stls.message_1 = stls.message_2 = stls.message_3 = stls.message_4 = "";
    http.proxy_host = http.proxy_port = http.auth_user = http.auth_password = "";
    http.proxy_port_int = 0;
  }
  void TearDown() override {
    cmdline.opts.clear();
    UTL_resource_set_folder("");
    // Going back to the old working folder here matters because tmp, and with it the folder, is
    // destroyed only after TearDown; later tests would otherwise start inside a removed folder.
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
  }
  TempDir tmp{"prefs"};
  // root is declared after tmp, and members are initialized in declaration order, so tmp.path
  // already exists when root copies it.
  const std::string root = tmp.path;
  ScopedEnv env_;
  std::string old_cwd, file;
};

// The written file starts with the "I" and "10 version" lines. Empty text keys (message_1,
// message_3, proxy host, credentials) are left out, numeric keys are written even when 0, and the
// CR and LF inside message_4 are dropped, so "two\r\nlines\n" becomes "twolines".
TEST_F(PrefsTest, WritesTheInstallerKeysInOrderWithExactBytes) {
  stg.stream_count = 3;
  stg.log_actions = 1;
  stls.message_2 = "hello there";
  stls.message_4 = "two\r\nlines\n";  // the format cannot carry line ends
  http.proxy_port = "8080";
  // IO_set with 11 and 1 writes the installer preferences; with 0 the later tests read them back.
  pref.IO_set(11, 1);
  EXPECT_EQ(read_text_file(file),
            "I\n10 version\n"
            "_message_2 hello there\n"
            "_message_4 twolines\n"
            "_stream_count 3\n"
            "_log_actions 1\n"
            "_proxy_port 8080\n"
            "_proxy_port_int 0\n"
            "_get_beta 0\n");
}

TEST_F(PrefsTest, ReadingEdgeCases) {
  struct Case {
    const char* what;
    std::string body;
    std::string option;  // "--pref:" option value for _get_beta, when not empty
    int beta, log;
    std::string proxy;
  } cases[] = {
      {"plain", "_get_beta 1\n_log_actions 7\n_proxy_host my proxy host \n", "", 1, 7,
       "my proxy host "},
      {"command line wins", "_get_beta 1\n", "0", 0, 5, "unchanged"},
      {"later line wins", "_get_beta 1\n_get_beta 2\n", "", 2, 5, "unchanged"},
      {"key without value", "_log_actions\n_get_beta 3", "", 3, 0, "unchanged"},
      {"blank-only text reads empty", "_proxy_host    \n", "", 9, 5, ""},
      {"malformed numbers", "_get_beta  42xyz\n_log_actions abc\n", "", 42, 0, "unchanged"},
      {"CR LF lines and blank lines", "\r\n_get_beta 4\r\n\r\n  _log_actions 6\r\n", "", 4, 6,
       "unchanged"},
  };
  // Worked cases: "_log_actions" with no value reads as 0; a last line without a line end still
  // counts; "42xyz" after two blanks reads as 42 and "abc" as 0; a blank-only text gives "" while
  // the trailing blank of "my proxy host " is kept; leading blanks, CR LF and empty lines are
  // skipped; the option's "0" beats the file's 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_text_file(file, "I\n10 version\n" + c.body);
    cmdline.opts.clear();
    if (!c.option.empty()) cmdline.opts["--pref:_get_beta"] = c.option;
    // Before each read the three settings get values no case writes, so a field still holding 9, 5
    // or "unchanged" shows the file never set it.
    stg.get_beta = 9;
    stg.log_actions = 5;
    http.proxy_host = "unchanged";
    pref.IO_set(11, 0);
    EXPECT_EQ(stg.get_beta, c.beta);
    EXPECT_EQ(stg.log_actions, c.log);
    EXPECT_EQ(http.proxy_host, c.proxy);
  }
}

// Nothing is read when the version line says 11, the first line is not "I", the file is empty or
// the header is missing, and a missing file leaves the settings alone as well.
TEST_F(PrefsTest, ForeignOrMissingFilesChangeNothing) {
  for (const std::string body : {"I\n11 version\n_get_beta 1\n", "X\n10 version\n_get_beta 1\n",
                                 "", "_get_beta 1\n"}) {
    SCOPED_TRACE(body);
    write_text_file(file, body);
    stg.get_beta = 0;
    pref.IO_set(11, 0);
    EXPECT_EQ(stg.get_beta, 0);
  }
  unlink(file.c_str());
  stg.stream_count = 4;
  pref.IO_set(11, 0);
  EXPECT_EQ(stg.stream_count, 4);
}

// Every field is cleared between the write and the read, so what comes back shows that doubled
// inner blanks survive and numbers return as written.
TEST_F(PrefsTest, RoundTripKeepsTextsWithBlanks) {
  stls.message_1 = "first message";
  http.proxy_host = "proxy with  inner blanks";
  http.proxy_port_int = 3128;
  stg.get_beta = 1;
  pref.IO_set(11, 1);
  stls.message_1 = "";
  http.proxy_host = "";
  http.proxy_port_int = 0;
  stg.get_beta = 0;
  pref.IO_set(11, 0);
  EXPECT_EQ(stls.message_1, "first message");
  EXPECT_EQ(http.proxy_host, "proxy with  inner blanks");
  EXPECT_EQ(http.proxy_port_int, 3128);
  EXPECT_EQ(stg.get_beta, 1);
}

// The file starts out with mode 0644; writing credentials must leave it readable and writable by
// its owner only, with user and password on their own lines and their blanks kept.
TEST_F(PrefsTest, CredentialsAreKeptOwnerOnly) {
  write_text_file(file, "I\n10 version\n");
  chmod(file.c_str(), 0644);
  http.auth_user = "beta tester";
  http.auth_password = "s3cret pass";
  pref.IO_set(11, 1);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = read_text_file(file);
  EXPECT_NE(text.find("_auth_user beta tester\n_auth_password s3cret pass\n"), std::string::npos);
  http.auth_user = http.auth_password = "";
  pref.IO_set(11, 0);
  EXPECT_EQ(http.auth_user, "beta tester");
  EXPECT_EQ(http.auth_password, "s3cret pass");
  // Given on the command line only, they are taken too.
  unlink(file.c_str());
  // With the file gone, a "--pref:" option alone still sets the user, and the password it does not
  // name stays empty.
  http.auth_user = http.auth_password = "";
  cmdline.opts["--pref:_auth_user"] = "cli user";
  pref.IO_set(11, 0);
  EXPECT_EQ(http.auth_user, "cli user");
  EXPECT_EQ(http.auth_password, "");
}

// Site values come from site_settings.txt in the resource folder set up above, in the same header
// and key format, and a "--pref:" option overrides one of them, here the lookup host.
TEST_F(PrefsTest, SiteSettingsComeFromTheResourcesAndTheCommandLine) {
  write_text_file(root + "/res/site_settings.txt",
                  "I\n10 version\n_lookup_host lookup.test\n_download_page http://dl.test/get\n"
                  "_site_name dl.test\n_auth_server beta.test\n_auth_path_part /beta/\n");
  cmdline.opts["--pref:_lookup_host"] = "127.0.0.1";
  pref.IO_set(11, 0);
  EXPECT_EQ(site_lookup_host, "127.0.0.1");
  EXPECT_EQ(engine_download_page, "http://dl.test/get");
  EXPECT_EQ(engine_site_name, "dl.test");
  EXPECT_EQ(http.auth_server, "beta.test");
  EXPECT_EQ(http.auth_path_part, "/beta/");
}

// Only Output exists beforehand, so writing under Output/preferences has to make the preferences
// folder itself.
TEST_F(PrefsTest, DisplayAndCalibrationFiles) {
  ASSERT_EQ(mkdir((root + "/Output").c_str(), 0755), 0);
  pref.IO_set(12, 1);
  EXPECT_EQ(read_text_file(root + "/Output/preferences/Velorn Calibration.prf"), "I\n10 version\n");

  wins.x_res_wind = 1280;
  wins.y_res_wind = 900;
  wins.is_full = 1;
  reno.use_vsync1 = 1;
  mnw.lang_index = 2;
  // prefs_found is set to 0 here, yet the written file is expected to carry 1.
  mnw.prefs_found = 0;
  pref.IO_set(10, 1);
  std::string text = read_text_file(root + "/Output/preferences/Velorn Screen Res.prf");
  // rfind at position 0 checks that the text begins with the header and both _PLN keys; the later
  // checks only need each run of keys to appear somewhere.
  EXPECT_EQ(text.rfind("I\n10 version\n_x_res_wind_PLN 0\n_y_res_wind_PLN 0\n", 0), 0u) << text;
  EXPECT_NE(text.find("_x_res_wind_ALL 1280\n_y_res_wind_ALL 900\n"), std::string::npos);
  EXPECT_NE(text.find("_hz_full_WRL 0\n_is_full_ALL 1\n"), std::string::npos);
  EXPECT_NE(text.find("_hz_full_ALL 0\n_use_vsync1 1\n_use_vsync2 0\n_lang 2\n_alias_req 0\n"
                      "_keylist_up 1\n_prefs_found 1\n_sec_mon_inuse 0\n"),
            std::string::npos)
      << text;

  write_text_file(root + "/Output/preferences/Velorn Screen Res.prf",
                  "I\n10 version\n_x_res_wind_ALL 500\n_y_res_wind_ALL 700\n_lang 4\n");
  // Reading back, a width of 500 comes out as 1024 while the height 700 and language 4 are taken
  // as written.
  pref.IO_set(10, 0);
  EXPECT_EQ(wins.x_res_wind, 1024);
  EXPECT_EQ(wins.y_res_wind, 700);
  EXPECT_EQ(mnw.lang_index, 4);
}

}  // namespace
