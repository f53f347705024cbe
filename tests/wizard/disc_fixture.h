// A disc for the disc-flow tests: the installer-maker's disc set of the support master, its first
// disc offered as the mounted volume "VELORN10" through the volume list, and (on request) an
// installed copy made from the master.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/disc_install.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/dvd_finder.h"
#include "files/translate.h"
#include "platform/volumes.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "support/maker_master.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"
#include "wizard/questions.h"
#include "wizard/scenery.h"
#include "wizard/wizard.h"

class DiscFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UTL_translate_clear();
    stg = stg_class();
    stg.target_os = 3;
    set_install_filter(1, 1);
    master = tmp.path + "/master";
    write_master_v1(master);
    std::string err;
    ASSERT_EQ(run_make_install_set({"--disc", master + "/", "-", tmp.path + "/discs"}, &err), 0)
        << err;
    // A volume is named by its folder: the disc must be called VELORN10.
    ASSERT_EQ(run_command("mkdir -p '" + tmp.path + "/mnt' && mv '" + tmp.path +
                          "/discs/disk_0' '" + tmp.path + "/mnt/VELORN10'"),
              0);
    disc = tmp.path + "/mnt/VELORN10";
    PLAT_volume_source = [this] {
      std::vector<PLAT_volume> v;
      if (mounted) v.push_back({"VELORN10", disc, "iso9660", "/dev/sr0"});
      return v;
    };
    demo.set_key_file("");
    dvd_path.clear();
    install_name = no_install_name;
    servers = {{"a.test", "/x/", "A"}};
    temp_path = tmp.path + "/tmp/";
    run_command("mkdir -p '" + temp_path + "'");
    all_vsystems.clear();
    dest_dir_path.clear();
    num_install_errors = 0;
    current_disk = 0;
    wiz_install_questions();
  }
  void TearDown() override {
    // A pass that a failed test left running must not outlive its folders.
    checksum_directory_kill();
    install_files_kill();
    repair_is_running = 0;
    scenery_install_is_running = 0;
    PLAT_volume_source = nullptr;
    wiz_install_questions();
    dvd_path.clear();
    install_name = no_install_name;
    servers.clear();
    stg = stg_class();
    set_install_filter(1, 1);
    sim_info.clear();
    dest_dir_path.clear();
    all_vsystems.clear();
  }

  // An installed copy: the master's files, at tmp/copy/ (dest_dir_path).
  void make_copy() {
    copy = tmp.path + "/copy/";
    ASSERT_EQ(run_command("cp -a '" + master + "/.' '" + copy + "'"), 0);
    dest_dir_path = copy;
    all_vsystems = {copy};
  }

  static bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

  // Runs a screen's frames (first frame first, a millisecond apart, as the wizard would) until
  // it moves on; returns the number of frames, or 0 after a minute.
  static int run_until_moved(wizard_func f, wizard_screen& s) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
      s = wizard_screen();
      if (f(i == 0, s)) return i + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
  }

  TempDir tmp{"discflow"};
  std::string master, disc, copy;
  bool mounted = true;
};
