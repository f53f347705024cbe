// Command-line parsing and the options that end the program at once.
#include "runtime/cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/cmnd.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "runtime/stats.h"
#include "runtime/str_utils.h"

// Filled once by init_unix or init_win; later code only reads it through has_option and
// get_option.
UTL_cmdline cmdline;

namespace {
// Credentials given as preference overrides must never reach the log file, which users attach
// to support requests: their values are echoed as a row of asterisks.
bool is_secret_option(const std::string& name) {
  // Only these two exact names are masked; any other "--pref:" option is echoed with its real
  // value.
  return name == "--pref:_auth_password" || name == "--pref:_auth_user";
}
}  // namespace

void UTL_cmdline::add_option(const std::string& name, const std::string& value) {
  // An empty credential stays empty in the echo, so the log still shows that it was given blank;
  // any other value becomes eight asterisks.
  const std::string shown = is_secret_option(name) && !value.empty() ? "********" : value;
  // The check runs before the assignment below, so it sees the earlier value; the later value then
  // replaces it.
  if (opts.count(name))
    xer << "WARNING: command line option " << name << "=" << shown << "used twice.\n";
  opts[name] = value;
  xer << "     '" << name;
  if (!value.empty()) xer << "'='" << shown;
  xer << "'\n";
}

int UTL_cmdline::init_unix(int argc, const char* const* argv) {
  // argv[0] is skipped, and a null argv or a null entry ends the loop early. Only the first "="
  // splits: "--pref:x=a=b" gives name "--pref:x" and value "a=b".
  for (int i = 1; i < argc; ++i) {
    if (argv == nullptr || argv[i] == nullptr) break;
    const std::string arg(argv[i]);
    const std::string::size_type eq = arg.find('=');
    if (eq == std::string::npos)
      add_option(arg, std::string());
    else
      add_option(arg.substr(0, eq), arg.substr(eq + 1));
  }
  return init_common();
}

// For example, --a="b c" --d gives "--a" = "b c" and "--d" = "". A token that starts with "=" has
// an empty name: its value is read, then dropped.
int UTL_cmdline::init_win(const char* line) {
  if (line != nullptr) {
    const char* p = line;
    auto space = [](char c) { return std::isspace((unsigned char)c) != 0; };
    for (;;) {
      while (*p && space(*p)) ++p;
      if (!*p) break;
      const char* n0 = p;
      while (*p && !space(*p) && *p != '=') ++p;
      std::string name(n0, p);
      std::string value;
      if (*p == '=') {
        ++p;
        if (*p == '"') {
          ++p;
          const char* v0 = p;
          while (*p && *p != '"') ++p;
          value.assign(v0, p);
          // The closing quote is optional; an unclosed quote takes the rest of the line as the
          // value.
          if (*p == '"') ++p;
        } else {
          const char* v0 = p;
          while (*p && !space(*p)) ++p;
          value.assign(v0, p);
        }
      }
      if (!name.empty()) add_option(name, value);
    }
  }
  return init_common();
}

// The first match in the order below wins. "--cmnds" with no value asks for prefix "", which lists
// the top components such as "sim/".
int UTL_cmdline::early_exit_text(std::string* out) const {
  if (has_option("--cmnds")) {
    const std::string which = get_option("--cmnds");
    std::string text;
    if (which == "all") {
      for (size_t i = 0; i < cmnd.paths.size(); ++i)
        text += stl_printf("%-50s %s\n", cmnd.paths[i].c_str(), cmnd.descriptions[i].c_str());
    } else {
      std::vector<std::string> items;
      cmnd.get_cmds_in_path(which, items);
      std::sort(items.begin(), items.end());
      for (const std::string& s : items) text += s + "\n";
    }
    *out = text;
    return 1;
  }
  if (has_option("--version")) {
    *out = std::string(VELORN_PRODUCT_TEXT) + "\n";
    return 1;
  }
  if (has_option("-h") || has_option("--help")) {
    *out = std::string(UTL_cmdline_help_text) + "\n";
    return 1;
  }
  return 0;
}

int UTL_cmdline::init_common() {
  std::string text;
  if (!early_exit_text(&text)) return 0;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  xer.flush();
  // Reached only when an early-exit option was given, so a successful return is always 0.
  std::exit(0);
}

bool UTL_cmdline::has_option(const char* name) const {
  return name != nullptr && opts.find(name) != opts.end();
}

std::string UTL_cmdline::get_option(const char* name) const {
  if (name == nullptr) return std::string();
  const auto it = opts.find(name);
  return it == opts.end() ? std::string() : it->second;
}

void UTL_cmdline::set_datarefs() {
  static const std::string prefix = "--dref:";
  for (const auto& kv : opts) {
    // The name must be strictly longer than the prefix, so a bare "--dref:" is skipped; the map is
    // visited in byte-wise name order.
    if (kv.first.size() > prefix.size() && kv.first.compare(0, prefix.size(), prefix) == 0) {
      data_ref ref(kv.first.c_str() + prefix.size());
      (void)ref;
    }
  }
}
