// Where the running application lives: the bundle found through /proc/self/exe.
#include "files/app_path.h"

#include "files/paths.h"
#include "platform/os_folders.h"

std::string app_path_parent_folder(const std::string& p) {
  // Ignoring one final "/", the leaf is what follows the last "/"; the result keeps that "/".
  size_t end = p.size();
  if (end > 0 && p[end - 1] == '/') --end;
  if (end == 0) return std::string();
  size_t slash = p.rfind('/', end - 1);
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

void RUVIDI_set_app_path(std::string* path, int flag) {
  std::string p = platform_app_bundle_path();
  if (p.empty()) return;
  set_path_to_right_dirchars(p);
  // Linux file systems tell case apart.
  g_case_sensitive = 1;
  if (flag == 0) p = app_path_parent_folder(p);
  *path = p;
}
