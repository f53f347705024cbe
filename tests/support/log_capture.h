// The main log (xer) sent to a file for a test's life: to a file of a private folder, to a file
// the test names, or to /dev/null where only the program's behaviour matters. text() gives what
// was written so far. When the capture goes, the log is closed and its stream state and format
// flags are as they were before.
#pragma once

#include <fstream>
#include <ios>
#include <memory>
#include <string>

#include "runtime/globals.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"

class LogCapture {
 public:
  // To log.txt in a private folder of its own.
  LogCapture() : dir_(new TempDir("log")) { open(*dir_ / "log.txt", std::ios::out | std::ios::trunc); }
  // To `path` ("/dev/null" throws everything away); `mode` adds std::ios::app to keep what the
  // file holds (a log shared with a child process, say).
  explicit LogCapture(const std::string& path,
                      std::ios::openmode mode = std::ios::out | std::ios::trunc) {
    open(path, mode);
  }
  ~LogCapture() {
    xer.close();
    xer.clear();
    xer.flags(flags_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& path() const { return path_; }
  std::string text() {
    xer.flush();
    return read_text_file(path_);
  }

 private:
  void open(const std::string& path, std::ios::openmode mode) {
    path_ = path;
    flags_ = xer.flags();
    if (xer.is_open()) xer.close();
    xer.clear();
    xer.open(path_, mode);
  }

  std::unique_ptr<TempDir> dir_;
  std::string path_;
  std::ios::fmtflags flags_{};
};
