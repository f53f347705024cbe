// The install directory file, as the server sends it.
#include "engine/install_set.h"
#include "engine/stg.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  static const std::string path = fuzz::temp_dir() + "/directory.txt";
  fuzz::write_file(path, data, size);
  stg = stg_class();
  set_install_filter(1, 1);
  read_directory(path, "");
  // Whatever was kept must name a file inside the copy.
  for (const auto& h : sim_info) {
    if (h.empty()) std::abort();
    for (const auto& v : h)
      if (v.path.empty() || v.path[0] == '/' || v.path.back() == '/') std::abort();
  }
  return 0;
}
