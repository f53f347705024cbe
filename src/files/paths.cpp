// Paths and OS folders: making paths full, repairing their letter case on case-sensitive
// volumes, normalising separators and encoding, and finding the folders the system assigns.
#include "files/paths.h"

#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/os_folders.h"
#include "platform/text_encoding.h"
#include "runtime/globals.h"
#include "shell/app_path.h"

int g_case_sensitive = 0;

namespace {

bool same_ignoring_ascii_case(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Finds, in `folder`, the first entry (listing order) equal to [name, name+len) ignoring ASCII
// case and copies its spelling over the name. False when the folder cannot be read or nothing
// matches.
bool repair_component(const std::string& folder, char* name, size_t len) {
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  bool found = false;
  while (struct dirent* e = readdir(d)) {
    if (strlen(e->d_name) == len && same_ignoring_ascii_case(e->d_name, name, len)) {
      memcpy(name, e->d_name, len);
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// The case repair on [path, path+len); the bytes are changed in place, never the length.
void repair_case(char* path, size_t len) {
  if (len == 0) return;
  struct stat st;
  if (lstat(std::string(path, len).c_str(), &st) == 0) return;  // already right: one query
  size_t pos = 0;
  std::string folder;
  if (path[0] == '/') {
    folder = "/";
    pos = 1;
  } else {
    folder = ".";
  }
  while (pos < len) {
    size_t slash = pos;
    while (slash < len && path[slash] != '/') ++slash;
    size_t n = slash - pos;
    if (n == 0) return;  // "//" or a final "/": nothing more to repair
    bool matched = repair_component(folder, path + pos, n);
    if (slash >= len || !matched) return;
    folder.assign(path, slash);  // the folder named by the components so far
    if (folder.empty()) folder = "/";
    pos = slash + 1;
  }
}

}  // namespace

bool is_path_full(const std::string& path) { return !path.empty() && path[0] == '/'; }

void set_path_to_full(std::string& path) {
  if (path.empty() || path[0] != '/') path = app_path + path;
  if (g_case_sensitive == 0 || path.empty()) return;
  findPath(path);
}

void findPath(std::string& path) { repair_case(&path[0], path.size()); }

void findPath(char* path) {
  if (path) repair_case(path, strlen(path));
}

void set_path_to_right_dirchars(std::string& path) {
  if (!path.empty() && !utf8_well_formed(path)) path = mac_roman_to_utf8(path);
  for (char& c : path)
    if (c == '\\' || c == ':') c = '/';
}

void get_path_with_path(std::string& folder, const std::string& path) {
  size_t n = path.size();
  if (n == 0) {
    folder.clear();
    return;
  }
  size_t start = n - 1;
  if (n > 2 && path[start] == '/') --start;
  size_t slash = path.rfind('/', start);
  folder = (slash == std::string::npos) ? std::string() : path.substr(0, slash + 1);
}

void get_OS_abs_path(int kind, std::string& path) {
  std::string dir;
  int made = -1;
  switch (kind) {
    case os_dir_this_app:
      RUVIDI_set_app_path(&path, 0);
      return;
    case os_dir_app_bundle:
      RUVIDI_set_app_path(&path, 1);
      return;
    case os_dir_desktop:
    case os_dir_default_apps:
      dir = platform_desktop_dir();
      if (!dir.empty()) made = platform_make_dirs(dir, 0755);
      break;
    case os_dir_temp:
      dir = platform_run_temp_dir();
      if (!dir.empty()) made = 0;
      break;
    case os_dir_prefs:
      dir = platform_config_dir();
      if (!dir.empty()) made = platform_make_dirs(dir, 0700);
      break;
    default:
      return;
  }
  if (made != 0) return;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir != "/") dir += "/";
  set_path_to_right_dirchars(dir);
  path = dir;
}

int FSRefToFilePath(const FSRef& ref, std::string& path) {
  if (ref.path.empty()) return -1;
  path = ref.path;
  return 0;
}

int FilePathToFSRefAndName(const char* path, FSRef& ref, std::string* name) {
  std::string p = path ? path : "";
  std::string item = p;
  if (name) {
    std::string folder;
    get_path_with_path(folder, p);
    *name = p.substr(folder.size());
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    item = folder;
  }
  if (item.empty()) return ENOENT;
  struct stat st;
  if (stat(item.c_str(), &st) != 0) return errno;
  ref.path = item;
  return 0;
}
