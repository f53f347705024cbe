// The installer state shared by the wizard screens and the install-set engine.
//
// One record, built zeroed with the shared globals (every field starts at 0). The engine's code and the wizard's screens
// grew up with different names for several fields (`target_os` / `os`, `install_error` / `error`,
// `want_tiles` / `want`, ...); each such pair is one field, spelled both ways through an anonymous
// union of two members of the same type, so either name reads and writes the same storage.
#pragma once

enum { TILE_LON = 36, TILE_LAT = 18 };

struct stg_class {
  int dir_state = 0;  // 0 none, 1 downloaded, 2 unreadable or newer format, 3 read
  union {
    int target_os = 0;  // 0 all, 1 Mac (the start value), 2 Windows, 3 Linux
    int os;
  };
  int log_actions = 0;  // "_log_actions": one log line per file deleted, downloaded or expanded
  int format_stop = 0;  // 2 once the newer-format stop ran; nothing reads it
  union {
    int install_error = 0;  // 1 after a failed extraction in the download loop
    int error;
  };
  int server_index = 0;  // index in `servers` of the server the directory is fetched from
  union {
    int want_tiles[TILE_LON][TILE_LAT] = {};  // scenery tiles the user selected, [lon][lat]
    int want[TILE_LON][TILE_LAT];
  };
  union {
    int have_tiles[TILE_LON][TILE_LAT] = {};  // scenery tiles the install set holds
    int have[TILE_LON][TILE_LAT];
  };
  union {
    int file_action = 0;  // 0 deleting, 1 downloading and installing, 2 skip installed, 3 skip unneeded
    int action;
  };
  union {
    float file_fraction = 0;  // received share of the file in hand; -0.01 while no length is known
    float file_progress;
  };
  int stream_count = 0;  // "_stream_count"; kept for the preferences file only
  int get_beta = 0;    // "_get_beta"
  float download_kb = 0, disk_kb = 0;  // kilobytes (of 1000 bytes) to download and to install
  int files_to_add = 0, files_to_remove = 0;
  int has_scenery = 0, has_sim_files = 0;
};
extern stg_class stg;
