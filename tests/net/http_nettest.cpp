// The HTTP client against nginx (virtual hosts, a Basic-auth area) directly and through
// tinyproxy: contents, keep-alive by nginx's own connection numbers, error replies, credentials.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "net/http.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"
#include "support/test_servers.h"
#include "support/log_capture.h"

namespace {

// Each test gets freshly started servers and its own temporary directory, whose log file the
// client writes into and the tests search.
class HttpServers : public ::testing::Test {
 protected:
  void SetUp() override {
    // An assertion in SetUp ends the test before its body runs, so no test talks to ports that are
    // not listening.
    ASSERT_TRUE(servers_.start());
    // The client takes its time from xtim.real_time, not from the wall clock. Holding that value
    // still means no time-out can fire, however long the real transfers take.
    xtim.real_time = 10.0f;
  }
  // The temporary directory holds the downloaded files and the captured log; every test removes
  // it.
  void TearDown() override { run_command("rm -rf '" + dir_ + "'"); }

  // Polls until net_check gives a non-zero answer: 1 for a finished file, 2 for a failure. After
  // 20 s of real time it gives -1, which the client never answers, so a hang fails the assertion.
  // The short sleep keeps the loop from spinning.
  int run(http_class& h, int stream, const std::string& host, const std::string& path,
          const std::string& file) {
    auto t0 = std::chrono::steady_clock::now();
    for (;;) {
      int r = h.net_check(stream, host, path, file);
      if (r != 0) return r;
      if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(20)) return -1;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }

  // nginx's connection number of each logged request for `host`, in log order. nginx logs a
  // request after its reply went out, so wait a moment for the `expect` lines to show.
  std::vector<std::string> connections_of(const std::string& host, size_t expect) {
    // Retries up to 200 times, 10 ms apart, so about 2 s in all. If fewer lines have come by then,
    // it returns what it has, and the size assertions report the gap.
    std::vector<std::string> out;
    for (int i = 0; i < 200; ++i) {
      out = connections_now(host);
      if (out.size() >= expect) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }
  // Takes the first two whitespace-separated fields of each access-log line as host and connection
  // number. It keeps the connection numbers of lines whose host matches, in the order they appear
  // in the log.
  std::vector<std::string> connections_now(const std::string& host) {
    std::vector<std::string> out;
    std::istringstream in(servers_.access_log());
    std::string h, conn;
    for (std::string line; std::getline(in, line);) {
      std::istringstream f(line);
      f >> h >> conn;
      if (h == host) out.push_back(conn);
    }
    return out;
  }

  // Reads the capture file afresh on each call, so the text holds everything logged since the test
  // began.
  std::string log() { return log_.text(); }

  TestServers servers_;
  // Members are built in declaration order, so dir_ exists before log_ is built from it.
  std::string dir_ = make_temp_dir("httpnet");
  LogCapture log_{dir_ + "/log.txt"};
};

TEST_F(HttpServers, KeepsOneNginxConnectionPerStream) {
  for (int i = 0; i < 6; ++i) {
    write_text_file(servers_.docroot("alpha.test") + "f" + std::to_string(i), "alpha " + std::to_string(i));
    write_text_file(servers_.docroot("beta.test") + "f" + std::to_string(i), "beta " + std::to_string(i));
  }
  http_class h;
  // The proxy fields point at nginx's own HTTP port, so the requests go straight to nginx and not
  // through tinyproxy.
  h.proxy_host = "127.0.0.1";
  h.proxy_port_int = servers_.http_port;
  for (int i = 0; i < 6; ++i) {
    std::string n = "f" + std::to_string(i);
    // Streams 3 and 4 take turns. Each stream's connection must therefore stay usable while the
    // other stream works.
    ASSERT_EQ(run(h, 3, "alpha.test", "/" + n, dir_ + "/a" + n), 1);
    ASSERT_EQ(run(h, 4, "beta.test", "/" + n, dir_ + "/b" + n), 1);
    EXPECT_EQ(read_text_file(dir_ + "/a" + n), "alpha " + std::to_string(i));
    EXPECT_EQ(read_text_file(dir_ + "/b" + n), "beta " + std::to_string(i));
  }
  auto a = connections_of("alpha.test", 6), b = connections_of("beta.test", 6);
  ASSERT_EQ(a.size(), 6u);
  ASSERT_EQ(b.size(), 6u);
  // A set of one element means all six requests for the host came in on a single nginx connection.
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 1u);
  EXPECT_EQ(std::set<std::string>(b.begin(), b.end()).size(), 1u);
  // The two streams must not share a connection.
  EXPECT_NE(a[0], b[0]);

