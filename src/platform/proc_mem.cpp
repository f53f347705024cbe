// /proc readers for the memory report and the memory-range check.
#include "platform/proc_mem.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// Value in kB of a "Name:   123 kB" line, when the line starts with that name.
bool kb_field(const char* line, const char* name, uint64_t* kb) {
  // The name must be followed directly by ':', so "Active" does not match the "Active(anon)" line.
  // sscanf skips the spaces before the number and ignores the trailing "kB".
  size_t n = std::strlen(name);
  if (std::strncmp(line, name, n) != 0 || line[n] != ':') return false;
  unsigned long long v = 0;
  if (std::sscanf(line + n + 1, "%llu", &v) != 1) return false;
  *kb = v;
  return true;
}

}  // namespace

void PLAT_read_mem_figures(const PLAT_proc_paths& paths, PLAT_mem_figures* out) {
  *out = PLAT_mem_figures();
  // If sysconf fails, the page size is 0, and so are vsize and rsize.
  long ps = sysconf(_SC_PAGESIZE);
  out->page_size = ps > 0 ? (uint64_t)ps : 0;

  if (FILE* f = std::fopen(paths.statm.c_str(), "r")) {
    unsigned long long size = 0, resident = 0;
    // statm starts with total and resident pages. For example, 2500 resident pages of 4096 bytes
    // give an rsize of 10240000.
    if (std::fscanf(f, "%llu %llu", &size, &resident) == 2) {
      out->vsize = size * out->page_size;
      out->rsize = resident * out->page_size;
    }
    std::fclose(f);
  }

  if (FILE* f = std::fopen(paths.meminfo.c_str(), "r")) {
    char line[256];
    uint64_t kb, swap_free = 0;
    // Each field found is converted from kB to bytes. A field that is absent keeps the 0 from the
    // reset above.
    while (std::fgets(line, sizeof line, f)) {
      if (kb_field(line, "MemFree", &kb)) out->free_bytes = kb * 1024;
      else if (kb_field(line, "Active", &kb)) out->active_bytes = kb * 1024;
      else if (kb_field(line, "Inactive", &kb)) out->inactive_bytes = kb * 1024;
      else if (kb_field(line, "Unevictable", &kb)) out->wired_bytes = kb * 1024;
      else if (kb_field(line, "SwapTotal", &kb)) out->swap_total = kb * 1024;
      else if (kb_field(line, "SwapFree", &kb)) swap_free = kb * 1024;
    }
    out->swap_avail = swap_free;
    // swap_used is held at 0 when SwapFree exceeds SwapTotal, so the unsigned subtraction cannot
    // wrap.
    out->swap_used = out->swap_total > swap_free ? out->swap_total - swap_free : 0;
    std::fclose(f);
  }
}

std::vector<PLAT_mem_region> PLAT_read_mem_regions(const std::string& path) {
  std::vector<PLAT_mem_region> regions;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return regions;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long start, end, offset, inode;
    char perms[8] = {0}, dev[32] = {0};
    int name_at = 0;
    // A region header has range, permissions, offset, device and inode before an optional name. %n
    // records where the name starts and is not counted in sscanf's result, so exactly 6 marks a
    // header line.
    if (std::sscanf(line, "%llx-%llx %7s %llx %31s %llu %n", &start, &end, perms, &offset, dev,
                    &inode, &name_at) == 6) {
      PLAT_mem_region r;
      r.start = start;
      r.size = end - start;
      r.readable = perms[0] == 'r';
      r.writable = perms[1] == 'w';
      std::string name = name_at > 0 ? std::string(line + name_at) : std::string();
      while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
      r.path = name;
      // No access with a private mapping counts as reserved space. An 's' in the fourth column
      // means shared, a private file mapping has an absolute path, and everything else ("[heap]",
      // anonymous) is private.
      if (std::strncmp(perms, "---p", 4) == 0)
        r.share_mode = PLAT_SM_EMPTY;
      else if (perms[3] == 's')
        r.share_mode = PLAT_SM_SHARED;
      else if (!name.empty() && name[0] == '/')
        r.share_mode = PLAT_SM_COW;
      else
        r.share_mode = PLAT_SM_PRIVATE;
      regions.push_back(r);
      continue;
    }
    // Other lines are the smaps details of the last header, and details before any header are
    // skipped. A plain maps file has no such lines, so its resident figures stay 0.
    if (regions.empty()) continue;
    uint64_t kb;
    PLAT_mem_region& r = regions.back();
    // Clean and dirty pages are added together into one resident figure for each kind.
    if (kb_field(line, "Private_Clean", &kb) || kb_field(line, "Private_Dirty", &kb))
      r.private_resident += kb * 1024;
    else if (kb_field(line, "Shared_Clean", &kb) || kb_field(line, "Shared_Dirty", &kb))
      r.shared_resident += kb * 1024;
  }
  std::fclose(f);
  return regions;
}
