// The server list and the install set's directory.
//
// Sections: reading the list - the command-line server options - the step function and its
// retry waits.
#include "wizard/server_list.h"

#include <climits>
#include <cstdlib>

#include "engine/download.h"
#include "engine/install_set.h"
#include "engine/stops.h"
#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/prefs.h"
#include "files/xmap.h"
#include "files/zip.h"
#include "net/http.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/translate.h"
#include "runtime/xtim.h"
#include "wizard/stg.h"

// Reads xtim.real_time on each call; replacing wizard_clock makes every retry wait follow another
// clock.
std::function<float()> wizard_clock = [] { return xtim.real_time; };
dir_fetch_state_t dir_fetch_state;

namespace {

// Path on the lookup server; the file is stored as server_list_10.txt in the copy's download
// folder.
const char* const kListPath = "/_lookup_10_/server_list_10.txt";

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// A 0 byte counts as an end of line, so scans also stop at a terminator.
bool is_eol(char c) { return c == '\r' || c == '\n' || c == 0; }

// Whether the file starts like one of our text files (an "I" or "A" line, then a line that starts
// with a digit), whatever its version and keyword: such a file that the header test refuses comes
// from a newer updater; anything else (an error page, a cut transfer) is a transfer problem.
bool looks_like_text_header(const char* p, const char* end) {
  // A leading UTF-8 byte order mark is skipped before the letter is tested.
  if (end - p >= 3 && (unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB &&
      (unsigned char)p[2] == 0xBF)
    p += 3;
  if (p >= end || (*p != 'I' && *p != 'A')) return false;
  ++p;
  while (p < end && is_blank(*p)) ++p;
  // Only blanks may follow the letter up to the line end: "I\r\n1000" passes, while "IX\n1000"
  // fails.
  if (p >= end || (*p != '\r' && *p != '\n')) return false;
  while (p < end && (*p == '\r' || *p == '\n')) ++p;
  return p < end && *p >= '0' && *p <= '9';
}

// The INS_VERSION number: blanks, an optional "-", an optional "+", then decimal digits only,
// saturating at the int range; the rest of the word is passed over.
int scan_version_number(xmap_class& f) {
  // A reference to f.cursor, so the caller's position moves past the number and the rest of its
  // word.
  const char*& c = f.cursor;
  while (c < f.end && is_blank(*c)) ++c;
  int sign = 1;
  if (c < f.end && *c == '-') sign = -1, ++c;
  // A "+" after a "-" resets the sign: "-+5" reads as 5.
  if (c < f.end && *c == '+') sign = 1, ++c;
  long long v = 0;
  while (c < f.end && *c >= '0' && *c <= '9') {
    v = v * 10 + (*c - '0');
    // Capped at INT_MAX + 1 so that long digit runs cannot overflow, and so that "-2147483648"
    // still yields INT_MIN after the sign.
    if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    ++c;
  }
  while (c < f.end && !is_blank(*c) && !is_eol(*c)) ++c;
  v *= sign;
  // A positive capped value drops to INT_MAX: "99999999999" gives INT_MAX, and "-99999999999"
  // gives INT_MIN.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return (int)v;
}

// Control bytes and DEL become \xNN in lower-case hex, so a name from the file or command line
// cannot break a log line; bytes above 0x7f pass through unchanged.
std::string printable(const std::string& s) {
  std::string o;
  for (unsigned char ch : s) {
    if (ch < 0x20 || ch == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      o += "\\x";
      o += hex[ch >> 4];
      o += hex[ch & 15];
    } else {
      o += (char)ch;
    }
  }
  return o;
}

}  // namespace

int server_name_is_usable(const std::string& host) {
  if (host.empty() || host.back() == '/') return 0;
  for (unsigned char ch : host)
    if (ch < 0x20 || ch == 0x7f) return 0;
  return 1;
}

int parse_server_list(const std::string& path, int get_beta, const std::string& install_name_in,
                      server_list_t* out) {
  *out = server_list_t();
  xmap_class f(path);
  if (f.begin == nullptr || f.begin == f.end) {
    f.close();
    return slist_not_a_list;
  }
  static const int kVersions[] = {1000, 0};
  // Only a result of 1000 is read. For any refusal, looks_like_text_header tells a newer format
  // apart from a transfer problem.
  if (f.check_file(xmap_kind_text, kVersions, "SERVERS", nullptr) != 1000) {
    bool ours = looks_like_text_header(f.begin, f.end);
    f.close();
    return ours ? slist_newer_format : slist_not_a_list;
  }
  // Carried into each later SERVER record, so a BETA or FINAL record affects only the servers
  // after it; a SERVER record before FINAL keeps install_name_in.
  std::string set_name = install_name_in;
  while (f.cursor < f.end) {
    while (f.cursor < f.end && (is_blank(*f.cursor) || is_eol(*f.cursor))) ++f.cursor;
    if (f.cursor >= f.end) break;
    // Only BETA records count when get_beta is set, and only FINAL ones otherwise; the other
    // kind's line is skipped, and a later matching record replaces an earlier one.
    if (f.TXT_str_scan_match("BETA", 1, 0)) {
      if (get_beta) {
        f.TXT_str_scan_eoln(&set_name);
        out->install_name = set_name;
        out->has_install_name = true;
      } else {
        f.TXT_str_scan_eoln(nullptr);
      }
    } else if (f.TXT_str_scan_match("FINAL", 1, 0)) {
      if (!get_beta) {
        f.TXT_str_scan_eoln(&set_name);
        out->install_name = set_name;
        out->has_install_name = true;
      } else {
        f.TXT_str_scan_eoln(nullptr);
      }
    } else if (f.TXT_str_scan_match("INS_VERSION", 0, 0)) {
      out->ins_version = scan_version_number(f);
      std::string word;
      f.TXT_str_scan_space(&out->ins_page);
      // The second word is read and dropped.
      f.TXT_str_scan_space(&word);
      f.TXT_str_scan_eoln(nullptr);
      if (out->ins_version > wiz_installer_version) {
        f.close();
        // Returns at once; the records after this one stay unread.
        return slist_newer_installer;
      }
    } else if (f.TXT_str_scan_match("SERVER", 1, 0)) {
      server_t s;
      std::string folder;
      f.TXT_str_scan_eoln(&s.host);
      f.TXT_str_scan_eoln(&folder);
      f.TXT_str_scan_eoln(&s.label);
      // The file's folder, then the set name and "/": folder "/sets/" with set "v10" gives
      // "/sets/v10/".
      s.folder = folder + set_name + "/";
      if (server_name_is_usable(s.host)) {
        out->servers.push_back(s);
      } else {
        xer << "Server list " << path << ": the server name \"" << printable(s.host)
            << "\" cannot name a server; it is left out.\n";
        xer.flush();
      }
    } else if (f.TXT_str_scan_match("ENDOFLIST", 1, 0)) {
      // Text after ENDOFLIST is ignored; unknown keywords skip only their own line.
      break;
    } else {
      f.TXT_str_scan_eoln(nullptr);
    }
  }
  f.close();
  return slist_parsed;
}

// "mirror/dl" with set "v10" gives host "mirror" and folder "/dl/v10/"; "mirror" alone gives
// folder "/v10/".
server_t server_from_option(const std::string& value, const std::string& set_name) {
  server_t s;
  size_t slash = value.find('/');
  if (slash == std::string::npos) {
    s.host = value;
    s.folder = "/" + set_name + "/";
  } else {
    s.host = value.substr(0, slash);
    s.folder = value.substr(slash) + set_name + "/";
  }
  s.label = value;
  return s;
}

void apply_server_options(std::vector<server_t>& list, std::string& set_name) {
  // Applied first, so servers built from --server and --add_server take the new name; the caller
  // receives it through the reference.
  if (cmdline.has_option("--install_name")) set_name = cmdline.get_option("--install_name");
  auto add = [&](const char* opt) {
    server_t s = server_from_option(cmdline.get_option(opt), set_name);
    if (server_name_is_usable(s.host)) {
      list.push_back(s);
    } else {
      xer << opt << "=" << printable(cmdline.get_option(opt))
          << " does not name a server; it is left out.\n";
      xer.flush();
    }
  };
  if (cmdline.has_option("--server")) {
    // --server replaces the whole list with its one server, or with none when the name is refused.
    list.clear();
    add("--server");
  }
  if (cmdline.has_option("--add_server")) add("--add_server");
  if (cmdline.has_option("--server_clone") && !list.empty()) {
    const std::string v = cmdline.get_option("--server_clone");
    long n = 0;
    // The leading decimal digits give the count, and the loop stops adding digits once n reaches
    // 1000: "12x" gives 12, and "99999" gives 9999.
    for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 1000; ++i)
      n = n * 10 + (v[i] - '0');
    // Copied before the loop, because push_back may reallocate and invalidate list.front().
    const server_t first = list.front();
    for (long i = 0; i < n; ++i) list.push_back(first);
  }
}

