// Two releases of the installer-maker's sample master, published as the web updater finds them:
// release one (history of its own) and release two (with release one's history), a copy made
// from release one as a Linux copy holds it (no Mac or Windows programs), and release two served by nginx from one or more mirrors. The web-update
// rigs (e2e/walk_rig.h, faults/fault_rig.h, faults/update_faults_e2etest.cpp) all publish this
// way; each adds its own files to either release.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/maker_master.h"
#include "support/test_servers.h"

struct TwoReleases {
  std::map<std::string, tree_entry> v1, v2;  // the master as each release published it
};

// Writes release one of the sample master at `master` (then `add_v1` runs), publishes it to
// <dir>/v1 and copies it to `copy`; turns the master into release two (then `add_v2` runs) and
// publishes that to <dir>/v2. false, with a test failure, when the maker fails.
inline bool publish_two_releases(const std::string& dir, const std::string& master,
                                 const std::string& copy, TwoReleases* out,
                                 const std::function<void()>& add_v1 = {},
                                 const std::function<void()>& add_v2 = {}) {
  auto q = [](const std::string& s) {
    std::string o = "'";
    for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return o + "'";
  };
  write_master_v1(master);
  if (add_v1) add_v1();
  std::string err;
  if (run_make_install_set({"--release=100300", master, "-", dir + "/v1"}, &err) != 0) {
    ADD_FAILURE() << err;
    return false;
  }
  out->v1 = linux_view(snapshot_tree(master));
  if (!copy_for_linux(master, copy)) {
    ADD_FAILURE() << "cannot copy release one to " << copy;
    return false;
  }
  change_master_to_v2(master);
  if (add_v2) add_v2();
  if (run_make_install_set({master, dir + "/v1/" + kWebSetName + "/directory.txt.zip", dir + "/v2"},
                           &err) != 0) {
    ADD_FAILURE() << err;
    return false;
  }
  out->v2 = linux_view(snapshot_tree(master));
  return true;
}

// Starts `srv` with the extra nginx rules `conf` (as loc.d/<name>.conf) and serves release two
// (<dir>/v2) from every one of `mirrors`.
inline bool serve_release_two(TestServers& srv, const std::string& dir,
                              const std::vector<std::string>& mirrors, const std::string& conf,
                              const std::string& name) {
  auto q = [](const std::string& s) {
    std::string o = "'";
    for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return o + "'";
  };
  run_command("mkdir -p " + q(srv.run_dir + "/loc.d"));
  if (!conf.empty()) write_text_file(srv.run_dir + "/loc.d/" + name + ".conf", conf);
  if (!srv.start()) return false;
  for (const std::string& m : mirrors)
    run_command("mkdir -p " + q(srv.docroot(m)) + " && cp -a " + q(dir + "/v2/.") + " " +
                q(srv.docroot(m)));
  return true;
}
