// Paths and OS folders.
//
// A path is a std::string of UTF-8 bytes with "/" as the only separator; a folder path ends in
// "/" where an operation says so; a path beginning with "/" is full (absolute), anything else is
// relative to app_path (empty in this program, so to the working folder). "RESOURCE:" paths are
// resolved by their readers before anything here sees them.
//
// Every function here may be called from any thread. Beyond app_path and g_case_sensitive (both
// written once at start-up) the only state is the case repair's index of the folders it has
// looked into, kept current by the kernel's change notes and guarded by its own lock.
#pragma once

#include <cstdint>
#include <string>

// 1 when the volume of the application tells letter case apart in names (every usual Linux file
// system); set by RUVIDI_set_app_path, read by set_path_to_full. 0 at load.
extern int g_case_sensitive;

enum os_dir_type {
  os_dir_this_app = 0,      // the folder that holds the application bundle, ends in "/"
  os_dir_app_bundle = 1,    // the bundle itself, no final "/"
  os_dir_desktop = 2,       // $XDG_DESKTOP_DIR or ~/Desktop, ends in "/", made when missing
  os_dir_default_apps = 3,  // the default parent of a new copy: the Desktop as for 2
  os_dir_temp = 4,          // a private per-run folder (0700), ends in "/", removed at exit
  os_dir_prefs = 5          // $XDG_CONFIG_HOME or ~/.config, ends in "/", made 0700 when missing
};

// Stores the absolute path of that OS folder in `path`. When the folder cannot be found or
// made, and for kinds outside 0..5, `path` is left as passed.
void get_OS_abs_path(int kind, std::string& path);

// True when the path is not empty and begins with "/".
bool is_path_full(const std::string& path);

// Puts app_path in front of an empty or relative path; then, on a case-sensitive volume and
// for a non-empty path, repairs the letter case of its components (findPath). Paths of any
// length are handled. Reports nothing: a path that cannot be repaired stays as far as it got.
void set_path_to_full(std::string& path);

// Case repair in place: when the path does not name an existing item as written, each component
// is replaced by the first entry of its folder (in the system's listing order) that equals it
// ignoring ASCII case; the walk stops at the first component without a match. Every replacement
// has the same length as the name it replaces.
void findPath(std::string& path);
// The same on a zero-terminated buffer of any length (nothing is written past its terminator).
void findPath(char* path);

// Re-reads a path that is not well-formed UTF-8 as Mac OS Roman and stores it as UTF-8, then
// turns every "\" and ":" into "/".
void set_path_to_right_dirchars(std::string& path);

// Stores in `folder` the path up to and including its last "/" (a final "/" of a path longer
// than two bytes is skipped first); "" when there is none. /a/b/c and /a/b/c/ give /a/b/.
void get_path_with_path(std::string& folder, const std::string& path);

// A file reference: on Linux simply the absolute path of an existing item.
struct FSRef {
  std::string path;
};

// The absolute path of the reference. 0 on success; -1 (path unchanged) for an empty reference.
int FSRefToFilePath(const FSRef& ref, std::string& path);

// Without `name`: the reference of the item itself, which must exist. With `name`: the reference
// of the folder that would hold the item, and in *name the item's last component (a final "/"
// stays in it), so the item need not exist. 0 on success, else errno (ENOENT for an empty folder
// part or a missing item).
int FilePathToFSRefAndName(const char* path, FSRef& ref, std::string* name = nullptr);
