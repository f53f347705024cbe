// Disc verification and switching; see disc_switch.h.
#include "wizard/disc_switch.h"

#include "engine/disc_install.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "files/dvd_finder.h"
#include "files/file_ops.h"
#include "runtime/globals.h"

std::function<int(const std::string& path)> disc_eject_source;

namespace {

// Whether the switch screen may still eject for the current disc request: set when a pass
// starts and when a disc was verified (the pass reads from it now), cleared by an eject. A
// disc that failed the check was never accepted, so it is never ejected.
bool eject_armed = true;
// The switch screen's first frame asked for an eject that waits for the copy pool to go idle.
bool eject_pending = false;

bool wanted_file(const file_version_struct** out) {
  if (want_file_disk < 0 || want_file_disk >= (int)sim_info.size() ||
      sim_info[(size_t)want_file_disk].empty())
    return false;
  *out = &sim_info[(size_t)want_file_disk].back();
  return true;
}

// The copy pool reads the disc; its tasks still waiting or running keep the disc in the drive.
bool disc_in_use() { return copy_pool && copy_pool->count_total_tasks() > 0; }

}  // namespace

int disc_eject(const std::string& path) {
  xer << "Ejecting the disc at " << path << "\n";
  xer.flush();
  return disc_eject_source ? disc_eject_source(path) : eject_dvd(path);
}

void disc_switch_new_pass() {
  eject_armed = true;
  eject_pending = false;
}

int UTIL_verify_disk() {
  const file_version_struct* v = nullptr;
  if (!wanted_file(&v)) return 0;
  const std::string rel = install_name + "/" + v->path + suffix_for_file(want_file_disk);
  demo.set_key_file(rel);
  demo.check_any(0, 1);
  demo.set_key_file("");
  // Without a disc root the path would be taken from the working folder.
  if (dvd_path.empty() || !file_exists(dvd_path + rel)) return 0;
  current_disk = v->disk;
  eject_armed = true;
  eject_pending = false;
  return 1;
}

int UTIL_switch_disk(int first) {
  if (first && eject_armed) eject_pending = true;
  if (eject_pending && !disc_in_use()) {
    eject_pending = false;
    eject_armed = false;
    if (!dvd_path.empty()) {
      disc_eject(dvd_path);  // a failed eject is not reported: the user can eject by hand
      dvd_path.clear();
    }
  }
  const file_version_struct* v = nullptr;
  return wanted_file(&v) ? v->disk : 0;
}

