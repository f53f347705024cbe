// down_class: one HTTP/1.1 connection and the request current on it.
//
// Wire format sent: an absolute-form request line ("GET http://host/path HTTP/1.1"), the header
// map in byte order, an optional Content-Length and body. Reply grammar accepted: a status line
// of at least 14 bytes ("HTTP/x.y NNN R..."), "Name: value" fields, CR LF line ends; interim 1xx
// replies are skipped; the body length comes from "Content-Length" only.
//
// Performance rule: at most one 65536-byte read per pump, and body bytes go to the file in the
// pump that read them; nothing is held beyond an unfinished head line.
#include <cerrno>
#include <cstring>

#include "files/paths.h"
#include "net/http.h"
#include "net/net_clock.h"
#include "net/netk_socket.h"

namespace {

// Shared by every connection: pumps happen one after another on the main thread.
char readChunk[65536];

// The reply broke the grammar we accept (length field that is not a number, a transfer coding,
// more body than announced). EPROTO keeps such failures apart from local-file errors.
const int err_bad_reply = EPROTO;

// No server of ours sends a head anywhere near this; a peer that keeps sending head bytes
// (endless fields, a line without end, interim replies without end) is cut off here instead of
// growing the buffer and the field map for as long as it likes.
const size_t max_head_bytes = 1024 * 1024;

bool equal_nocase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Decimal digits only, no sign, no blanks, and small enough for 64 bits; -1 otherwise.
int64_t parse_length(const std::string& s) {
  if (s.empty() || s.size() > 18) return -1;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

down_class::down_class(uint32_t a, uint16_t p) : addr(a), port(p) {
  last_activity = net_clock_now();
  if (addr == 0) {
    error_num = 20011;
    return;
  }
  status_code = -1;
  socket.reset(new NETKSocket(0, false));
  if (socket->GetStatus() != NETKSocket::st_error) socket->Connect(addr, port);
}

down_class::~down_class() {
  if (local_file) std::fclose(local_file);
}

bool down_class::ConnectedTo(uint32_t a, uint16_t p) {
  for (const auto& h : headers)
    if (equal_nocase(h.first, "Connection") && equal_nocase(h.second, "close")) return false;
  if (p != port || a != addr) return false;
  if (!socket || socket->GetStatus() != NETKSocket::st_connected) return false;
  // Some proxies close after every reply without saying so; a peer that has gone, or a
  // connection with unasked-for bytes waiting, cannot carry the next request.
  if (!socket->IsQuiet()) return false;
  return !socket->ReceivedRelease();
}

void down_class::MakeRequest(const char* path, bool post,
                             const std::map<std::string, std::string>& hdrs, const char* body,
                             int body_len, const char* lpath) {
  out_buf.clear();
  in_buf.clear();
  headers.clear();
  expected_len = -1;
  status_code = 0;
  received = 0;
  head_done = false;
  head_bytes = 0;
  error_num = socket ? 0 : error_num;  // address 0 stays an error for good
  local_file_failed = false;
  if (local_file) {
    std::fclose(local_file);
    local_file = nullptr;
  }
  last_activity = net_clock_now();

  local_path = lpath ? lpath : "";
  if (!local_path.empty()) set_path_to_full(local_path);

  std::string req = post ? "POST " : "GET ";
  req += "http://";
  auto host = hdrs.find("Host");
  if (host != hdrs.end()) req += host->second;
  for (const char* c = path ? path : ""; *c; ++c) {
    if (*c == ' ')
      req += "%20";
    else
      req += *c;
  }
  req += " HTTP/1.1\r\n";
  for (const auto& h : hdrs) req += h.first + ": " + h.second + "\r\n";
  if (body) req += "Content-Length: " + std::to_string(body_len) + "\r\n";
  req += "\r\n";
  out_buf.assign(req.begin(), req.end());
  if (body && body_len > 0) out_buf.insert(out_buf.end(), body, body + body_len);

  // A connection kept from an earlier reply may have been closed by the peer in the meantime
  // (it may close an idle connection whenever it likes): such a request is sent once more on a
  // fresh connection, as long as no byte of its reply has come.
  may_resend = requests_sent > 0;
  ++requests_sent;
  request_copy = out_buf;
}

bool down_class::resend_on_fresh_connection() {
  if (!may_resend || status_code != 0 || !in_buf.empty() || head_done) return false;
  may_resend = false;
  socket.reset(new NETKSocket(0, false));
  if (socket->GetStatus() != NETKSocket::st_error) socket->Connect(addr, port);
  out_buf = request_copy;
  requests_sent = 1;
  return true;
}

void down_class::DoProcessing() {
  if (!socket) return;
  int st = socket->GetStatus();
  if (st == NETKSocket::st_closed || st == NETKSocket::st_error) {
    if (resend_on_fresh_connection()) return;
    if (local_file) {
      std::fclose(local_file);
      local_file = nullptr;
    }
    return;
  }
  if (st != NETKSocket::st_connected) return;

  if (!out_buf.empty()) {
    long n = socket->http_WriteData(out_buf.data(), (long)out_buf.size());
    if (n > 0) out_buf.erase(out_buf.begin(), out_buf.begin() + n);
    if (n < 0) {
      resend_on_fresh_connection();
      return;
    }
  }

  long got = socket->ReadData(readChunk, sizeof(readChunk));
  if (got <= 0) {
    int now_st = socket->GetStatus();
    if (socket->ReceivedRelease() || now_st == NETKSocket::st_closed ||
        now_st == NETKSocket::st_error)
      resend_on_fresh_connection();
    return;
  }
  if (head_done && local_file && in_buf.empty()) {
    // The common case of a long body: straight from the read buffer to the file.
    last_activity = net_clock_now();
    write_body(readChunk, (size_t)got);
    return;
  }
  in_buf.insert(in_buf.end(), readChunk, readChunk + got);

  if (!head_done) {
    parse_head();
    if (!head_done) {
      if (head_bytes + in_buf.size() > max_head_bytes && error_num == 0) error_num = err_bad_reply;
      return;
    }
  }

  // Body stage.
  last_activity = net_clock_now();
  if (!local_file) return;
  if (!in_buf.empty()) write_body(in_buf.data(), in_buf.size());
  in_buf.clear();
  if (local_file && received == expected_len) close_local_file();
}

void down_class::write_body(const char* p, size_t n) {
  size_t take = n;
  bool too_much = false;
  if (expected_len >= 0 && received + (int64_t)n > expected_len) {
    // More than the announced length: the reply and the connection cannot be trusted.
    take = (size_t)(expected_len - received);
    too_much = true;
  }
  received += (int64_t)take;
  errno = 0;
  if (take > 0 && std::fwrite(p, 1, take, local_file) < take) note_local_file_error();
  if (too_much && error_num == 0) error_num = err_bad_reply;
  if (received == expected_len || error_num != 0) close_local_file();
}

void down_class::close_local_file() {
  if (!local_file) return;
  errno = 0;
  if (std::fclose(local_file) != 0 && error_num == 0) note_local_file_error();
  local_file = nullptr;
}

void down_class::note_local_file_error() {
  error_num = errno ? errno : EIO;
  local_file_failed = true;
}

void down_class::parse_head() {
  size_t pos = 0;
  while (!head_done) {
    // A line ends at CR LF only: a bare LF or a lone CR belongs to the line.
    size_t eol = std::string::npos;
    for (size_t i = pos; i + 1 < in_buf.size(); ++i)
      if (in_buf[i] == '\r' && in_buf[i + 1] == '\n') {
        eol = i;
        break;
      }
    if (eol == std::string::npos) break;
    std::string line(in_buf.begin() + pos, in_buf.begin() + eol);
    pos = eol + 2;
    if (line.empty()) {
      // An empty line before any final status ends an interim reply (or is a stray blank
      // line): go on parsing what follows in the same read.
      if (status_code >= 200) finish_head();
      continue;
    }
    if (line.size() >= 14 && line.compare(0, 5, "HTTP/") == 0) {
      status_code = std::atoi(line.substr(9, 3).c_str());
      reason = line.substr(13);
      continue;
    }
    size_t sep = line.find(": ");
    if (sep != std::string::npos) headers.emplace(line.substr(0, sep), line.substr(sep + 2));
  }
  head_bytes += pos;
  in_buf.erase(in_buf.begin(), in_buf.begin() + pos);
}

void down_class::finish_head() {
  head_done = true;
  if (!local_path.empty()) {
    errno = 0;
    local_file = std::fopen(local_path.c_str(), "wb");
    if (!local_file) note_local_file_error();
  }
  auto cl = headers.find("Content-Length");
  if (cl != headers.end()) {
    expected_len = parse_length(cl->second);
    if (expected_len < 0 && error_num == 0) error_num = err_bad_reply;
  }
  // We write the body as it comes; a transfer coding would put its framing into the file.
  for (const auto& h : headers)
    if (equal_nocase(h.first, "Transfer-Encoding") && !equal_nocase(h.second, "identity") &&
        error_num == 0)
      error_num = err_bad_reply;
  if (error_num != 0) close_local_file();
}

bool down_class::IsComplete() { return expected_len == received; }

bool down_class::IsErr() {
  return error_num != 0 || !socket || socket->GetStatus() == NETKSocket::st_error;
}

int down_class::GetStat() {
  if (!socket) return 0;
  int st = socket->GetStatus();
  if (st == NETKSocket::st_connecting) return 1;
  if (st == NETKSocket::st_error) return 2;
  if (st == NETKSocket::st_closed) return 3;
  if (!out_buf.empty()) return 4;
  if (!head_done) return 6;
  if (!IsComplete()) return 5;
  return 3;
}

bool down_class::IsDone() { return GetStat() == 3; }

int down_class::GetOSErr() {
  if (error_num != 0) return error_num;
  if (!socket) return 20009;
  return socket->GetOSError();
}
