// The TCP and UDP socket wrappers on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "net/netk_socket.h"
#include "net/netk_socket_udp.h"

namespace {

// Network byte order, matching what LookupAddress and the TCP peer_address report.
const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// Reads the port the kernel bound, in host order; sockets created with port 0 learn their real
// port only this way.
uint16_t local_port(const NETKSocket& s) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(s.socket_fd, reinterpret_cast<sockaddr*>(&sa), &len);
  return ntohs(sa.sin_port);
}

// Polls until the status leaves `from` (or two seconds pass).
int settle(NETKSocket& s, int from) {
  auto t0 = std::chrono::steady_clock::now();
  int st;
  while ((st = s.GetStatus()) == from &&
         std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // If the status never left `from`, that value comes back and the caller's expectation fails on
  // it.
  return st;
}

// Retries while ReadData returns 0 (would block), about 2 seconds at 1 ms a try; the first nonzero
// result, including -1, is returned, and 0 means nothing came.
long read_some(NETKSocket& s, char* buf, long n) {
  for (int i = 0; i < 2000; ++i) {
    long r = s.ReadData(buf, n);
    if (r != 0) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

// A connected pair through a real listener: client side and accepted side.
struct Pair {
  // Declared before client, so the listener is already bound when the constructor asks for its
  // port.
  NETKSocket listener{0, true};
  NETKSocket client{0, false};
  std::unique_ptr<NETKSocket> server;
  Pair() {
    client.Connect(kLoopback, local_port(listener));
    // A waiting connection turns the listener from st_idle to st_connecting, and Accept returns it
    // to st_idle.
    EXPECT_EQ(settle(listener, NETKSocket::st_idle), NETKSocket::st_connecting);
    server.reset(listener.Accept());
    EXPECT_TRUE(server);
    EXPECT_EQ(settle(client, NETKSocket::st_connecting), NETKSocket::st_connected);
  }
};

TEST(TcpSocket, ConnectsAcceptsAndMovesDataBothWays) {
  Pair p;
  ASSERT_TRUE(p.server);
  EXPECT_EQ(p.server->GetStatus(), NETKSocket::st_connected);
  EXPECT_EQ(p.listener.GetStatus(), NETKSocket::st_idle);
  // With no pending connection Accept yields nullptr and the status is left alone.
  EXPECT_EQ(p.listener.Accept(), nullptr);  // nothing waiting
  EXPECT_EQ(p.listener.GetStatus(), NETKSocket::st_idle);

  char buf[64];
  EXPECT_EQ(p.client.ReadData(buf, sizeof buf), 0);  // nothing yet: would block
  EXPECT_EQ(p.client.http_WriteData("ping", 4), 4);
  ASSERT_EQ(read_some(*p.server, buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "ping");

  NETKSocket::ConnectionData cd{};
  p.client.GetAddresses(&cd);
  EXPECT_EQ(cd.peer_address, kLoopback);                // network order
  EXPECT_EQ(cd.local_address, (uint32_t)INADDR_LOOPBACK);  // host order
  EXPECT_EQ(cd.peer_port, local_port(p.listener));
  EXPECT_EQ(cd.local_port, local_port(p.client));
}

TEST(TcpSocket, PeerCloseAfterDataThenOurRelease) {
  Pair p;
  ASSERT_TRUE(p.server);
  EXPECT_EQ(p.server->http_WriteData("last words", 10), 10);
  // The peer writes and then releases, so the client must see the bytes before the end of stream.
  p.server->Release();
  char buf[64];
  ASSERT_EQ(read_some(p.client, buf, sizeof buf), 10);  // the data comes first
  EXPECT_FALSE(p.client.ReceivedRelease());
  // After the data a 0 means end of stream, told apart from would-block only by ReceivedRelease
  // turning true.
  EXPECT_EQ(p.client.ReadData(buf, sizeof buf), 0);
  EXPECT_TRUE(p.client.ReceivedRelease());
  EXPECT_EQ(p.client.GetStatus(), NETKSocket::st_connected);  // half-closed stays connected
  p.client.Release();
  // Once both sides have released, a read returns -1 and the status becomes st_closed.
  EXPECT_EQ(p.client.ReadData(buf, sizeof buf), -1);
  EXPECT_EQ(p.client.GetStatus(), NETKSocket::st_closed);
}

TEST(TcpSocket, ConnectedStatusDoesNotNoticeALostPeerUntilTheNextIo) {
  Pair p;
  ASSERT_TRUE(p.server);
  // Linger on with a zero timeout makes close send a reset instead of an orderly shutdown.
  linger l{1, 0};
  setsockopt(p.server->socket_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(p.server->socket_fd);  // closed with linger 0: RST, no FIN
  p.server->socket_fd = -1;
  // The reset has arrived: the client's socket turns readable (without being read).
  pollfd arrived{p.client.socket_fd, POLLIN, 0};
  ASSERT_EQ(::poll(&arrived, 1, 10000), 1);
  // GetStatus does not probe the socket, so the loss shows only on the next read.
  EXPECT_EQ(p.client.GetStatus(), NETKSocket::st_connected);
  char buf[8];
  EXPECT_EQ(p.client.ReadData(buf, sizeof buf), -1);
  EXPECT_EQ(p.client.GetStatus(), NETKSocket::st_closed);
  EXPECT_EQ(p.client.GetOSError(), 0);  // a lost connection is no unexpected error
}

TEST(TcpSocket, RefusedConnectEndsClosedWithoutError) {
  // A port nobody listens on: take one, then free it.
  uint16_t port;
  {
    // The listener lives only inside this block, so its port is unbound again when the block ends.
    NETKSocket s(0, true);
    port = local_port(s);
  }
  NETKSocket c(0, false);
  c.Connect(kLoopback, port);
  // settle is needed only while the connect is still pending; a synchronous result is already
  // final.
  int st = c.GetStatus() == NETKSocket::st_connecting ? settle(c, NETKSocket::st_connecting)
                                                       : c.GetStatus();
  // Loopback may refuse inside connect() itself, which counts as an unexpected failure.
  if (st == NETKSocket::st_error)
    EXPECT_EQ(c.GetOSError(), ECONNREFUSED);
  else
    EXPECT_EQ(st, NETKSocket::st_closed);
}

TEST(TcpSocket, BindFailureIsStatusFiveAndHarmless) {
  NETKSocket a(0, true);
  // Binding the port a listener already holds sets st_error and keeps errno as the OS error.
  NETKSocket b(local_port(a), true);  // taken by a listener
  EXPECT_EQ(b.GetStatus(), NETKSocket::st_error);
  EXPECT_EQ(b.GetOSError(), EADDRINUSE);
}

TEST(TcpSocket, LooksUpDottedAddressesAndNames) {
  EXPECT_EQ(NETKSocket::LookupAddress("127.0.0.1"), kLoopback);
  EXPECT_EQ(NETKSocket::LookupAddress("10.1.2.3"), inet_addr("10.1.2.3"));
  EXPECT_EQ(NETKSocket::LookupAddress("localhost"), kLoopback);
  // Unresolvable names and the empty string both yield 0.
  EXPECT_EQ(NETKSocket::LookupAddress("no-such-host.invalid"), 0u);
  EXPECT_EQ(NETKSocket::LookupAddress(""), 0u);
  EXPECT_TRUE(NETKSocket::StartupNetworking(true));
  EXPECT_EQ(printf_null("%d", 5), 0);
}

TEST(UdpSocket, SendsAndReceivesOnLoopbackInHostOrder) {
  NETKSocketUDP a, b;
  ASSERT_EQ(a.udp_init(0, 2), 1);
  ASSERT_EQ(b.udp_init(0, 2), 1);
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(b.mWinSocket, reinterpret_cast<sockaddr*>(&sa), &len);
  uint16_t b_port = ntohs(sa.sin_port);

  uint32_t from = 99;
  uint16_t from_port = 99;
  char buf[8];
  // A failed non-blocking read returns -1, leaves EAGAIN in errno and zeroes the sender fields
  // that were 99.
  EXPECT_EQ(b.ReadData(buf, sizeof buf, &from, &from_port), -1);  // non-blocking, nothing there
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(from_port, 0);

  // The destination address goes in host order, unlike the TCP Connect, which takes network order.
  EXPECT_EQ(a.udp_WriteData("0123456789abcdef", 16, INADDR_LOOPBACK, b_port), 16);
  long n = -1;
  for (int i = 0; i < 1000 && n < 0; ++i) {
    n = b.ReadData(buf, sizeof buf, &from, &from_port);
    if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(n, 8);  // cut to the buffer
  EXPECT_EQ(std::string(buf, 8), "01234567");
  // The sender address comes back in host order as well.
  EXPECT_EQ(from, (uint32_t)INADDR_LOOPBACK);
  getsockname(a.mWinSocket, reinterpret_cast<sockaddr*>(&sa), &len);
  EXPECT_EQ(from_port, ntohs(sa.sin_port));
}

TEST(UdpSocket, PortInUseFailsAndLeavesNoDescriptor) {
  NETKSocketUDP a, b;
  ASSERT_EQ(a.udp_init(0, 0), 1);
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(a.mWinSocket, reinterpret_cast<sockaddr*>(&sa), &len);
  // A port already in use makes udp_init return 0 and leave no descriptor open.
  EXPECT_EQ(b.udp_init(ntohs(sa.sin_port), 2), 0);
  EXPECT_EQ(b.mWinSocket, -1);
  b.Cleanup();
  a.Cleanup();
  EXPECT_EQ(a.mWinSocket, -1);
}

}  // namespace

namespace {

TEST(UdpSocketDeath, ReadWithoutDescriptorIsACrashAlert) {
  // The threadsafe style runs the death test in a freshly started child process rather than a fork
  // of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  NETKSocketUDP u;
  char buf[4];
  uint32_t a;
  uint16_t p;
  // Reading from a socket that was never initialised ends the process with this message.
  EXPECT_DEATH(u.ReadData(buf, sizeof buf, &a, &p), "Bad mWinSocket!");
}

}  // namespace
