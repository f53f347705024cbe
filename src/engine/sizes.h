// Sizes of an update and the scenery tile selection (`stg.want_tiles`).
//
// Main thread only; call after the checksum pass has ended.
#pragma once

// Recomputes `stg.download_kb`, `disk_kb`, `files_to_add`, `files_to_remove` and
// `download_peak_kb` from `sim_info`,
// the install filter and `want_tiles`. Additions count whole files; nothing is subtracted for
// replaced or removed files. Never fails.
void recalc_disk_sizes();

// Files that recalc_disk_sizes counted to add and that are absent from the copy or hold an older
// published version (not the user's own changes). Sizes are whole kilobytes, truncated, so
// files under 1000 bytes add nothing to `disk_kb`: this count is what still tells such an
// update from one that has nothing to fetch.
extern int stale_file_count;

// Kilobytes that the downloads need on the copy's disk at their peak, beside `disk_kb`: each
// stream (one per server) holds one archive while it arrives and is unpacked, so the largest
// archives to add, as many as there are servers. A file published unpacked is renamed into
// place and needs no room beyond its installed size. Set by recalc_disk_sizes.
extern float download_peak_kb;

// What Check Disk Space asks of the copy's disk: `stg.disk_kb` plus `download_peak_kb`.
float disk_kb_needed();

// 1 when the update fetches nothing: no kilobytes to install and no stale file. Small files that
// only the user changed still count as nothing, as before, so a kept file is not asked about
// again on every later run.
int nothing_to_fetch();

// Presets `want_tiles`. Mode 0: exactly the tiles whose folder
// "Global Scenery/<package>/Earth nav data/<+LL+LLL>/" in the copy lists at least one visible
// entry. Other modes: three fixed regions plus every tile whose file the checksum pass found.
void scenery_from_install(int mode);

// `want_tiles` becomes a copy of `have_tiles`.
void scenery_take_all();

// Every element of `want_tiles` becomes 0.
void scenery_take_none();
