// Start-up decisions of the entry that need no window.
#include "wizard/startup.h"

#include <limits.h>
#include <unistd.h>

#include "engine/install_globals.h"
#include "engine/stg.h"
#include "files/file_ops.h"
#include "files/launch.h"
#include "platform/os_folders.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "wizard/registry.h"

// The index order is ALL 0, APL 1, IBM 2, LIN 3, so "LIN" gives 3; any other spelling, lower case
// included, gives fallback.
int wiz_os_from_option(const std::string& v, int fallback) {
  static const char* const names[] = {"ALL", "APL", "IBM", "LIN"};
  for (int i = 0; i < 4; ++i)
    if (v == names[i]) return i;
  return fallback;
}

// Empty when getcwd fails; otherwise it always ends in "/".
std::string wiz_working_folder() {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return std::string();
  std::string base = cwd;
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

std::string wiz_path_argument(int argc, const char* const* argv, const std::string& start_folder) {
  // Used only when argv[1] is exactly "-path" and a value follows.
  if (argc < 3 || std::string(argv[1]) != "-path") return std::string();
  std::string p = argv[2];
  if (p.empty()) return p;
  if (p[0] != '/' && !start_folder.empty()) {
    // "./copy" and "copy" name one folder: the "." steps go, so the copy has one name.
    std::string rel;
    size_t from = 0;
    while (from <= p.size()) {
      size_t to = p.find('/', from);
      if (to == std::string::npos) to = p.size();
      const std::string part = p.substr(from, to - from);
      // Empty and "." parts are dropped, while ".." stays: "./a//b" under "/home/u/" gives
      // "/home/u/a/b/".
      if (!part.empty() && part != ".") rel += part + "/";
      from = to + 1;
    }
    p = start_folder + (start_folder.back() == '/' ? "" : "/") + rel;
  }
  if (p.back() != '/') p += '/';
  // path_is_to_a_sim reads dest_dir_path, so it is set for the test and restored; a failed test
  // only logs a warning.
  const std::string saved = dest_dir_path;
  dest_dir_path = p;
  if (!path_is_to_a_sim()) {
    xer << "WARNING: -path " << p << " does not look like a copy of Velorn 10; it is used as given.\n";
    xer.flush();
  }
  dest_dir_path = saved;
  return p;
}

bool wiz_runs_from_disc(const std::string& bundle, const std::string& disc) {
  if (bundle.empty() || disc.empty()) return false;
  return bundle.compare(0, disc.size(), disc) == 0;
}

void wiz_relaunch_from_temp(const std::string& bundle, const std::string& temp_folder) {
  std::string b = bundle;
  // A trailing "/" is trimmed so that rfind finds the bundle's own name.
  if (b.size() > 1 && b.back() == '/') b.pop_back();
  size_t slash = b.rfind('/');
  const std::string name = slash == std::string::npos ? b : b.substr(slash + 1);
  if (name.empty() || temp_folder.empty()) return;
  const std::string copy = temp_folder + name;
  // A failed copy logs the error and returns, so start-up goes on from the disc.
  int e = copy_file_recursive(b, copy);
  if (e != 0) {
    xer << "Could not copy " << b << " to " << copy << " (error " << e
        << "); going on from the disc.\n";
    xer.flush();
    return;
  }
  // The copy lives in our private temporary folder, which would go when this process exits.
  platform_keep_temp_dir();
  launch_app(copy, "", 0);
  xer << "Could not start the copy " << copy << "; going on from the disc.\n";
  xer.flush();
}

void wiz_reset_install_state() {
  stg.dir_state = 0;
  stg.format_stop = 0;
  stg.error = 0;
  stg.server_index = 0;
  stg.stream_count = 0;
  stg.file_progress = 0.0f;
  stg.download_kb = 0.0f;
  stg.disk_kb = 0.0f;
  stg.action = 3;
  // Linux stands where the Mac stood: the files of the platform the updater runs on.
  stg.os = 3;
  if (cmdline.has_option("--os")) stg.os = wiz_os_from_option(cmdline.get_option("--os"), stg.os);
}
