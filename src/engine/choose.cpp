// Choosing, per file of the install set, whether this run transfers it, deletes it or leaves it.
#include "engine/choose.h"

#include <algorithm>

#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "runtime/globals.h"


namespace {

// The folder part of a file's path, up to and including its last "/".
std::string folder_of(const std::string& full) {
  size_t slash = full.rfind('/');
  return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

bool listed(const std::vector<std::string>& list, const std::string& folder) {
  return std::find(list.begin(), list.end(), folder) != list.end();
}

// 1 when the local signature equals the wanted signature of some version of the history.
bool matches_a_version(const file_history_struct& h, const std::string& sig) {
  for (const file_version_struct& v : h)
    if (v.sig_want == sig) return true;
  return false;
}

}  // namespace

int choose_files() {
  // Folders the user answered for as a whole; they live for this call only.
  std::vector<std::string> replace_dirs, keep_dirs;

  for (int i = 0; i < int(sim_info.size()); ++i) {
    const int vi = int(sim_info[i].size()) - 1;
    file_version_struct& v = sim_info[i][vi];
    v.transfer = 0;
    v.delete_it = 0;
    if (!want_this_f(i, vi)) continue;

    const std::string full = dest_dir_path + v.path;
    bool gone = v.sig_want == sig_gone;
    const bool have = v.sig_have != sig_none;
    bool match = have && v.sig_want == v.sig_have;
    // A tile the user deselected is treated as a file the set removed.
    if (v.global_scenery && !stg.want_tiles[v.tile_lon][v.tile_lat]) {
      gone = true;
      match = false;
    }
    bool act = !(match || (gone && !have));

    if (have && !match && !matches_a_version(sim_info[i], v.sig_have)) {
      // The user changed this file: never replace or delete it without asking.
      const std::string folder = folder_of(full);
      if (listed(replace_dirs, folder)) {
        act = true;
      } else if (listed(keep_dirs, folder)) {
        act = false;
      } else {
        xer << "File: " << full << "  sig_want=" << v.sig_want << "  sig_have=" << v.sig_have
            << "\n";
        xer.flush();
        switch (select_alert(full, gone ? 1 : 0)) {
          case sel_replace: act = true; break;
          case sel_keep: act = false; break;
          case sel_replace_dir:
            replace_dirs.push_back(folder);
            act = true;
            break;
          case sel_keep_dir:
            keep_dirs.push_back(folder);
            act = false;
            break;
          default: return 0;  // cancel, or the question's window went away
        }
      }
    }
    v.transfer = !gone && act;
    v.delete_it = gone && act;
  }

  // Progress: the share of this run's installed kilobytes that comes before each file.
  double total = 0;
  for (const file_history_struct& h : sim_info)
    if (h.back().transfer) total += h.back().raw_kb;
  double running = 0;
  for (file_history_struct& h : sim_info) {
    file_version_struct& v = h.back();
    if (total > 0) {
      v.progress = float(running / total);
      if (v.transfer) running += v.raw_kb;
    } else {
      v.progress = 0.5f;
    }
  }
  return 1;
}

std::function<int(const std::string& path, int gone)> select_alert_source;

int select_alert(std::string path, int gone) {
  return select_alert_source ? select_alert_source(path, gone) : sel_cancel;
}
