// Non-blocking IPv4 TCP socket over BSD sockets. Polls use poll() with a zero time-out, which
// handles every descriptor value (a select set stops at 1024).
#include "net/netk_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/common.h"

namespace {

// Errors after which the connection is simply gone (status 4), as opposed to unexpected ones.
bool is_connection_lost(int e) {
  // Listed errnos give status 4 and -1 in ReadData and http_WriteData; any other failure there
  // gives status 5 with the errno kept.
  switch (e) {
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case EHOSTUNREACH:
      return true;
    default:
      return false;
  }
}

bool would_block(int e) { return e == EAGAIN || e == EWOULDBLOCK; }

void set_nonblocking(int fd) {
  int on = 1;
  ioctl(fd, FIONBIO, &on);
}

}  // namespace

// Steps run in order; a failed create, bind or listen leaves status 5, and the descriptor, if
// made, stays open until the destructor.
NETKSocket::NETKSocket(uint16_t port, bool listen_flag) {
  socket_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (socket_fd < 0) {
    last_errno = errno;
    std::fprintf(stderr, "LINUX: NET: I could not even create the socket! Uh-oh!\n");
    status = st_error;
    return;
  }
  int on = 1;
  // A refused TCP_NODELAY is only reported, on standard output; construction goes on.
  if (setsockopt(socket_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0)
    std::printf("-----------------------Could not set TCP_NODELAY on port %d-------------\n",
                (int)port);
  if (listen_flag) {
    // A restarted listener should not wait for the old port's TIME_WAIT to pass.
    setsockopt(socket_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(socket_fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
    last_errno = errno;
    std::fprintf(stderr, "LINUX: NET: I could not even bind the socket! Uh-oh!\n");
    status = st_error;
    return;
  }
  // Set before listen or Connect, so connect, accept, recv and send all return at once.
  set_nonblocking(socket_fd);
  if (listen_flag) {
    // Set even if listen fails; status 5 then keeps GetStatus from polling.
    listening = true;
    if (::listen(socket_fd, 128) != 0) {
      last_errno = errno;
      std::fprintf(stderr, "LINUX: NET: I could not start listening! Uh-oh!\n");
      status = st_error;
    }
  }
}

// From Accept: status 3 at once, so GetStatus never polls it.
NETKSocket::NETKSocket(int fd) : socket_fd(fd), status(st_connected) { set_nonblocking(fd); }

NETKSocket::~NETKSocket() {
  if (socket_fd >= 0) {
    ::shutdown(socket_fd, SHUT_RDWR);
    ::close(socket_fd);
  }
}

// Status 2 comes first, so GetStatus polls for the outcome; a connect done at once goes straight
// to 3.
void NETKSocket::Connect(uint32_t address, uint16_t port) {
  status = st_connecting;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  sa.sin_addr.s_addr = address;
  if (::connect(socket_fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) == 0) {
    status = st_connected;
    return;
  }
  int e = errno;
  // Usual on a non-blocking socket; status stays 2.
  if (would_block(e) || e == EINPROGRESS) return;
  // Any other errno, including one that is_connection_lost lists, gives status 5 here.
  std::fprintf(stderr, "LINUX: NET: Some sort of connect error! %d\n", e);
  status = st_error;
  last_errno = e;
}

int NETKSocket::GetStatus() {
  // A waiting connection sets status 2 until Accept puts it back to 1, so each one is reported in
  // turn: poll sees POLLIN, 2; Accept, 1; poll again.
  if (status == st_idle && listening) {
    pollfd p{socket_fd, POLLIN, 0};
    int r = ::poll(&p, 1, 0);
    if (r > 0) {
      status = (p.revents & POLLIN) ? st_connecting : st_closed;
    } else if (r < 0 && errno != EINTR) {
      last_errno = errno;
      std::fprintf(stderr, "LINUX: NET: Some sort of socket error! %d\n", r);
      status = st_error;
    }
  } else if (status == st_connecting && !listening) {
    pollfd p{socket_fd, POLLOUT | POLLPRI, 0};
    int r = ::poll(&p, 1, 0);
    if (r > 0) {
      // poll reports a failed connect as POLLOUT with POLLERR/POLLHUP; SO_ERROR tells for sure.
      int err = 0;
      socklen_t len = sizeof(err);
      // Any of POLLERR, POLLHUP or POLLPRI, or a non-zero SO_ERROR, means status 4; otherwise
      // POLLOUT means 3, and without POLLOUT the status stays 2.
      bool failed = (p.revents & (POLLERR | POLLHUP | POLLPRI)) != 0;
      if (getsockopt(socket_fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err != 0) failed = true;
      if (failed)
        status = st_closed;
      else if (p.revents & POLLOUT)
        status = st_connected;
    } else if (r < 0 && errno != EINTR) {
      int e = errno;
      last_errno = e;
      std::fprintf(stderr,
                   "LINUX: NET: Some sort of socket error while connecting! %d (errno=%d sock=%d)\n",
                   r, e, socket_fd);
      status = st_error;
    }
  }
  // Other statuses come back without polling: a connected socket learns of a loss only through
  // ReadData, http_WriteData or IsQuiet.
  return status;
}

long NETKSocket::ReadData(void* buf, long size) {
  ssize_t n = ::recv(socket_fd, buf, (size_t)size, 0);
  if (n > 0) return (long)n;
  // End of stream means the peer shut its sending side. Before our Release it reads as 0, like no
  // data; after it, status 4 and -1. So a caller that sees ReceivedRelease, releases, and reads
  // again gets -1.
  if (n == 0) {
    peer_released = true;
    if (we_released) {
      status = st_closed;
      return -1;
    }
    return 0;
  }
  int e = errno;
  if (would_block(e)) return 0;
  if (is_connection_lost(e)) {
    status = st_closed;
    return -1;
  }
  std::fprintf(stderr, "LINUX: NET: Some sort of error while recving! %d\n", e);
  status = st_error;
  last_errno = e;
  return -1;
}

long NETKSocket::http_WriteData(const void* data, long size) {
  // MSG_NOSIGNAL: a send to a closed peer must come back as EPIPE, never end the process.
  ssize_t n = ::send(socket_fd, data, (size_t)size, MSG_NOSIGNAL);
  if (n >= 0) return (long)n;
  int e = errno;
  if (would_block(e)) return 0;
  if (is_connection_lost(e)) {
    status = st_closed;
    return -1;
  }
  std::fprintf(stderr, "LINUX: NET: Some sort of error while sending! %d\n", e);
  status = st_error;
  last_errno = e;
  return -1;
}

bool NETKSocket::IsQuiet() {
  if (status != st_connected) return false;
  char c;
  // MSG_PEEK leaves any byte for ReadData; MSG_DONTWAIT keeps the look from blocking.
  ssize_t n = ::recv(socket_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) {
    peer_released = true;
    return false;
  }
  if (n > 0) return false;
  // Nothing waiting counts as quiet only if the peer has not already been seen closing its side.
  if (would_block(errno)) return !peer_released;
  if (is_connection_lost(errno)) status = st_closed;
  return false;
}

void NETKSocket::Disconnect() {
  ::shutdown(socket_fd, SHUT_RDWR);
  status = st_closed;
}

// Half-close: reading goes on; we_released, set even if shutdown fails, makes ReadData's next end
// of stream final.
void NETKSocket::Release() {
  if (::shutdown(socket_fd, SHUT_WR) != 0) {
    status = st_error;
    last_errno = errno;
  }
  we_released = true;
}

NETKSocket* NETKSocket::Accept() {
  // With nothing waiting, accept fails and null returns; status goes back to 1 either way.
  int fd = ::accept4(socket_fd, nullptr, nullptr, SOCK_CLOEXEC);
  status = st_idle;
  if (fd < 0) return nullptr;
  return new NETKSocket(fd);
}

void NETKSocket::GetAddresses(ConnectionData* out) {
  // Zeroed first, so a call that fills nothing leaves zeros; the peer address stays in network
  // order, while the local one is converted.
  sockaddr_in sa{};
  socklen_t len = sizeof(sa);
  getpeername(socket_fd, reinterpret_cast<sockaddr*>(&sa), &len);
  out->peer_address = sa.sin_addr.s_addr;
  out->peer_port = ntohs(sa.sin_port);
  sa = sockaddr_in{};
  len = sizeof(sa);
  getsockname(socket_fd, reinterpret_cast<sockaddr*>(&sa), &len);
  out->local_address = ntohl(sa.sin_addr.s_addr);
  out->local_port = ntohs(sa.sin_port);
}

uint32_t NETKSocket::LookupAddress(const char* name) {
  // Null gives 0. Dotted text is taken without a lookup; anything else goes to getaddrinfo,
  // limited to IPv4, and the first IPv4 answer wins.
  if (!name) return 0;
  in_addr a{};
  // inet_aton would also take 255.255.255.255; that one is left to the name lookup.
  if (inet_aton(name, &a) != 0 && a.s_addr != INADDR_NONE) return a.s_addr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
  uint32_t out = 0;
  for (addrinfo* p = res; p; p = p->ai_next) {
    if (p->ai_family == AF_INET && p->ai_addr) {
      out = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
      break;
    }
  }
  freeaddrinfo(res);
  return out;
}

bool NETKSocket::StartupNetworking(bool) { return true; }
void NETKSocket::ShutdownNetworking(bool) {}

int printf_null(const char*, ...) { return 0; }
