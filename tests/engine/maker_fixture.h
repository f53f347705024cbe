// Shared helpers of the installer-maker and disc-install tests: a private folder, the maker's
// state put back to its load-time values, and alerts turned into exceptions.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/install_set.h"
#include "engine/maker.h"
#include "files/md5.h"
#include "runtime/alert.h"
#include "support/file_checks.h"
#include "support/maker_master.h"
#include "support/test_servers.h"

// The MD5 digest of the file at `path` as text; empty when it cannot be read.
inline std::string md5_of(const std::string& path) {
  std::string s;
  calc_file_md5(path, s);
  return s;
}

// A stop of the maker, caught by the test instead of ending the program.
struct maker_stopped {
  std::string l1, l2, l3, l4;
};

inline std::vector<maker_stopped>& maker_warnings() {
  static std::vector<maker_stopped> w;
  return w;
}

inline void maker_throwing_alert(int, const std::string& l1, const std::string& l2,
                                 const std::string& l3, const std::string& l4, int type,
                                 const char*, int) {
  if (type == 3) throw maker_stopped{l1, l2, l3, l4};
  maker_warnings().push_back({l1, l2, l3, l4});
}

class MakerTest : public ::testing::Test {
 protected:
  std::string dir;  // private folder, ends in "/"
  decltype(alert_sink) saved_sink;

  void SetUp() override {
    dir = make_temp_dir("maker") + "/";
    maker_restore_load_state();
    saved_sink = alert_sink;
    alert_sink = maker_throwing_alert;
    maker_warnings().clear();
    sim_info.clear();
    src_folder = dir + "master/";
    dst_fold_base = dir + "out/";
    old_dir_path = dir + "previous.txt";
    write_text_file(old_dir_path, "I\n1000 version\nINSTALLER\n\n");
  }
  void TearDown() override {
    maker_restore_load_state();
    alert_sink = saved_sink;
    if (!HasFailure()) run_command("rm -rf '" + dir + "'");
  }

  // Prepares the state that sub_install sets up before it scans: one set named `name` written
  // below dst_fold_base, its folders made, the directory file open on `ouf`.
  void begin_set(const std::string& name = "Set") {
    sim_name = name;
    dst_folder = build_type == 1 ? dst_fold_base + "disk_0/" : dst_fold_base;
    required_found.assign(16, 0);
    prev_dir = "---";
    run_command("mkdir -p '" + dst_folder + sim_name + "'");
    if (build_type == 1)
      for (int k = 1; k < 8; ++k)
        run_command("mkdir -p '" + dst_fold_base + "disk_" + std::to_string(k) + "'");
    ouf.open(dir + "lines.txt");
  }
  // The lines written to `ouf` so far (closes it).
  std::string written() {
    ouf.close();
    return read_text_file(dir + "lines.txt");
  }

  // Runs f and returns the stop it raised; fails the test when it did not stop.
  template <class F>
  maker_stopped expect_stop(F f) {
    try {
      f();
    } catch (const maker_stopped& s) {
      return s;
    }
    ADD_FAILURE() << "the maker did not stop";
    return {};
  }
};
