// Download and disk sizes of an update, and the scenery tile selection.
#include "engine/sizes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/install_set.h"
#include "files/folder_list.h"
#include "wizard/install_globals.h"
#include "wizard/stg.h"

int stale_file_count = 0;
float download_peak_kb = 0;

namespace {

// 1 when the local signature is absent or equals an older version the set published.
bool absent_or_published(const file_history_struct& h) {
  const std::string& have = h.back().sig_have;
  if (have == sig_none) return true;
  for (const file_version_struct& v : h)
    if (v.sig_want == have) return true;
  return false;
}

}  // namespace

float disk_kb_needed() { return stg.disk_kb + download_peak_kb; }

int nothing_to_fetch() { return stg.disk_kb == 0 && stale_file_count == 0 ? 1 : 0; }

void recalc_disk_sizes() {
  stale_file_count = 0;
  stg.download_kb = 0.0f;
  stg.disk_kb = 0.0f;
  stg.files_to_add = 0;
  stg.files_to_remove = 0;
  std::vector<float> archives;  // packed sizes of the archives to add
  for (int i = 0; i < int(sim_info.size()); ++i) {
    const int vi = int(sim_info[i].size()) - 1;
    const file_version_struct& v = sim_info[i][vi];
    const bool wanted = want_this_f(i, vi) != 0;
    if (!wanted) continue;
    const bool gone = v.sig_want == sig_gone;
    const bool tile_selected = !v.global_scenery || stg.want_tiles[v.tile_lon][v.tile_lat];
    if (!gone && !v.have_it && tile_selected) {
      stg.download_kb += v.zip_kb;
      stg.disk_kb += v.raw_kb;
      stg.files_to_add += 1;
      if (absent_or_published(sim_info[i])) stale_file_count += 1;
      if (!suffix_for_file(i).empty()) archives.push_back(v.zip_kb);
    }
    // The two removal rules are independent: a deselected tile that the set also removed
    // counts twice.
    if (gone && v.have_it) stg.files_to_remove += 1;
    if (v.global_scenery && !tile_selected && v.have_it) stg.files_to_remove += 1;
  }
  const size_t streams = std::min(archives.size(), servers.size());
  std::partial_sort(archives.begin(), archives.begin() + streams, archives.end(),
                    std::greater<float>());
  download_peak_kb = 0;
  for (size_t i = 0; i < streams; ++i) download_peak_kb += archives[i];
}

void scenery_take_all() { std::memcpy(stg.want_tiles, stg.have_tiles, sizeof(stg.want_tiles)); }

void scenery_take_none() { std::memset(stg.want_tiles, 0, sizeof(stg.want_tiles)); }

namespace {

// Tiles of the first-install preset, as inclusive ranges of longitude and latitude indices.
struct tile_block {
  int lon0, lon1, lat0, lat1;
};
const tile_block preset_regions[] = {
    {5, 12, 12, 16},   // 130 W to 50 W, 30 N to 80 N
    {17, 19, 13, 15},  // 10 W to 20 E, 40 N to 70 N
    {29, 33, 5, 8},    // 110 E to 160 E, 40 S to 0
};

}  // namespace

void scenery_from_install(int mode) {
  scenery_take_none();
  if (mode != 0) {
    for (const tile_block& b : preset_regions)
      for (int i = b.lon0; i <= b.lon1; ++i)
        for (int j = b.lat0; j <= b.lat1; ++j) stg.want_tiles[i][j] = 1;
    // Every tile whose file the checksum pass found (an unexamined one reads "" and counts).
    for (const file_history_struct& h : sim_info) {
      const file_version_struct& v = h.back();
      if (v.global_scenery && v.sig_have != sig_none) stg.want_tiles[v.tile_lon][v.tile_lat] = 1;
    }
    return;
  }
  // Mode 0 looks only at the copy: a tile is present when its folder lists anything visible.
  const std::string base = dest_dir_path + "Global Scenery/";
  std::vector<std::string> packages, names;
  std::vector<int> types, name_types;
  opensave_getitems(base, ftype_folder, packages, types);
  for (const std::string& p : packages) {
    const std::string nav = base + p + "/Earth nav data/";
    for (int i = 0; i < TILE_LON; ++i)
      for (int j = 0; j < TILE_LAT; ++j) {
        char tile[16];
        std::snprintf(tile, sizeof tile, "%+03d%+04d/", -90 + 10 * j, -180 + 10 * i);
        if (opensave_getitems(nav + tile, ftype_any, names, name_types) > 0)
          stg.want_tiles[i][j] = 1;
      }
  }
}
