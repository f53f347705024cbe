// What the log header says about the machine: the kernel release and the processor line.
#pragma once

#include <string>

struct PLAT_sys_info {
  std::string os_release;  // uname's release ("6.1.0-18-amd64"); "?" when uname fails
  std::string machine;     // uname's machine ("x86_64"); "?" when unknown
  std::string cpu_model;   // /proc/cpuinfo's "model name" (or "Processor"/"cpu"); "" when absent
  int cpu_mhz = -1;        // /proc/cpuinfo's "cpu MHz", whole; -1 when absent
  int bus_mhz = -1;        // not known on Linux: -1
  long ram_mb = -1;        // physical memory from sysconf, MiB; -1 when unknown
  int processors = 0;      // online processors from sysconf
};

// Reads the machine's facts. Any thread.
PLAT_sys_info PLAT_get_sys_info();

// The parts of a /proc/cpuinfo text that the header uses (model name, MHz of the first
// processor). Exposed for tests.
void PLAT_parse_cpuinfo(const std::string& text, PLAT_sys_info* info);
