// Creating the copy's folders and removing the files and folders an update no longer wants.
//
// Main thread only.
#pragma once

#include <set>
#include <string>

// Creates `dest_dir_path` with its parents, the folder of every file to transfer (parents first)
// and the user folders; sets aside the plugin-framework entries "Current" and "Resources" that
// are not symbolic links. Returns 0, or the error number of the first failure to create the copy's
// folder or a file's folder (after its warning alert). Failures of the user folders are reported
// and do not change the result.
int make_dirs();

// Raises the folder-creation warning for folder `f` and error number `e`.
void make_dir_error(std::string f, int e);

// Deletes every file marked `delete_it`, marks it absent, then removes the folders that this
// emptied (children before parents). Failures are only logged. Used by the disc flows.
void delete_files();

// Adds to `folders` every folder between the file `full_path` and `dest_dir_path`, each ending
// in "/".
void note_deleted_folders(const std::string& full_path, std::set<std::string>& folders);

// Removes the folders of the set that list no visible entry, children before parents (reverse
// byte order), logging each when `stg.log_actions` is set. A folder holding anything stays.
void remove_emptied_folders(const std::set<std::string>& folders);
