// The HTTP client against a scripted loopback peer: the bytes it sends, the replies it accepts
// and refuses, keep-alive and reconnects, time-outs on an injected clock, and the log blocks.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/http.h"
#include "net/netk_socket.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "runtime/threadpool.h"
#include "runtime/xtim.h"
#include "support/file_size_limit.h"
#include "support/test_servers.h"
#include "support/loopback_peers.h"
#include "support/log_capture.h"

namespace {

using After = ScriptedResponder::After;

// Every request carries this exact line. The tests compare requests byte for byte, so the client's
// header and this string must change together.
const std::string kAgent = "User-agent: Installer-APL/Velorn Web Updater 3.02r2\r\n";

// Builds status line, head fields (each ending in its own CRLF), a blank line and the body.
// Example: reply("Content-Length: 1\r\n", "c") gives "HTTP/1.1 200 OK\r\nContent-Length:
// 1\r\n\r\nc".
std::string reply(const std::string& head_fields, const std::string& body,
                  const std::string& status = "HTTP/1.1 200 OK") {
  return status + "\r\n" + head_fields + "\r\n" + body;
}
// A well-formed 200 reply whose length matches the body: ok("hello") announces Content-Length: 5.
std::string ok(const std::string& body) {
  return reply("Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

class HttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixed notation makes floats printed through xer appear as, say, 0.01 rather than in exponent
    // form.
    xer.setf(std::ios::fixed);
    // Every test starts its clock at 1000. The time-out tests move it forward from there.
    xtim.real_time = 1000.0f;
  }
  void TearDown() override { run_command("rm -rf '" + dir_ + "'"); }

  // Points the client at the responder the way tests reach any local server: as its proxy.
  void use(http_class& h, const ScriptedResponder& r) {
    h.proxy_host = "127.0.0.1";
    h.proxy_port_int = r.port();
  }

  // Polls until the client answers; -1 when it has not after `ms` of real time.
  int run(http_class& h, int stream, const std::string& host, const std::string& path,
          const std::string& file, int ms = 5000) {
    auto t0 = std::chrono::steady_clock::now();
    for (;;) {
      int r = h.net_check(stream, host, path, file);
      if (r != 0) return r;
      if (std::chrono::steady_clock::now() - t0 > std::chrono::milliseconds(ms)) return -1;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Polls for a while of real time, expecting the transfer to keep running.
  void poll_running(http_class& h, int stream, const std::string& host, const std::string& path,
                    const std::string& file, int ms = 300) {
    auto t0 = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(ms)) {
      ASSERT_EQ(h.net_check(stream, host, path, file), 0);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  std::string log() { return log_.text(); }
  std::string file(const std::string& name) { return read_text_file(dir_ + "/" + name); }
  std::string path(const std::string& name) { return dir_ + "/" + name; }

  std::string dir_ = make_temp_dir("http");
  LogCapture log_{dir_ + "/log.txt"};
};

// Covers every padding length, from none to two '=' signs. It also covers a binary input with
// bytes 0xFF, 0xFE and NUL; the explicit length 3 is needed to keep the NUL in the string.
TEST(Base64, EncodesWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& c : cases) EXPECT_EQ(base64(c.first), c.second) << c.first;
}

TEST_F(HttpClient, SendsTheAbsoluteRequestAndFetchesTheFile) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("hello"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  // The first call looks the name up, starts the connect and queues the request; on loopback
  // the reply may even be there at once.
  int first = h.net_check(3, "alpha.test", "/set v2/a b.txt", path("a"));
  ASSERT_NE(first, 2);
  // Polling goes on only when the first call left the transfer running.
  if (first == 0) EXPECT_EQ(run(h, 3, "alpha.test", "/set v2/a b.txt", path("a")), 1);
  EXPECT_EQ(file("a"), "hello");
  ASSERT_EQ(r.requests().size(), 1u);
  // The request line carries the absolute URL with spaces escaped as %20. Host and User-agent
  // follow, then a blank line, and there is no body.
  EXPECT_EQ(r.requests()[0],
            "GET http://alpha.test/set%20v2/a%20b.txt HTTP/1.1\r\nHost: alpha.test\r\n" + kAgent +
                "\r\n");
  // This only makes sure index 3 exists. After a success the stream record stays, with its
  // counters and with the local file closed.
  h.make_stream_if_needed(3);
  ASSERT_TRUE(h.streams[3]);
  EXPECT_EQ(h.streams[3]->expected_len, 5);
  EXPECT_EQ(h.streams[3]->received, 5);
  EXPECT_EQ(h.streams[3]->local_file, nullptr);
}

TEST_F(HttpClient, SendsCredentialsOnlyToTheirServerAndArea) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("x"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  h.auth_server = "dev.test";
  h.auth_user = "abcdefghij";
  h.auth_password = "k1m2n3o4p5";
  const std::string auth = "Authorization: Basic " + base64("abcdefghij:k1m2n3o4p5") + "\r\n";
  // These cases show the rule: the server name must match, and the path must contain /art/beta,
  // even behind a prefix such as /mirror. /art/release gets nothing, and neither does another host
  // with a matching path.
  struct Case {
    std::string host, path;
    bool sent;
  } cases[] = {
      {"dev.test", "/art/beta/v2/x.zip", true},
      {"dev.test", "/mirror/art/beta", true},
      {"dev.test", "/art/release/x.zip", false},
      {"other.test", "/art/beta/v2/x.zip", false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(h, 3, c.host, c.path, path("f")), 1);
    std::string req = r.requests().back();
    EXPECT_EQ(req.find(auth) != std::string::npos, c.sent) << c.host << c.path << "\n" << req;
    if (c.sent) {
      // When the Authorization header is sent, it comes before Host.
      EXPECT_LT(req.find("Authorization: "), req.find("Host: "));
    }
  }
  // Without a password nothing is sent, even where the rule matches.
  h.auth_password.clear();
  ASSERT_EQ(run(h, 3, "dev.test", "/art/beta/x", path("f")), 1);
  EXPECT_EQ(r.requests().back().find("Authorization"), std::string::npos);
  // Not even the encoded credentials reach the log.
  EXPECT_EQ(log().find(base64("abcdefghij:k1m2n3o4p5")), std::string::npos);
}

TEST_F(HttpClient, KeepsTheConnectionAcrossFilesUnlessTheReplySaysClose) {
  ScriptedResponder r([](int fd, const std::string& req, int, int) {
    if (req.find("/close") != std::string::npos) {
      // The value is in capitals, so the client matches "close" regardless of case.
      ScriptedResponder::send_all(fd, reply("Connection: CLOSE\r\nContent-Length: 1\r\n", "c"));
      return After::keep;
    }
    ScriptedResponder::send_all(fd, ok("k"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(run(h, 3, "a.test", "/1", path("1")), 1);
  EXPECT_EQ(run(h, 3, "a.test", "/2", path("2")), 1);
  EXPECT_EQ(run(h, 3, "a.test", "/2", path("2")), 1);  // the same file again: fetched again
  // Three requests, including a repeat of the same file, go over a single connection.
  EXPECT_EQ(r.connections(), 1);
  EXPECT_EQ(r.requests().size(), 3u);
  EXPECT_EQ(run(h, 3, "a.test", "/close", path("3")), 1);
  EXPECT_EQ(run(h, 3, "a.test", "/4", path("4")), 1);
  // After the reply that said close, the next file needs a second connection.
  EXPECT_EQ(r.connections(), 2);
  // Another stream has its own connection.
  EXPECT_EQ(run(h, 4, "a.test", "/5", path("5")), 1);
  EXPECT_EQ(r.connections(), 3);
}

TEST_F(HttpClient, PeerThatClosesSilentlyAfterEachReplyStillServesTheNextFile) {
  // Like a proxy that closes after every reply without a "Connection: close".
  for (bool wait_for_fin : {true, false}) {
    ScriptedResponder r([](int fd, const std::string&, int, int) {
      ScriptedResponder::send_all(fd, ok("abc"));
      return After::close;
    });
    http_class h;
    use(h, r);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(run(h, 3, "a.test", "/f" + std::to_string(i), path("f")), 1) << i;
      EXPECT_EQ(file("f"), "abc");
      if (wait_for_fin) {
        ASSERT_TRUE(r.wait_closed());  // and so the client has the FIN
      }
    }
    // One connection per file, and no request lost or sent twice.
    EXPECT_EQ(r.connections(), 4);
    EXPECT_EQ(r.requests().size(), 4u);
  }
}

TEST_F(HttpClient, KeptConnectionResetBeforeTheReplyIsRetriedOnceOnAFreshOne) {
  ScriptedResponder r([](int fd, const std::string&, int conn, int req) {
    // Indices count from 0, so this is the second request on the first, kept connection.
    if (conn == 0 && req == 1) return After::reset;  // the kept connection dies under the request
    ScriptedResponder::send_all(fd, ok("z"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(run(h, 3, "a.test", "/1", path("1")), 1);
  EXPECT_EQ(run(h, 3, "a.test", "/2", path("2")), 1);
  EXPECT_EQ(file("2"), "z");
  // The second file succeeded on a second connection, after exactly one retry.
  EXPECT_EQ(r.connections(), 2);
  // A fresh connection that resets is a failure, not a loop.
  ScriptedResponder bad([](int, const std::string&, int, int) { return After::reset; });
  use(h, bad);
  // When a new connection resets, nothing is retried: the answer is 2 and the peer saw exactly one
  // connection.
  EXPECT_EQ(run(h, 5, "b.test", "/1", path("3")), 2);
  EXPECT_EQ(bad.connections(), 1);
}

TEST_F(HttpClient, AcceptsAnInterimReplyAndTheFinalOneInOneRead) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n" + ok("final"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(run(h, 3, "a.test", "/f", path("f"), 2000), 1);
  EXPECT_EQ(file("f"), "final");
  // The recorded status is the final reply's, not the 100.
  EXPECT_EQ(h.streams[3]->status_code, 200);
}

// Each reply here has a bad length, more bytes than it announced, or a transfer coding. The client
// refuses it without waiting for a time-out and clears the stream record.
TEST_F(HttpClient, RefusesMalformedLengthsExtraBytesAndTransferCodingsAtOnce) {
  struct Case {
    const char* name;
    std::string reply;
  } cases[] = {
      {"signed", reply("Content-Length: +5\r\n", "hello")},
      {"negative", reply("Content-Length: -1\r\n", "hello")},
      {"trailing junk", reply("Content-Length: 5x\r\n", "hello")},
      {"inner blank", reply("Content-Length: 5 \r\n", "hello")},
      {"empty", reply("Content-Length: \r\n", "hello")},
      {"huge", reply("Content-Length: 99999999999999999999\r\n", "hello")},
      {"extra bytes", reply("Content-Length: 3\r\n", "hello")},
      {"extra after empty", reply("Content-Length: 0\r\n", "x")},
      {"chunked", reply("Transfer-Encoding: chunked\r\nContent-Length: 10\r\n",
                        "5\r\nhello\r\n0\r\n\r\n")},
  };
  for (const auto& c : cases) {
    std::string bytes = c.reply;
    ScriptedResponder r([bytes](int fd, const std::string&, int, int) {
      ScriptedResponder::send_all(fd, bytes);
      return After::keep;
    });
    http_class h;
    use(h, r);
    EXPECT_EQ(run(h, 3, "a.test", "/f", path("f"), 2000), 2) << c.name;
    h.make_stream_if_needed(3);
    // A failure clears the stream's record, so a later call starts over.
    EXPECT_FALSE(h.streams[3]) << c.name;
  }
  EXPECT_NE(log().find("   GetOSErr   =71\n"), std::string::npos);  // EPROTO
}

// In these replies the client finds no length it accepts. It keeps waiting, and only the time-out
// ends the transfer, with an unknown completion of -1.
TEST_F(HttpClient, HeadsThatNeverGiveALengthEndByTimeOut) {
  struct Case {
    const char* name;
    std::string reply;
    After after;
    int status;  // GetStat in the time-out block
  } cases[] = {
      {"no length then close", reply("", "body without length"), After::close, 5},
      {"lower-case name", reply("content-length: 4\r\n", "abcd"), After::keep, 5},
      {"no space", reply("Content-Length:4\r\n", "abcd"), After::keep, 5},
      {"13-byte status line", "HTTP/1.1 200 \r\nContent-Length: 4\r\n\r\nabcd", After::keep, 6},
  };
  for (const auto& c : cases) {
    std::string bytes = c.reply;
    After after = c.after;
    ScriptedResponder r([bytes, after](int fd, const std::string&, int, int) {
      ScriptedResponder::send_all(fd, bytes);
      return after;
    });
    http_class h;
    use(h, r);
    // Resetting the clock for each case measures every time-out window from 1000.
    xtim.real_time = 1000.0f;
    poll_running(h, 3, "a.test", "/f", path(c.name));
    // 239 s on: still running. At 241 s the transfer fails, so the limit lies between the two.
    xtim.real_time = 1239.0f;
    EXPECT_EQ(h.net_check(3, "a.test", "/f", path(c.name)), 0) << c.name;
    xtim.real_time = 1241.0f;
    EXPECT_EQ(h.net_check(3, "a.test", "/f", path(c.name)), 2) << c.name;
    EXPECT_NE(log().find("Timeout for " + path(c.name) + "\n   server     =a.test\n   file       "
                         "=/f\n   status     =" + std::to_string(c.status) +
                         "\n   complete   =-1\n\n"),
              std::string::npos)
        << c.name << "\n" << log();
  }
}

// Clock stays at 1000 while the 300000 bytes arrive; the time-out then counts from those last
// bytes.
TEST_F(HttpClient, StalledBodyTimesOutFromTheLastBytesWithItsPercentage) {
  // The announced length is beyond 32 bits: counters and the percentage must hold it.
  const int64_t big = 3000000000LL;
  ScriptedResponder r([big](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, reply("Content-Length: " + std::to_string(big) + "\r\n",
                                          std::string(300000, 'x')));
    return After::stall;
  });
  http_class h;
  use(h, r);
  xtim.real_time = 1000.0f;
  auto t0 = std::chrono::steady_clock::now();
  // streams.size() is checked first, so streams[3] is never read before the record exists.
  while (!(h.streams.size() > 3 && h.streams[3] && h.streams[3]->received == 300000)) {
    ASSERT_EQ(h.net_check(3, "a.test", "/big", path("big")), 0);
    ASSERT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  }
  EXPECT_EQ(h.streams[3]->expected_len, big);
  // 200 s after the last bytes the transfer is still running. At 240.5 s it fails.
  xtim.real_time = 1200.0f;
  EXPECT_EQ(h.net_check(3, "a.test", "/big", path("big")), 0);
  xtim.real_time = 1240.5f;
  EXPECT_EQ(h.net_check(3, "a.test", "/big", path("big")), 2);
  // 300000 of 3000000000 bytes is 0.0001 of the file, logged as 0.01 percent.
  EXPECT_NE(log().find("   status     =5\n   complete   =0.01\n\n"), std::string::npos) << log();
  EXPECT_EQ(file("big").size(), 300000u);  // what arrived stays
}

TEST_F(HttpClient, ErrorStatusKeepsTheErrorPageAndLogsTheErrorBlock) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(
        fd, reply("Content-Length: 9\r\n", "not here\n", "HTTP/1.1 404 Not Found"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  // The error status gives 2 even though the body arrived whole.
  EXPECT_EQ(run(h, 3, "a.test", "/missing.zip", path("m")), 2);
  EXPECT_EQ(file("m"), "not here\n");
  EXPECT_NE(log().find("HTTP Error for " + path("m") +
                       "\n   server     =a.test\n   file       =/missing.zip\n   IsDone     "
                       "=1\n   IsComplete =1\n   IsErr      =0\n   GetStat    =3\n   GetOSErr   "
                       "=0\n   response   =Not Found (#404)\n\n"),
            std::string::npos)
      << log();
  // The record is cleared, as for any failure.
  h.make_stream_if_needed(3);
  EXPECT_FALSE(h.streams[3]);
}

// The reason phrase is the server's text: its control bytes must not forge lines in the log.
TEST_F(HttpClient, ReasonPhraseControlBytesAreEscapedInTheLog) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, reply("Content-Length: 0\r\n", "",
                                          std::string("HTTP/1.1 500 Bad\rWARNING: fake\x01")));
    return After::keep;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(run(h, 3, "a.test", "/x.zip", path("x")), 2);
  EXPECT_NE(log().find("   response   =Bad\\x0DWARNING: fake\\x01 (#500)\n"), std::string::npos)
      << log();
}

TEST_F(HttpClient, LocalFileThatCannotBeCreatedFails) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("data"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  // The client does not create missing folders, so opening the local file fails.
  EXPECT_EQ(run(h, 3, "a.test", "/f", path("no/such/folder/f")), 2);
  EXPECT_NE(log().find("   GetOSErr   =2\n"), std::string::npos) << log();  // ENOENT
}

// The file-size limit applies in a child process only, so the test process itself can still write
// past it.
TEST_F(HttpClient, BodyThatDoesNotFitOnTheDiskIsNeverComplete) {
  // The child's files may not pass the limit: a write past it fails as on a full disk.
  const rlim_t limit = 65536;
  struct Case {
    const char* name;
    size_t body;
    int answer;
  } cases[] = {
      {"fits exactly", limit, 1},
      {"one byte too many", limit + 1, 2},
      {"far too big", 5 * limit, 2},
  };
  for (const auto& c : cases) {
    std::string body(c.body, 'd');
    ScriptedResponder r([body](int fd, const std::string&, int, int) {
      ScriptedResponder::send_all(fd, ok(body));
      return After::keep;
    });
    const std::string f = path(c.name);
    // The child's exit status is run's answer. A body of exactly 65536 bytes fits and gives 1; one
    // byte more fails the write and gives 2.
    EXPECT_EQ(exit_status_under_file_size_limit(limit,
                                                [&] {
                                                  http_class h;
                                                  use(h, r);
                                                  return run(h, 3, "a.test", "/f", f);
                                                }),
              c.answer)
        << c.name;
  }
}

TEST_F(HttpClient, PeerResetMidBodyFails) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, reply("Content-Length: 100\r\n", "part"));
    // Only 4 of the 100 announced bytes arrive.
    ScriptedResponder::wait_delivered(fd);  // the reset comes in the middle of the body
    return After::reset;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(run(h, 3, "a.test", "/f", path("f")), 2);
  EXPECT_NE(log().find("HTTP Error for " + path("f")), std::string::npos);
}

TEST_F(HttpClient, RefusesControlBytesInNameOrPathWithoutSendingAnything) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("x"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  const std::pair<std::string, std::string> cases[] = {
      {"a.test", "/f\r\nX-Evil: 1"},
      {"a.test\r\nX-Evil: 1", "/f"},
      {"a.test", std::string("/f\0g", 4)},
      {"a.test", "/f\x7f"},
      {"a.test", "/tab\there"},
  };
  // Each bad name or path gives 2 on the very first call, before any lookup or connect.
  for (const auto& c : cases) EXPECT_EQ(h.net_check(3, c.first, c.second, path("f")), 2);
  // Nothing to wait on for "never connects": a wrong connection gets a while to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(r.connections(), 0);
  // The log escapes CR LF as \x0D\x0A, so the injected header cannot start a new log line.
  EXPECT_NE(log().find("   file       =/f\\x0D\\x0AX-Evil: 1\n"), std::string::npos) << log();
  EXPECT_EQ(log().find("\nX-Evil"), std::string::npos);
  // A space is no control byte: it goes out as %20.
  EXPECT_EQ(run(h, 3, "a.test", "/with space", path("f")), 1);
}

TEST_F(HttpClient, EveryFailureReleasesItsSocketAndFile) {
  // Counts the entries in the process's /proc fd directory through a shell. The pipe used to read
  // the count is among them, which is why the count is given time to settle below.
  auto open_fds = [] {
    std::string out;
    run_command("ls /proc/" + std::to_string(getpid()) + "/fd | wc -l", &out);
    return std::atoi(out.c_str());
  };
  struct Case {
    const char* name;
    std::string reply;
    After after;
    std::string local;
    bool by_timeout;
  } cases[] = {
      {"error page", reply("Content-Length: 9\r\n", "not here\n", "HTTP/1.1 404 Not Found"),
       After::keep, "f", false},
      {"bad length", reply("Content-Length: 4x\r\n", "abcd"), After::keep, "f", false},
      {"extra bytes", reply("Content-Length: 2\r\n", "abcd"), After::keep, "f", false},
      {"reset mid-body", reply("Content-Length: 10\r\n", "abc"), After::reset, "f", false},
      {"stall mid-body", reply("Content-Length: 10\r\n", "abc"), After::stall, "f", true},
      {"stall before the head", "", After::stall, "f", true},
      {"file not creatable", ok("abcd"), After::keep, "no/such/dir/f", false},
      {"refused", "", After::keep, "f", false},
  };
  for (const auto& c : cases) {
    const int before = open_fds();
    http_class h;
    {
      std::string bytes = c.reply;
      After after = c.after;
      auto r = std::make_unique<ScriptedResponder>([bytes, after](int fd, const std::string&,
                                                                  int, int) {
        ScriptedResponder::send_all(fd, bytes);
        return after;
      });
      use(h, *r);
      // The port number is kept but its listener is destroyed, so connecting to it gets a refusal.
      if (std::string(c.name) == "refused") {
        const int port = r->port();
        r.reset();  // the port is free again: the connect is refused
        h.proxy_port_int = port;
      }
      xtim.real_time = 1000.0f;
      if (c.by_timeout) {
        poll_running(h, 3, "a.test", "/f", path(c.local), 100);
        // 300 s after the start, beyond the 240 s limit seen in the other tests.
        xtim.real_time = 1300.0f;
        EXPECT_EQ(h.net_check(3, "a.test", "/f", path(c.local)), 2) << c.name;
      } else {
        EXPECT_EQ(run(h, 3, "a.test", "/f", path(c.local)), 2) << c.name;
      }
    }
    // The peer has gone with all its sockets; the client, still alive, holds nothing either.
    // A leak stays; anything else the process opens for a moment (the count's own pipe on a busy
    // machine) goes again, so the count is given a little time to settle.
    int after = open_fds();
    for (int i = 0; i < 40 && after != before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      after = open_fds();
    }
    EXPECT_EQ(after, before) << c.name;
  }
}

TEST_F(HttpClient, LookupsAreCachedPerServerNameFailuresIncluded) {
  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("x"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  ASSERT_EQ(run(h, 3, "cached.test", "/f", path("f")), 1);
  // The cache is keyed by server name but holds the proxy host's address, since the lookup goes
  // through the proxy.
  EXPECT_EQ(h.host_cache.at("cached.test"), NETKSocket::LookupAddress("127.0.0.1"));
  // A new proxy host does not touch a name already looked up...
  h.proxy_host = "no-such-host.invalid";
  EXPECT_EQ(run(h, 3, "cached.test", "/g", path("g")), 1);
  // ...but a new name is looked up through it, and its failure sticks for the run.
  EXPECT_EQ(h.net_check(4, "fresh.test", "/f", path("h")), 2);
  // A failed lookup is cached as address 0.
  EXPECT_EQ(h.host_cache.at("fresh.test"), 0u);
  h.proxy_host = "127.0.0.1";
  // Restoring a good proxy does not help a name already cached as failed.
  EXPECT_EQ(h.net_check(4, "fresh.test", "/f", path("h")), 2);
  EXPECT_EQ(log().find("fresh.test"), std::string::npos);  // unresolvable names log nothing
  h.make_stream_if_needed(4);
  EXPECT_FALSE(h.streams[4]);
}

TEST_F(HttpClient, LookupOnAPoolThreadSurvivesStreamsAddedWhileItWaits) {
  // With pool threads the lookup writes into its stream's record later, from another thread:
  // streams the caller adds in the meantime must not move that record.
  THREAD_init();
  // With a single worker, the blocker holds the only thread, and the client's lookup must wait in
  // the queue behind it.
  g_threadpool = new UTL_threadpool(1);
  struct Blocker : UTL_pool_task {
    std::atomic<bool>* started;
    std::atomic<bool>* go;
    int do_it(int) override {
      *started = true;
      while (!*go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 1;
    }
    const char* get_debug_name() override { return "blocker"; }
  };
  std::atomic<bool> started{false}, go{false};
  auto* b = new Blocker;
  b->started = &started;
  b->go = &go;
  // The test waits until the blocker really runs, so the lookup cannot take the worker first.
  g_threadpool->queue_task(b, 0);
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  ScriptedResponder r([](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("looked up"));
    return After::keep;
  });
  http_class h;
  use(h, r);
  EXPECT_EQ(h.net_check(3, "a.test", "/f", path("f")), 0);  // the lookup waits behind the blocker
  // Grows the streams table from 4 to 40 entries while the lookup is queued.
  for (int s = 4; s < 40; ++s) h.make_stream_if_needed(s);
  // Only now can the queued lookup run and write its result.
  go = true;
  EXPECT_EQ(run(h, 3, "a.test", "/f", path("f")), 1);
  EXPECT_EQ(file("f"), "looked up");
  THREAD_shutdown();
}

TEST_F(HttpClient, ChangingTheProxyPortOpensANewConnection) {
  auto handler = [](int fd, const std::string&, int, int) {
    ScriptedResponder::send_all(fd, ok("x"));
    return After::keep;
  };
  ScriptedResponder r1(handler), r2(handler);
  http_class h;
  use(h, r1);
  EXPECT_EQ(run(h, 3, "a.test", "/1", path("1")), 1);
  // Only the port changes, not the host, and the next request must still use the new port.
  h.proxy_port_int = r2.port();
  EXPECT_EQ(run(h, 3, "a.test", "/2", path("2")), 1);
  EXPECT_EQ(r1.connections(), 1);
  EXPECT_EQ(r2.connections(), 1);
}

TEST_F(HttpClient, MakeStreamIfNeededGrowsAndNeverShrinks) {
  http_class h;
  h.make_stream_if_needed(5);
  // Index 5 needs 6 entries. The lookup tables grow in step with the streams table.
  EXPECT_EQ(h.streams.size(), 6u);
  EXPECT_EQ(h.lookup_calls.size(), 6u);
  EXPECT_EQ(h.lookups.size(), 6u);
  // A smaller index leaves all three tables at their size.
  h.make_stream_if_needed(2);
  EXPECT_EQ(h.streams.size(), 6u);
  EXPECT_FALSE(h.streams[5]);
  EXPECT_EQ(h.lookups[5].address, 0u);
  // With no proxy host set, ProxyHost returns its argument and ProxyPort its default.
  EXPECT_STREQ(h.ProxyHost("x"), "x");
  EXPECT_EQ(h.ProxyPort(80), 80);
  h.proxy_host = "p";
  // 0x10000 + 8080 comes back as 8080: only the low 16 bits count.
  h.proxy_port_int = 0x10000 + 8080;
  EXPECT_STREQ(h.ProxyHost("x"), "p");
  EXPECT_EQ(h.ProxyPort(80), 8080);
}

// One connection over a socket pair, so that the test decides exactly which bytes each read
// returns: a reply cut at any place must give what the whole reply gives.
class SplitReply : public HttpClient {
 protected:
  // The connection's state after the last piece, plus the local file as read back from disk.
  struct Outcome {
    int status_code;
    int64_t expected_len, received;
    bool complete, err;
    std::string file;
  };
  // Feeds `bytes` in pieces that end at `cuts` (ascending), pumping once after each piece.
  Outcome feed(const std::string& bytes, const std::vector<size_t>& cuts) {
    // Holding the peer end of a socket pair lets the test decide exactly which bytes each read
    // gets.
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    down_class c(0, 80);
    c.socket.reset(new NETKSocket(fds[0]));
    std::string f = path("split");
    c.MakeRequest("/f", false, {{"Host", "a.test"}}, nullptr, 0, f.c_str());
    c.DoProcessing();  // sends the request
    // The whole request must leave in that first call; otherwise the pieces below would interleave
    // with unsent output.
    EXPECT_TRUE(c.out_buf.empty());
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (size_t to : ends) {
      // Cuts that do not move past the previous end add nothing and are skipped.
      if (to <= from) continue;
      EXPECT_EQ(::send(fds[1], bytes.data() + from, to - from, 0), (ssize_t)(to - from));
      c.DoProcessing();
      from = to;
    }
    // Taken before fds[1] closes, so the peer's close cannot change the result.
    Outcome o{c.status_code, c.expected_len, c.received, c.IsComplete(), c.IsErr(), ""};
    EXPECT_EQ(c.local_file, nullptr);  // a finished body is closed
    o.file = read_text_file(f);
    ::close(fds[1]);
    return o;
  }
};

TEST_F(SplitReply, EveryCutAndOneByteReadsGiveTheWholeReplysResult) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::string body;
  } cases[] = {
      {"ok", ok("hello"), 200, "hello"},
      {"interim then final", "HTTP/1.1 100 Continue\r\nX-A: 1\r\n\r\n" + ok("final"), 200,
       "final"},
      {"empty body", reply("Content-Length: 0\r\n", ""), 200, ""},
      {"error page", reply("Content-Length: 9\r\n", "not here\n", "HTTP/1.1 404 Not Found"), 404,
       "not here\n"},
      {"body holds CR LF", reply("X-No-Colon\r\nContent-Length: 6\r\n", "\r\n\r\n\r\n"), 200,
       "\r\n\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // The splits are the whole reply at once, every single cut point and one byte per read. For
    // ok("hello"), 43 bytes long, that makes 44 feeds.
    std::vector<std::vector<size_t>> splits{{}};
    std::vector<size_t> every;
    for (size_t k = 1; k < c.bytes.size(); ++k) {
      splits.push_back({k});
      every.push_back(k);
    }
    splits.push_back(every);
    for (const auto& cuts : splits) {
      Outcome o = feed(c.bytes, cuts);
      std::string where = std::string(c.name) + " cut after " +
                          (cuts.size() == 1 ? std::to_string(cuts[0]) : "every byte");
      EXPECT_EQ(o.status_code, c.status) << where;
      EXPECT_EQ(o.expected_len, (int64_t)c.body.size()) << where;
      EXPECT_EQ(o.received, (int64_t)c.body.size()) << where;
      EXPECT_TRUE(o.complete) << where;
      EXPECT_FALSE(o.err) << where;
      EXPECT_EQ(o.file, c.body) << where;
      // Stops at the first failing case, so a broken parser does not report thousands of times.
      if (HasFailure()) return;
    }
  }
}

TEST_F(HttpClient, OversizedReplyHeadFailsInsteadOfGrowingWithoutBound) {
  const std::string pad(1000, 'a');
  std::string fields, interims;
  // Each way of growing the head passes 4 MiB. The responder then stalls, so only a size limit,
  // not the end of the reply, can stop the client.
  while (fields.size() < 4u * 1024 * 1024)
    fields += "X-Pad-" + std::to_string(fields.size()) + ": " + pad + "\r\n";
  while (interims.size() < 4u * 1024 * 1024) interims += "HTTP/1.1 100 Continue\r\n\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"many fields", "HTTP/1.1 200 OK\r\n" + fields},
      {"one endless line", "HTTP/1.1 200 OK\r\nX-Long: " + std::string(4u * 1024 * 1024, 'b')},
      {"endless interim replies", interims},
  };
  // The log keeps growing across cases, so after case k it must hold exactly k EPROTO blocks.
  size_t logged = 0;
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    ScriptedResponder r([bytes](int fd, const std::string&, int, int) {
      ScriptedResponder::send_all(fd, bytes);
      return After::stall;
    });
    http_class h;
    use(h, r);
    // A 10 s poll leaves room to receive 4 MiB before the failure.
    EXPECT_EQ(run(h, 3, "a.test", "/f", path("f"), 10000), 2) << c.name;
    // Each case ends with its own error block naming EPROTO.
    size_t n = 0;
    const std::string text = log();
    for (size_t at = 0; (at = text.find("   GetOSErr   =71\n", at)) != std::string::npos; ++at) ++n;
    EXPECT_EQ(n, ++logged) << c.name;
  }
}

using HttpClientDeath = HttpClient;

TEST_F(HttpClientDeath, BadServerNameOrPathIsACrashAlert) {
  // The threadsafe style runs the death check in a fresh process, which matters after other tests
  // have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  http_class h;
  h.proxy_host = "127.0.0.1";
  h.proxy_port_int = 9;
  // A server name ending in '/', and below a path without a leading '/' or an empty one, must each
  // end the process with the quoted message.
  EXPECT_DEATH(h.net_check(3, "a.test/", "/f", path("f")),
               "You have a dirchar at the end of the server name");
  EXPECT_DEATH(h.net_check(3, "a.test", "f", path("f")),
               "You do not have a dirchar at the beginning");
  EXPECT_DEATH(h.net_check(3, "a.test", "", path("f")),
               "You do not have a dirchar at the beginning");
}

}  // namespace
