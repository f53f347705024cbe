// The server list fetched from the lookup server.
#include "fuzz_common.h"
#include "wizard/server_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  static const std::string path = fuzz::temp_dir() + "/server_list_10.txt";
  fuzz::write_file(path, data, size);
  // Each input is parsed twice, once with beta 0 and once with beta 1.
  for (int beta = 0; beta < 2; ++beta) {
    server_list_t out;
    int r = parse_server_list(path, beta, "Not Yet Scanned", &out);
    // A result outside slist_parsed..slist_newer_installer, or a parsed host that
    // server_name_is_usable refuses, aborts so the fuzzer reports the input.
    if (r < slist_parsed || r > slist_newer_installer) std::abort();
    for (const server_t& s : out.servers)
      if (!server_name_is_usable(s.host)) std::abort();
  }
  return 0;
}
