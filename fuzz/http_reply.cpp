// An HTTP reply fed to the download connection one byte per pump, then the peer's close.
// The peer is a loopback socket of this process; the body goes to a file in the private folder.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "fuzz_common.h"
#include "net/http.h"

namespace {

int listener(uint16_t* port) {
  static int fd = -1;
  static uint16_t p = 0;
  if (fd < 0) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, (sockaddr*)&sa, sizeof sa) != 0 || ::listen(fd, 16) != 0) std::abort();
    socklen_t len = sizeof sa;
    getsockname(fd, (sockaddr*)&sa, &len);
    p = ntohs(sa.sin_port);
  }
  *port = p;
  return fd;
}

// The next waiting connection, or -1 after `ms`.
int accept_within(int lfd, int ms) {
  pollfd pf{lfd, POLLIN, 0};
  if (poll(&pf, 1, ms) != 1) return -1;
  return ::accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  uint16_t port;
  const int lfd = listener(&port);
  static const std::string body = fuzz::temp_dir() + "/body";
  {
    down_class d(htonl(INADDR_LOOPBACK), port);
    d.MakeRequest("/file", false, {{"Host", "127.0.0.1"}}, nullptr, 0, body.c_str());
    const int peer = accept_within(lfd, 2000);
    if (peer < 0) std::abort();
    // Until the request has gone out.
    for (int i = 0; i < 1000 && !d.out_buf.empty() && !d.IsErr(); ++i) d.DoProcessing();
    for (size_t i = 0; i < size && !d.IsErr() && !d.IsDone(); ++i) {
      if (::send(peer, data + i, 1, MSG_NOSIGNAL) != 1) break;
      d.DoProcessing();
    }
    ::shutdown(peer, SHUT_WR);
    for (int i = 0; i < 4; ++i) d.DoProcessing();
    d.IsComplete();
    d.GetOSErr();
    ::close(peer);
  }
  // A reconnect the client may have started on the peer's close.
  for (int c; (c = accept_within(lfd, 0)) >= 0;) ::close(c);
  return 0;
}
