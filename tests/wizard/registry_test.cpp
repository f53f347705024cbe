// The registry of installed copies, the simulator-folder test and the -path argument.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/install_globals.h"
#include "engine/stg.h"
#include "runtime/cmdline.h"
#include "support/temp_dir.h"
#include "support/scoped_env.h"
#include "wizard/registry.h"
#include "wizard/startup.h"
#include "wizard/wizard.h"

namespace {

struct RegistryTest : ::testing::Test {
  TempDir tmp{"registry"};
  ScopedEnv env_;
  void SetUp() override {
    env_.set("XDG_CONFIG_HOME", tmp / "config");
    dest_dir_path.clear();
  }
  void TearDown() override {
    dest_dir_path.clear();
    all_vsystems.clear();
  }
  // A folder that passes the simulator test, ending in "/".
  std::string make_sim(const std::string& name) {
    std::string f = tmp / name + "/";
    run_command("mkdir -p '" + f + "Airfoils' '" + f + "Instructions' '" + f + "Output' '" + f +
                "Resources/plugins'");
    return f;
  }
};

TEST_F(RegistryTest, RegisterOnceAndSkipVanishedFoldersOnReading) {
  const std::string a = make_sim("A"), b = make_sim("B");
  for (const std::string& p : {a, b, a, a.substr(0, a.size() - 1)}) {
    dest_dir_path = p;
    register_new_velorn();
  }
  EXPECT_EQ(read_text_file(registry_file_path()), a + "\n" + b + "\n" + a.substr(0, a.size() - 1) + "\n");
  run_command("rm -rf '" + b + "'");
  locate_all_velorns();
  EXPECT_EQ(all_vsystems, (std::vector<std::string>{a, a.substr(0, a.size() - 1)}));
  // The vanished copy stays in the file.
  EXPECT_NE(read_text_file(registry_file_path()).find(b), std::string::npos);
}

TEST_F(RegistryTest, OverlongLinesAreDroppedWholeNeverReadInPieces) {
  const std::string a = make_sim("A");
  // A line of 3000 bytes whose tail after 2047 bytes is an existing folder: read in pieces it
  // would register that folder.
  std::string longline = std::string(3000 - a.size(), '/') + a;
  run_command("mkdir -p '" + tmp / "config" + "'");
  write_text_file(tmp / "config/velorn_install_10.txt", longline + "\n" + a + "\r\n");
  locate_all_velorns();
  EXPECT_EQ(all_vsystems, (std::vector<std::string>{a}));
}

TEST_F(RegistryTest, SimulatorFolderTest) {
  const std::string a = make_sim("A");
  dest_dir_path = a;
  EXPECT_TRUE(path_is_to_a_sim());
  // A link to a folder does not count as the folder.
  run_command("mv '" + a + "Output' '" + tmp.path + "/elsewhere' && ln -s '" + tmp.path +
              "/elsewhere' '" + a + "Output'");
  EXPECT_FALSE(path_is_to_a_sim());
  dest_dir_path = tmp / "nothing/";
  EXPECT_FALSE(path_is_to_a_sim());
  EXPECT_EQ(parent_folder("/a/b/c/"), "/a/b/");
  EXPECT_EQ(parent_folder("/a/"), "/");
  EXPECT_EQ(parent_folder("/"), "/");
}

// A relative "-path" is taken from the folder the program was started in, not from the working
// folder (start-up has moved into the application's folder by then); an absolute one is kept;
// either ends in "/".
TEST_F(RegistryTest, PathArgumentIsTakenFromTheStartFolderWithAFinalSlash) {
  const std::string a = make_sim("A");  // <tmp>/A/
  const std::string start = tmp.path, start_slash = tmp.path + "/";
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir("/"), 0);  // the working folder is elsewhere, as after start-up
  struct {
    std::string arg, start_folder, want;
  } cases[] = {
      {"A", start, a},          {"A/", start, a},          {"./A", start_slash, a},
      {"./A/", start_slash, a}, {".//A/.", start, a},      {"A/B", start, a + "B/"},
      {".", start, start_slash}, {a, start, a},
      {a.substr(0, a.size() - 1), "/elsewhere/", a},  // absolute: kept
      {"/x/./y", start, "/x/./y/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wiz_path_argument(3, std::vector<const char*>{"prog", "-path", c.arg.c_str()}.data(),
                                c.start_folder),
              c.want)
        << c.arg << " from " << c.start_folder;
  ASSERT_EQ(chdir(old), 0);
  const char* lonely[] = {"prog", "-path"};
  EXPECT_EQ(wiz_path_argument(2, lonely, start), "");
  const char* later[] = {"prog", "--x", "-path", "A"};
  EXPECT_EQ(wiz_path_argument(4, later, start), "");
  EXPECT_EQ(dest_dir_path, "");  // the check leaves the destination alone
  // The working folder as the entry keeps it before start-up.
  ASSERT_EQ(chdir(start.c_str()), 0);
  EXPECT_EQ(wiz_working_folder(), start_slash);
  ASSERT_EQ(chdir(old), 0);
}

TEST(StartUp, OperatingSystemOptionAndDiscTest) {
  struct { const char* v; int want; } cases[] = {{"ALL", 0}, {"APL", 1}, {"IBM", 2}, {"LIN", 3},
                                                 {"lin", 3 + 4}, {"", 3 + 4}};
  for (auto& c : cases) EXPECT_EQ(wiz_os_from_option(c.v, 7), c.want == 7 ? 7 : c.want) << c.v;
  EXPECT_TRUE(wiz_runs_from_disc("/media/VELORN10/Velorn Installer.app", "/media/VELORN10/"));
  // The disc's path must be a prefix of the program's, not merely agree over the shorter one.
  EXPECT_FALSE(wiz_runs_from_disc("/media/", "/media/VELORN10/"));
  EXPECT_FALSE(wiz_runs_from_disc("/home/u/Velorn Installer.app", "/media/VELORN10/"));
  EXPECT_FALSE(wiz_runs_from_disc("/home/u/x.app", ""));
}

}  // namespace
