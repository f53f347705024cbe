// Two releases of a master, published as the web updater finds them: release one (history of
// its own) and release two (with release one's history), a copy made from release one as a
// Linux copy holds it (no Mac or Windows programs), and release two served by nginx from one or
// more mirrors. Every web-update rig publishes this way (support/e2e_rig.h with the shell's
// sample master, support/release_rig.h and faults/fault_rig.h with the installer-maker's); each
// adds its own files to either release. Also how a copy is compared with the releases.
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

// `write_v1` writes release one at `master`, which is published to <dir>/v1 and copied to
// `copy`; `make_v2` turns the master into release two, published to <dir>/v2. false, with a
// test failure where the maker failed, when a step fails.
inline bool publish_releases(const std::string& dir, const std::string& master,
                             const std::string& copy, TwoReleases* out,
                             const std::function<bool()>& write_v1,
                             const std::function<bool()>& make_v2) {
  if (!write_v1()) return false;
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
  if (!make_v2()) return false;
  if (run_make_install_set({master, dir + "/v1/" + kWebSetName + "/directory.txt.zip", dir + "/v2"},
                           &err) != 0) {
    ADD_FAILURE() << err;
    return false;
  }
  out->v2 = linux_view(snapshot_tree(master));
  return true;
}

// The installer-maker's sample master: release one written at `master` (then `add_v1` runs),
// release two made from it (then `add_v2` runs).
inline bool publish_two_releases(const std::string& dir, const std::string& master,
                                 const std::string& copy, TwoReleases* out,
                                 const std::function<void()>& add_v1 = {},
                                 const std::function<void()>& add_v2 = {}) {
  return publish_releases(
      dir, master, copy, out,
      [&] {
        write_master_v1(master);
        if (add_v1) add_v1();
        return true;
      },
      [&] {
        change_master_to_v2(master);
        if (add_v2) add_v2();
        return true;
      });
}

// Starts `srv` with the extra nginx rules `conf` (as loc.d/<name>.conf) and serves release two
// (<dir>/v2) from every one of `mirrors`.
inline bool serve_release_two(TestServers& srv, const std::string& dir,
                              const std::vector<std::string>& mirrors, const std::string& conf,
                              const std::string& name) {
  const auto q = shell_quote;
  run_command("mkdir -p " + q(srv.run_dir + "/loc.d"));
  if (!conf.empty()) write_text_file(srv.run_dir + "/loc.d/" + name + ".conf", conf);
  if (!srv.start()) return false;
  for (const std::string& m : mirrors)
    run_command("mkdir -p " + q(srv.docroot(m)) + " && cp -a " + q(dir + "/v2/.") + " " +
                q(srv.docroot(m)));
  return true;
}

// The server list naming every one of `mirrors` for the web set.
inline std::string server_list_of(const std::vector<std::string>& mirrors) {
  std::string list = "I\n1000 version\nSERVERS\nFINAL " + std::string(kWebSetName) + "\n";
  for (const std::string& m : mirrors) list += "SERVER " + m + "\n/\n" + m + "\n";
  return list + "ENDOFLIST\n";
}

// Files of release two that the fault cases need "the middle of". The big one is random (its
// archive is as large as the file, so its download takes a while behind a rate limit); the flat
// one compresses to almost nothing but takes a while to unpack.
const char* const kBigFile = "Resources/big terrain.dat";
const char* const kFlatFile = "Resources/flat terrain.dat";
const size_t kBigBytes = 4 * 1024 * 1024 + 5;

inline std::string flat_bytes(const std::string& word, size_t n) {
  std::string s;
  s.reserve(n);
  while (s.size() < n) s += word;
  s.resize(n);
  return s;
}

// Every difference between the copy at `copy` and the release `want` (empty when they are
// the same).
inline std::string differences_from(const std::string& copy,
                                    const std::map<std::string, tree_entry>& want) {
  std::string out;
  auto got = snapshot_tree(copy);
  for (const auto& w : want) {
    auto g = got.find(w.first);
    if (g == got.end())
      out += "missing: " + w.first + "\n";
    else if (!(g->second == w.second))
      out += "differs: " + w.first + "\n";
  }
  for (const auto& g : got)
    if (!want.count(g.first)) out += "left over: " + g.first + "\n";
  return out;
}

// Every file of the copy that is neither as release one nor as release two published it (a
// damaged or half-written file), and every file the releases do not know (a leftover). The
// program's download folder at the top of the copy is not part of it (it goes when the program
// ends, or with the next run); differences_from still counts whatever is left in it.
inline std::string files_of_neither_release(const std::string& copy,
                                            const std::map<std::string, tree_entry>& v1,
                                            const std::map<std::string, tree_entry>& v2) {
  std::string out;
  for (const auto& g : snapshot_tree(copy)) {
    if (g.first.rfind(".velorn-download-", 0) == 0) continue;
    auto a = v1.find(g.first), b = v2.find(g.first);
    const bool as_v1 = a != v1.end() && a->second == g.second;
    const bool as_v2 = b != v2.end() && b->second == g.second;
    if (!as_v1 && !as_v2) out += g.first + "\n";
  }
  return out;
}
