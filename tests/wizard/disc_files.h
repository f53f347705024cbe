// Helpers of the disc tests that build a set's file list by hand and look at what was copied.
#pragma once

#include <unistd.h>

#include <string>

#include "engine/install_set.h"

// A one-version history of `path`: on disc `disk`, copied in transfer `transfer`.
inline file_history_struct one_file(const std::string& path, int disk, int transfer) {
  file_version_struct v;
  v.path = path;
  v.disk = disk;
  v.transfer = transfer;
  v.sig_want = "0123456789abcdef0123456789abcdef";
  return {v};
}

// Whether `p`, links followed, names anything.
inline bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }
