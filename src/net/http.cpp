// http_class: the updater's HTTP client, polled once per frame per stream; and base64.
//
// A stream's life: idle (no connection, or one kept from the last good transfer) -> looking up
// (only when lookups run on pool threads) -> transferring -> 1 (connection kept) or 2 (logged,
// connection destroyed). Host addresses are cached for the whole run, failures included.
#include "net/http.h"

#include <cstdlib>
#include <cstring>

#include "net/net_clock.h"
#include "net/netk_socket.h"
#include "runtime/alert.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "runtime/xtim.h"

http_class http;

// End-to-end tests of the real program run the client's clock faster, so that its 240-second
// time-out (and the download loop's 30-second rest, which reads this clock too) come within a
// test's patience: VELORN_TEST_CLOCK_SCALE=20 makes them 12 and 1.5 seconds. Unset, as for every
// user, the clock is the program's own.
float net_clock_scale() {
  static const float scale = [] {
    const char* v = std::getenv("VELORN_TEST_CLOCK_SCALE");
    const float k = v ? std::strtof(v, nullptr) : 1.0f;
    return k >= 1.0f && k <= 1000.0f ? k : 1.0f;
  }();
  return scale;
}

float net_clock_now() { return xtim.real_time * net_clock_scale(); }

namespace {

const char* const user_agent = "Installer-" "APL/" VELORN_PRODUCT_TEXT;
const float transfer_timeout = 240.0f;

bool ot_inited = false;        // networking started for this process
bool first_call_done = false;  // the stream tables were cleared by the first net_check

bool has_control_byte(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Shows outside text (a refused name, a server's reason phrase) in the log without letting its
// control bytes start new lines.
std::string printable(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace

http_class::http_class() = default;

http_class::~http_class() {
  // Pending lookups only exist with pool threads; collect them so that no call outlives its record.
  for (THREAD_call* c : lookup_calls)
    if (c) {
      THREAD_is_done(c, -1);
      THREAD_cleanup(c);
    }
}

void http_class::make_stream_if_needed(int stream) {
  if (stream < 0) return;
  size_t n = (size_t)stream + 1;
  if (streams.size() < n) streams.resize(n);
  if (lookup_calls.size() < n) lookup_calls.resize(n, nullptr);
  if (lookups.size() < n) lookups.resize(n);
  if (local_errors.size() < n) local_errors.resize(n, 0);
}

int http_class::local_file_error(int stream) const {
  if (stream < 0 || (size_t)stream >= local_errors.size()) return 0;
  return local_errors[(size_t)stream];
}

const char* http_class::ProxyHost(const char* host) const {
  return proxy_host.empty() ? host : proxy_host.c_str();
}

uint16_t http_class::ProxyPort(uint16_t p) const {
  return proxy_port_int != 0 ? (uint16_t)(proxy_port_int & 0xFFFF) : p;
}

void* http_class::async_dns_lookup(void* lookup) {
  auto* l = static_cast<dns_lookup_t*>(lookup);
  l->address = NETKSocket::LookupAddress(l->host.c_str());
  return nullptr;
}

int http_class::net_check(int s, const std::string& host, const std::string& path,
                          const std::string& local_file) {
  make_stream_if_needed(s);
  if (s < 0) return 2;
  if (!first_call_done) {
    first_call_done = true;
    for (auto& c : streams) c.reset();
    for (auto& c : lookup_calls) c = nullptr;
    if (!ot_inited) NETKSocket::StartupNetworking(true);
    ot_inited = true;
  }

  down_class* conn = streams[s].get();
  if (!(conn && !conn->IsComplete())) {
    local_errors[s] = 0;
    // A new transfer. Names and paths go into the request line as they are: a control byte
    // would let them add lines of their own to the request.
    if (has_control_byte(host) || has_control_byte(path)) {
      xer << "HTTP request refused for " << printable(local_file) << "\n"
          << "   server     =" << printable(host) << "\n"
          << "   file       =" << printable(path) << "\n"
          << "   reason     =a control character in the server name or path\n\n";
      xer.flush();
      return 2;
    }
    if (!lookup_calls[s] && host_cache.find(host) == host_cache.end()) {
      lookups[s].host = ProxyHost(host.c_str());
      lookups[s].address = 0;
      lookup_calls[s] = THREAD_run_async(&http_class::async_dns_lookup, &lookups[s]);
    }
    if (lookup_calls[s] && THREAD_is_done(lookup_calls[s], 0)) {
      THREAD_cleanup(lookup_calls[s]);
      lookup_calls[s] = nullptr;
      host_cache[host] = lookups[s].address;
    }
    auto cached = host_cache.find(host);
    if (cached == host_cache.end()) return 0;
    if (cached->second == 0) return 2;

    if (!host.empty() && host.back() == '/')
      RUVIDI_alert(0, "net_check error! You have a dirchar at the end of the server name!",
                   "You should not!",
                   "Our convention is that a server name is simply a server name... with no slash!",
                   host, t_crash, __FILE__, __LINE__);
    if (path.empty() || path[0] != '/')
      RUVIDI_alert(0,
                   "net_check error! You do not have a dirchar at the beginning of the directory "
                   "name!",
                   "You should!",
                   "Our convention is that a directory name does start with a slash because it "
                   "must include the hard drive,which is a dir char on unix!",
                   path, t_crash, __FILE__, __LINE__);

    std::map<std::string, std::string> hdrs;
    hdrs["Host"] = host;
    hdrs["User-agent"] = user_agent;
    if (!auth_server.empty() && host == auth_server && !auth_user.empty() &&
        !auth_password.empty() && path.find(auth_path_part) != std::string::npos)
      hdrs["Authorization"] = "Basic " + base64(auth_user + ":" + auth_password);

    uint16_t port = ProxyPort(80);
    uint32_t address = cached->second;
    if (streams[s] && !streams[s]->ConnectedTo(address, port)) streams[s].reset();
    if (!streams[s]) streams[s].reset(new down_class(address, port));
    streams[s]->MakeRequest(path.c_str(), false, hdrs, nullptr, 0, local_file.c_str());
  }

  conn = streams[s].get();
  if (!conn) return 0;
  conn->DoProcessing();

  bool over = !conn->socket || conn->socket->GetStatus() == NETKSocket::st_closed ||
              conn->socket->GetStatus() == NETKSocket::st_error || conn->IsComplete() ||
              conn->error_num != 0;
  if (!over) {
    if (net_clock_now() > conn->last_activity + transfer_timeout) {
      float complete = -1.0f;
      if (conn->expected_len != -1)
        complete = (float)((double)conn->received * 100.0 / (double)conn->expected_len);
      xer << "Timeout for " << local_file << "\n"
          << "   server     =" << host << "\n"
          << "   file       =" << path << "\n"
          << "   status     =" << conn->GetStat() << "\n"
          << "   complete   =";
      // The log runs in fixed notation; this figure is printed in the default one.
      std::ios_base::fmtflags was = xer.flags();
      std::streamsize prec = xer.precision();
      xer.unsetf(std::ios_base::floatfield);
      xer.precision(6);
      xer << complete;
      xer.flags(was);
      xer.precision(prec);
      xer << "\n\n";
      xer.flush();
      streams[s].reset();
      return 2;
    }
    return 0;
  }

  if (conn->status_code >= 200 && conn->status_code <= 299 && conn->IsComplete() &&
      !conn->IsErr())
    return 1;

  xer << "HTTP Error for " << local_file << "\n"
      << "   server     =" << host << "\n"
      << "   file       =" << path << "\n"
      << "   IsDone     =" << (conn->IsDone() ? 1 : 0) << "\n"
      << "   IsComplete =" << (conn->IsComplete() ? 1 : 0) << "\n"
      << "   IsErr      =" << (conn->IsErr() ? 1 : 0) << "\n"
      << "   GetStat    =" << conn->GetStat() << "\n"
      << "   GetOSErr   =" << conn->GetOSErr() << "\n"
      << "   response   =" << printable(conn->reason) << " (#" << conn->status_code << ")\n\n";
  xer.flush();
  if (conn->local_file_failed) local_errors[s] = conn->error_num;
  streams[s].reset();
  return 2;
}

// ------------------------------------------------------------------------------------------------
// base64

static const char cb64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
    out += cb64[(v >> 18) & 63];
    out += cb64[(v >> 12) & 63];
    out += cb64[(v >> 6) & 63];
    out += cb64[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    unsigned v = b[i] << 16;
    out += cb64[(v >> 18) & 63];
    out += cb64[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    unsigned v = (b[i] << 16) | (b[i + 1] << 8);
    out += cb64[(v >> 18) & 63];
    out += cb64[(v >> 12) & 63];
    out += cb64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}
