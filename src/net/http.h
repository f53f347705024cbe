// The updater's HTTP/1.1 client: one polled download connection per numbered stream, an optional
// proxy, a cache of resolved host addresses and Basic credentials for one configured server area.
//
// Sections: down_class (one connection and its current request) - http_class (the client and the
// global `http`) - base64.
//
// Nothing here blocks on the network: callers poll `http_class::net_check` once per frame of the
// main loop. Everything in this file runs on the main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NETKSocket;
class THREAD_call;

// ------------------------------------------------------------------------------------------------
// down_class: one HTTP/1.1 connection to one peer (the origin server, or the proxy when one is set)
// with the request that is current on it. The body of the reply goes straight into a local file.
// Main thread only: all connections share one read buffer, so two must never be pumped at once.
class down_class {
 public:
  // Starts the connect at once. Address 0 (the host could not be found) makes no socket and sets
  // error_num to 20011, so IsErr is true from the start. No other failure is reported here: a
  // socket that cannot be made shows as status 5 through GetStat.
  down_class(uint32_t addr, uint16_t port);
  // Closes the local file (what was written stays on disk) and shuts the socket down.
  ~down_class();
  down_class(const down_class&) = delete;
  down_class& operator=(const down_class&) = delete;

  // True when the connection may carry a new request to that peer: same address and port, the
  // socket still connected, the peer has not closed its side and the last reply did not say
  // "Connection: close".
  bool ConnectedTo(uint32_t addr, uint16_t port);

  // Forgets the previous reply and queues a request. `path` is sent with each space as "%20";
  // `hdrs` must hold "Host". `body` (may be null) is sent after a Content-Length line.
  // `local_path` (may be null) is where the body goes; relative paths are made absolute.
  // The caller checks host and path for control bytes first (http_class::net_check does).
  void MakeRequest(const char* path, bool post, const std::map<std::string, std::string>& hdrs,
                   const char* body, int body_len, const char* local_path);

  // One pump: send what is pending, read at most 65536 bytes, parse the head, write body bytes to
  // the local file. Never waits. Failures land in error_num or the socket's status.
  void DoProcessing();

  bool IsComplete();  // expected_len == received
  bool IsErr();       // error_num set, no socket, or socket status 5
  int GetStat();      // 0 no socket .. 6 waiting for the head; see the definition
  bool IsDone();      // GetStat() == 3
  int GetOSErr();     // error_num, else 20009 without socket, else the socket's error number

  uint32_t addr = 0;                  // peer address, network byte order; 0 = not found
  uint16_t port = 0;                  // peer port, host byte order
  std::unique_ptr<NETKSocket> socket;  // null when addr is 0
  std::vector<char> out_buf;          // request bytes the socket has not taken yet
  std::vector<char> in_buf;           // received bytes not yet consumed
  bool head_done = false;             // status line and headers of a final reply are complete
  int status_code = 0;                // -1 while the first connect runs, 0 until a status line
  std::string reason;                 // reason phrase of the last status line
  std::map<std::string, std::string> headers;  // reply header fields, first value of a name wins
  FILE* local_file = nullptr;         // where body bytes go while open
  std::string local_path;             // absolute path of the local file; empty for none
  int error_num = 0;                  // 0, an errno of the local file, or one of our own codes
  bool local_file_failed = false;     // error_num came from the local file (open, write, close)
  int64_t expected_len = -1;          // "Content-Length" of the reply; -1 while none is known
  int64_t received = 0;               // body bytes taken from the input so far
  float last_activity = 0.0f;         // xtim.real_time at the last sign of progress

 private:
  void parse_head();
  void finish_head();
  bool resend_on_fresh_connection();
  void write_body(const char* p, size_t n);  // counts, writes, closes the file when complete
  void close_local_file();
  void note_local_file_error();  // error_num = errno (EIO when unset), local_file_failed = true

  size_t head_bytes = 0;           // bytes of the current reply's head parsed so far
  int requests_sent = 0;           // requests made on the current socket
  bool may_resend = false;         // this request went out on a kept connection
  std::vector<char> request_copy;  // the request's bytes, for that one resend
};

// ------------------------------------------------------------------------------------------------
// http_class: the client. One global instance, `http`.
// Streams: 0 the server list, 1 the directory file, 3 + i download server i.
class http_class {
 public:
  struct dns_lookup_t {
    std::string host;      // name to resolve (the proxy's when one is set)
    uint32_t address = 0;  // result, network byte order; 0 = not found
  };

  http_class();
  ~http_class();
  http_class(const http_class&) = delete;
  http_class& operator=(const http_class&) = delete;

  // The preferences file stores and restores these three; the preferences window edits the first
  // two and sets proxy_port_int from the text (0 when empty).
  std::string proxy_host;  // proxy host name or dotted address; empty for direct connections
  std::string proxy_port;  // the proxy port as the user typed it
  int proxy_port_int = 0;  // proxy port number; 0 = none (port 80 is used)

  std::vector<std::unique_ptr<down_class>> streams;  // one connection slot per stream; null = none
  std::vector<THREAD_call*> lookup_calls;            // a host lookup under way, per stream
  // Each stream's lookup record. A deque, because a lookup on a pool thread writes into its
  // record while the caller may add streams: growing must not move the records already there.
  std::deque<dns_lookup_t> lookups;
  std::map<std::string, uint32_t> host_cache;        // server name -> address (0 = not found)
  // Per stream: the local file's error number when the stream's last transfer failed because
  // the file could not be opened or written (a full disk, a file-size limit); 0 otherwise. A
  // server cannot mend that, so the caller should not just try again later. Set when net_check
  // answers 2, cleared when the stream's next transfer starts.
  std::vector<int> local_errors;

  // Basic credentials: sent only to auth_server when the path contains auth_path_part. There are
  // no built-in user or password: the preferences file ("_auth_user", "_auth_password") or
  // "--pref:" fill them; while either is empty nothing is sent. Never logged.
  std::string auth_server;
  std::string auth_path_part = "/art/beta";
  std::string auth_user;
  std::string auth_password;

  // Polls the transfer of `path` on `host` into `local_file` on stream `stream` (0 or more).
  // 0 while it runs, 1 when the file arrived complete with a 2xx status (the file is closed and
  // the connection kept for the stream's next file), 2 when it failed (error or time-out block
  // logged except for an unresolvable host; the stream's connection is destroyed; the local file
  // keeps whatever arrived). A running transfer is continued whatever the later arguments are.
  // A host or path holding a control byte answers 2 with a log line. A host ending in "/" or a
  // path not starting with "/" raises a crash alert. Main thread only.
  int net_check(int stream, const std::string& host, const std::string& path,
                const std::string& local_file);

  // Grows the per-stream tables to at least stream + 1 entries (new slots empty). Never shrinks,
  // cannot fail. Call it before reading streams[stream]. Main thread only.
  void make_stream_if_needed(int stream);

  // The local file's error number that ended the stream's last transfer (see local_errors); 0
  // when it ended otherwise, is still running, or the stream has none. Main thread only.
  int local_file_error(int stream) const;

  const char* ProxyHost(const char* host) const;  // proxy_host when set, else host
  uint16_t ProxyPort(uint16_t port) const;        // proxy_port_int when not 0, else port

  // Given to THREAD_run_async: resolves a dns_lookup_t's host into its address. Returns null.
  // May run on any thread; touches nothing but its record.
  static void* async_dns_lookup(void* lookup);
};

extern http_class http;

// Standard base64 (RFC 4648 alphabet, "=" padding) of a byte string. No failure; any thread.
std::string base64(const std::string& bytes);
