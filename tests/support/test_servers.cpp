/*
 * Shell helpers for the tests, and the lifecycle of the server rig built on them. The constructor
 * only makes the run folder. start() runs servers.sh and reads the ports and credentials from the
 * KEY=value lines of its output. stop() runs only after a successful start(). The destructor stops
 * the rig, then removes the run folder with everything the servers wrote. settled_access_log()
 * sends a marker request through the origin and polls the log until that marker appears.
 */
#include "support/test_servers.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

int run_command(const std::string& cmd, std::string* out) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  std::string text;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int st = pclose(p);
  if (out) *out = text;
  // A command killed by a signal, like a failed popen, gives -1 rather than a status.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::string make_temp_dir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the trailing XXXXXX in place,
  // which is why it works on a writable copy.
  std::string templ = std::string(base && *base ? base : "/tmp") + "/velorn-" + tag + "-XXXXXX";
  std::string buf = templ;
  if (!mkdtemp(&buf[0])) return "";
  return buf;
}

std::string read_text_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void write_text_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

TestServers::TestServers() { run_dir = make_temp_dir("servers"); }

TestServers::~TestServers() {
  stop();
  if (!run_dir.empty()) run_command("rm -rf '" + run_dir + "'");
}

bool TestServers::start() {
  std::string out;
  int rc = run_command(std::string("bash '") + VELORN_SOURCE_DIR + "/scripts/servers.sh' start '" +
                           run_dir + "' 2>&1",
                       &out);
  if (rc != 0) {
    std::fprintf(stderr, "servers.sh failed:\n%s\n", out.c_str());
    return false;
  }
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    // A quoted value such as TEST_USER="u" is stored without its quotes.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (k == "HTTP_PORT") http_port = std::atoi(v.c_str());
    if (k == "PROXY_PORT") proxy_port = std::atoi(v.c_str());
    if (k == "TEST_USER") user = v;
    if (k == "TEST_PASS") password = v;
  }
  // A port line missing from the output leaves that port 0, and the rig then counts as not
  // started.
  started_ = http_port > 0 && proxy_port > 0;
  return started_;
}

void TestServers::stop() {
  if (!started_) return;
  run_command(std::string("bash '") + VELORN_SOURCE_DIR + "/scripts/servers.sh' stop '" + run_dir +
              "'");
  started_ = false;
}

std::string TestServers::docroot(const std::string& host) const {
  if (host.empty() || host == "localhost" || host == "127.0.0.1") return run_dir + "/www/default/";
  std::string d = run_dir + "/www/vhosts/" + host + "/";
  // A virtual host's folder is created on first request, so tests can drop documents in without
  // making it.
  run_command("mkdir -p '" + d + "'");
  return d;
}

std::string TestServers::access_log() const { return read_text_file(run_dir + "/access.log"); }

std::string TestServers::settled_access_log() {
  // Each call uses a new mark, so the line of an earlier call's mark cannot end this wait.
  const std::string mark = "/velorn-log-mark-" + std::to_string(++marks_);
  run_command("curl -s -o /dev/null -H 'Host: log-mark.test' 'http://127.0.0.1:" +
              std::to_string(http_port) + mark + "'");
  const auto t0 = std::chrono::steady_clock::now();
  std::string text = access_log();
  while (text.find(mark) == std::string::npos &&
         std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    text = access_log();
  }
  std::string out, line;
  std::istringstream in(text);
  while (std::getline(in, line))
    if (line.rfind("log-mark.test ", 0) != 0) out += line + "\n";
  return out;
}
