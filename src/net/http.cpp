// The HTTP client. This first body only keeps the interface linkable: every transfer fails.
#include "net/http.h"

#include "net/netk_socket.h"

http_class http;

down_class::down_class(uint32_t a, uint16_t p) : addr(a), port(p) {
  if (addr == 0) error_num = 20011;
}
down_class::~down_class() {
  if (local_file) std::fclose(local_file);
}
bool down_class::ConnectedTo(uint32_t, uint16_t) { return false; }
void down_class::MakeRequest(const char*, bool, const std::map<std::string, std::string>&,
                             const char*, int, const char*) {}
void down_class::DoProcessing() {}
bool down_class::IsComplete() { return expected_len == received; }
bool down_class::IsErr() { return error_num != 0 || !socket; }
int down_class::GetStat() { return 0; }
bool down_class::IsDone() { return GetStat() == 3; }
int down_class::GetOSErr() { return error_num ? error_num : 20009; }

http_class::http_class() = default;
http_class::~http_class() = default;

int http_class::net_check(int stream, const std::string&, const std::string&, const std::string&) {
  make_stream_if_needed(stream);
  return 2;
}

void http_class::make_stream_if_needed(int stream) {
  if (stream < 0) return;
  size_t n = (size_t)stream + 1;
  if (streams.size() < n) streams.resize(n);
  if (lookup_calls.size() < n) lookup_calls.resize(n, nullptr);
  if (lookups.size() < n) lookups.resize(n);
}

const char* http_class::ProxyHost(const char* host) const {
  return proxy_host.empty() ? host : proxy_host.c_str();
}
uint16_t http_class::ProxyPort(uint16_t p) const {
  return proxy_port_int != 0 ? (uint16_t)proxy_port_int : p;
}
void* http_class::async_dns_lookup(void* lookup) {
  auto* l = static_cast<dns_lookup_t*>(lookup);
  l->address = NETKSocket::LookupAddress(l->host.c_str());
  return nullptr;
}

std::string base64(const std::string&) { return std::string(); }
