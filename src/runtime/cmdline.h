// The command line: one global option map, `cmdline`, filled once at start-up and then only
// read. Options are "--flag" or "--flag=value" (the value is everything after the first "=");
// an argument never takes the next one as its value. A repeated option logs a warning and the
// later value wins; every option is echoed to the main log.
#pragma once

#include <map>
#include <string>

class UTL_cmdline {
 public:
  // Name -> value, ordered byte-wise by name. A missing "=" and an empty value look the same.
  std::map<std::string, std::string> opts;

  // Parses argv[1..argc-1] into the map, echoing each to the log, then runs init_common (which
  // ends the program for --cmnds, --version, -h and --help). Main thread, before threading.
  int init_unix(int argc, const char* const* argv);

  // The same for a command line held in one string: tokens cut at white space, a value may be
  // double-quoted to keep blanks, a token starting with "=" is skipped. Main thread.
  int init_win(const char* line);

  // Handles the options that end the program at once, in this order: --cmnds, --version,
  // -h/--help. Prints the text to standard output and exits with status 0; returns 0 when
  // none of them was given. Main thread.
  int init_common();

  // The text init_common would print for an early-exit option, in *out; 1 when there is one,
  // 0 (and *out untouched) when not. Any thread once parsing is done.
  int early_exit_text(std::string* out) const;

  // Whether the name was given / its value ("" when absent). A prefix option such as "--pref:"
  // is looked up with the prefix and key joined. Any thread once parsing is done.
  bool has_option(const char* name) const;
  std::string get_option(const char* name) const;

  // Hands every "--dref:<ref>" option (with a non-empty <ref>) over as a data_ref. Main thread,
  // once, after the statistics and remote commands are registered.
  void set_datarefs();

  // Stores one option as init_unix does for each argument (warning when repeated, log echo).
  void add_option(const std::string& name, const std::string& value);
};

extern UTL_cmdline cmdline;

// The fixed option summary printed by --help and -h.
extern const char* const UTL_cmdline_help_text;
