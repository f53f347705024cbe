// The menus file read into the menu bar's slots.
#include "fuzz_common.h"
#include "runtime/mnw.h"
#include "shell/mbar.h"
#include "shell/wins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  // The menus/English folder under the temporary folder is made once per process; each run then
  // rewrites bar.txt inside it before reading.
  static const std::string top = [] {
    std::string t = fuzz::temp_dir();
    std::system(("mkdir -p '" + t + "/menus/English'").c_str());
    return t;
  }();
  static mbar_class m;
  wins.y_res_now = 768;
  mnw.language = 0;
  // The bar object is static and lives across runs, so the previous run's menus are cleared before
  // this input is read.
  m.mbar_nuke_menus(1);
  fuzz::write_file(top + "/menus/English/bar.txt", data, size);
  m.mbar_read_menus(top + "/", "bar.txt");
  return 0;
}
