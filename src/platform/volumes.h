// The mounted volumes, from /proc/self/mountinfo: each with its name as a user would see it
// (the file-system label, else the last component of the mount point) and its root folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct PLAT_volume {
  std::string name;    // label of the file system, else the mount point's last component
  std::string root;    // mount point, absolute, without a final "/" (except "/")
  std::string fstype;  // "iso9660", "udf", "ext4", ...
  std::string device;  // the mount source ("/dev/sr0", "tmpfs", ...)
};

// Parses mountinfo text (escapes such as "\040" undone) into volumes, in the file's order,
// naming each by its mount point (labels are added by PLAT_list_volumes). Any thread.
std::vector<PLAT_volume> PLAT_parse_mountinfo(const std::string& text);

// The volumes mounted now, in mount order, or what PLAT_volume_source gives. Any thread.
std::vector<PLAT_volume> PLAT_list_volumes();

// The volume list in place of the system's: asked by each PLAT_list_volumes. Empty: the mounts of
// /proc/self/mountinfo. Tests, and the program under its test hooks, fill it; set it on the main
// thread while nothing lists volumes.
extern std::function<std::vector<PLAT_volume>()> PLAT_volume_source;