float dir_fetch_backoff(int failures) {
  if (failures <= 0) return 0;
  if (failures >= 5) return 30.0f;
  // 1 << failures for failures 1 to 4.
  return (float)(1 << failures);  // 2, 4, 8, 16
}

std::string dir_fetch_problem_text() {
  const dir_fetch_state_t& st = dir_fetch_state;
  // Empty until three failures in a row, so single slips stay silent.
  if (st.failures < 3) return std::string();
  float left = st.retry_at - wizard_clock();
  // Rounds the remaining wait up: 2.3 s left shows 3, and a passed time shows 0.
  int secs = left > 0 ? (int)left + 1 : 0;
  return UTL_string_sub(
      UTL_translate_plural(secs,
                           "%1:server% did not answer as it should: %2:reason%.  I will try "
                           "again in %3:seconds% second.",
                           "%1:server% did not answer as it should: %2:reason%.  I will try "
                           "again in %3:seconds% seconds."),
      st.host, st.reason, std::to_string(secs));
}

namespace {

void fetch_failed(const std::string& host, const std::string& reason) {
  dir_fetch_state_t& st = dir_fetch_state;
  // Counted before the backoff, so the first failure waits 2 s and the fifth waits 30 s.
  ++st.failures;
  st.host = host;
  st.reason = reason;
  st.retry_at = wizard_clock() + dir_fetch_backoff(st.failures);
  xer << "Update information from " << printable(host) << " failed (" << st.failures
      << " in a row): " << reason << "; next try in " << dir_fetch_backoff(st.failures)
      << " seconds.\n";
  xer.flush();
}

void fetch_worked() {
  dir_fetch_state.failures = 0;
  dir_fetch_state.retry_at = 0;
}

// Why a transfer from `host` failed, as far as the client lets us know.
std::string transfer_reason(const std::string& host) {
  auto it = http.host_cache.find(host);
  // A cached 0 for the host is taken as a failed lookup; anything else gets the general reason.
  if (it != http.host_cache.end() && it->second == 0)
    return UTL_translate_string("the server could not be found");
  return UTL_translate_string("the server is not responding normally");
}

void next_server() {
  if (servers.empty()) {
    stg.server_index = 0;
    return;
  }
  // Round robin: with 3 servers, index 2 moves to 0.
  stg.server_index = (stg.server_index + 1) % (int)servers.size();
}

}  // namespace

