// Sizes, rates, times and the disk-space panel's decision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/translate.h"
#include "wizard/text_format.h"

// Whole kilobytes up to 1024 KB, whole megabytes above that (1024000 / 1024 = 1000 MB), and from
// 1048576 KB gigabytes with one decimal.
TEST(SizeString, UnitBoundaries) {
  struct { float kb; const char* want; } cases[] = {
      {0, "0 KB"},         {1024, "1024 KB"},       {1025, "1 MB"},
      {1024000, "1000 MB"}, {1048576, "1.0 GB"},    {5 * 1048576.0f, "5.0 GB"},
  };
  for (auto& c : cases) EXPECT_EQ(size_string(c.kb), c.want) << c.kb;
}

// Counts are truncated, not rounded: 119.9 s gives 119 seconds, 7199 s gives 119 minutes, and
// 12600 s (3.5 hours) gives 3 hours.
TEST(TimeString, UnitsAndCounts) {
  UTL_translate_clear();
  struct { float s; const char* want; } cases[] = {
      {1, "1 second"},        {119.9f, "119 seconds"}, {120, "2 minutes"},
      {7199, "119 minutes"},  {7200, "2 hours"},       {3600 * 1.5f + 7200, "3 hours"},
  };
  for (auto& c : cases) EXPECT_EQ(get_time_str_one_unit(c.s), c.want) << c.s;
}

// NaN is shown as 0, and infinity or 1e30 is held at 2147483647 before the value becomes an int.
TEST(TimeString, NotANumberOrInfiniteNeverReachesAnInt) {
  UTL_translate_clear();
  EXPECT_EQ(get_time_str_one_unit(std::nanf("")), "0 hours");
  EXPECT_EQ(get_time_str_one_unit(std::numeric_limits<float>::infinity()), "2147483647 hours");
  EXPECT_EQ(get_time_str_one_unit(1e30f), "2147483647 hours");
  EXPECT_EQ(rate_str(std::numeric_limits<float>::infinity()), "2147483647 kilobytes/second");
  EXPECT_EQ(rate_str(std::nanf("")), "0 kilobytes/second");
}

// The singular follows the truncated count: 1.9 becomes 1 and takes "kilobyte", while 0.5 becomes
// 0 and stays plural.
TEST(RateString, SingularByTruncatedCount) {
  UTL_translate_clear();
  EXPECT_EQ(rate_str(1.9f), "1 kilobyte/second");
  EXPECT_EQ(rate_str(0.5f), "0 kilobytes/second");
  EXPECT_EQ(rate_str(2048.7f), "2048 kilobytes/second");
}

TEST(DiskSpace, ExactlyEnoughCountsAsEnoughForTextAndResult) {
  UTL_translate_clear();
  std::string text;
  // 5000 kB free (of 5,000,999 bytes: whole kilobytes only), 5000 kB needed.
  EXPECT_TRUE(disk_space_text(10000000, 5000999, 5000, "ENOUGH", "SHORT", &text));
  EXPECT_NE(text.find("ENOUGH"), std::string::npos);
  EXPECT_EQ(text.find("SHORT"), std::string::npos);

  EXPECT_FALSE(disk_space_text(10000000, 4999999, 5000, "ENOUGH", "SHORT", &text));
  EXPECT_NE(text.find("SHORT"), std::string::npos);
  EXPECT_EQ(text,
            "Disk size: 10 MB\nFree disk space: 5 MB\nDisk space needed to install: 5 MB\n\nSHORT");
}

TEST(DiskSpace, UnreadableVolumeDrawsNothingAndFits) {
  auto saved = disk_space_source;
  // A source that cannot read the volume makes UTIL_disk_space report the install as fitting; the
  // saved source is restored afterwards for later tests.
  disk_space_source = [](const std::string&, uint64_t*, uint64_t*) { return 2; };
  EXPECT_TRUE(UTIL_disk_space("a", "b"));
  disk_space_source = saved;
}
