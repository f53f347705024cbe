/*
 * Tests of UTL_cmdline. init_unix takes an argv array and init_win takes one string; both split
 * each option at its first '=' into a name and a value, store it in opts, and log it. LogCapture
 * collects that log so the tests can check it next to the results of get_option and has_option.
 * The early-exit cases fill options through the local parse helper instead of init_unix, then
 * check what early_exit_text writes and returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "support/test_servers.h"
#include "support/log_capture.h"

namespace {

// Parses like init_unix but without the early-exit handling, which would end the test.
void parse(UTL_cmdline& c, std::vector<const char*> args) {
  // Only the first '=' splits an argument, so "--cmnds=sim/gen" gives the name "--cmnds" and the
  // value "sim/gen"; an argument with no '=' is stored with an empty value. Every argument is
  // taken, so callers pass no program name.
  for (const char* a : args) {
    std::string s(a);
    auto eq = s.find('=');
    if (eq == std::string::npos)
      c.add_option(s, "");
    else
      c.add_option(s.substr(0, eq), s.substr(eq + 1));
  }
}
}  // namespace

TEST(Cmdline, SyntaxNamesAndValues) {
  LogCapture log;
  UTL_cmdline c;
  const char* argv[] = {"prog",  "--lang=fr",      "--server=a=b=c", "--missing_strings",
                        "=odd",  "-path",          "/some folder",   "--pref:_proxy_host=h"};
  // The count includes "prog", but the expected log below has no line for it, so argv[0] is not
  // logged as an option.
  EXPECT_EQ(c.init_unix(8, argv), 0);
  EXPECT_EQ(c.get_option("--lang"), "fr");
  EXPECT_EQ(c.get_option("--server"), "a=b=c");
  EXPECT_TRUE(c.has_option("--missing_strings"));
  EXPECT_EQ(c.get_option("--missing_strings"), "");
  EXPECT_FALSE(c.has_option("--absent"));
  EXPECT_EQ(c.get_option("--absent"), "");
  EXPECT_TRUE(c.has_option(""));  // "=odd" stores the empty name
  EXPECT_EQ(c.get_option(""), "odd");
  // "-path" and "/some folder" come back as two separate names, so a bare argument is never paired
  // with the one after it as its value.
  EXPECT_TRUE(c.has_option("-path"));
  EXPECT_TRUE(c.has_option("/some folder"));
  EXPECT_EQ(c.get_option("--pref:_proxy_host"), "h");
  EXPECT_FALSE(c.has_option(nullptr));
  // Each entry is five spaces and the quoted name; ='value' follows only when the value is
  // non-empty, while an empty name is still printed as ''.
  EXPECT_EQ(log.text(),
            "     '--lang'='fr'\n"
            "     '--server'='a=b=c'\n"
            "     '--missing_strings'\n"
            "     ''='odd'\n"
            "     '-path'\n"
            "     '/some folder'\n"
            "     '--pref:_proxy_host'='h'\n");
}

TEST(Cmdline, RepeatedOptionWarnsOnceAndLaterValueWins) {
  LogCapture log;
  UTL_cmdline c;
  const char* argv[] = {"prog", "--lang=fr", "--lang=de"};
  c.init_unix(3, argv);
  EXPECT_EQ(c.get_option("--lang"), "de");
  // The second value replaces the first. The warning quotes the whole repeated argument and is
  // logged before that argument's own entry.
  EXPECT_EQ(log.text(),
            "     '--lang'='fr'\n"
            "WARNING: command line option --lang=deused twice.\n"
            "     '--lang'='de'\n");
}

TEST(Cmdline, CredentialOverridesAreUsedButNeverLogged) {
  LogCapture log;
  UTL_cmdline c;
  const char* argv[] = {"prog", "--pref:_auth_user=alice", "--pref:_auth_password=p@ss w0rd",
                        "--pref:_auth_password=second secret"};
  // Both password arguments are given, so the duplicate warning must not leak a value either.
  c.init_unix(4, argv);
  EXPECT_EQ(c.get_option("--pref:_auth_user"), "alice");
  EXPECT_EQ(c.get_option("--pref:_auth_password"), "second secret");
  const std::string text = log.text();
  EXPECT_EQ(text.find("alice"), std::string::npos) << text;
  EXPECT_EQ(text.find("p@ss"), std::string::npos) << text;
  EXPECT_EQ(text.find("second secret"), std::string::npos) << text;
  // The password is logged with eight asterisks in place of its value, and the user name's value
  // must not appear at all.
  EXPECT_NE(text.find("'--pref:_auth_password'='********'"), std::string::npos) << text;
}

TEST(Cmdline, OneStringForm) {
  LogCapture log;
  UTL_cmdline c;
  // Spaces and tabs separate tokens. Double quotes group words and are removed, an unclosed quote
  // runs to the end, a quote after other text stays literal, and a token starting with '=' is
  // dropped without being logged. That leaves 5 options.
  c.init_win("  --a=1\t--quoted=\"two words\" =skipped --flag --b=x\"y --open=\"rest of it");
  EXPECT_EQ(c.get_option("--a"), "1");
  EXPECT_EQ(c.get_option("--quoted"), "two words");
  EXPECT_TRUE(c.has_option("--flag"));
  EXPECT_EQ(c.get_option("--b"), "x\"y");
  EXPECT_EQ(c.get_option("--open"), "rest of it");
  EXPECT_FALSE(c.has_option(""));
  EXPECT_EQ(c.opts.size(), 5u);
  EXPECT_EQ(log.text().find("skipped"), std::string::npos);
  UTL_cmdline empty;
  // An empty string and a null pointer both return 0 and store nothing.
  EXPECT_EQ(empty.init_win(""), 0);
  EXPECT_EQ(empty.init_win(nullptr), 0);
  EXPECT_TRUE(empty.opts.empty());
}

TEST(Cmdline, EarlyExitOptionsInOrder) {
  LogCapture log;
  struct Case {
    std::vector<const char*> args;
    std::string expect_start;  // "" = no early exit
  } cases[] = {
      {{"--lang=fr"}, ""},
      {{"--version"}, "Velorn Web Updater 3.02r2\n"},
      {{"--help", "--version"}, "Velorn Web Updater 3.02r2\n"},
      {{"-h"}, "Usage: Velorn [options...]\n"},
      {{"--help"}, "Usage: Velorn [options...]\n"},
      {{"--version", "--cmnds=sim/"}, "general/\nnone/\noperation/\n"},
      {{"--cmnds"}, "sim/\n"},
      {{"--cmnds=sim/gen"}, "eral/\n"},
      {{"--cmnds=nothing/here"}, ""},
  };
  for (const Case& k : cases) {
    UTL_cmdline c;
    parse(c, k.args);
    std::string out = "untouched";
    const int r = c.early_exit_text(&out);
    // "--cmnds=nothing/here" still takes the else branch: it must return 1, and since its expected
    // start is empty and holds no "Usage", out must be exactly empty.
    if (k.expect_start.empty() && k.args[0] != std::string("--cmnds=nothing/here")) {
      EXPECT_EQ(r, 0) << k.args[0];
      EXPECT_EQ(out, "untouched");
    } else {
      EXPECT_EQ(r, 1) << k.args[0];
      EXPECT_EQ(out.compare(0, k.expect_start.size(), k.expect_start), 0) << out;
      // Only the first line of the usage text is checked, while version and command listings are
      // compared in full.
      if (k.expect_start.find("Usage") == std::string::npos) {
        EXPECT_EQ(out, k.expect_start);
      }
    }
  }
}

TEST(Cmdline, CommandListingOfAll) {
  UTL_cmdline c;
  // Setting opts directly skips parsing; the value "all" lists every command rather than one level
  // under a prefix.
  c.opts["--cmnds"] = "all";
  std::string out;
  ASSERT_EQ(c.early_exit_text(&out), 1);
  // 28 default commands, each "%-50s %s".
  size_t lines = 0;
  for (char ch : out) lines += ch == '\n';
  EXPECT_EQ(lines, 28u);
  // "sim/none/none" is 13 characters, so %-50s pads it with 37 spaces before the separating space
  // and the description.
  const std::string first = "sim/none/none" + std::string(50 - 13, ' ') + " Do nothing at all!\n";
  EXPECT_EQ(out.compare(0, first.size(), first), 0) << out.substr(0, 80);
}

TEST(Cmdline, HelpTextNamesEveryGroup) {
  const std::string h = UTL_cmdline_help_text;
  for (const char* opt : {"--no_sound", "--missing_strings", "--lang=<lang code>", "--allow_rosetta",
                          "--pref:<key>=<value>", "--dref:<ref>=<value>", "--no_vbos",
                          "--no_threaded_ogl", "--limited_glsl", "--use_fbos", "--force_run",
                          "--fps_test=n", "--require_fps=n", "--qa_script=<file>"})
    EXPECT_NE(h.find(opt), std::string::npos) << opt;
}

TEST(Cmdline, DatarefsIgnoreBarePrefix) {
  UTL_cmdline c;
  // "--dref:" has nothing after the prefix; set_datarefs must run and leave both entries in opts.
  c.opts["--dref:"] = "1";
  c.opts["--dref:sim/x"] = "2";
  c.set_datarefs();  // has no effect in this program, and must not fail
  EXPECT_EQ(c.opts.size(), 2u);
}
