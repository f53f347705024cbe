// An IPv4 datagram socket: bind a local port, send a datagram to an address and port, receive
// one with its sender. Unlike NETKSocket, addresses and ports here are in host byte order.
// Nothing in the updater makes one. One thread at a time.
#pragma once

#include <netinet/in.h>

#include <cstdint>

enum { udp_buffer_size_snd = 65536, udp_buffer_size_rcv = 65536 };

class NETKSocketUDP {
 public:
  NETKSocketUDP() = default;
  virtual ~NETKSocketUDP();  // as Cleanup
  NETKSocketUDP(const NETKSocketUDP&) = delete;
  NETKSocketUDP& operator=(const NETKSocketUDP&) = delete;

  // Binds a UDP socket to `port` on every local address; mode 2 makes it non-blocking. 1 on
  // success, 0 on failure (mWinSocket stays -1). A socket that cannot be made non-blocking
  // raises a warning alert first. Call Cleanup before initialising again.
  int udp_init(uint16_t port, int mode);
  // One datagram to `address`:`port` (host order); the send call's result (bytes or -1, errno).
  long udp_WriteData(const void* data, long size, uint32_t address, uint16_t port);
  // One datagram of at most `size` bytes (a longer one is cut); sender in host order, 0 when
  // nothing came. The receive call's result (bytes or -1, errno). A socket without descriptor is
  // a crash alert.
  long ReadData(void* buf, long size, uint32_t* from_address, uint16_t* from_port);
  // Closes the descriptor when there is one.
  void Cleanup();
  // Asks for the two buffer sizes and reads them back; a refused call is a crash alert.
  void size_buffer();

  int mWinSocket = -1;
  sockaddr_in bind_addr{};
};
