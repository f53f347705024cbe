#include <gtest/gtest.h>

#include <string>

#include "runtime/memory.h"
#include "runtime/stats.h"

namespace {
float early_value = 3;
// Built during static construction, before init_stats.
UTL_stat early_stat(&early_value, "test/early", stat_setting);

int calls_a = 0, calls_b = 0;
void cmd_a() { ++calls_a; }
void cmd_b() { ++calls_b; }
// Built in whatever order the link gives relative to the memory unit's "Dump Memory Info".
UTL_remote_cmd test_cmd_a("Test Command A", cmd_a);
UTL_remote_cmd test_cmd_b("Test Command B", cmd_b);
}  // namespace

TEST(Stats, RegistrationBeforeAndAfterStartUp) {
  EXPECT_EQ(all_stats[stat_setting].count(&early_stat), 0u);
  UTL_stat::init_stats();
  EXPECT_EQ(all_stats[stat_setting].count(&early_stat), 1u);
  UTL_stat later("test/later", stat_count, 5);
  EXPECT_EQ(all_stats[stat_count].count(&later), 1u);
  later.publish();
  EXPECT_EQ(all_stats[stat_count].count(&later), 1u);
  all_stats[stat_count].erase(&later);  // it goes out of scope here
}

TEST(Stats, ResetTouchesOnlyOwnValues) {
  UTL_stat::init_stats();
  int bound_int = 7;
  UTL_stat own("test/own", stat_per_frame, 9);
  UTL_stat bound("test/bound", stat_per_frame, 0);
  UTL_stat bound_i(&bound_int, "test/int", stat_per_frame);
  EXPECT_EQ(own.float_ptr, &own.own_value);
  EXPECT_EQ(bound_i.float_ptr, nullptr);
  EXPECT_EQ(*bound_i.int_ptr, 7);
  UTL_stat::reset_stats(stat_per_frame);
  EXPECT_EQ(own.own_value, 0);
  EXPECT_EQ(bound_int, 7);
  EXPECT_EQ(early_value, 3);
  all_stats.erase(stat_per_frame);

  EXPECT_EQ(all_stats.count(stat_3), 0u);
  UTL_stat::reset_stats(stat_3);
  EXPECT_EQ(all_stats.count(stat_3), 1u);
  EXPECT_TRUE(all_stats[stat_3].empty());
}

TEST(RemoteCmd, FixedIdsWhateverTheConstructionOrder) {
  // The memory unit registers "Dump Memory Info" itself, once, under its fixed id.
  int dump_cmds = 0;
  for (UTL_remote_cmd* c = UTL_remote_cmd::cmd_list; c; c = c->next_cmd) {
    if (std::string(c->name) != "Dump Memory Info") continue;
    ++dump_cmds;
    EXPECT_EQ(c->id, 2);
    EXPECT_EQ(c->func, &DumpMemCmd);
  }
  EXPECT_EQ(dump_cmds, 1);
  EXPECT_GE(test_cmd_a.id, 3);
  EXPECT_GE(test_cmd_b.id, 3);
  EXPECT_NE(test_cmd_a.id, test_cmd_b.id);
  UTL_remote_cmd::init_remote_cmds();
  EXPECT_EQ(UTL_remote_cmd::inited, 1);
  UTL_remote_cmd::invoke(nullptr, test_cmd_b.id);
  EXPECT_EQ(calls_b, 1);
  EXPECT_EQ(calls_a, 0);
  UTL_remote_cmd::invoke(nullptr, 999);  // unknown: nothing happens
  UTL_remote_cmd::invoke(nullptr, 1);    // no shader reload registered here
  EXPECT_EQ(calls_a + calls_b, 1);
}

TEST(Profiler, HooksDoNothing) {
  UTL_profiler_init();
  UTL_profiler_start("x");
  UTL_profiler_stop();
  data_ref a("sim/x"), b, c(a);
  (void)b;
  (void)c;
}
