// Finding the install disc among the mounted volumes: a volume named exactly "VELORN10" whose
// root holds the identity file "dvd_version.txt" (text header, version 1000, keyword "DVD"),
// or, while a key file is set, that file instead. The disc found last is kept in dvd_path.
#pragma once

#include <string>

class demo_class {
 public:
  // 1 when a disc was found. Scans the volumes when `force` is set or the last scan is an hour
  // old (by xtim.real_time); otherwise gives the last scan's result. Of several discs the one
  // listed last ends up in dvd_path; a scan that finds none leaves dvd_path alone. `index` is 0.
  // Main thread.
  int check_any(int index, int force);
  // Sets the path, relative to a volume root, whose presence alone identifies the wanted disc
  // (empty: the identity file decides). Main thread.
  void set_key_file(const std::string& path);
};
extern demo_class demo;

// Whether the volume rooted at `root` (ending in "/") is the wanted disc; sets dvd_path to it
// when so. Main thread.
bool check_dvd(const std::string& root);

// Whether volume number `vref` (1 is the first of the volume list) sits on CD or DVD media.
// Main thread.
bool APL_is_dvd_disk(short vref);
