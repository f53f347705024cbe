// Shared helpers of the file-layer tests: a private temporary folder and a captured main log.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "runtime/globals.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "support/log_capture.h"

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void make_dir(const std::string& path) { ::mkdir(path.c_str(), 0755); }

// The permission bits of `p`, links followed; 0 when it cannot be read.
inline mode_t mode_of(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

