// Download and disk sizes of an update, and the scenery tile selection.
#include "engine/sizes.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/install_set.h"
#include "wizard/install_globals.h"
#include "wizard/stg.h"

void recalc_disk_sizes() {
  stg.download_kb = 0.0f;
  stg.disk_kb = 0.0f;
  stg.files_to_add = 0;
  stg.files_to_remove = 0;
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
    }
    // The two removal rules are independent: a deselected tile that the set also removed
    // counts twice.
    if (gone && v.have_it) stg.files_to_remove += 1;
    if (v.global_scenery && !tile_selected && v.have_it) stg.files_to_remove += 1;
  }
}

void scenery_take_all() { std::memcpy(stg.want_tiles, stg.have_tiles, sizeof(stg.want_tiles)); }

void scenery_take_none() { std::memset(stg.want_tiles, 0, sizeof(stg.want_tiles)); }
