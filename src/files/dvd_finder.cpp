// The install-disc finder; see dvd_finder.h.
#include "files/dvd_finder.h"

#include <vector>

#include "files/xmap.h"
#include "platform/volumes.h"
#include "runtime/globals.h"
#include "runtime/xtim.h"

demo_class demo;

namespace {

// This is one path shared by the whole process: set_key_file writes it and check_dvd reads it.
std::string key_file;

// Volume roots that contain any byte of 0x80 or above are skipped by check_any.
bool plain_ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

void demo_class::set_key_file(const std::string& path) { key_file = path; }

bool check_dvd(const std::string& root) {
  bool ok = false;
  if (!key_file.empty()) {
    xmap_class f(root + key_file);
    ok = f.begin != nullptr;  // an empty file has a view too: presence is what counts
    f.close();
  } else {
    xmap_class f(root + "dvd_version.txt");
    const int versions[] = {1000, 0};
    // The file must map and check_file must report version 1000 under the keyword "DVD".
    ok = f.begin != nullptr && f.check_file(xmap_kind_text, versions, "DVD", nullptr) == 1000;
    f.close();
  }
  if (ok) dvd_path = root;
  return ok;
}

int demo_class::check_any(int /*index*/, int force) {
  // These statics belong to the function, so every demo_class object shares one cache. The
  // starting value of -1 forces a scan on the first call.
  static float next_check_time = -1.0f;
  static int found_thing = 0;
  if (force) next_check_time = -1.0f;
  if (next_check_time > xtim.real_time) return found_thing;
  found_thing = 0;
  // A scan at real_time 100 is not repeated before 3700 unless force is set.
  next_check_time = xtim.real_time + 3600.0f;
  for (const PLAT_volume& v : PLAT_list_volumes()) {
    std::string root = v.root;
    if (root.empty() || !plain_ascii(root)) continue;
    if (root.back() != '/') root += '/';
    // Every matching volume is checked, so a later match overwrites dvd_path from an earlier one.
    if (v.name == "VELORN10" && check_dvd(root)) found_thing = 1;
  }
  return found_thing;
}

bool APL_is_dvd_disk(short vref) {
  std::vector<PLAT_volume> vols = PLAT_list_volumes();
  // vref counts from 1, so 0, negative numbers and numbers past the end of the list give false.
  if (vref < 1 || (size_t)vref > vols.size()) return false;
  const PLAT_volume& v = vols[(size_t)vref - 1];
  if (v.fstype == "iso9660" || v.fstype == "udf") return true;
  // When the file system type does not tell, the device name prefix decides.
  return v.device.rfind("/dev/sr", 0) == 0 || v.device.rfind("/dev/scd", 0) == 0;
}
