// Crash diagnostics: a numbered call-stack listing with function names, source files and lines,
// taken from the program's own symbol and line tables, plus the start-up signal setting, a
// memory-range check and a hex dump.
#pragma once

#include <cstdio>

// The record that the frame-pointer chain leaves on the stack: the caller's record, then the
// return address into the caller. Older frames lie at higher addresses.
struct stack_frame {
  stack_frame* prev;
  void* ret;
};

struct symbol_info {
  char image_path[1024];  // loaded image (program or library) holding the address; "" if none
  void* image_base;       // its load address; null if none
  char symbol_name[1024];  // function holding the address; "" if not found
  void* symbol_addr;       // its start; null if not found
  char source_file[1024];  // source file of the code at the address; "" if not found
  int source_line;         // -1 if not found
};

// Ignores SIGPIPE, so that a write to a closed socket or pipe fails with EPIPE instead of ending
// the process. Main thread, first thing at start-up.
void UTL_debug_init();
// Fills *out for addr; what is not found stays empty, null or -1. Never fails. Any thread.
void UTL_get_debug_symbol(void* addr, symbol_info* out);
// One line about addr: "name + offset (file.cpp:line) (image + offset)".
void print_symbol(FILE* f, void* addr);
// Writes the listing: pc (when given) as line 0, then the frame chain from frame (null: the
// caller of this function), at most 100 lines; stops quietly at a record that is unmapped,
// unwritable or does not climb the stack. Walks the calling thread's stack only.
void UTL_dump_stack(FILE* f, stack_frame* frame, void* pc);
// 1 when every byte of [p, p + len) is mapped (and readable / writable when asked); 1 for len 0.
int UTL_valid_memory(void* p, unsigned len, int need_read, int need_write);
// Hex dump of n bytes, 16 to a row with their characters; nothing when n <= 0.
void dump_hex(FILE* f, void* data, int n);
