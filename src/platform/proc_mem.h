// Memory figures of this process and of the machine, read from /proc. The paths are parameters so
// that tests can hand in prepared files; a file that cannot be read leaves its figures at 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PLAT_proc_paths {
  std::string statm = "/proc/self/statm";
  std::string meminfo = "/proc/meminfo";
  std::string smaps = "/proc/self/smaps";
};

// All in bytes.
struct PLAT_mem_figures {
  uint64_t vsize = 0, rsize = 0;  // this process: virtual size, resident size
  uint64_t page_size = 0;
  uint64_t free_bytes = 0, active_bytes = 0, inactive_bytes = 0;
  uint64_t wired_bytes = 0;  // memory that can never be paged out (unevictable)
  uint64_t swap_total = 0, swap_avail = 0, swap_used = 0;
};

// Sharing modes of a region, numbered as the memory report names them.
enum {
  PLAT_SM_COW = 1,      // private mapping of a file
  PLAT_SM_PRIVATE = 2,  // private anonymous memory
  PLAT_SM_EMPTY = 3,    // reserved address space without access
  PLAT_SM_SHARED = 4,   // shared mapping
};

struct PLAT_mem_region {
  uint64_t start = 0, size = 0;
  uint64_t private_resident = 0, shared_resident = 0;  // bytes
  int share_mode = 0;
  int ref_count = 0;  // Linux does not count references to a region: always 0
  bool readable = false, writable = false;
  std::string path;  // backing file or pseudo-name ("[heap]"), empty for anonymous memory
};

// Fills *out (zeroed first). Any thread.
void PLAT_read_mem_figures(const PLAT_proc_paths& paths, PLAT_mem_figures* out);
// The mapped regions in address order; empty when the file cannot be read. Any thread.
std::vector<PLAT_mem_region> PLAT_read_mem_regions(const std::string& smaps_or_maps_path);
