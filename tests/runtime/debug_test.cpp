// Crash diagnostics: symbol lookup, stack listings, the memory-range check and the hex dump.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/alert.h"
#include "runtime/debug.h"
#include "support/test_servers.h"

namespace {

// Text written to a FILE*, collected.
struct Capture {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f;
  // open_memstream updates buf and len only on fflush or fclose, which is why text() flushes
  // first; the destructor only frees buf, so each test calls close() before the Capture goes away.
  Capture() { f = open_memstream(&buf, &len); }
  ~Capture() { std::free(buf); }
  std::string text() {
    std::fflush(f);
    return std::string(buf, len);
  }
  void close() { std::fclose(f); }
};

// Splits at each '\n' and drops it. A trailing newline adds no empty line, so "a\nb\n" gives {"a",
// "b"}, and text without a final newline still ends with its last piece.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < s.size()) {
    size_t nl = s.find('\n', at);
    out.push_back(s.substr(at, nl - at));
    at = nl == std::string::npos ? s.size() : nl + 1;
  }
  return out;
}

// noinline and the empty asm keep this a separate function with its own address, which the symbol
// and stack tests resolve back to its name.
__attribute__((noinline)) int known_function_for_symbols(int x) {
  asm volatile("");
  return x * 3 + 1;
}

__attribute__((noinline)) std::string list_my_stack(void* pc) {
  Capture c;
  UTL_dump_stack(c.f, nullptr, pc);
  std::string out = c.text();
  c.close();
  asm volatile("");
  return out;
}

}  // namespace

TEST(CrashDiagnostics, BrokenPipeFailsInsteadOfEndingTheProcess) {
  // After UTL_debug_init, writing to a pipe whose read end is closed returns -1 with EPIPE instead
  // of ending the process; the default is restored afterwards for later tests.
  UTL_debug_init();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  errno = 0;
  EXPECT_EQ(write(fds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);
  signal(SIGPIPE, SIG_DFL);
}

TEST(CrashDiagnostics, SymbolOfAStaticFunctionHasFileAndLine) {
  // An address 4 bytes inside the function must resolve to the function's start, and print_symbol
  // then shows the offset as "+ 4".
  void* addr = reinterpret_cast<char*>(&known_function_for_symbols) + 4;
  symbol_info s;
  UTL_get_debug_symbol(addr, &s);
  EXPECT_NE(std::string(s.symbol_name).find("known_function_for_symbols"), std::string::npos)
      << s.symbol_name;
  EXPECT_EQ(s.symbol_addr, reinterpret_cast<void*>(&known_function_for_symbols));
  EXPECT_NE(std::string(s.source_file).find("debug_test.cpp"), std::string::npos) << s.source_file;
  EXPECT_GT(s.source_line, 30);
  EXPECT_NE(std::string(s.image_path).find("test_runtime"), std::string::npos) << s.image_path;
  EXPECT_NE(s.image_base, nullptr);

  Capture c;
  print_symbol(c.f, addr);
  std::string line = c.text();
  c.close();
  EXPECT_NE(line.find(" + 4 (debug_test.cpp:"), std::string::npos) << line;
  EXPECT_NE(line.find(") (test_runtime + "), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
}

TEST(CrashDiagnostics, AddressOutsideEveryImage) {
  std::vector<char> heap(64);
  symbol_info s;
  UTL_get_debug_symbol(heap.data(), &s);
  EXPECT_EQ(s.image_path[0], 0);
  EXPECT_EQ(s.symbol_addr, nullptr);
  EXPECT_EQ(s.source_line, -1);
  Capture c;
  print_symbol(c.f, heap.data());
  char expect[64];
  std::snprintf(expect, sizeof expect, "0x%08lx (?\?\?)\n", (unsigned long)heap.data());
  EXPECT_EQ(c.text(), expect);
  c.close();
}

TEST(CrashDiagnostics, ListingStartsWithTheCallerOrTheGivenPc) {
  std::string without_pc = list_my_stack(nullptr);
  std::vector<std::string> lines = lines_of(without_pc);
  ASSERT_GE(lines.size(), 2u) << without_pc;
  EXPECT_EQ(lines[0].rfind("  0) ", 0), 0u) << without_pc;
  EXPECT_NE(lines[0].find("list_my_stack"), std::string::npos) << without_pc;
  EXPECT_NE(lines[1].find("ListingStartsWithTheCallerOrTheGivenPc"), std::string::npos)
      << without_pc;

  void* pc = reinterpret_cast<void*>(&known_function_for_symbols);
  lines = lines_of(list_my_stack(pc));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].find("known_function_for_symbols(int) + 0"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("  1) ", 0), 0u);
  EXPECT_NE(lines[1].find("list_my_stack"), std::string::npos);
}

// A hand-made chain: the walk prints records that climb the stack and stops before a record whose
// previous pointer is null or does not climb, after 100 lines, or at unmapped memory.
TEST(CrashDiagnostics, WalkStopsAtBrokenOrUnmappedRecordsAndAfterAHundredLines) {
  // Each record's return address resolves to the function at offset 1, which the last printed line
  // is checked for.
  void* ret = reinterpret_cast<char*>(&known_function_for_symbols) + 1;
  std::vector<stack_frame> recs(150);
  // Records link upward through the vector, so each prev climbs, and the last one in the chain has
  // a null prev.
  auto chain = [&](size_t n) {
    for (size_t i = 0; i < n; ++i) {
      recs[i].ret = ret;
      recs[i].prev = i + 1 < n ? &recs[i + 1] : nullptr;
    }
  };
  struct Case {
    size_t chain_len;
    int broken_at;  // -1: none; else that record points back down
    size_t expect_lines;
  } cases[] = {{3, -1, 2}, {5, 2, 2}, {150, -1, 100}};
  for (const Case& c : cases) {
    // chain() rewrites every prev it covers, so the break left from an earlier case does not carry
    // over.
    chain(c.chain_len);
    if (c.broken_at >= 0) recs[c.broken_at].prev = &recs[0];
    Capture cap;
    UTL_dump_stack(cap.f, &recs[0], nullptr);
    std::vector<std::string> lines = lines_of(cap.text());
    cap.close();
    EXPECT_EQ(lines.size(), c.expect_lines) << c.chain_len;
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("known_function_for_symbols(int) + 1"), std::string::npos);
    if (lines.size() == 100) {
      EXPECT_EQ(lines.back().rfind("  99) ", 0), 0u) << lines.back();
    }
  }
  Capture cap;
  // Address 16 is unmapped, so the walk prints nothing at all.
  UTL_dump_stack(cap.f, reinterpret_cast<stack_frame*>(16), nullptr);
  EXPECT_EQ(cap.text(), "");
  cap.close();
}

