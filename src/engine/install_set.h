// The install set in memory and its directory file.
//
// An install set is every file of an installed copy, each with the history of its published
// versions. Its table of contents is "directory.txt" (standard text header, version 1000, keyword
// "INSTALLER"; then DIR, DISK and FILE lines). `read_directory` fills `sim_info` from it; every
// other part of the engine (checksum pass, sizes, chooser, folders, download loop, installer-maker)
// works on `sim_info`. A file is named by its history index; its current version is the last one.
//
// Threads: everything here runs on the main thread, except `want_this_f`, which the checksum
// workers also call while the main thread leaves `sim_info`, the filter and `stg.target_os` alone.
#pragma once

#include <set>
#include <string>
#include <vector>

// Platform codes of a file version.
enum {
  plat_all = 0,        // needed on every platform
  plat_mac = 1,
  plat_windows = 2,
  plat_linux = 3,      // Linux executable
  plat_linux_lib = 6,  // Linux plugin library
};

// Signature texts beside the 32 hex digits of an MD5 digest.
extern const char* const sig_none;  // "NONE": the local file is absent or unreadable
extern const char* const sig_gone;  // "GONE": this version removes the file

struct file_version_struct {
  int platform = 0;      // platform code, 0..6
  int version = 0;       // set release that published this version
  float zip_kb = 0;      // packed size, kilobytes of 1000 bytes
  float raw_kb = 0;      // installed size, kilobytes of 1000 bytes
  std::string sig_want;  // 32 lowercase hex digits, or "GONE"
  std::string sig_have;  // local copy: "" until checksummed, "NONE" when absent, else 32 digits
  std::string path;      // relative to the copy's root, "/" between folders
  int disk = 0;          // disc number of the last DISK line before it
  int have_it = 0;       // 1 when sig_have equals sig_want
  int global_scenery = 0;  // 1 for a global scenery tile whose tile was found
  int tile_lon = 0;      // 0..35 for tiles
  int tile_lat = 0;      // 0..17 for tiles
  int transfer = 0;      // 1: this run downloads or copies this version
  int delete_it = 0;     // 1: this run deletes the local file
  float progress = 0;    // share of this run's transfer volume before this file
};

// The versions of one path, oldest first, never empty; the current version is back().
typedef std::vector<file_version_struct> file_history_struct;

// The install set: one history per run of directory lines with the same path, in file order.
// Defined with the wizard's globals; rebuilt by every read_directory.
extern std::vector<file_history_struct> sim_info;

// Every folder between a file the engine deleted and the copy's folder, each ending in "/".
// Emptied by read_directory, filled by the deletions, pruned at the end of the download loop.
extern std::set<std::string> deleted_files;

// Install filter: simulator files wanted, global scenery tiles wanted (both 1 at start).
extern int g_want_sim;
extern int g_want_global;

// Reads the install directory file at `path` into `sim_info` and resets the size totals of `stg`.
// Returns 3 when read; 2 when the header is refused (after new_format) or when a line would
// reach outside the copy (an absolute path, an empty, "." or ".." component, a backslash) or
// carries a malformed signature (these are logged with their line; nothing is kept).
// A missing file, or a FILE line whose path is empty or ends in "/", is a fatal alert.
// `status` is a progress text that is not used. Main thread.
int read_directory(const std::string& path, std::string status);

// 1 when `path` is a global scenery tile file (in one of the scenery folders and ending in
// ".dsf", any case). Any thread.
int is_global_scenery_f(const char* path);

// Tile indices from a tile file name such as "+40-120.dsf" (lat index 13, lon index 6). Writes
// both indices always; returns 1 when both lie inside the 36 x 18 grid. Any thread.
int find_sector(int* lon, int* lat, std::string path);

// Sets the install filter. Main thread; a change only while no checksum pass runs (setting the
// values already in force writes nothing, so the wizard may repeat it during a pass).
void set_install_filter(int want_sim, int want_global);

// 1 when version `v` of history `h` is wanted for `stg.target_os` under the install filter.
// Any thread (read only).
int want_this_f(int h, int v);

// "" for a file published unpacked (its current path contains "Global Scenery"), else ".zip".
std::string suffix_for_file(int h);

// 1 when the path ends in "/".
int path_has_no_file(std::string path);

// 1 when `rel` may be joined to the copy's folder: relative, no empty, "." or ".." component,
// no backslash and no NUL. A trailing "/" is allowed when `folder_ok` is set (a DIR prefix).
int install_path_is_safe(const std::string& rel, int folder_ok);

// 1 for 32 lowercase hex digits or "GONE".
int install_sig_is_valid(const std::string& sig);
