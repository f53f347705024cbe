// The developer log: time-stamped lines with a priority and a tag, kept in memory apart from the
// main log and copied into it on request. Any thread may write; dumping writes to xer and so
// runs on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum velorn_log_priority {
  velorn_log_debug = 0,
  velorn_log_info = 1,
  velorn_log_warning = 2,
  velorn_log_error = 3,
};
extern const char* const velorn_log_priority_text[4];  // "D/", "I/", "W/", "E/"

// Prepares the lock. Main thread, once, before any other call.
void velorn_log_start();

// Appends "h:mm:ss.sss P/tag: message" (printf-style message; a line is cut at 4095 bytes).
// Any thread.
void velorn_log_write(velorn_log_priority p, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Writes the banner and every line, oldest first, to xer; the lines stay. Main thread.
void velorn_dump_log_to_disk();

// Removes every line; the log stays usable. Any thread.
void velorn_log_stop();

// A copy of the lines, oldest first (for tests and diagnostics). Any thread.
std::vector<std::string> velorn_log_lines();

// Where the time stamps come from: asked for the seconds of elapsed real time at each line.
// Empty: a monotonic clock read from the first use of the log. Tests put in their own clock and
// empty it again; set it on the main thread, before other threads write.
extern std::function<double()> velorn_log_time_source;
