// Shared helpers of the engine tests: a private folder, directory-file text, and a clean state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/choose.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "runtime/url.h"
#include "support/test_servers.h"
#include "wizard/questions.h"

// A signature of 32 hex digits made of one repeated digit.
inline std::string sig(char c) { return std::string(32, c); }

// The standard header of an install directory file, as the installer-maker writes it.
inline std::string dir_header() { return "I\n1000 version\nINSTALLER\n\n"; }

// A FILE line: platform, version, packed and installed size, signature, name.
inline std::string file_line(int plat, int ver, int zip, int raw, const std::string& s,
                             const std::string& name) {
  return "FILE 0 " + std::to_string(plat) + " " + std::to_string(ver) + " " + std::to_string(zip) +
         " " + std::to_string(raw) + " " + s + " " + name + "\n";
}

class EngineTest : public ::testing::Test {
 protected:
  std::string dir;  // private folder, ends in "/"
  std::vector<std::string> opened;  // addresses the stops asked the browser to open

  void SetUp() override {
    dir = make_temp_dir("engine") + "/";
    stg = stg_class();
    stg.target_os = 1;
    set_install_filter(1, 1);
    sim_info.clear();
    deleted_files.clear();
    dest_dir_path = dir + "copy/";
    temp_path = dir + "tmp/";
    go_to_URL_opener = [this](const std::string& a) { opened.push_back(a); };
    wiz_install_questions();
  }
  void TearDown() override {
    go_to_URL_opener = nullptr;
    wiz_install_questions();
    if (!HasFailure()) run_command("rm -rf '" + dir + "'");
  }

  // Writes a directory file with the standard header and `body`; returns its path.
  std::string write_dir(const std::string& body, const std::string& name = "directory.txt") {
    std::string p = dir + name;
    write_text_file(p, dir_header() + body);
    return p;
  }
};
