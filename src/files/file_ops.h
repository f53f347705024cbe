// File and folder operations: tests, single changes, whole-tree copy and delete, volume space.
//
// Every operation takes paths as the path rules say (files/paths.h) and makes a copy of each
// path full first. Results are 0 for success or an error number (errno of the failing call, or
// the fixed 2 and 5 where noted; files/file_errors.h gives messages). Nothing here raises an
// alert or writes to the log, and nothing keeps state: every function may run on any thread.
#pragma once

#include <cstdint>
#include <string>

// True when the path itself is a symbolic link (not followed). With `text`, stores the whole
// link text, however long.
bool is_sim_link(const std::string& path, std::string* text = nullptr);

// True when the path exists and, following links, is not a folder.
bool file_exists(const std::string& path);

// True when the path (with or without a final "/") exists and, following links, is a folder.
bool dir_exists(const std::string& path);

// The file's size in bytes (64-bit, so files of 2 GiB and more report right); -1 when it does
// not exist, cannot be examined or is a folder.
int64_t APL_file_size(const std::string& path);

// Total and free bytes of the volume that would hold the path (the item need not exist, its
// folder must). Outputs are optional and written only on success. 0, or errno.
int get_free_space(const std::string& path, uint64_t* total_bytes, uint64_t* free_bytes);

// Empty path: 2. A path ending in "/" removes that (empty) folder; anything else is unlinked
// (a link is removed, not its target). 0 or errno.
int delete_file(const std::string& path);

// Copies the source's bytes and permission bits to the destination. The bytes go to a temporary
// file in the destination's folder that replaces the destination only when every read, write and
// the close succeeded, so a failure (a full disk) leaves an existing destination as it was.
// 2 when the source cannot be opened or the destination's folder cannot take the temporary
// file; errno of a failed read, write, close or rename.
int copy_file(const std::string& source, const std::string& destination);

// Renames folder + old_name to folder + new_name (folder ends in "/"). 0 or errno.
int rename_file(const std::string& folder, const std::string& old_name,
                const std::string& new_name);

// Creates that one folder (not its parents) with mode 0755 under the umask. 0, EEXIST (17) when
// it exists, or errno.
int make_folder(const std::string& path);

// Sets the file's permission bits to 0755. 0 or errno.
int make_file_executable(const std::string& path);

// Sets the large-address-aware bit (0x0020 of the COFF Characteristics) of a Windows executable
// in place. 5 for a short file or short read/write, 20013 without "MZ", 20014 without the "PE\0\0"
// signature, errno of a failed open, seek or close. Nothing changes before the final write.
int make_file_large_address_aware(const std::string& path);

// Ejects the removable volume that holds the path (used unchanged) with the system's "eject"
// program. 0, errno of a failed status query, ENOENT without the program, EIO when it fails.
int eject_dvd(const std::string& path);

// Copies a file or a folder tree (neither path ends in "/"). Folders are merged into: files of
// the same name are overwritten, others stay. Symbolic links are copied as links (never followed,
// so a link cycle cannot loop); names beginning with "." are not copied. A destination inside the
// source gives EINVAL; a destination folder that cannot be made (missing parent, a file in its
// place) gives make_folder's error. The first failure ends the copy and is the result.
int copy_file_recursive(const std::string& source, const std::string& destination);

// Deletes a folder (path ending in "/") with everything below it; links are removed, not
// followed, and a folder path that is itself a link gives ENOTDIR with nothing touched. Names beginning with "." are not listed, so a folder holding one is left and its
// removal fails with ENOTEMPTY. The first failure ends the deletion and is the result.
int recursive_delete_folder(const std::string& folder);
