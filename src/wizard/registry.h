// The registry of installed copies: "velorn_install_10.txt" in the Preferences folder, one
// absolute folder path per line (each ending in "/", each line ended by a line feed). Entries are
// only ever appended; an entry whose folder has gone stays in the file and is skipped.
// Main thread only.
#pragma once

#include <string>
#include <vector>

// The registry file's path ("" when there is no Preferences folder).
std::string registry_file_path();

// Rebuilds `all_vsystems` from the registry: every line whose folder exists, in file order.
// A line longer than the reading buffer (2,046 bytes before its line feed) is dropped whole.
void locate_all_velorns();

// Appends `dest_dir_path` to the registry unless a line equals it byte for byte.
void register_new_velorn();

// Whether `dest_dir_path` is a simulator folder: among its subfolders (not links to folders)
// one whose name contains "Airfoils", one "Instructions", one "Output" and one "Resources".
bool path_is_to_a_sim();

// The parent of a folder path ending in "/" (the text after the last "/" before the final one
// dropped, the final "/" kept); the path itself for "/" and "".
std::string parent_folder(const std::string& folder);

// The copy picker of the destination screens, drawn this frame: radio buttons of the registered
// copies and a Find It button that lets the user browse to a copy's folder.
void UTIL_pick_install();
