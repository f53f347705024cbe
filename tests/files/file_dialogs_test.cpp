// The folder chooser through a stand-in chooser program that records its arguments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "files/file_dialogs.h"
#include "platform/sys_alert.h"
#include "platform/window_events.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/scoped_env.h"

namespace {

// Points VELORN_FOLDER_CHOOSER at a shell script that writes each argument on its own line to
// args.txt. Tests can then check both the arguments built and how the printed answer and the exit
// status are read.
class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root.empty());
    args = root + "/args.txt";
    std::string script = root + "/chooser.sh";
    // Prints $CHOOSER_ANSWER and exits with $CHOOSER_STATUS.
    write_text_file(script,
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + args + "\"\n"
                    "printf '%s' \"$CHOOSER_ANSWER\"\nexit \"${CHOOSER_STATUS:-0}\"\n");
    // Without the execute bit the script could not be run as the chooser.
    chmod(script.c_str(), 0755);
    env_.set("VELORN_FOLDER_CHOOSER", script);
  }
  TempDir tmp{"chooser"};
  const std::string root = tmp.path;
  std::string args;
  ScopedEnv env_;
};

// Mode 2 adds --directory and, when the start folder exists, --filename with that folder and a
// slash. Mode 1 adds --save and a --filename ending in the current result, and mode 0 adds
// nothing. A printed answer loses its newline and final slash, while a non-zero status or a
// relative path leaves result untouched and returns 0.
TEST_F(ChooserTest, ModesArgumentsAndAnswers) {
  struct Case {
    const char* what;
    int mode;
    std::string start, answer, status;
    int result;
    std::string expect_result, expect_args;
  } cases[] = {
      {"folder chosen", 2, root, root + "/Velorn 10/\n", "0", 1, root + "/Velorn 10",
       "--file-selection\n--title=Find it\n--directory\n--filename=" + root + "/\n"},
      {"missing start folder", 2, root + "/nope", "/x\n", "0", 1, "/x",
       "--file-selection\n--title=Find it\n--directory\n"},
      {"cancelled", 2, root, "", "1", 0, "before", ""},
      {"file", 0, "", "/a/b.txt\n", "0", 1, "/a/b.txt", "--file-selection\n--title=Find it\n"},
      {"save", 1, root, "/a/new name.txt\n", "0", 1, "/a/new name.txt",
       "--file-selection\n--title=Find it\n--save\n--filename=" + root + "/before\n"},
      {"relative answer is no answer", 2, "", "x/y\n", "0", 0, "before", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the args file first keeps a previous case's arguments from matching; cases with an
    // empty expect_args do not read it.
    unlink(args.c_str());
    env_.set("CHOOSER_ANSWER", c.answer).set("CHOOSER_STATUS", c.status);
    std::string result = "before";
    EXPECT_EQ(GetFilePathFromUser(c.mode, "Find it", "Select", 100 + c.mode, c.start, result),
              c.result);
    EXPECT_EQ(result, c.expect_result);
    if (!c.expect_args.empty()) {
      EXPECT_EQ(read_text_file(args), c.expect_args);
    }
  }
  // Other modes show nothing.
  unlink(args.c_str());
  // Mode 5 returns 0 without running the script, so no args file appears.
  std::string result = "same";
  EXPECT_EQ(GetFilePathFromUser(5, "Find it", "Select", 1, root, result), 0);
  EXPECT_EQ(result, "same");
  EXPECT_NE(access(args.c_str(), F_OK), 0);
}

TEST_F(ChooserTest, TextsAreSingleArgumentsAndTheLastPlaceIsKept) {
  env_.set("CHOOSER_ANSWER", root + "/\n").set("CHOOSER_STATUS", "0");
  std::string result;
  // A title with shell syntax reaches the script as one literal argument and nothing in it is run;
  // key 7 then keeps root as the last place.
  EXPECT_EQ(GetFilePathFromUser(2, "$(touch '" + root + "/pwned') `id`", "Select", 7, "", result), 1);
  EXPECT_EQ(result, root);
  EXPECT_NE(access((root + "/pwned").c_str(), F_OK), 0);
  EXPECT_NE(read_text_file(args).find("--title=$(touch '" + root + "/pwned') `id`\n"), std::string::npos);
  // Same key, no start folder: the chooser opens where the user was last time.
  EXPECT_EQ(GetFilePathFromUser(2, "Again", "Select", 7, "", result), 1);
  // The second call with key 7 and no start folder passes the folder chosen before.
  EXPECT_NE(read_text_file(args).find("--filename=" + root + "/\n"), std::string::npos);
}

TEST_F(ChooserTest, NoChooserProgramMeansNoChoice) {
  env_.set("VELORN_FOLDER_CHOOSER", root + "/missing-program");
  std::string result = "kept";
  EXPECT_EQ(GetFilePathFromUser(2, "m", "b", 1, "", result), 0);
  EXPECT_EQ(result, "kept");
}

// A chooser nobody answers does not hold the program once a termination signal came: it is
// stopped, even when a program it started keeps its output open, and nothing is chosen.
TEST_F(ChooserTest, TerminationSignalStopsAChooserNobodyAnswers) {
  const std::string script = root + "/never.sh";
  const std::string running = root + "/running";
  write_text_file(script, "#!/bin/sh\ntouch '" + running + "'\nsleep 60\necho /never\n");
  chmod(script.c_str(), 0755);
  env_.set("VELORN_FOLDER_CHOOSER", script);
  const int sigs[3] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction was[3] = {};
  // The current handlers of the three signals are saved so they can be put back at the end.
  for (int i = 0; i < 3; ++i) sigaction(sigs[i], nullptr, &was[i]);
  PLAT_catch_stop_signals();
  // The signal comes once the chooser runs, and half a second after the program asked.
  std::atomic<bool> sent{false};
  std::thread sender([&] {
    const auto asked = std::chrono::steady_clock::now();
    // Waits up to 1000 × 10 ms for the script's marker file, then until half a second after the
    // thread started, before signalling its own process.
    for (int i = 0; i < 1000 && access(running.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_until(asked + std::chrono::milliseconds(500));
    sent = true;
    kill(getpid(), SIGTERM);
  });
  const auto t0 = std::chrono::steady_clock::now();
  std::string result = "kept";
  // The script sleeps 60 seconds, so a return of 0 with result unchanged inside the bounds below
  // means the signal ended the wait; at least 0.4 s shows it did not return early.
  EXPECT_EQ(GetFilePathFromUser(2, "Find it", "Select", 9, root, result), 0);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_TRUE(sent) << "the chooser returned before the signal";
  sender.join();
  EXPECT_EQ(result, "kept");
  EXPECT_GE(took, 0.4);
  EXPECT_LT(took, 5.0);  // a tenth of a second after the signal; the rest is a loaded machine
  PLAT_forget_stop_signal();
  // Puts back the handlers saved before PLAT_catch_stop_signals.
  for (int i = 0; i < 3; ++i) sigaction(sigs[i], &was[i], nullptr);
}

std::string g_shown;
// Keeps what the alert showed, message and explanation joined by "|".
void record_alert(const std::string& message, const std::string& explanation) {
  g_shown = message + "|" + explanation;
}

TEST(UserAlert, GoesThroughTheReplaceableAlertCutTo255Bytes) {
  const auto old = PLAT_alert_hook;
  PLAT_alert_hook = record_alert;
  // The 300-byte message comes through cut to 255 bytes, with an empty explanation.
  DoUserAlert(std::string(300, 'x').c_str());
  EXPECT_EQ(g_shown, std::string(255, 'x') + "|");
  PLAT_alert_hook = old;
  // EndianFlipShort and EndianFlipLong reverse the byte order in place.
  uint16_t s = 0x1234;
  EndianFlipShort(&s);
  EXPECT_EQ(s, 0x3412);
  uint32_t l = 0x12345678;
  EndianFlipLong(&l);
  EXPECT_EQ(l, 0x78563412u);
}

}  // namespace
