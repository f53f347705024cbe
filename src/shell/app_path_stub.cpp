// The application-path service of the shell, enough for the file layer until the shell lands:
// the bundle comes from /proc/self/exe, and Linux volumes count as case-sensitive.
#include "files/paths.h"
#include "platform/os_folders.h"
#include "shell/app_path.h"

void RUVIDI_set_app_path(std::string* path, int flag) {
  std::string p = platform_app_bundle_path();
  if (p.empty()) return;
  set_path_to_right_dirchars(p);
  g_case_sensitive = 1;
  if (flag == 0) {
    // Cut the last component (ignoring one final "/"), keeping the "/" before it.
    size_t end = p.size();
    if (end > 0 && p[end - 1] == '/') --end;
    size_t slash = (end == 0) ? std::string::npos : p.rfind('/', end - 1);
    p = (slash == std::string::npos) ? std::string() : p.substr(0, slash + 1);
  }
  *path = p;
}
