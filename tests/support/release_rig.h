// The end-to-end rig (the real program under Xvfb, nginx behind tinyproxy, X input) with the
// installer-maker's own sample master, whose two releases are written in-process and quickly,
// and the releases kept as snapshots so that a copy can be compared with either.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "support/e2e_rig.h"
#include "support/releases.h"

namespace e2e {

class ReleaseRig : public Rig {
 public:
  std::map<std::string, tree_entry> v1, v2;  // each release as a Linux copy holds it

  explicit ReleaseRig(const std::string& tag) : Rig(tag) {}

  // Publishes both releases (`add_v1` and `add_v2` add to either), makes the copy from release
  // one, serves release two from mirror-a.test with the extra nginx rules `conf` (as
  // loc.d/<name>.conf) and writes the server list naming it.
  bool publish_releases(const std::string& conf, const std::string& name,
                        const std::function<void()>& add_v1 = {},
                        const std::function<void()>& add_v2 = {}) {
    TwoReleases r;
    if (!publish_two_releases(dir, master, copy, &r, add_v1, add_v2)) return false;
    v1 = r.v1;
    v2 = r.v2;
    if (!serve_release_two(srv, dir, {"mirror-a.test"}, conf, name)) return false;
    set_server_list(server_list_of({"mirror-a.test"}));
    return true;
  }

  // Bytes of download stream 0's temporary file (-1 while there is none), in the program's
  // download folder at the top of the copy.
  long long temp_download_bytes() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().rfind(".velorn-download-", 0) != 0) continue;
      const auto size = std::filesystem::file_size(it->path() / "0.zip", ec);
      if (!ec) return (long long)size;
      ec.clear();
    }
    return -1;
  }
  // Waits until stream 0's download holds at least `bytes`.
  bool wait_download(long long bytes, int seconds = 60) {
    for (int i = 0; i < seconds * 20 && !exited(); ++i) {
      if (temp_download_bytes() >= bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string differences_from_v2() { return differences_from(copy, v2); }
  std::string files_of_neither_release() { return ::files_of_neither_release(copy, v1, v2); }
};

}  // namespace e2e
