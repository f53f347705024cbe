// Memory allocation and the memory report.
//
//   global new and delete   every object comes from malloc/free under one policy: 0 bytes gets 1,
//                           exhaustion runs the new-handler and retries, tags are ignored
//   dump_mem_stats          writes "MemoryLog.txt": process and machine figures and the whole
//                           address space (called by the crash alert and "Dump Memory Info")
//   UTL_lazy_mempool        a block pool that keeps allocation totals
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/proc_mem.h"

// Tagged forms: the tag (a source file) and line are accepted and ignored.
void* operator new(std::size_t size, const char* tag, int line);
void* operator new[](std::size_t size, const char* tag, int line);
void* operator new(std::size_t size, const std::nothrow_t&, const char* tag, int line) noexcept;
void* operator new[](std::size_t size, const std::nothrow_t&, const char* tag, int line) noexcept;
void operator delete(void* p, const char* tag, int line) noexcept;
void operator delete[](void* p, const char* tag, int line) noexcept;

// Writes the memory report for that reason. The first report of a run starts "MemoryLog.txt"
// (under app_path) afresh, later ones append; when the file cannot be opened the report goes to
// standard output. Never raises an alert. Main thread.
void dump_mem_stats(const char* reason);
// The same with the report's file and the /proc sources given, for tests. A null file name
// writes to standard output.
void dump_mem_stats_to(const char* file_name, const char* reason, const PLAT_proc_paths& sources);
// Whether the next report starts its file afresh.
extern int first_dump;

// The remote command "Dump Memory Info".
void DumpMemCmd();

// A byte count as a number and a unit letter (B, K, M or G) for "% 5u%c".
unsigned mem_to_number(uint64_t v);
char mem_to_suffix(uint64_t v);
// The name of a region's sharing mode; 0 and anything above 7 give "Unknown".
const char* sm_string(unsigned char mode);

class UTL_lazy_mempool {
 public:
  int block_size;
  int used_bytes;
  int wasted_bytes;
  int total_bytes;
  int ready_bytes;
  void* block_list;  // blocks from the system; the first word of each points to the next
  intptr_t extra_word;

  explicit UTL_lazy_mempool(int block_size);
  ~UTL_lazy_mempool();  // frees every block of the list
  // Writes the four totals to xer. Main thread.
  void dump();
};
