// exce_class: the one error record. It carries what an alert carries (four lines, the raising
// source file and line, and a severity that is an alert type: 1 warning, 2 fatal, 3 crash), so an
// error can be thrown, caught at a thread's entry, copied across threads and shown to the user on
// the main thread. It deliberately does not derive from std::exception.
#pragma once

#include <string>

class exce_class {
 public:
  std::string line1, line2, line3, line4;
  const char* file;  // string literal of the raising code, shared by all copies (not owned)
  int line_num;
  int severity;

  // Four empty lines, file "no exception", line 0, severity 3 (crash).
  exce_class();
  exce_class(std::string l1, std::string l2, std::string l3, std::string l4, const char* file,
             int line, int severity);
  exce_class(const exce_class& o);
  exce_class& operator=(const exce_class& o);
  // Virtual so that the main thread can delete a record taken from a queue through a plain pointer.
  virtual ~exce_class();

  // Makes the record a crash record (severity 3).
  void MakeFatal();

  // Reports the record. On the main thread (or before threading starts) it raises the alert with
  // the record's lines, severity, file and line: a warning returns after it is shown, fatal and
  // crash end the program. On any other thread it shows nothing: it logs an
  // "EXCEPTION REPORTED FROM THREAD!!" block, hands a copy to the main thread's queues and sets
  // app_done; the finish-up stays on the main thread, which owns windows, GL and preferences.
  void Report();

  // Writes the record to the main log and returns. Any thread (the log is not locked).
  void LogAndContinue();
};
