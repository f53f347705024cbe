// What an extraction may leave behind: entries inside the destination only, and no symbolic link
// there whose text leads out of it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_common.h"

namespace fuzz {

// The entries of a folder, without "." and "..".
inline std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    closedir(d);
  }
  return out;
}

// Depth of `rel` (a link's folder below the destination, "" at its top) once `text` is followed
// lexically; -1 when it climbs above the destination or is absolute.
inline int link_depth(const std::string& rel_folder, const std::string& text) {
  if (!text.empty() && text[0] == '/') return -1;
  int depth = 0;
  std::string all = rel_folder + "/" + text;
  size_t i = 0;
  while (i <= all.size()) {
    size_t j = all.find('/', i);
    if (j == std::string::npos) j = all.size();
    std::string c = all.substr(i, j - i);
    if (c == "..") {
      if (--depth < 0) return -1;
    } else if (!c.empty() && c != ".") {
      ++depth;
    }
    i = j + 1;
  }
  return depth;
}

inline void check_tree(const std::string& root, const std::string& rel) {
  std::string dir = rel.empty() ? root : root + "/" + rel;
  for (const std::string& n : list_dir(dir)) {
    std::string r = rel.empty() ? n : rel + "/" + n;
    struct stat st;
    if (lstat((root + "/" + r).c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      ssize_t len = readlink((root + "/" + r).c_str(), buf, sizeof buf);
      if (len < 0) continue;
      if (link_depth(rel, std::string(buf, (size_t)len)) < 0) {
        std::fprintf(stderr, "link %s leads out: %.*s\n", r.c_str(), (int)len, buf);
        std::abort();
      }
    } else if (S_ISDIR(st.st_mode)) {
      check_tree(root, r);
    }
  }
}

// Runs one extraction of `data` saved as `archive_name` into a fresh destination folder, then
// checks that the private folder holds nothing but the archive and the destination, and that no
// link in the destination leads out.
template <class Extract>
void extract_confined(const uint8_t* data, size_t size, const std::string& archive_name,
                      Extract extract) {
  quiet_log();
  const std::string& top = temp_dir();
  const std::string archive = top + "/" + archive_name;
  const std::string dest = top + "/out";
  remove_tree(dest);
  if (mkdir(dest.c_str(), 0755) != 0) std::abort();
  write_file(archive, data, size);
  extract(archive, dest + "/");
  for (const std::string& n : list_dir(top))
    if (n != archive_name && n != "out") {
      std::fprintf(stderr, "extraction wrote outside its folder: %s\n", n.c_str());
      std::abort();
    }
  check_tree(dest, "");
}

}  // namespace fuzz
