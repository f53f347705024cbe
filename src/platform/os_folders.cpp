/*
 * Finds folders on Linux: the application bundle through /proc/self/exe, the home folder from
 * $HOME or the password database, and the desktop, config and state folders from XDG variables,
 * falling back under home when a variable is unset or relative. The run's private temporary folder
 * is made once through std::call_once. It is removed by an atexit handler unless
 * platform_keep_temp_dir has set g_keep_temp by then. Folder creation goes parent first, and
 * removal goes depth-first through nftw.
 */
#include "platform/os_folders.h"

#include <errno.h>
#include <ftw.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// readlink adds no NUL and silently cuts at the buffer size, so a result that fills the buffer may
// be truncated. The buffer therefore doubles (256, 512, ...) until the link fits with room to
// spare.
std::string read_link_text(const char* path) {
  std::vector<char> buf(256);
  for (;;) {
    ssize_t n = readlink(path, buf.data(), buf.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

// For example, "/a/b" gives "/a", "/a" gives "/", and "a" with no slash gives empty.
std::string parent_of(const std::string& p) {
  size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool is_dir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string env_or_empty(const char* name) {
  const char* v = getenv(name);
  return v ? std::string(v) : std::string();
}

std::once_flag g_temp_once;
std::string g_temp_dir;
std::atomic<bool> g_keep_temp{false};

void remove_temp_at_exit() {
  if (!g_keep_temp.load() && !g_temp_dir.empty()) platform_remove_tree(g_temp_dir);
}

// With FTW_DEPTH, a folder arrives as FTW_DP after its contents, so rmdir finds it empty;
// everything else, including links under FTW_PHYS, is unlinked. A nonzero return stops the walk
// and becomes nftw's result.
int remove_one(const char* path, const struct stat*, int flag, struct FTW*) {
  int r = (flag == FTW_DP) ? rmdir(path) : unlink(path);
  return r == 0 ? 0 : errno;
}

}  // namespace

std::string platform_app_bundle_path() {
  std::string exe = read_link_text("/proc/self/exe");
  if (exe.empty()) return std::string();
  std::string dir = parent_of(exe);
  // Inside a bundle, two parents up from the executable's folder is the bundle:
  // /x/A.app/Contents/MacOS gives /x/A.app.
  if (ends_with(dir, "/Contents/MacOS")) return parent_of(parent_of(dir));
  // At the root, dir is dropped so that the path does not start with "//".
  std::string beside = (dir == "/" ? std::string() : dir) + "/Velorn Installer.app";
  if (is_dir(beside)) return beside;
  return dir;
}

std::string platform_home_dir() {
  std::string home = env_or_empty("HOME");
  if (!home.empty()) return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir)
    return pw.pw_dir;
  return std::string();
}

std::string platform_desktop_dir() {
  std::string d = env_or_empty("XDG_DESKTOP_DIR");
  if (!d.empty() && d[0] == '/') return d;
  std::string home = platform_home_dir();
  return home.empty() ? std::string() : home + "/Desktop";
}

std::string platform_config_dir() {
  std::string d = env_or_empty("XDG_CONFIG_HOME");
  if (!d.empty() && d[0] == '/') return d;
  std::string home = platform_home_dir();
  return home.empty() ? std::string() : home + "/.config";
}

std::string platform_state_dir() {
  std::string d = env_or_empty("XDG_STATE_HOME");
  if (!d.empty() && d[0] == '/') return d;
  std::string home = platform_home_dir();
  return home.empty() ? std::string() : home + "/.local/state";
}

std::string platform_run_temp_dir() {
  std::call_once(g_temp_once, [] {
    std::string base = env_or_empty("TMPDIR");
    // Trailing slashes are trimmed so the template has a single separator, while "/" itself is
    // kept.
    if (base.empty() || base[0] != '/' || !is_dir(base)) base = "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string templ = base + "/velorn-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // If mkdtemp fails, g_temp_dir stays empty, and call_once never retries, so every later call
    // also returns empty.
    if (mkdtemp(buf.data())) {  // mkdtemp makes it 0700
      g_temp_dir = buf.data();
      atexit(remove_temp_at_exit);
    }
  });
  return g_temp_dir;
}

void platform_keep_temp_dir() { g_keep_temp.store(true); }

int platform_make_dirs(const std::string& path, mode_t mode) {
  if (path.empty()) return ENOENT;
  if (is_dir(path)) return 0;
  std::string parent = parent_of(path);
  // Parents are made first, recursively. The test parent != path ends the recursion at "/", whose
  // parent is itself.
  if (!parent.empty() && parent != path && !is_dir(parent)) {
    int r = platform_make_dirs(parent, mode);
    if (r) return r;
  }
  if (mkdir(path.c_str(), mode) == 0) return 0;
  // EEXIST with a folder already there means someone made it in the meantime, which counts as
  // success.
  if (errno == EEXIST && is_dir(path)) return 0;
  return errno;
}

int platform_remove_tree(const std::string& path) {
  return nftw(path.c_str(), remove_one, 32, FTW_DEPTH | FTW_PHYS);
}
