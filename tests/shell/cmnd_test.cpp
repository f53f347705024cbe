/*
 * Checks the command registry: 28 built-in commands kept in parallel vectors of paths, enum names,
 * descriptions and kinds. Commands are looked up by exact, case-sensitive path or by alias, can be
 * added at run time, and can be browsed one path segment at a time, filtered by words or
 * tab-completed. Each test builds its own cmnd_class, so its additions and aliases never reach the
 * global cmnd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/cmnd.h"

TEST(CommandRegistry, Defaults) {
  cmnd_class c;
  ASSERT_EQ(c.paths.size(), 28u);
  EXPECT_EQ(c.enum_names.size(), 28u);
  EXPECT_EQ(c.descriptions.size(), 28u);
  EXPECT_EQ(c.kinds.size(), 28u);
  EXPECT_EQ(c.paths[0], "sim/none/none");
  EXPECT_EQ(c.enum_names[cmnd_gen_lft], "cmnd_gen_lft");
  EXPECT_EQ(c.paths[cmnd_v_rot_RGT], "sim/general/rot_right_fast");
  EXPECT_EQ(c.descriptions[cmnd_qtim], "Toggle recording of QuickTime movie.");
  EXPECT_EQ(c.kinds[cmnd_scrshot], 2);
  EXPECT_EQ(c.kinds[cmnd_quit], 2);
  EXPECT_EQ(c.kinds[cmnd_gen_up], 3);
  EXPECT_TRUE(c.aliases.empty());
  // The global registry is complete before anything runs.
  EXPECT_EQ(cmnd.paths.size(), 28u);
  EXPECT_EQ(default_commands[cmnd_gen_FOR].key, 185);
  EXPECT_EQ(default_commands[cmnd_qtim].bits, 4);
}

TEST(CommandRegistry, Resolution) {
  cmnd_class c;
  EXPECT_EQ(c.get_cmnd_by_name("sim/operation/screenshot"), 1);
  // Lookup misses give 0, the index of sim/none/none, for wrong case, for a folder prefix and for
  // an empty name.
  EXPECT_EQ(c.get_cmnd_by_name("SIM/operation/screenshot"), 0);
  EXPECT_EQ(c.get_cmnd_by_name("sim/general/"), 0);
  EXPECT_EQ(c.get_cmnd_by_name(""), 0);
  c.alias_cmd("shot", 1);
  EXPECT_EQ(c.get_cmnd_by_name("shot"), 1);
  // Aliasing the same name again rebinds it, and an alias spelled like an existing path hides that
  // path.
  c.alias_cmd("shot", 2);
  EXPECT_EQ(c.get_cmnd_by_name("shot"), 2);
  c.alias_cmd("sim/operation/quit", 5);  // an alias wins over a path
  EXPECT_EQ(c.get_cmnd_by_name("sim/operation/quit"), 5);
}

TEST(CommandRegistry, AddCommands) {
  cmnd_class c;
  EXPECT_EQ(c.add_cmd("my/new/cmd", "New."), 28);
  // A repeated path is still appended under the next index, but lookup returns the first one, 28.
  EXPECT_EQ(c.add_cmd("my/new/cmd", "Again."), 29);
  EXPECT_EQ(c.get_cmnd_by_name("my/new/cmd"), 28);
  EXPECT_EQ(c.enum_names[29], "DYNAMIC");
  EXPECT_EQ(c.kinds[29], 2);
  EXPECT_EQ(c.descriptions[29], "Again.");
  std::vector<std::string> out;
  c.get_cmds_in_path("", out);
  EXPECT_EQ(out, (std::vector<std::string>{"sim/", "my/"}));
}

TEST(CommandRegistry, Browsing) {
  cmnd_class c;
  std::vector<std::string> out{"stale"};
  c.get_cmds_in_path("sim/", out);
  EXPECT_EQ(out, (std::vector<std::string>{"none/", "operation/", "general/"}));
  c.get_cmds_in_path("sim/general/", out);
  ASSERT_EQ(out.size(), 24u);
  EXPECT_EQ(out.front(), "left");
  EXPECT_EQ(out.back(), "rot_right_fast");
  c.get_cmds_in_path("", out);
  EXPECT_EQ(out, (std::vector<std::string>{"sim/"}));
  // A partial segment lists only its remainder; a full command path or an unknown prefix lists
  // nothing. The output is cleared first, as the stale entry shows.
  c.get_cmds_in_path("sim/gen", out);
  EXPECT_EQ(out, (std::vector<std::string>{"eral/"}));
  c.get_cmds_in_path("sim/none/none", out);
  EXPECT_TRUE(out.empty());
  c.get_cmds_in_path("elsewhere/", out);
  EXPECT_TRUE(out.empty());
}

TEST(CommandRegistry, Filtering) {
  cmnd_class c;
  std::vector<std::string> out;
  // The filter is split on any whitespace and case is ignored; an empty filter lists all 28
  // commands.
  c.get_cmnds_by_filter("GENERAL fast", out);
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out.front(), "sim/general/left_fast");
  EXPECT_EQ(out.back(), "sim/general/rot_right_fast");
  c.get_cmnds_by_filter("  zoom\tin ", out);
  EXPECT_EQ(out, (std::vector<std::string>{"sim/general/zoom_in", "sim/general/zoom_in_fast"}));
  c.get_cmnds_by_filter("", out);
  EXPECT_EQ(out.size(), 28u);
  c.get_cmnds_by_filter(std::string(200, 'a'), out);
  EXPECT_TRUE(out.empty());
}

TEST(CommandRegistry, Completion) {
  cmnd_class c;
  struct Case {
    const char* typed;
    int result;
    const char* after;
  } cases[] = {
      {"sim/gen", 1, "sim/general/"},
      {"sim/general/zo", 1, "sim/general/zoom_"},
      {"", 1, "sim/"},
      {"sim/q", 0, "sim/q"},
      {"sim/operation/q", 1, "sim/operation/qui"},  // "quicktime_..." and "quit" share "qui"
      {"sim/operation/quit", 1, "sim/operation/quit"},
      {"sim/operation/quitx", 0, "sim/operation/quitx"},
  };
  // On success the text grows to the longest prefix shared by every match and 1 is returned; with
  // no match 0 is returned and the text is kept.
  for (const auto& k : cases) {
    std::string t = k.typed;
    EXPECT_EQ(c.tab_complete_cmnd(t), k.result) << k.typed;
    EXPECT_EQ(t, k.after) << k.typed;
  }
}
