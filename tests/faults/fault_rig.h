// Faults injected into real web updates, at the engine's level: the installer-maker publishes
// release two of the sample master (with release one's history), real nginx serves it, and the
// engine's download loop brings a copy of release one up to date over the HTTP client while a
// test breaks something underneath it: the server, the process, the disk or the peer's replies.
//
// Stopping nginx and starting it again on the same port is here too; the loopback peers that
// answer 407, send a head without end or close after the head are in support/loopback_peers.h.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/zip.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/log_capture.h"
#include "support/loopback_peers.h"
#include "support/maker_master.h"
#include "support/releases.h"
#include "support/test_servers.h"

namespace faults {

inline std::string q(const std::string& s) { return shell_quote(s); }

// ------------------------------------------------------------------ nginx stopped and started
// The first line of servers.sh's pid file is nginx, the second tinyproxy.
inline std::vector<std::string> pid_lines(const TestServers& srv) {
  std::vector<std::string> out;
  std::string text = read_text_file(srv.run_dir + "/pids"), line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty()) out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}
// Stops nginx at once (its fast shutdown drops every connection mid-reply).
inline bool stop_nginx(const TestServers& srv) {
  auto pids = pid_lines(srv);
  if (pids.empty()) return false;
  const pid_t pid = (pid_t)std::atoi(pids[0].c_str());
  if (kill(pid, SIGTERM) != 0) return false;
  for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return kill(pid, 0) != 0;
}
// Starts nginx again from the same configuration (same port, same documents) and puts its
// process in the pid file, where servers.sh's stop finds it.
inline bool start_nginx(const TestServers& srv) {
  std::string out;
  run_command("nginx -c " + q(srv.run_dir + "/nginx.conf") + " -e " +
                  q(srv.run_dir + "/error.log") + " >/dev/null 2>&1 & echo $!",
              &out);
  const int pid = std::atoi(out.c_str());
  if (pid <= 0) return false;
  auto pids = pid_lines(srv);
  std::string text = std::to_string(pid) + "\n";
  for (size_t i = 1; i < pids.size(); ++i) text += pids[i] + "\n";
  write_text_file(srv.run_dir + "/pids", text);
  for (int i = 0; i < 200; ++i) {
    if (run_command("nc -z 127.0.0.1 " + std::to_string(srv.http_port) + " 2>/dev/null") == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

class UpdateRig {
 public:
  std::string dir;     // everything of this case, no final "/"
  std::string master;  // the sample master, release two once published
  std::string copy;    // the copy being updated, ending in "/"
  std::map<std::string, tree_entry> v1, v2;  // the two releases as a Linux copy holds them
  TestServers srv;
  std::vector<std::string> mirrors;

  explicit UpdateRig(const std::string& tag) {
    dir = make_temp_dir("faults-" + tag);
    master = dir + "/master";
    copy = dir + "/copy/";
  }
  ~UpdateRig() {
    srv.stop();
    if (!::testing::Test::HasFailure()) run_command("rm -rf " + q(dir));
  }

  // Publishes releases one and two (release two changes the big file and, with flat_mb > 0, a
  // flat file of that many megabytes), makes the Linux copy from release one and starts nginx with
  // the extra rules `conf`, serving release two from every mirror.
  bool publish(const std::vector<std::string>& hosts, const std::string& conf = "",
               size_t flat_mb = 0) {
    mirrors = hosts;
    TwoReleases r;
    if (!publish_two_releases(
            dir, master, copy, &r,
            [&] {
              if (flat_mb) put_file(master + "/" + kFlatFile, flat_bytes("one\n", flat_mb << 20));
            },
            [&] {
              put_file(master + "/" + kBigFile, noise(kBigBytes, 99));
              if (flat_mb) put_file(master + "/" + kFlatFile, flat_bytes("two\n", flat_mb << 20));
            }))
      return false;
    v1 = r.v1;
    v2 = r.v2;
    return serve_release_two(srv, dir, mirrors, conf, "faults");
  }

  // The engine's state as the wizard leaves it before the download loop: the directory file
  // fetched from the first mirror through `proxy_port` (nginx when 0), the copy checked, the
  // files chosen and the folders made. The log goes to <dir>/log.txt. Runs in a test's child
  // process as well, so it reports by its result rather than by gtest assertions.
  std::string prepare(int proxy_port = 0) {
    log_capture_.reset();  // an earlier capture goes first: going later, it would close this one
    log_capture_.reset(new LogCapture(dir + "/log.txt", std::ios::out | std::ios::app));
    stg = stg_class();
    stg.target_os = 3;
    dest_dir_path = copy;
    temp_path = dir + "/tmp/";
    run_command("mkdir -p " + q(temp_path));
    http.streams.clear();
    http.proxy_host = "127.0.0.1";
    http.proxy_port_int = proxy_port ? proxy_port : srv.http_port;
    xtim.real_time = 5.0f;
    const std::string folder = std::string("/") + kWebSetName + "/";
    servers.clear();
    for (const std::string& m : mirrors) servers.push_back({m, folder, m});
    int r = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (!(r = http.net_check(1, mirrors[0], folder + "directory.txt.zip",
                                temp_path + "directory.txt.zip")))
      if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(30))
        return "the directory file did not arrive";
    if (r != 1) return "the directory file failed";
    if (zip_to_file(temp_path + "directory.txt.zip", temp_path, nullptr, 0) != 0)
      return "the directory file did not unpack";
    if (read_directory(temp_path + "directory.txt", "") != 3) return "the directory did not read";
    set_install_filter(1, 1);
    int counter = 0;
    float progress = 0;
    while (!checksum_directory(counter, 0, progress)) {
    }
    scenery_from_install(0);
    recalc_disk_sizes();
    // A file that matches neither release would bring the changed-file question: the faults
    // must never make one.
    select_alert_source = [](const std::string& p, int) {
      xer << "FAULTS: asked about " << p << "\n";
      return 1;
    };
    if (choose_files() != 1) return "choose_files cancelled";
    if (make_dirs() != 0) return "make_dirs failed";
    return "";
  }

  // The download loop on a clock `speed` times faster than real time until it ends or `seconds`
  // of real time pass; `each` runs after every step. The client's clock (xtim) follows the same
  // quick clock, so its time-outs come early too. A failed server rests 30 clock seconds, a
  // transfer without progress fails after 240. Returns grab_files' last result: 0 when the time
  // ran out.
  int run_loop(double seconds, float speed, const std::function<void()>& each = {}) {
    const auto t0 = std::chrono::steady_clock::now();
    engine_clock = [t0, speed] {
      return 100.0f +
             speed * std::chrono::duration<float>(std::chrono::steady_clock::now() - t0).count();
    };
    xtim.real_time = engine_clock();
    next.reset_all_streams();
    int r = 0;
    while (!r && std::chrono::steady_clock::now() - t0 < std::chrono::duration<double>(seconds)) {
      xtim.real_time = engine_clock();
      r = grab_files();
      if (each) each();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    statuses.clear();
    for (const auto& st : next.streams) statuses.push_back(st.status);
    next.reset_all_streams();
    engine_clock = [] { return xtim.real_time; };
    xer.flush();
    return r;
  }
  std::vector<std::string> statuses;  // each stream's last error text when run_loop ended

  std::string log() { return log_capture_ ? log_capture_->text() : read_text_file(dir + "/log.txt"); }

  std::string differences_from_v2() { return differences_from(copy, v2); }
  std::string files_of_neither_release() { return ::files_of_neither_release(copy, v1, v2); }

  bool stop_nginx() { return faults::stop_nginx(srv); }
  bool start_nginx() { return faults::start_nginx(srv); }

 private:
  std::unique_ptr<LogCapture> log_capture_;  // from prepare on
};

// The name of the first file whose name starts with `prefix` that is made in the folder the
// inotify descriptor `in` watches (IN_CREATE); `on_seen` runs the moment it is seen. Waits up to
// `seconds`, or until `gone()` holds; "" when no such file came.
inline std::string wait_created(int in, const std::string& prefix, double seconds,
                                const std::function<void()>& on_seen,
                                const std::function<bool()>& gone = {}) {
  const auto t0 = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - t0 < std::chrono::duration<double>(seconds) &&
         !(gone && gone())) {
    pollfd p{in, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    alignas(inotify_event) char buf[4096];
    const ssize_t n = read(in, buf, sizeof buf);
    std::string seen;
    for (ssize_t off = 0; off < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
      if (e->len && std::string(e->name).rfind(prefix, 0) == 0) seen = e->name;
      off += (ssize_t)(sizeof(inotify_event) + e->len);
    }
    if (!seen.empty()) {
      on_seen();
      return seen;
    }
  }
  return "";
}

// Bytes of a file on disk (-1 when it is not there).
inline long long file_bytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// Requests whose line names `what` among a peer's recorded requests.
inline int count_requests(const std::vector<std::string>& reqs, const std::string& what) {
  int n = 0;
  for (const std::string& r : reqs)
    if (r.find(what) != std::string::npos) ++n;
  return n;
}

// Lines of a text (a server's access log) that hold `what`.
inline int count_lines(const std::string& text, const std::string& what) {
  int n = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(what) != std::string::npos) ++n;
    start = end + 1;
  }
  return n;
}

}  // namespace faults
