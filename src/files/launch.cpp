// The launcher and framework loading over fork/exec and dlopen.
#include "files/launch.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/paths.h"
#include "platform/process.h"
#include "runtime/alert.h"
#include "runtime/globals.h"

namespace {

bool is_exec_file(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

std::string full_path(std::string p) {
  set_path_to_full(p);
  return p;
}

}  // namespace

std::function<void()> launch_finishup_hook;

// Returns `app` unchanged unless it is a folder. For "/x/Foo.app" the leaf is "Foo", so
// "/x/Foo.app/Contents/MacOS/Foo" is tried first.
std::string resolve_app_executable(const std::string& app) {
  struct stat st;
  if (::stat(app.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return app;
  size_t slash = app.rfind('/');
  std::string leaf = slash == std::string::npos ? app : app.substr(slash + 1);
  size_t dot = leaf.rfind('.');
  // The `dot > 0` test keeps a leaf such as ".hidden" whole instead of emptying it.
  if (dot != std::string::npos && dot > 0) leaf.erase(dot);
  std::string macos = app + "/Contents/MacOS/";
  if (!leaf.empty() && is_exec_file(macos + leaf)) return macos + leaf;
  // Else the folder's only executable file, when there is exactly one.
  std::string found;
  int count = 0;
  if (DIR* d = ::opendir(macos.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == ".." || !is_exec_file(macos + n)) continue;
      found = macos + n;
      ++count;
    }
    ::closedir(d);
  }
  // Zero executables, or two or more, fall back to `app` itself, because there is no single
  // choice.
  return count == 1 ? found : app;
}

int launch_app(const std::string& app, const std::string& folder, int finish,
               const std::string& run_in) {
  std::string a = app;
  // The trailing slash is dropped first so that "Foo.app/" resolves the same way as "Foo.app".
  if (!a.empty() && a.back() == '/') a.pop_back();
  a = full_path(a);
  a = resolve_app_executable(a);
  xer << "Launching: " << a << " with " << folder << "\n";
  xer.flush();
  std::vector<std::string> argv = {a};
  if (!folder.empty()) {
    argv.push_back("-path");
    argv.push_back(folder);
  }
  pid_t pid = -1;
  PLAT_spawn_opts opts;
  opts.work_dir = run_in;
  // The spawned program detaches only when a working folder is given.
  opts.detach = !run_in.empty();
  int err = PLAT_spawn(argv, &pid, opts);
  if (err) {
    xer << "Launching " << a << " failed: " << std::strerror(err) << " (" << err << ").\n";
    xer.flush();
    return err;
  }
  // The finish-up runs only when `finish` is set and a hook is installed; after a successful spawn
  // the exit happens either way.
  if (finish && launch_finishup_hook) launch_finishup_hook();
  std::exit(1);
}

int load_bundle_by_filename(const char* name, int alert, void** bundle) {
  // Raises the alert only when `alert` is set, then hands back `status` so each failure is a
  // single return.
  auto fail = [&](int status, int type, const char* msg, int line) {
    if (alert) RUVIDI_alert(0, msg, "", "", name ? name : "", type, __FILE__, line);
    return status;
  };
  if (!name || !*name) return fail(-50, t_crash, "Could not make strsing.", __LINE__);
  // A framework stands for the system library of the same name.
  std::string n = name;
  const std::string suffix = ".framework";
  // The name must be longer than ".framework", end with it and hold no slash. "Foo.framework"
  // gives base "Foo", which tries libFoo.so.1 and then libFoo.so.
  if (n.size() <= suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0 ||
      n.find('/') != std::string::npos)
    return fail(-54, t_fatal, "Could not create bundle for location", __LINE__);
  std::string base = n.substr(0, n.size() - suffix.size());
  std::vector<std::string> candidates;
  // OpenGL maps first to libGL.so.1, before the generic names are tried.
  if (base == "OpenGL") candidates.push_back("libGL.so.1");
  candidates.push_back("lib" + base + ".so.1");
  candidates.push_back("lib" + base + ".so");
  void* handle = nullptr;
  // The first candidate that loads wins. RTLD_GLOBAL exposes its symbols to libraries loaded
  // later.
  for (const std::string& c : candidates)
    if ((handle = ::dlopen(c.c_str(), RTLD_NOW | RTLD_GLOBAL))) break;
  if (!handle) return fail(-37, t_crash, "Could not load code for framework", __LINE__);
  if (bundle) *bundle = handle;
  return 0;
}
