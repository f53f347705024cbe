// Exception records.
#include "runtime/exce.h"

#include <utility>

#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"

exce_class::exce_class() : file("no exception"), line_num(0), severity(3) {}

exce_class::exce_class(std::string l1, std::string l2, std::string l3, std::string l4,
                       const char* f, int line, int sev)
    : line1(std::move(l1)),
      line2(std::move(l2)),
      line3(std::move(l3)),
      line4(std::move(l4)),
      file(f),
      line_num(line),
      severity(sev) {}

exce_class::exce_class(const exce_class& o)
    : line1(o.line1),
      line2(o.line2),
      line3(o.line3),
      line4(o.line4),
      file(o.file),
      line_num(o.line_num),
      severity(o.severity) {}

// Each member is copied on its own, so assigning a record to itself leaves it unchanged.
exce_class& exce_class::operator=(const exce_class& o) {
  line_num = o.line_num;
  file = o.file;
  severity = o.severity;
  line1 = o.line1;
  line2 = o.line2;
  line3 = o.line3;
  line4 = o.line4;
  return *this;
}

exce_class::~exce_class() {}

void exce_class::MakeFatal() { severity = 3; }

void exce_class::Report() {
  // Before the thread layer is set up, every thread takes the alert path below.
  if (THREAD_is_inited() && !THREAD_is_main_thread()) {
    xer << "EXCEPTION REPORTED FROM THREAD!!  File: " << (file ? file : "") << ", line " << line_num
        << ".\n"
        << line1 << "\n"
        << line2 << "\n"
        << line3 << "\n"
        << line4 << "\n";
    xer.flush();
    // The finish-up (preferences, windows, GL) belongs to the main thread: let it show the record
    // and end the program there.
    THREAD_queue_exception(*this);
    // An atomic store, so the main thread's reads of app_done do not race with this write;
    // relaxed, so it orders no other memory.
    __atomic_store_n(&app_done, 1, __ATOMIC_RELAXED);
    // Returning here leaves the alert, and the end of the program, to the main thread.
    return;
  }
  RUVIDI_alert(0, line1, line2, line3, line4, severity, file, line_num);
}

void exce_class::LogAndContinue() {
  // Only severity 0 is worded non-fatal; any other value is worded fatal.
  xer << "Logging " << (severity == 0 ? "non-fatal" : "fatal") << " Exception thrown from file: "
      << (file ? file : "") << ", line " << line_num << ".\n"
      << line1 << "\n"
      << line2 << "\n"
      << line3 << "\n"
      << line4 << "\n";
  // Flushed so the record reaches the file even if the program ends right afterwards.
  xer.flush();
}