  // A missing file: nginx's error page lands in the file, the answer is 2 and the connection goes.
  EXPECT_EQ(run(h, 3, "alpha.test", "/missing.zip", dir_ + "/m"), 2);
  EXPECT_NE(read_text_file(dir_ + "/m").find("404"), std::string::npos);
  // The missing file's log block must show a complete transfer, status 3, no OS error and the
  // reason with its code.
  EXPECT_NE(log().find("   IsComplete =1\n   IsErr      =0\n   GetStat    =3\n   GetOSErr   "
                       "=0\n   response   =Not Found (#404)\n\n"),
            std::string::npos)
      << log();
  // The alpha.test log now has 8 entries: the 6 files, the missing one and this one. This one must
  // have come on a new connection, because the 404 closed the old one.
  ASSERT_EQ(run(h, 3, "alpha.test", "/f0", dir_ + "/again"), 1);
  a = connections_of("alpha.test", 8);
  ASSERT_EQ(a.size(), 8u);
  EXPECT_NE(a.back(), a.front());
}

TEST_F(HttpServers, FetchesThroughAProxyThatClosesAfterEveryReply) {
  std::string big;
  // 3 MiB of varied bytes, far more than one read returns, so the body arrives in many pieces. The
  // test compares it byte for byte.
  for (unsigned i = 0; i < 3u * 1024 * 1024; ++i) big += char((i * 7919u) >> 3);
  write_text_file(servers_.docroot("alpha.test") + "big.bin", big);
  // Even-numbered files go to alpha.test and odd ones to beta.test. Each has 1000+i bytes of the
  // letter 'a'+i, so a reply delivered to the wrong file shows as a wrong length or letter.
  for (int i = 0; i < 8; ++i)
    write_text_file(servers_.docroot(i % 2 ? "beta.test" : "alpha.test") + "s" + std::to_string(i),
                    std::string(1000 + i, 'a' + i));
  http_class h;
  h.proxy_host = "127.0.0.1";
  // Through the proxy port, which closes after every reply, each file needs a new connection. The
  // client must notice the close and open a fresh one.
  h.proxy_port_int = servers_.proxy_port;
  for (int i = 0; i < 8; ++i) {
    std::string n = "s" + std::to_string(i);
    ASSERT_EQ(run(h, 3, i % 2 ? "beta.test" : "alpha.test", "/" + n, dir_ + "/" + n), 1) << i;
    EXPECT_EQ(read_text_file(dir_ + "/" + n), std::string(1000 + i, 'a' + i));
  }
  ASSERT_EQ(run(h, 3, "alpha.test", "/big.bin", dir_ + "/big.bin"), 1);
  EXPECT_TRUE(read_text_file(dir_ + "/big.bin") == big);
  // The byte counter must reach the full 3145728 bytes.
  EXPECT_EQ(h.streams[3]->received, (int64_t)big.size());
}

TEST_F(HttpServers, BasicCredentialsOpenOnlyTheConfiguredArea) {
  // Both virtual hosts get the same path, so the only difference between them is the server name.
  run_command("mkdir -p '" + servers_.docroot("secure.test") + "art/beta' '" +
              servers_.docroot("plain.test") + "art/beta'");
  write_text_file(servers_.docroot("secure.test") + "art/beta/x.txt", "beta build\n");
  write_text_file(servers_.docroot("plain.test") + "art/beta/x.txt", "beta build\n");
  http_class h;
  h.proxy_host = "127.0.0.1";
  h.proxy_port_int = servers_.proxy_port;
  // The credentials belong to secure.test alone.
  h.auth_server = "secure.test";
  h.auth_user = servers_.user;
  h.auth_password = servers_.password;
  EXPECT_EQ(run(h, 3, "secure.test", "/art/beta/x.txt", dir_ + "/x"), 1);
  EXPECT_EQ(read_text_file(dir_ + "/x"), "beta build\n");
  // plain.test answers 401 for the same path, because the client does not send it the credentials
  // tied to secure.test. The answer is 2.
  EXPECT_EQ(run(h, 3, "plain.test", "/art/beta/x.txt", dir_ + "/y"), 2);
  EXPECT_NE(log().find("(#401)"), std::string::npos);
  // A wrong password reaches secure.test, which refuses it with 401, and the answer is 2.
  h.auth_password = "wrong";
  EXPECT_EQ(run(h, 3, "secure.test", "/art/beta/x.txt", dir_ + "/z"), 2);
  // nginx saw the user name only on the request that carried the credentials.
  const std::string alog = servers_.settled_access_log();
  // In nginx's log the accepted request shows status 200 followed by the user name.
  EXPECT_NE(alog.find("/art/beta/x.txt HTTP/1.1\" 200 \"" + servers_.user + "\""), std::string::npos)
      << alog;
  EXPECT_NE(alog.find("plain.test"), std::string::npos);
  // The request without credentials is logged with status 401 and "-" for the user.
  EXPECT_NE(alog.find("/art/beta/x.txt HTTP/1.1\" 401 \"-\""), std::string::npos) << alog;
  // The password must never appear in the client's own log.
  EXPECT_EQ(log().find(servers_.password), std::string::npos);
}

}  // namespace
