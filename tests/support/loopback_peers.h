// A loopback HTTP peer that answers from a script, for replies no real server sends: broken
// heads, bad lengths, extra bytes, silent closes and stalls. It runs on its own thread and serves
// any number of connections at once; the test drives the client on the main thread. Every
// request it reads is recorded in order.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedResponder {
 public:
  // What the handler does after a request: keep the connection for the next request, close it
  // (FIN), reset it (RST), or keep it open and never answer on it again.
  enum class After { keep, close, reset, stall };
  // Gets the request head (up to and including the empty line), the connection number (from 0)
  // and the request number on the whole server (from 0); writes its reply with send_all.
  using Handler = std::function<After(int fd, const std::string& request, int conn, int req)>;

  explicit ScriptedResponder(Handler h) : handler_(std::move(h)) {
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
    thread_ = std::thread([this] { run(); });
  }

  ~ScriptedResponder() {
    stop_ = true;
    thread_.join();
    for (auto& c : conns_) ::close(c.fd);
    ::close(listen_fd_);
  }

  int port() const { return port_; }
  int connections() const { return connections_; }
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
      std::vector<pollfd> fds{{listen_fd_, POLLIN, 0}};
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
      if (fds[0].revents & POLLIN) {
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd >= 0) conns_.push_back({fd, connections_++, std::string(), false});
      }
    }
  }

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::mutex mu_;
  std::vector<std::string> requests_;
  std::vector<Conn> conns_;  // only the server thread touches it while it runs
  std::thread thread_;
};
