/*
 * Tests of the developer log. velorn_log_write formats a line from the elapsed time given by
 * velorn_log_time_source, a level letter, a tag and a printf-style message. velorn_log_lines
 * returns the lines held, and velorn_dump_log_to_disk writes a banner and those lines to the log
 * that LogCapture collects. The fixture starts the log with a fake clock read from g_now, then
 * stops it and clears the clock after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/devlog.h"
#include "runtime/globals.h"
#include "support/log_capture.h"

namespace {
double g_now = 0;
double fake_clock() { return g_now; }

class DevLog : public ::testing::Test {
 protected:
  void SetUp() override {
    velorn_log_start();
    velorn_log_time_source = fake_clock;
  }
  void TearDown() override {
    velorn_log_stop();
    velorn_log_time_source = nullptr;
  }
  std::string log_text() { return log_.text(); }
  LogCapture log_;
};
const std::string kBanner = "\n\n----------------DEVELOPER LOG STARTS HERE----------------\n\n";
}  // namespace

TEST_F(DevLog, LineFormat) {
  // 3725.5 seconds prints as "1:02:05.500": hours are not padded, minutes and seconds take two
  // digits, and milliseconds take three.
  g_now = 3600 + 2 * 60 + 5.5;
  velorn_log_write(velorn_log_error, "net", "x");
  g_now = 0.25;
  velorn_log_write(velorn_log_debug, "gl", "%d textures, %s", 3, "ok");
  g_now = 59.0;
  velorn_log_write(velorn_log_info, "", "%s", "");
  g_now = 3 * 3600 + 59 * 60 + 1.0;
  velorn_log_write(velorn_log_warning, "w", "m");
  const std::vector<std::string> lines = velorn_log_lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1:02:05.500 E/net: x");
  EXPECT_EQ(lines[1], "0:00:00.250 D/gl: 3 textures, ok");
  EXPECT_EQ(lines[2], "0:00:59.000 I/: ");
  EXPECT_EQ(lines[3], "3:59:01.000 W/w: m");
}

TEST_F(DevLog, LongLinesAreCut) {
  const std::string big(10000, 'y');
  velorn_log_write(velorn_log_info, "t", "%s", big.c_str());
  const std::string longtag(5000, 't');
  velorn_log_write(velorn_log_info, longtag.c_str(), "%s", "dropped");
  const std::vector<std::string> lines = velorn_log_lines();
  ASSERT_EQ(lines.size(), 2u);
  // Lines are cut at 4095 characters, so a 5000-character tag fills the whole line and the message
  // never appears.
  EXPECT_EQ(lines[0].size(), 4095u);
  EXPECT_EQ(lines[1].size(), 4095u);
  EXPECT_EQ(lines[1].find("dropped"), std::string::npos);
}

TEST_F(DevLog, DumpKeepsLinesAndStopEmpties) {
  // Dumping writes the banner even with nothing held. Dumping does not clear the lines, so two
  // dumps repeat both lines. After velorn_log_stop a dump writes only the banner, yet writing
  // still works.
  velorn_dump_log_to_disk();
  EXPECT_EQ(log_text(), kBanner);
  g_now = 1;
  velorn_log_write(velorn_log_info, "a", "one");
  velorn_log_write(velorn_log_info, "a", "two");
  velorn_dump_log_to_disk();
  velorn_dump_log_to_disk();
  const std::string lines = "0:00:01.000 I/a: one\n0:00:01.000 I/a: two\n";
  EXPECT_EQ(log_text(), kBanner + kBanner + lines + kBanner + lines);
  velorn_log_stop();
  velorn_dump_log_to_disk();
  EXPECT_EQ(log_text(), kBanner + kBanner + lines + kBanner + lines + kBanner);
  velorn_log_write(velorn_log_info, "a", "after");  // still usable
  EXPECT_EQ(velorn_log_lines().size(), 1u);
}

TEST_F(DevLog, WritersOnManyThreads) {
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([t] {
      for (int i = 0; i < 250; ++i) velorn_log_write(velorn_log_debug, "thr", "%d/%d", t, i);
    });
  for (auto& t : ts) t.join();
  // Four threads each write 250 lines, and all 1000 must be kept.
  EXPECT_EQ(velorn_log_lines().size(), 1000u);
}

// Without the fixture, the default clock is used, and the first line must fall within the first
// minute of the log's start.
TEST(DevLogClock, DefaultClockIsMonotonic) {
  velorn_log_start();
  velorn_log_write(velorn_log_info, "c", "first");
  const std::vector<std::string> lines = velorn_log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].compare(0, 5, "0:00:"), 0) << lines[0];
  velorn_log_stop();
}
