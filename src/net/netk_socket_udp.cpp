// IPv4 datagram socket.
#include "net/netk_socket_udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/alert.h"
#include "runtime/common.h"

NETKSocketUDP::~NETKSocketUDP() { Cleanup(); }

// bind_addr is filled before the socket exists, so it keeps the port even when a step fails; each
// failure closes any descriptor and returns 0 with mWinSocket -1. A mode other than 2 leaves the
// socket blocking.
int NETKSocketUDP::udp_init(uint16_t port, int mode) {
  bind_addr = sockaddr_in{};
  bind_addr.sin_family = AF_INET;
  bind_addr.sin_port = htons(port);
  bind_addr.sin_addr.s_addr = htonl(INADDR_ANY);
  mWinSocket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (mWinSocket < 0) {
    mWinSocket = -1;
    return 0;
  }
  if (::bind(mWinSocket, reinterpret_cast<sockaddr*>(&bind_addr), sizeof(bind_addr)) != 0) {
    ::close(mWinSocket);
    mWinSocket = -1;
    return 0;
  }
  if (mode == 2) {
    // Adds O_NONBLOCK to the flags already set rather than replacing them.
    int fl = fcntl(mWinSocket, F_GETFL, 0);
    if (fl < 0 || fcntl(mWinSocket, F_SETFL, fl | O_NONBLOCK) < 0) {
      RUVIDI_alert(0, "Could not set net to non-blocking!", "", "", "", t_warning, __FILE__,
                   __LINE__);
      ::close(mWinSocket);
      mWinSocket = -1;
      return 0;
    }
  }
  // Close-on-exec: a program started with exec does not inherit the descriptor.
  fcntl(mWinSocket, F_SETFD, FD_CLOEXEC);
  size_buffer();
  return 1;
}

void NETKSocketUDP::size_buffer() {
  // Both sizes start at 65536; the read-backs overwrite snd and rcv with what the system reports.
  int snd = udp_buffer_size_snd, rcv = udp_buffer_size_rcv;
  socklen_t len = sizeof(int);
  if (setsockopt(mWinSocket, SOL_SOCKET, SO_SNDBUF, &snd, sizeof(snd)) != 0)
    RUVIDI_alert(0, "Could not set socket size!", "", "", "", t_crash, __FILE__, __LINE__);
  if (getsockopt(mWinSocket, SOL_SOCKET, SO_SNDBUF, &snd, &len) != 0)
    RUVIDI_alert(0, "Could not set socket size!", "", "", "", t_crash, __FILE__, __LINE__);
  if (setsockopt(mWinSocket, SOL_SOCKET, SO_RCVBUF, &rcv, sizeof(rcv)) != 0)
    RUVIDI_alert(0, "Could not set socket size!", "", "", "", t_crash, __FILE__, __LINE__);
  // getsockopt rewrites len, so it is reset before the second read-back.
  len = sizeof(int);
  if (getsockopt(mWinSocket, SOL_SOCKET, SO_RCVBUF, &rcv, &len) != 0)
    RUVIDI_alert(0, "Could not set socket size!", "", "", "", t_crash, __FILE__, __LINE__);
}

long NETKSocketUDP::udp_WriteData(const void* data, long size, uint32_t address, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  // Host order comes in and is converted here; NETKSocket::Connect takes its address already in
  // network order.
  to.sin_addr.s_addr = htonl(address);
  return (long)::sendto(mWinSocket, data, (size_t)size, MSG_NOSIGNAL,
                        reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

long NETKSocketUDP::ReadData(void* buf, long size, uint32_t* from_address, uint16_t* from_port) {
  if (mWinSocket < 0)
    RUVIDI_alert(0, "Bad mWinSocket!", "", "", "", t_crash, __FILE__, __LINE__);
  // Zeroed first, so a failed receive reports sender 0 and port 0.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  socklen_t len = sizeof(from);
  ssize_t n = ::recvfrom(mWinSocket, buf, (size_t)size, 0, reinterpret_cast<sockaddr*>(&from),
                         &len);
  // Either output pointer may be null.
  if (from_address) *from_address = ntohl(from.sin_addr.s_addr);
  if (from_port) *from_port = ntohs(from.sin_port);
  return (long)n;
}

void NETKSocketUDP::Cleanup() {
  // Setting -1 makes a second Cleanup, or the destructor after one, do nothing.
  if (mWinSocket >= 0) ::close(mWinSocket);
  mWinSocket = -1;
}
