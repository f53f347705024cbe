// Texts and settings of the screens that need no window: the install summary and the proxy port.
#include <gtest/gtest.h>

#include "runtime/translate.h"
#include "wizard/wizard.h"

TEST(InstallSummary, TimeLeftRateAndServers) {
  UTL_translate_clear();
  struct {
    float elapsed, done, total;
    int servers;
    const char* want;
  } cases[] = {
      {10, 1000, 7000, 2,
       "About 60 seconds left in the install, downloading at 100 kilobytes/second with 2 "
       "simultaneous servers."},
      {1, 50, 50, 1,
       "About 0 seconds left in the install, downloading at 50 kilobytes/second with 1 download "
       "stream."},
      // Less than a second counts as one.
      {0.2f, 10, 130, 3,
       "About 12 seconds left in the install, downloading at 10 kilobytes/second with 3 "
       "simultaneous servers."},
      // Nothing arrived yet: no time left is made up.
      {30, 0, 5000, 1, "Waiting for the first data of the install from 1 download stream."},
      {30, 0, 5000, 2, "Waiting for the first data of the install from 2 simultaneous servers."},
  };
  for (auto& c : cases)
    EXPECT_EQ(install_summary_text(c.elapsed, c.done, c.total, c.servers), c.want) << c.done;
}

TEST(ProxyPort, EmptyIsDirectANumberIsTakenAnythingElseKeepsTheOld) {
  EXPECT_EQ(prefs_port_from_text("", 8080), 0);
  EXPECT_EQ(prefs_port_from_text("3128", 0), 3128);
  EXPECT_EQ(prefs_port_from_text("31x8", 3128), 3128);
  EXPECT_EQ(prefs_port_from_text("-5", 3128), 3128);
  EXPECT_EQ(prefs_port_from_text("70000", 80), 80);
}
