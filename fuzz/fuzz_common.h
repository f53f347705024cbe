// Shared pieces of the fuzz programs: one private folder per process, writing an input to a file,
// and the alert replaced for the run.
//
// The fatal alert ends the real program on purpose (a damaged file it cannot go on without), so a
// fuzz run would stop at the first such input. Every fuzz program installs this alert sink
// (quiet_log): the alert comes here and returns, which is what the callers already do when the
// alert is raised off the main thread. A crash alert is a caller's error that outside input must
// never reach: it aborts so the fuzzer reports it.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/install_globals.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/url.h"
#include "shell/app.h"

inline void velorn_fuzz_alert(int, const std::string& l1, const std::string& l2,
                              const std::string& l3, const std::string& l4, int type,
                              const char* file, int line) {
  if (type == t_crash) {
    std::fprintf(stderr, "crash alert from %s:%d\n%s\n%s\n%s\n%s\n", file ? file : "", line,
                 l1.c_str(), l2.c_str(), l3.c_str(), l4.c_str());
    std::abort();
  }
}

namespace fuzz {

inline int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}
inline void remove_tree(const std::string& path) {
  nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

// This process's private folder (no final "/"), made on first use and removed at exit.
inline const std::string& temp_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/velorn-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    std::atexit([] { remove_tree(temp_dir()); });
    return std::string(tmpl);
  }();
  return dir;
}

inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The main log goes nowhere (the parsers log every faulty line), a page the program would open
// in the browser (a newer format, say) is only dropped, and alerts return (see above).
inline void quiet_log() {
  if (!alert_sink) alert_sink = velorn_fuzz_alert;
  if (!xer.is_open()) xer.open("/dev/null");
  if (!go_to_URL_opener) go_to_URL_opener = [](const std::string&) {};
}

// The program's start-up registrations (the preferences' bindings, the translator's label
// check, ...), so that a parser reads what the program's reads; the alert stays the fuzz sink.
inline void program_seams() {
  APP_install_seams();
  engine_install_seams();
  alert_sink = velorn_fuzz_alert;
}

}  // namespace fuzz
