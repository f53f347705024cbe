// The main log (xer) sent to a file of a private folder for a test's life; text() gives what was
// written so far. The log is closed again when the capture goes.
#pragma once

#include <fstream>
#include <string>

#include "runtime/globals.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"

struct LogCapture {
  TempDir dir{"log"};
  std::string path = dir / "log.txt";
  LogCapture() {
    if (xer.is_open()) xer.close();
    xer.clear();
    xer.open(path, std::ios::out | std::ios::trunc);
  }
  ~LogCapture() {
    xer.close();
    xer.clear();
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string text() {
    xer.flush();
    return read_text_file(path);
  }
};
