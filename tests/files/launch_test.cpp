// Launching a fake application that records its arguments, and loading libraries by framework
// name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "files/launch.h"
#include "runtime/globals.h"
#include "support/maker_master.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"

namespace {

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty());
    record = root + "/record.txt";
    env_.set("VELORN_TEST_RECORD", record);
  }

  // Makes <root>/<bundle>/Contents/MacOS/<exe>, a script that writes its argv, one per line.
  std::string make_app(const std::string& bundle, const std::string& exe, unsigned mode = 0755) {
    std::string dir = root + "/" + bundle + "/Contents/MacOS";
    run_command("mkdir -p '" + dir + "'");
    std::string path = dir + "/" + exe;
    write_text_file(path,
                    "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$VELORN_TEST_RECORD.tmp\"\n"
                    "mv \"$VELORN_TEST_RECORD.tmp\" \"$VELORN_TEST_RECORD\"\n");
    chmod(path.c_str(), mode);
    return path;
  }

  std::string wait_record() {
    for (int i = 0; i < 500; ++i) {
      if (access(record.c_str(), F_OK) == 0) return read_text_file(record);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(no record)";
  }

  TempDir tmp{"launch"};
  const std::string root = tmp.path;
  std::string record;
  ScopedEnv env_;
};

TEST_F(LaunchTest, StartsTheBundleExecutableWithItsArgumentsAndExits) {
  std::string tool = make_app("Tool.app", "Tool");
  std::string utf = make_app("T\xC3\xB6\xC3\xB6l.app", "T\xC3\xB6\xC3\xB6l");
  std::string runner = make_app("Other.app", "runner");
  make_app("Other.app", "notes.txt", 0644);  // not executable: not a candidate
  struct Case {
    std::string app, folder, expect;
  } cases[] = {
      {root + "/Tool.app", "", tool + "\n"},
      {root + "/Tool.app/", "/some folder/with space", tool + "\n-path\n/some folder/with space\n"},
      {root + "/T\xC3\xB6\xC3\xB6l.app", "", utf + "\n"},
      {root + "/Other.app", "x", runner + "\n-path\nx\n"},
      {tool, "$(touch pwned)", tool + "\n-path\n$(touch pwned)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app);
    unlink(record.c_str());
    EXPECT_EXIT(launch_app(c.app, c.folder, 0), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(wait_record(), c.expect);
  }
  EXPECT_NE(access((root + "/pwned").c_str(), F_OK), 0);
}

TEST_F(LaunchTest, AFailedStartIsReportedAndTheProgramGoesOn) {
  LogCapture log(root + "/log.txt");
  make_app("Broken.app", "Broken", 0644);  // no executable inside: the folder itself is tried
  EXPECT_EQ(launch_app(root + "/Missing.app", "", 1), ENOENT);
  EXPECT_EQ(launch_app(root + "/Broken.app/", "/f", 1), EACCES);
  std::string text = log.text();
  EXPECT_NE(text.find("Launching: " + root + "/Missing.app with \n"), std::string::npos) << text;
  EXPECT_NE(text.find("Launching: " + root + "/Broken.app with /f\n"), std::string::npos) << text;
}

// The simulator is started as from the desktop: in its copy's folder, with no arguments, in a
// session of its own with its standard streams on /dev/null, so that it neither writes into the
// updater's terminal nor goes when that terminal closes. A folder that is gone is a failed start.
TEST_F(LaunchTest, ASimulatorStartsInItsFolderOnItsOwn) {
  const std::string copy = root + "/Velorn 10 copy/";
  put_file(copy + "Velorn-i686", sim_stand_in_script(), 0755);
  env_.set("VELORN_SIM_MARKER", record);
  EXPECT_EXIT(launch_app(copy + "Velorn-i686", "", 0, copy), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(wait_record(), "started \nfolder " + root +
                               "/Velorn 10 copy\narguments 0\nown session\nstream 0 /dev/null\n"
                               "stream 1 /dev/null\nstream 2 /dev/null\n");
  // Without a folder to run in, the program shares this one's session and streams, as before.
  unlink(record.c_str());
  EXPECT_EXIT(launch_app(copy + "Velorn-i686", "", 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(wait_record().find("own session"), std::string::npos);

  unlink(record.c_str());
  EXPECT_EQ(launch_app(copy + "Velorn-i686", "", 1, root + "/gone/"), ENOENT);
  // Nothing may start: no state says "never", so a started stand-in gets a while to write.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(access(record.c_str(), F_OK), 0);
}

TEST(LoadBundle, FrameworkNamesMapToSystemLibraries) {
  void* handle = nullptr;
  EXPECT_EQ(load_bundle_by_filename("OpenGL.framework", 0, &handle), 0);
  EXPECT_NE(handle, nullptr);
  EXPECT_EQ(load_bundle_by_filename("", 0, nullptr), -50);
  EXPECT_EQ(load_bundle_by_filename("NotAFramework", 0, nullptr), -54);
  EXPECT_EQ(load_bundle_by_filename("NoSuchThingAtAll.framework", 0, nullptr), -37);
  EXPECT_DEATH(load_bundle_by_filename("NoSuchThingAtAll.framework", 1, nullptr),
               "Could not load code for framework");
}

}  // namespace
