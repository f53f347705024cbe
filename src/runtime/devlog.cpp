// The developer log.
#include "runtime/devlog.h"

#include <cstdarg>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <mutex>

#include "runtime/globals.h"

// Indexed by priority; velorn_log_write maps any value outside 0..3 to 0, so the index stays in
// bounds.
const char* const velorn_log_priority_text[4] = {"D/", "I/", "W/", "E/"};

// Formatted lines, oldest first; the vector only grows until velorn_log_stop clears it.
std::vector<std::string> gVecDebugLog;

namespace {
// Guards gVecDebugLog. Held only while the vector changes or is read, never while a caller's
// message is formatted.
std::mutex gDebugLogLock;

// t0 is set on the first call, which therefore returns 0; later calls measure from that moment.
double monotonic_seconds() {
  static const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double now_seconds() {
  return velorn_log_time_source ? velorn_log_time_source() : monotonic_seconds();
}
}  // namespace

std::function<double()> velorn_log_time_source;

// With no time source set, this first read fixes t0, so stamps count from start-up rather than
// from the first write.
void velorn_log_start() { (void)now_seconds(); }

void velorn_log_write(velorn_log_priority p, const char* tag, const char* fmt, ...) {
  double t = now_seconds();
  // Also catches NaN, for which every comparison is false; negative or NaN times print as 0.
  if (!(t >= 0)) t = 0;
  // Example: t = 3725.5 gives hrs 1, mins 2, secs 5.5, printed "1:02:05.500".
  const int hrs = (int)(t / 3600.0);
  const int mins = (int)((t - hrs * 3600.0) / 60.0);
  const double secs = t - hrs * 3600.0 - mins * 60.0;
  const int pi = (p >= 0 && p <= 3) ? (int)p : 0;

  char buf[4096];
  int len = std::snprintf(buf, sizeof buf, "%d:%02d:%06.3f %s%s: ", hrs, mins, secs,
                          velorn_log_priority_text[pi], tag ? tag : "");
  if (len < 0) len = 0;
  // snprintf returns the length it wanted, which can exceed the buffer for a very long tag; the
  // message is then skipped.
  if (len < (int)sizeof buf - 1 && fmt) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf + len, sizeof buf - (size_t)len, fmt, ap);
    va_end(ap);
  }
  // Locked only after formatting, so a slow format never blocks other writers.
  std::lock_guard<std::mutex> lk(gDebugLogLock);
  gVecDebugLog.emplace_back(buf);
}

void velorn_dump_log_to_disk() {
  // Held for the whole dump so no line is appended halfway through.
  std::lock_guard<std::mutex> lk(gDebugLogLock);
  xer << "\n\n----------------DEVELOPER LOG STARTS HERE----------------\n\n";
  for (const std::string& line : gVecDebugLog) xer << line << "\n";
}

void velorn_log_stop() {
  std::lock_guard<std::mutex> lk(gDebugLogLock);
  gVecDebugLog.clear();
}

std::vector<std::string> velorn_log_lines() {
  std::lock_guard<std::mutex> lk(gDebugLogLock);
  return gVecDebugLog;
}
