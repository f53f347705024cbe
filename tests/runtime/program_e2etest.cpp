// The real program, started from a private copy of its application folder so that its log
// ("Velorn Installer Log.txt" beside the application) does not collide with other tests.
#include <gtest/gtest.h>

#include <string>

#include "support/test_servers.h"

namespace {
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_dir("program");
    const std::string macos = dir_ + "/Velorn Installer.app/Contents/MacOS";
    ASSERT_EQ(run_command("cp -r '" + std::string(VELORN_APP_DIR) + "' '" + dir_ + "/'"), 0);
    exe_ = macos + "/velorn-installer";
  }
  void TearDown() override {
    if (!HasFailure()) run_command("rm -rf '" + dir_ + "'");
  }
  int run(const std::string& args, std::string* out) {
    return run_command("'" + exe_ + "' " + args + " 2>/dev/null", out);
  }
  std::string log() { return read_text_file(dir_ + "/Velorn Installer Log.txt"); }
  // Starts the program, waits until its start-up is through (the thread pool is logged), then
  // stops it with SIGTERM, as a session ending does, and returns its status.
  int run_and_close(const std::string& args) {
    const std::string log_file = dir_ + "/Velorn Installer Log.txt";
    return run_command("'" + exe_ + "' " + args + " >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do "
                       "grep -q 'CPU count' '" + log_file + "' 2>/dev/null && break; "
                       "kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
                       "kill -TERM $pid 2>/dev/null; wait $pid");
  }
  std::string dir_, exe_;
};
}  // namespace

TEST_F(Program, VersionAndHelp) {
  std::string out;
  EXPECT_EQ(run("--version", &out), 0);
  EXPECT_EQ(out, "Velorn Web Updater 3.02r2\n");
  EXPECT_NE(log().find("     '--version'\n"), std::string::npos) << log();
  for (const char* opt : {"--help", "-h", "-h --lang=fr"}) {
    EXPECT_EQ(run(opt, &out), 0) << opt;
    EXPECT_EQ(out.compare(0, 27, "Usage: Velorn [options...]\n"), 0) << opt;
    EXPECT_NE(out.find("--qa_script=<file>"), std::string::npos);
  }
  EXPECT_EQ(run("--version --help", &out), 0);
  EXPECT_EQ(out, "Velorn Web Updater 3.02r2\n");
}

TEST_F(Program, CommandListing) {
  std::string out;
  EXPECT_EQ(run("--cmnds=sim/ --version", &out), 0);
  EXPECT_EQ(out, "general/\nnone/\noperation/\n");
  EXPECT_EQ(run("--cmnds=all", &out), 0);
  EXPECT_EQ(out.compare(0, 51, "sim/none/none                                      "), 0);
  size_t lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, 28u);
}

TEST_F(Program, OptionsAreEchoedAndTheLaterValueWins) {
  std::string out;
  EXPECT_EQ(run_and_close("--lang=fr --lang=de -path '/some folder' =x '--odd=a=b' --flag="), 0);
  const std::string l = log();
  EXPECT_EQ(l.compare(0, 48, "Installer log.txt for Velorn Web Updater 3.02r2 "), 0) << l;
  EXPECT_NE(l.find("     '--lang'='fr'\n"
                   "WARNING: command line option --lang=deused twice.\n"
                   "     '--lang'='de'\n"
                   "     '-path'\n"
                   "     '/some folder'\n"
                   "     ''='x'\n"
                   "     '--odd'='a=b'\n"
                   "     '--flag'\n"),
            std::string::npos)
      << l;
}

TEST_F(Program, MalformedArgumentsNeverCrash) {
  std::string out;
  EXPECT_EQ(run("'' = == '\xff\xfe' --cmnds='\xc3' --unknown", &out), 0);
  EXPECT_EQ(out, "");  // no command path starts with that prefix
}

// Typed in a terminal in the folder that holds the copy, a relative "-path" names a folder
// there, not one beside the application. The folder is no copy, so the log names it in a
// warning once start-up is through; then the program is closed (killed if it lingers).
TEST_F(Program, RelativePathIsTakenFromTheFolderItWasStartedIn) {
  ASSERT_EQ(run_command("mkdir -p '" + dir_ + "/home/user'"), 0);
  const std::string log_file = dir_ + "/Velorn Installer Log.txt";
  run_command("cd '" + dir_ + "/home/user' || exit 1; '" + exe_ + "' -path ./copy --lang=en >/dev/null 2>&1 & "
              "pid=$!; for i in $(seq 3000); do grep -q 'WARNING: -path' '" + log_file +
              "' 2>/dev/null && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
              "kill -TERM $pid 2>/dev/null; for i in $(seq 100); do kill -0 $pid 2>/dev/null || "
              "break; sleep 0.1; done; kill -KILL $pid 2>/dev/null; wait $pid");
  EXPECT_NE(log().find("WARNING: -path " + dir_ + "/home/user/copy/ does not look like a copy of "
                       "Velorn 10; it is used as given.\n"),
            std::string::npos)
      << log();
}

// An application folder the program cannot write (here a folder stands in the log's place, which
// keeps out root as well): the log goes to the user's state folder, and the program says where.
TEST_F(Program, LogGoesToTheStateFolderWhenTheApplicationsFolderTakesNone) {
  ASSERT_EQ(run_command("mkdir -p '" + dir_ + "/Velorn Installer Log.txt'"), 0);
  std::string out;
  EXPECT_EQ(run_command("XDG_STATE_HOME='" + dir_ + "/state' '" + exe_ + "' --version 2>&1", &out), 0);
  const std::string log_file = dir_ + "/state/velorn/Velorn Installer Log.txt";
  EXPECT_EQ(out, "The application's folder cannot be written; the log is at: " + log_file +
                     "\nVelorn Web Updater 3.02r2\n");
  EXPECT_NE(read_text_file(log_file).find("     '--version'\n"), std::string::npos)
      << read_text_file(log_file);
}
