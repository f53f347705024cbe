// The rig of a user's walk through the program: the end-to-end rig (the real program under Xvfb,
// nginx behind tinyproxy, X input) with the installer-maker's own sample master, whose two
// releases are written in-process and quickly, and the releases kept as snapshots so that a
// copy can be compared with either.
#pragma once

#include <map>
#include <string>

#include "faults/fault_rig.h"
#include "support/releases.h"
#include "support/e2e_rig.h"

namespace walk {

using e2e::q;

class WalkRig : public e2e::Rig {
 public:
  std::map<std::string, tree_entry> v1, v2;  // each release as a Linux copy holds it

  explicit WalkRig(const std::string& tag) : Rig("walk-" + tag) {}

  // Publishes both releases (release two served by mirror-a.test, with the extra nginx rules
  // `conf`), makes the copy from release one and writes the server list. With `big`, release two
  // also changes a 4 MB file that does not compress, whose download lasts behind a rate limit.
  bool publish_sets(const std::string& conf = "", bool big = false) {
    TwoReleases r;
    if (!publish_two_releases(dir, master, copy, &r, {}, [&] {
          if (big) put_file(master + "/" + faults::kBigFile, noise(faults::kBigBytes, 99));
        }))
      return false;
    v1 = r.v1;
    v2 = r.v2;
    if (!serve_release_two(srv, dir, {"mirror-a.test"}, conf, "walk")) return false;
    set_server_list("I\n1000 version\nSERVERS\nFINAL " + std::string(kWebSetName) +
                    "\nSERVER mirror-a.test\n/\nmirror-a.test\nENDOFLIST\n");
    return true;
  }
  // The copy becomes release two exactly, as a finished update leaves it.
  void copy_is_release_two() {
    run_command("rm -rf " + q(copy));
    copy_for_linux(master, copy);
  }

  // Starts the program on the copy with its temporary folder under <dir>/tmp.
  bool start_on_copy(const std::vector<std::string>& extra = {}) {
    run_command("mkdir -p " + q(dir + "/tmp"));
    std::vector<std::string> args = {"-path", copy, "--lang=en"};
    args.insert(args.end(), extra.begin(), extra.end());
    return start(args, {"TMPDIR=" + dir + "/tmp"});
  }
  // Bytes of download stream 0's temporary file (-1 while there is none), in the program's
  // download folder at the top of the copy.
  long long temp_download_bytes() {
    std::string out;
    run_command("find " + q(copy) + " -mindepth 2 -maxdepth 2 -path '*/.velorn-download-*/0.zip' " +
                    "-printf '%s\\n' 2>/dev/null | head -1",
                &out);
    return out.empty() ? -1 : std::atoll(out.c_str());
  }
  // Waits until stream 0's download holds at least `bytes`.
  bool wait_download(long long bytes, int seconds = 60) {
    for (int i = 0; i < seconds * 20 && !exited(); ++i) {
      if (temp_download_bytes() >= bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string differences_from_v2() { return faults::differences_from(copy, v2); }
  std::string files_of_neither_release() { return faults::files_of_neither_release(copy, v1, v2); }
};

}  // namespace walk
