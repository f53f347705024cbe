// Starts scripts/servers.sh (nginx origin + tinyproxy) for a test and stops it by PID at the end.
#pragma once

#include <string>

struct TestServers {
  std::string run_dir;    // RUNDIR of servers.sh; documents go under www/
  int http_port = 0;      // nginx
  int proxy_port = 0;     // tinyproxy, forwarding everything to nginx
  std::string user, password;  // Basic credentials of the /private/ and /art/beta/ areas

  // Creates a fresh run folder under a temporary folder; call start() after adding loc.d/*.conf.
  TestServers();
  ~TestServers();
  bool start();
  void stop();

  // Folder holding the documents of a virtual host ("" or "localhost" for the default host).
  std::string docroot(const std::string& host = "") const;
  std::string access_log() const;
  // The access log once nginx has logged every request it has answered so far: nginx logs a
  // request after its reply went out, so a request of the rig's own, answered after them all by
  // nginx's one worker, marks the end (its line is left out). As it is after ten seconds when
  // the mark never shows.
  std::string settled_access_log();

 private:
  bool started_ = false;
  int marks_ = 0;
};

// `s` as one word of a shell command, in single quotes.
inline std::string shell_quote(const std::string& s) {
  std::string o = "'";
  for (char c : s) o += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return o + "'";
}

// Runs a shell command, returns its exit status; its standard output goes to *out when given.
int run_command(const std::string& cmd, std::string* out = nullptr);
// A new private temporary folder (removed by the caller, or left for inspection on failure).
std::string make_temp_dir(const std::string& tag);
std::string read_text_file(const std::string& path);
void write_text_file(const std::string& path, const std::string& text);