TEST(CrashDiagnostics, ValidMemory) {
  int local = 0;
  static const char kReadOnly[] = "constant";
  long page = sysconf(_SC_PAGESIZE);
  // A PROT_NONE page is mapped but can be neither read nor written.
  void* none = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(none, MAP_FAILED);
  struct Case {
    const void* p;
    unsigned len;
    int r, w, expect;
  } cases[] = {
      {&local, sizeof local, 1, 1, 1}, {nullptr, 8, 0, 0, 0},  {nullptr, 0, 1, 1, 1},
      {kReadOnly, 4, 1, 0, 1},         {kReadOnly, 4, 0, 1, 0}, {none, 4, 0, 0, 1},
      {none, 4, 1, 0, 0},
  };
  // The cases show a range passes when it is mapped with the requested access. A null pointer with
  // length 8 fails, but length 0 passes; the read-only string passes a read and fails a write; the
  // PROT_NONE page passes only when no access is asked.
  for (const Case& c : cases)
    EXPECT_EQ(UTL_valid_memory(const_cast<void*>(c.p), c.len, c.r, c.w), c.expect)
        << c.p << " len " << c.len << " r" << c.r << " w" << c.w;
  munmap(none, page);
  // Once unmapped, the page fails even with no access asked, so r=0, w=0 still checks that the
  // range is mapped.
  EXPECT_EQ(UTL_valid_memory(none, 4, 0, 0), 0);
}

TEST(CrashDiagnostics, HexDumpRows) {
  Capture c;
  char five[] = {'A', 'b', '\n', '7', '\x7f'};
  // A row holds 16 bytes in groups of four, each group led by a space, then five spaces and the
  // characters in groups of four. '\n' and 0x7f print as '.', and a short row is padded so both
  // columns keep their width.
  dump_hex(c.f, five, 5);
  // Five hex pairs, eleven blank pairs (with the group blanks), five blanks, then the characters.
  EXPECT_EQ(c.text(), std::string(" 41620A37 7F") + std::string(6 + 1 + 8 + 1 + 8, ' ') + "     " +
                          "Ab.7 ." + std::string(3 + 1 + 4 + 1 + 4, ' ') + "\n");
  c.close();

  Capture two;
  char bytes[20];
  for (int i = 0; i < 20; ++i) bytes[i] = (char)('a' + i);
  // Twenty bytes make two rows, the second starting with bytes 17 to 20, 'q' to 't' (0x71 to
  // 0x74).
  dump_hex(two.f, bytes, 20);
  std::vector<std::string> lines = lines_of(two.text());
  two.close();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 61626364 65666768 696A6B6C 6D6E6F70     abcd efgh ijkl mnop");
  EXPECT_EQ(lines[1].substr(0, 10), " 71727374 ");

  Capture none;
  dump_hex(none.f, bytes, 0);
  EXPECT_EQ(none.text(), "");
  none.close();
}

// What a crash alert leaves in the current folder: a fresh memory report and an appended listing.
TEST(CrashDiagnostics, CrashAlertLeavesReportAndListing) {
  // Forked, not re-run: the child must see this run's temporary folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  std::string dir = make_temp_dir("crash");
  // This earlier text lets the test see that the listing is appended, not overwritten.
  write_text_file(dir + "/stack_crawl.txt", "earlier listing\n");
  // The child moves into the temporary folder so the alert writes its files there, then a t_crash
  // alert aborts with SIGABRT after printing its message.
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) == 0)
          RUVIDI_alert(0, "it broke", "", "", "", t_crash, "crash.cpp", 1);
      },
      ::testing::KilledBySignal(SIGABRT), "it broke");
  // MemoryLog.txt names the alert function and its code, while stack_crawl.txt keeps the earlier
  // text and adds a listing starting at "  0) ".
  std::string report = read_text_file(dir + "/MemoryLog.txt");
  EXPECT_NE(report.find("generated by: RUVIDI_alert (with code t_crash)."), std::string::npos);
  std::string listing = read_text_file(dir + "/stack_crawl.txt");
  EXPECT_EQ(listing.rfind("earlier listing\n  0) ", 0), 0u) << listing;
  EXPECT_NE(listing.find("RUVIDI_alert"), std::string::npos) << listing;
  run_command("rm -rf '" + dir + "'");
}
