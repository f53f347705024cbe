// Checks on what a test left on disk.
#pragma once

#include <sys/stat.h>

#include <string>

// Whether anything is at `p`: a symbolic link counts even when what it names is gone.
inline bool path_exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}
