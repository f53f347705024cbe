// The rig of a user's walk through the program: the end-to-end rig with the installer-maker's
// own sample master and both releases kept (support/release_rig.h).
#pragma once

#include <map>
#include <string>

#include "support/release_rig.h"

namespace walk {

using e2e::q;

class WalkRig : public e2e::ReleaseRig {
 public:
  explicit WalkRig(const std::string& tag) : ReleaseRig("walk-" + tag) {}

  // Publishes both releases (release two served by mirror-a.test, with the extra nginx rules
  // `conf`), makes the copy from release one and writes the server list. With `big`, release two
  // also changes a 4 MB file that does not compress, whose download lasts behind a rate limit.
  bool publish_sets(const std::string& conf = "", bool big = false) {
    return publish_releases(conf, "walk", {}, [&] {
      if (big) put_file(master + "/" + kBigFile, noise(kBigBytes, 99));
    });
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
};

}  // namespace walk
