// Loopback HTTP peers for replies no real server sends, each on a port of its own on 127.0.0.1
// and on threads of its own while the test drives the client on the main thread:
// - ScriptedResponder answers from a script: broken heads, bad lengths, extra bytes, silent
//   closes and stalls. It serves any number of connections at once and records every request
//   it reads, in order.
// - EndlessHeadPeer answers every request with a head that never ends.
#pragma once

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A listening socket on 127.0.0.1 at a port the system picks; closed when it goes.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd_, 16);
    socklen_t len = sizeof sa;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
  }
  ~LoopbackListener() { ::close(fd_); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }
  // The next connection, waiting up to `ms`; -1 when none came.
  int accept_within(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return -1;
    return ::accept(fd_, nullptr, nullptr);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class ScriptedResponder {
 public:
  // What the handler does after a request: keep the connection for the next request, close it
  // (FIN), reset it (RST), or keep it open and never answer on it again.
  enum class After { keep, close, reset, stall };
  // Gets the request head (up to and including the empty line), the connection number (from 0)
  // and the request number on the whole server (from 0); writes its reply with send_all.
  using Handler = std::function<After(int fd, const std::string& request, int conn, int req)>;

  explicit ScriptedResponder(Handler h) : handler_(std::move(h)) {
    thread_ = std::thread([this] { run(); });
  }

  ~ScriptedResponder() {
    stop_ = true;
    thread_.join();
    for (auto& c : conns_) ::close(c.fd);
  }

  int port() const { return listener_.port(); }
  int connections() const { return connections_; }
  // Waits until every connection so far is closed on this side (on loopback its FIN or reset
  // is at the client when the close returns); false after `seconds`.
  bool wait_closed(double seconds = 10) {
    const auto t0 = std::chrono::steady_clock::now();
    while (open_ > 0)
      if (std::chrono::steady_clock::now() - t0 > std::chrono::duration<double>(seconds))
        return false;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> g(mu_);
    return requests_;
  }

  static void send_all(int fd, const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += (size_t)n;
    }
  }
  // Waits (up to ten seconds) until the peer's side has taken everything sent on `fd`, for a
  // handler whose next step must come after the bytes arrived (a reset in the middle of a body).
  static void wait_delivered(int fd) {
    int unsent = 0;
    for (int i = 0; i < 10000 && ioctl(fd, SIOCOUTQ, &unsent) == 0 && unsent > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  struct Conn {
    int fd;
    int number;
    std::string pending;
    bool stalled;
  };

  void run() {
    int req_no = 0;
    while (!stop_) {
      std::vector<pollfd> fds{{listener_.fd(), POLLIN, 0}};
      for (auto& c : conns_) fds.push_back({c.fd, short(c.stalled ? 0 : POLLIN), 0});
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      std::vector<Conn> keep;
      for (size_t i = 0; i < conns_.size(); ++i) {
        Conn& c = conns_[i];
        bool open = true;
        if (!c.stalled && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
          char buf[4096];
          ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
          if (n <= 0) open = false;
          else c.pending.append(buf, (size_t)n);
          size_t end;
          while (open && !c.stalled && (end = c.pending.find("\r\n\r\n")) != std::string::npos) {
            std::string req = c.pending.substr(0, end + 4);
            c.pending.erase(0, end + 4);
            {
              std::lock_guard<std::mutex> g(mu_);
              requests_.push_back(req);
            }
            After a = handler_(c.fd, req, c.number, req_no++);
            if (a == After::close) {
              ::shutdown(c.fd, SHUT_WR);
              open = false;
            } else if (a == After::reset) {
              linger l{1, 0};
              setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
              open = false;
            } else if (a == After::stall) {
              c.stalled = true;
            }
          }
        }
        if (open)
          keep.push_back(c);
        else
          ::close(c.fd);
      }
      conns_.swap(keep);
      open_ = (int)conns_.size();
      if (fds[0].revents & POLLIN) {
        int fd = ::accept(listener_.fd(), nullptr, nullptr);
        if (fd >= 0) conns_.push_back({fd, connections_++, std::string(), false});
        open_ = (int)conns_.size();
      }
    }
  }

  Handler handler_;
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> open_{0};
  std::mutex mu_;
  std::vector<std::string> requests_;
  std::vector<Conn> conns_;  // only the server thread touches it while it runs
  std::thread thread_;
};

// A peer that answers every request with a status line and then header lines without end,
// either as fast as the connection takes them or one line every 50 ms, until the client goes.
// Counts the requests it gets.
class EndlessHeadPeer {
 public:
  explicit EndlessHeadPeer(bool slow) : slow_(slow) {
    acceptor_ = std::thread([this] { accept_loop(); });
  }
  ~EndlessHeadPeer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : conns_) t.join();
  }
  int port() const { return listener_.port(); }
  int requests() const { return requests_; }

 private:
  void accept_loop() {
    while (!stop_) {
      const int fd = listener_.accept_within(20);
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
  LoopbackListener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::vector<std::thread> conns_;  // only the acceptor adds, and the destructor joins after it
};
