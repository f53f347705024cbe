// The preferences files: the installer's settings and the display settings.
#include <stdlib.h>

#include "files/prefs.h"
#include "fuzz_common.h"
#include "runtime/common.h"
#include "runtime/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  static const bool ready = [] {
    fuzz::program_seams();
    const std::string& top = fuzz::temp_dir();
    setenv("XDG_CONFIG_HOME", top.c_str(), 1);
    // The display settings live below the working folder. The scripts name the corpus folders
    // by absolute paths, so the fuzzer still finds its inputs after this.
    if (chdir(top.c_str()) != 0) std::abort();
    std::string cmd = "mkdir -p '" + top + "/" + prefs_path + "' '" + top + "/res'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    UTL_resource_set_folder(top + "/res/");
    const std::string installer = installer_prefs_path();
    std::string folder = installer.substr(0, installer.rfind('/'));
    if (std::system(("mkdir -p '" + folder + "'").c_str()) != 0) std::abort();
    return true;
  }();
  (void)ready;
  // The same bytes as both files; the site settings from the resources stay missing.
  static const std::string installer = installer_prefs_path();
  fuzz::write_file(installer, data, size);
  fuzz::write_file(prefs_path + "Velorn Screen Res.prf", data, size);
  pref.IO_set(11, 0);
  pref.IO_set(10, 0);
  scan_class s(installer, 0);
  int i = 0;
  std::string t;
  s.int_io(&i, "_stream_count");
  s.str_io(&t, "_proxy_host");
  return 0;
}
