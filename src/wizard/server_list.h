// The server list and the install set's directory: where the current install set lives and
// what it holds.
//
// `UTL_download_directory` is a step function that the Search for Updates screen calls once per
// frame. It fetches "server_list_10.txt" from the lookup server (stream 0), reads the servers and
// the set's name, applies the server options of the command line, downloads the set's zipped
// directory from one server (stream 1), unpacks it and hands it to the engine's reader. Its
// progress lives in `servers`, `stg.dir_state` and `stg.server_index`.
//
// A failed fetch, a reply that is not what was asked for and a directory that does not unpack
// are all transfer problems: the next try waits a few seconds, growing to 30, and a failed
// directory moves on to the next server. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/install_globals.h"

// What parse_server_list found.
enum {
  slist_parsed = 1,            // servers and set name read
  slist_not_a_list = 2,        // missing, empty or not a server list at all (a transfer problem)
  slist_newer_format = 3,      // a server list of a version this updater cannot read
  slist_newer_installer = 4,   // an INS_VERSION above this updater's
};

struct server_list_t {
  std::string install_name;       // the set name from BETA or FINAL ("" when none applied)
  bool has_install_name = false;
  std::vector<server_t> servers;  // usable servers, in file order
  int ins_version = 0;            // the last INS_VERSION number read
  std::string ins_page;           // its page
};

// The updater version the INS_VERSION records are compared with.
enum { wiz_installer_version = 30201 };

// Reads the server list file at `path`. `get_beta` picks BETA or FINAL records; a server's
// folder takes the set name known when its SERVER record is read (`install_name_in` before any
// BETA/FINAL record). Servers whose names are empty, hold control bytes or end in "/" are left
// out with a log line. Any thread (logs to the main log).
int parse_server_list(const std::string& path, int get_beta, const std::string& install_name_in,
                      server_list_t* out);

// 1 when `host` may name a server: not empty, no control byte, no final "/".
int server_name_is_usable(const std::string& host);

// The server a "--server" value names: host up to the first "/", folder from it (just "/"
// without one) followed by `set_name` and "/", label the whole value.
server_t server_from_option(const std::string& value, const std::string& set_name);

// Applies --install_name, --server, --add_server and --server_clone to the parsed list.
void apply_server_options(std::vector<server_t>& list, std::string& set_name);

// One step; see the top of this file.
void UTL_download_directory();

// The retry state of the fetches: consecutive failures, the server and reason of the last one,
// and the clock time before which no new try starts.
struct dir_fetch_state_t {
  int failures = 0;
  std::string host;
  std::string reason;  // translated
  float retry_at = 0;
};
extern dir_fetch_state_t dir_fetch_state;

// The wait after the n-th consecutive failure: 2, 4, 8, 16, then 30 seconds.
float dir_fetch_backoff(int failures);

// After three failures in a row: a paragraph naming the server, the reason and when the next
// try starts; else empty. Translated.
std::string dir_fetch_problem_text();

// Clock of the retry waits (seconds); the program's clock by default, tests may replace it.
extern std::function<float()> wizard_clock;
