// Proves the local server rig: files through tinyproxy from nginx's virtual hosts, and the
// Basic-auth area's 401 and 200.
#include <gtest/gtest.h>

#include "support/test_servers.h"

namespace {

// Adds curl's silent-but-show-errors flags and a 20-second cap, and merges stderr into the
// captured text, so a curl failure message replaces the expected body and the comparison fails.
std::string curl(const std::string& args) {
  std::string out;
  run_command("curl -s -S --max-time 20 " + args + " 2>&1", &out);
  return out;
}

TEST(ServerRig, ServesVirtualHostsThroughProxyAndGuardsTheAuthArea) {
  TestServers s;
  ASSERT_TRUE(s.start());
  write_text_file(s.docroot("alpha.test") + "a.txt", "from alpha\n");
  write_text_file(s.docroot("beta.test") + "a.txt", "from beta\n");
  // Every request goes through the proxy, and the host name in each URL picks which nginx virtual
  // host and docroot answers.
  const std::string proxy = "-x 127.0.0.1:" + std::to_string(s.proxy_port) + " ";

  // Alternating the two hosts over three rounds checks that each request lands in its own docroot
  // on every pass.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(curl(proxy + "http://alpha.test/a.txt"), "from alpha\n");
    EXPECT_EQ(curl(proxy + "http://beta.test/a.txt"), "from beta\n");
  }
  EXPECT_EQ(curl(proxy + "http://localhost/index.html"), "hello world\n");

  // With the body discarded and only the status code written, the output compares directly against
  // "401", "404" or "200".
  const std::string code = "-o /dev/null -w '%{http_code}' ";
  EXPECT_EQ(curl(code + proxy + "http://localhost/private/none.txt"), "401");
  // Right credentials on a missing file give 404 rather than 401, which shows the password was
  // accepted before the file lookup.
  EXPECT_EQ(curl(code + proxy + "-u '" + s.user + ":" + s.password + "' http://localhost/private/none.txt"),
            "404");
  write_text_file(s.docroot() + "private/x.txt", "");
  run_command("mkdir -p '" + s.docroot() + "private' && echo secret > '" + s.docroot() + "private/x.txt'");
  EXPECT_EQ(curl(code + proxy + "-u '" + s.user + ":" + s.password + "' http://localhost/private/x.txt"),
            "200");
  EXPECT_EQ(curl(code + proxy + "-u '" + s.user + ":wrong' http://localhost/private/x.txt"), "401");
  EXPECT_NE(s.access_log().find("alpha.test"), std::string::npos);
}

}  // namespace
