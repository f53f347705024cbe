// Sizes of an update and the scenery tile selection (`stg.want_tiles`).
//
// Main thread only; call after the checksum pass has ended.
#pragma once

// Recomputes `stg.download_kb`, `disk_kb`, `files_to_add` and `files_to_remove` from `sim_info`,
// the install filter and `want_tiles`. Additions count whole files; nothing is subtracted for
// replaced or removed files. Never fails.
void recalc_disk_sizes();

// Presets `want_tiles`. Mode 0: exactly the tiles whose folder
// "Global Scenery/<package>/Earth nav data/<+LL+LLL>/" in the copy lists at least one visible
// entry. Other modes: three fixed regions plus every tile whose file the checksum pass found.
void scenery_from_install(int mode);

// `want_tiles` becomes a copy of `have_tiles`.
void scenery_take_all();

// Every element of `want_tiles` becomes 0.
void scenery_take_none();
