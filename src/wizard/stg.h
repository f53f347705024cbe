// The installer state shared by the wizard screens and the install-set engine.
#pragma once

enum { TILE_LON = 36, TILE_LAT = 18 };

struct stg_class {
  int dir_state = 0;  // 0 none, 1 downloaded, 2 unreadable or newer format, 3 read
  int target_os = 0;  // 0 all, 1 Mac, 2 Windows, 3 Linux
  int log_actions = 0;
  int format_stop = 0;
  int install_error = 0;
  int want_tiles[TILE_LON][TILE_LAT] = {};
  int have_tiles[TILE_LON][TILE_LAT] = {};
  int file_action = 0;  // 0 deleting, 1 downloading and installing, 2 skip installed, 3 skip unneeded
  float file_fraction = 0;
  int stream_count = 0;  // "_stream_count"
  int get_beta = 0;      // "_get_beta"
  float download_kb = 0, disk_kb = 0;
  int files_to_add = 0, files_to_remove = 0;
  int has_scenery = 0, has_sim_files = 0;
};
extern stg_class stg;