// Each call does at most one phase. With no servers it fetches and reads the list; with dir_state
// 0 it downloads and unpacks the directory; with dir_state 1 it reads the directory.
void UTL_download_directory() {
  const float now = wizard_clock();
  // The copy's download folder, or the temporary folder for a copy that is not made yet.
  const std::string folder = download_fetch_folder(nullptr);
  if (folder.empty()) return;  // the copy cannot take it: the screen says so
  if (servers.empty()) {
    if (now < dir_fetch_state.retry_at) return;
    const std::string local = folder + "server_list_10.txt";
    const std::string host = site_lookup_host;
    // 0 means the transfer is still pending and is polled again next frame, 1 means done, and any
    // other value is a failure; without a transport the result is 2, a failure.
    int r = engine_transport ? engine_transport(0, host, kListPath, local) : 2;
    if (r == 0) return;
    if (r != 1) {
      fetch_failed(host, transfer_reason(host));
      return;
    }
    server_list_t list;
    std::string set_name = install_name;
    switch (parse_server_list(local, stg.get_beta, set_name, &list)) {
      case slist_newer_format:
        new_format(local);
        return;
      case slist_newer_installer:
        // The configured download page, never an address that came over the network.
        new_installer(engine_download_page);
        return;
      case slist_parsed:
        break;
      default:
        fetch_failed(host, UTL_translate_string("the server list arrived damaged"));
        return;
    }
    // A BETA or FINAL name replaces the built-in one, and --install_name then overrides both.
    if (list.has_install_name) set_name = list.install_name;
    apply_server_options(list.servers, set_name);
    // Stored even when no server survives.
    install_name = set_name;
    if (list.servers.empty()) {
      fetch_failed(host, UTL_translate_string("the server list names no download server"));
      return;
    }
    // Set only when non-empty, so an empty list makes the next call fetch the list again after the
    // wait.
    servers = list.servers;
    stg.server_index = 0;
    fetch_worked();
    return;
  }
  if (stg.dir_state == 0) {
    if (now < dir_fetch_state.retry_at) return;
    // Clamped in case the list changed since the index was set.
    if (stg.server_index < 0 || stg.server_index >= (int)servers.size()) stg.server_index = 0;
    const server_t& s = servers[stg.server_index];
    const std::string zip = folder + "directory.txt.zip";
    const std::string dir = folder + "directory.txt";
    int r = engine_transport ? engine_transport(1, s.host, s.folder + "directory.txt.zip", zip) : 2;
    if (r == 0) return;
    if (r != 1) {
      fetch_failed(s.host, transfer_reason(s.host));
      next_server();
      return;
    }
    // An old directory must not pass for the one this archive should have held.
    if (file_exists(dir)) delete_file(dir);
    int e = zip_to_file(zip, folder, nullptr, 0);
    // The archive is deleted whether or not it unpacked.
    delete_file(zip);
    if (e != 0 || !file_exists(dir)) {
      std::string why = e ? UTL_string_sub(UTL_translate_string("the directory file did not unpack "
                                                                "(%1:message%)"),
                                           error_str(e))
                          : UTL_translate_string("the directory file did not unpack");
      fetch_failed(s.host, why);
      next_server();
      return;
    }
    fetch_worked();
    stg.dir_state = 1;
    return;
  }
  if (stg.dir_state == 1) {
    const std::string dir = folder + "directory.txt";
    if (!file_exists(dir)) {  // removed behind our back: fetch it again
      stg.dir_state = 0;
      return;
    }
    // Its result becomes dir_state: 0 starts a new download on the next call, and 1 reads again.
    stg.dir_state = read_directory(dir, "");
  }
}
