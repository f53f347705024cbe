// Helpers for the archive tests: build zip files entry by entry with minizip (so that tests can
// make archives no honest packer would), and inspect folders.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/test_servers.h"

namespace archive_fixture {

struct zentry {
  std::string name;
  std::string data;
  uint32_t external = 0;  // upper half: st_mode
  int method = Z_DEFLATED;
  int year = 2021, mon = 4, mday = 17, hour = 13, min = 24, sec = 36;  // mon 0-11
};

inline uint32_t file_attr(unsigned mode) { return (uint32_t)(S_IFREG | mode) << 16; }
inline uint32_t link_attr() { return 0xA1ED0000u; }

// Writes the archive; returns false when minizip refuses.
inline bool write_zip(const std::string& path, const std::vector<zentry>& entries) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!z) return false;
  for (const zentry& e : entries) {
    zip_fileinfo fi;
    std::memset(&fi, 0, sizeof fi);
    fi.tmz_date.tm_year = e.year;
    fi.tmz_date.tm_mon = e.mon;
    fi.tmz_date.tm_mday = e.mday;
    fi.tmz_date.tm_hour = e.hour;
    fi.tmz_date.tm_min = e.min;
    fi.tmz_date.tm_sec = e.sec;
    fi.external_fa = e.external;
    if (zipOpenNewFileInZip4_64(z, e.name.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr, e.method,
                                e.method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 30, 0, 0) != ZIP_OK)
      return false;
    if (!e.data.empty() &&
        zipWriteInFileInZip(z, e.data.data(), (unsigned)e.data.size()) != ZIP_OK)
      return false;
    if (zipCloseFileInZip(z) != ZIP_OK) return false;
  }
  return zipClose(z, nullptr) == ZIP_OK;
}

inline std::string slurp(const std::string& path) { return read_text_file(path); }

inline void spit(const std::string& path, const std::string& text) { write_text_file(path, text); }

// Every name below `dir` (relative, folders with a final "/"), without following links.
inline void list_tree(const std::string& dir, const std::string& prefix, std::set<std::string>* out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    std::string p = dir + "/" + n;
    if (lstat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      out->insert(prefix + n + "/");
      list_tree(p, prefix + n + "/", out);
    } else {
      out->insert(prefix + n);
    }
  }
  closedir(d);
}

inline std::set<std::string> tree(const std::string& dir) {
  std::set<std::string> s;
  list_tree(dir, "", &s);
  return s;
}

inline std::string link_text(const std::string& path) {
  char buf[4096];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, (size_t)n);
}

inline bool is_link(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Deterministic filler that deflate cannot shrink to nothing.
inline std::string filler_bytes(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s[i] = (char)(x & 0xff);
  }
  return s;
}

// An AppleDouble fork entry as the packer lays it out.
inline std::string fork_entry(const std::string& fork, uint32_t finder_len = 32) {
  std::string s;
  auto be32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back((char)((v >> (8 * i)) & 0xff));
  };
  be32(0x00051607);
  be32(0x00020000);
  s.append(16, '\0');
  s.push_back(0);
  s.push_back(2);
  be32(9);
  be32(50);
  be32(finder_len);
  be32(2);
  be32(82);
  be32((uint32_t)fork.size());
  s += std::string("TEXTttxt\x01\x00\x00\x10\x00\x20\x00\x00", 16);
  s.append(16, '\0');
  s += fork;
  return s;
}

// A private folder for one extraction test: an empty destination "dest/" and, beside it, a
// folder "outside" holding one file ("victim", "precious") that no archive may reach.
class ExtractTest : public ::testing::Test {
 protected:
  explicit ExtractTest(const char* tag) : tmp(tag), root(tmp.path) {}
  void SetUp() override {
    ASSERT_FALSE(root.empty());
    dest = root + "/dest/";
    outside = root + "/outside";
    ASSERT_EQ(mkdir(dest.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    spit(outside + "/victim", "precious");
  }

  TempDir tmp;
  const std::string root;
  std::string dest, outside;
};

}  // namespace archive_fixture
