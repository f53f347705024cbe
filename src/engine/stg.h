// The installer state of the install-set engine, which the wizard's screens read and write.
//
// One record, built zeroed (every field starts at 0). The engine's code and the wizard's screens
// grew up with different names for several fields (`target_os` / `os`, `install_error` /
// `error`, `want_tiles` / `want`, ...); each such pair is one field under its first name, and the
// second name is a reference to it, so either name reads and writes the same storage. Copying
// the record copies the fields; the references of the copy name the copy's own fields.
#pragma once

enum { TILE_LON = 36, TILE_LAT = 18 };

struct stg_fields {
  int dir_state = 0;  // 0 none, 1 downloaded, 2 unreadable or newer format, 3 read
  int target_os = 0;  // 0 all, 1 Mac (the start value), 2 Windows, 3 Linux
  int log_actions = 0;  // "_log_actions": one log line per file deleted, downloaded or expanded
  int format_stop = 0;  // 2 once the newer-format stop ran; nothing reads it
  int install_error = 0;  // 1 after a failed extraction in the download loop
  int server_index = 0;  // index in `servers` of the server the directory is fetched from
  int want_tiles[TILE_LON][TILE_LAT] = {};  // scenery tiles the user selected, [lon][lat]
  int have_tiles[TILE_LON][TILE_LAT] = {};  // scenery tiles the install set holds
  int file_action = 0;  // 0 deleting, 1 downloading and installing, 2 skip installed, 3 skip unneeded
  float file_fraction = 0;  // received share of the file in hand; -0.01 while no length is known
  int stream_count = 0;  // "_stream_count"; kept for the preferences file only
  int get_beta = 0;    // "_get_beta"
  float download_kb = 0, disk_kb = 0;  // kilobytes (of 1000 bytes) to download and to install
  int files_to_add = 0, files_to_remove = 0;
  int has_scenery = 0, has_sim_files = 0;
};

// The record with the second names of its paired fields.
struct stg_class : stg_fields {
  int& os = target_os;
  int& error = install_error;
  int (&want)[TILE_LON][TILE_LAT] = want_tiles;
  int (&have)[TILE_LON][TILE_LAT] = have_tiles;
  int& action = file_action;
  float& file_progress = file_fraction;

  stg_class() = default;
  stg_class(const stg_class& other) : stg_fields(other) {}
  stg_class& operator=(const stg_class& other) {
    stg_fields::operator=(other);
    return *this;
  }
};
extern stg_class stg;
