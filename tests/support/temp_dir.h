// A fresh private temporary folder for one test, removed with everything in it when the object
// goes (after the fixture's TearDown when it is a fixture member).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/test_servers.h"

struct TempDir {
  std::string path;  // no final "/"; empty when the folder could not be made
  explicit TempDir(const std::string& tag = "files") : path(make_temp_dir(tag)) {
    EXPECT_FALSE(path.empty());
  }
  ~TempDir() {
    if (!path.empty()) run_command("rm -rf '" + path + "'");
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};
