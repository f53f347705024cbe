// Faults injected into real web updates, at the engine's level: the installer-maker publishes
// release two of the sample master (with release one's history), real nginx serves it, and the
// engine's download loop brings a copy of release one up to date over the HTTP client while a
// test breaks something underneath it: the server, the process, the disk or the peer's replies.
//
// The pieces that break things are here too: nginx stopped and started again on the same port,
// and loopback peers that answer 407, send a head without end, or close after the head, each
// counting the requests it gets.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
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
#include "support/loopback_peers.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/maker_master.h"
#include "support/releases.h"
#include "support/test_servers.h"

namespace faults {

inline std::string q(const std::string& s) {
  std::string o = "'";
  for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return o + "'";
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
    if (xer.is_open()) xer.close();
    xer.open(dir + "/log.txt", std::ios::app);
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

  std::string log() { return read_text_file(dir + "/log.txt"); }

  std::string differences_from_v2() { return faults::differences_from(copy, v2); }
  std::string files_of_neither_release() { return faults::files_of_neither_release(copy, v1, v2); }

  bool stop_nginx() { return faults::stop_nginx(srv); }
  bool start_nginx() { return faults::start_nginx(srv); }
};

// A peer that answers every request with a status line and then header lines without end,
// either as fast as the connection takes them or one line every 50 ms, until the client goes.
// Counts the requests it gets.
class EndlessHeadPeer {
 public:
  explicit EndlessHeadPeer(bool slow) : slow_(slow) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(listen_fd_, 16);
    socklen_t len = sizeof sa;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~EndlessHeadPeer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : conns_) t.join();
    ::close(listen_fd_);
  }
  int port() const { return port_; }
  int requests() const { return requests_; }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd >= 0) conns_.emplace_back([this, fd] { serve(fd); });
    }
  }
  void serve(int fd) {
    std::string in;
    char buf[4096];
    while (!stop_ && in.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, (size_t)n);
    }
    if (in.find("\r\n\r\n") != std::string::npos) {
      ++requests_;
      std::string out = "HTTP/1.1 200 OK\r\n";
      for (long i = 0; !stop_; ++i) {
        std::string line = "X-Filler-" + std::to_string(i) + ": the head goes on and on\r\n";
        if (slow_) {
          out += line;
        } else {
          while (out.size() < 16384) out += "X-Filler-" + std::to_string(i++) + ": more\r\n";
        }
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
            errno != EAGAIN)
          break;
        out.clear();
        if (slow_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    ::close(fd);
  }

  bool slow_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::vector<std::thread> conns_;  // only the acceptor adds, and the destructor joins after it
};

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
