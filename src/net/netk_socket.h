// A thin, never-blocking IPv4 TCP socket. Connecting, reading and writing return at once; the
// caller polls once per frame and reads where the connection stands from a small status number.
// Diagnostics go to standard error, each line beginning "LINUX: NET: ", never to the log.
// A socket is used by one thread at a time.
#pragma once

#include <cstdint>

class NETKSocket {
 public:
  enum {
    st_idle = 1,        // client before Connect; listener with nothing waiting
    st_connecting = 2,  // connect in progress; listener with a connection waiting
    st_connected = 3,
    st_closed = 4,  // closed, reset, refused, unreachable, timed out or Disconnect
    st_error = 5    // an unexpected system failure; GetOSError has its errno
  };

  struct ConnectionData {
    uint32_t local_address;  // host byte order
    uint16_t local_port;     // host byte order
    uint32_t peer_address;   // network byte order, as the system reports it
    uint16_t peer_port;      // host byte order
  };

  // A TCP socket bound to `port` on every local address (0: the system chooses), non-blocking,
  // with TCP_NODELAY; listening when asked. A failure leaves status 5 and a diagnostic.
  NETKSocket(uint16_t port, bool listen);
  // Wraps an already connected descriptor (status 3) and makes it non-blocking.
  explicit NETKSocket(int fd);
  // Shuts both directions down and closes the descriptor; harmless on a failed socket.
  virtual ~NETKSocket();
  NETKSocket(const NETKSocket&) = delete;
  NETKSocket& operator=(const NETKSocket&) = delete;

  // Starts a non-blocking connect; the outcome shows in GetStatus. `address` network order,
  // `port` host order.
  void Connect(uint32_t address, uint16_t port);
  // Polls (zero time-out) a connecting or listening socket, then returns the status.
  int GetStatus();
  int GetOSError() const { return last_errno; }
  bool ReceivedRelease() const { return peer_released; }
  // At most `size` bytes: the count, 0 when nothing waits (or the peer closed its side while we
  // have not), -1 when the connection is lost or failed.
  long ReadData(void* buf, long size);
  // At most `size` bytes: the count taken, 0 when it would block, -1 when lost or failed.
  long http_WriteData(const void* data, long size);
  // A connected socket with nothing waiting to be read and a peer that has not closed its side.
  // Looks without taking anything; marks peer_released or status 4 when it finds them.
  bool IsQuiet();
  void Disconnect();  // both directions down, status 4
  void Release();     // our sending direction down
  // One waiting connection as a new socket the caller owns, or null.
  NETKSocket* Accept();
  void GetAddresses(ConnectionData* out);

  // Dotted IPv4 text or a host name to an address in network order; 0 when not found. Blocks for
  // the system's lookup; any thread.
  static uint32_t LookupAddress(const char* name);
  static bool StartupNetworking(bool first);  // nothing to do here; true
  static void ShutdownNetworking(bool last);  // nothing to do here

  int socket_fd = -1;
  int status = st_idle;
  int last_errno = 0;
  bool peer_released = false;
  bool we_released = false;
  bool listening = false;
};

// Prints nothing and returns 0: a stand-in for printf where output is to be muted.
int printf_null(const char* fmt, ...);
