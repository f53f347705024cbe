// Crash diagnostics. Symbols come from the dynamic loader (dladdr) and then from the program's
// own symbol table and DWARF line table through elfutils; every step degrades to less
// information instead of failing. Only run on a crash, so nothing here is cached.
#include "runtime/debug.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/proc_mem.h"

namespace {

void copy_text(char* dst, const char* src) {
  std::strncpy(dst, src ? src : "", 1023);
  dst[1023] = 0;
}

const char* after_last_slash(const char* p) {
  const char* s = std::strrchr(p, '/');
  const char* b = std::strrchr(p, '\\');
  if (b && (!s || b > s)) s = b;
  return s ? s + 1 : p;
}

std::string demangled(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !d) return name;
  std::string out(d);
  std::free(d);
  return out;
}

// The process's modules as elfutils sees them; null when it cannot read them.
struct DwflCloser {
  void operator()(Dwfl* d) const { dwfl_end(d); }
};
using DwflPtr = std::unique_ptr<Dwfl, DwflCloser>;

DwflPtr open_self() {
  static char* debuginfo_path = nullptr;
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                           nullptr, &debuginfo_path};
  DwflPtr d(dwfl_begin(&callbacks));
  if (!d) return d;
  if (dwfl_linux_proc_report(d.get(), getpid()) != 0 ||
      dwfl_report_end(d.get(), nullptr, nullptr) != 0)
    return DwflPtr();
  return d;
}

void lookup(Dwfl* dwfl, void* addr, symbol_info* out) {
  std::memset(out, 0, sizeof *out);
  out->source_line = -1;
  Dl_info info;
  if (!dladdr(addr, &info)) return;
  copy_text(out->image_path, info.dli_fname);
  out->image_base = info.dli_fbase;
  if (info.dli_sname) copy_text(out->symbol_name, demangled(info.dli_sname).c_str());
  out->symbol_addr = info.dli_saddr;
  if (!dwfl) return;

  // The program's own tables know static functions and source lines that the loader does not.
  Dwarf_Addr a = (Dwarf_Addr)(uintptr_t)addr;
  Dwfl_Module* mod = dwfl_addrmodule(dwfl, a);
  if (!mod) return;
  GElf_Off offset = 0;
  GElf_Sym sym;
  const char* name = dwfl_module_addrinfo(mod, a, &offset, &sym, nullptr, nullptr, nullptr);
  if (name && *name) {
    copy_text(out->symbol_name, demangled(name).c_str());
    out->symbol_addr = (void*)(uintptr_t)(a - offset);
  }
  if (Dwfl_Line* line = dwfl_module_getsrc(mod, a)) {
    int lineno = -1;
    const char* file = dwfl_lineinfo(line, nullptr, &lineno, nullptr, nullptr, nullptr);
    if (file) {
      copy_text(out->source_file, file);
      out->source_line = lineno;
    }
  }
}

void print_info(FILE* f, void* addr, const symbol_info& s) {
  const uintptr_t a = (uintptr_t)addr;
  if (s.symbol_addr) {
    long d = (long)(a - (uintptr_t)s.symbol_addr);
    if (s.symbol_name[0])
      std::fprintf(f, "%s + %ld", s.symbol_name, d);
    else
      std::fprintf(f, "0x%08" PRIxPTR " + %ld", (uintptr_t)s.symbol_addr, d);
  } else {
    std::fprintf(f, "0x%08" PRIxPTR, a);
  }
  if (s.source_file[0]) std::fprintf(f, " (%s:%d)", after_last_slash(s.source_file), s.source_line);
  if (s.image_base) {
    long d = (long)(a - (uintptr_t)s.image_base);
    if (s.image_path[0])
      std::fprintf(f, " (%s + %ld)\n", after_last_slash(s.image_path), d);
    else
      std::fprintf(f, " (0x%08" PRIxPTR " + %ld)\n", (uintptr_t)s.image_base, d);
  } else {
    std::fputs(" (?\?\?)\n", f);  // escaped: "??)" would read as a trigraph
  }
}

int valid_in(const std::vector<PLAT_mem_region>& regions, uintptr_t p, uintptr_t len, int need_read,
             int need_write) {
  if (len == 0) return 1;
  uintptr_t at = p;
  const uintptr_t end = p + len;
  if (end < p) return 0;
  for (const PLAT_mem_region& r : regions) {
    if (r.start + r.size <= at) continue;
    if (r.start > at) return 0;  // a hole
    if ((need_read && !r.readable) || (need_write && !r.writable)) return 0;
    at = (uintptr_t)(r.start + r.size);
    if (at >= end) return 1;
  }
  return 0;
}

}  // namespace

void UTL_debug_init() { signal(SIGPIPE, SIG_IGN); }

void UTL_get_debug_symbol(void* addr, symbol_info* out) {
  DwflPtr d = open_self();
  lookup(d.get(), addr, out);
}

void print_symbol(FILE* f, void* addr) {
  symbol_info s;
  UTL_get_debug_symbol(addr, &s);
  print_info(f, addr, s);
}

int UTL_valid_memory(void* p, unsigned len, int need_read, int need_write) {
  if (len == 0) return 1;
  return valid_in(PLAT_read_mem_regions("/proc/self/maps"), (uintptr_t)p, len, need_read,
                  need_write);
}

__attribute__((noinline)) void UTL_dump_stack(FILE* f, stack_frame* frame, void* pc) {
  DwflPtr d = open_self();
  const std::vector<PLAT_mem_region> regions = PLAT_read_mem_regions("/proc/self/maps");
  symbol_info s;
  int n = 0;
  if (pc) {
    std::fprintf(f, " % 2d) ", 0);
    lookup(d.get(), pc, &s);
    print_info(f, pc, s);
    n = 1;
  }
  if (!frame) frame = static_cast<stack_frame*>(__builtin_frame_address(0));
  while (frame) {
    if (!valid_in(regions, (uintptr_t)frame, sizeof(stack_frame), 1, 1)) break;
    if (n > 99) break;
    if ((uintptr_t)frame->prev <= (uintptr_t)frame) break;  // a chain that does not climb is broken
    std::fprintf(f, " % 2d) ", n);
    lookup(d.get(), frame->ret, &s);
    print_info(f, frame->ret, s);
    ++n;
    frame = frame->prev;
  }
}

void dump_hex(FILE* f, void* data, int n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    int row = n < 16 ? n : 16;
    std::fputc(' ', f);
    for (int i = 0; i < 16; ++i) {
      if (i > 0 && i % 4 == 0) std::fputc(' ', f);
      if (i < row)
        std::fprintf(f, "%02X", p[i]);
      else
        std::fputs("  ", f);
    }
    std::fputs("     ", f);
    for (int i = 0; i < 16; ++i) {
      if (i > 0 && i % 4 == 0) std::fputc(' ', f);
      std::fputc(i < row ? (std::isprint(p[i]) ? p[i] : '.') : ' ', f);
    }
    std::fputc('\n', f);
    p += 16;
    n -= 16;
  }
}
