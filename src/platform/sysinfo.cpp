// The machine facts of the log header, from uname, /proc/cpuinfo and sysconf.
#include "platform/sysinfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Strips spaces and tabs from the front, and spaces, tabs and carriage returns from the end, so
// "model name\t" becomes "model name"; a text of only blanks gives "".
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

// Fills only fields that are still unset (cpu_model empty, cpu_mhz negative), so the caller passes
// a fresh PLAT_sys_info and the first processor block wins.
void PLAT_parse_cpuinfo(const std::string& text, PLAT_sys_info* info) {
  std::istringstream in(text);
  std::string line;
  std::string fallback_name;
  while (std::getline(in, line)) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = trim(line.substr(0, colon));
    const std::string val = trim(line.substr(colon + 1));
    // Only the first processor's entries count; later blocks repeat them.
    if (key == "model name" && info->cpu_model.empty()) {
      info->cpu_model = val;
    } else if ((key == "Processor" || key == "cpu" || key == "uarch") && fallback_name.empty()) {
      fallback_name = val;
    } else if (key == "cpu MHz" && info->cpu_mhz < 0) {
      char* end = nullptr;
      double mhz = std::strtod(val.c_str(), &end);
      // Rounds to the nearest whole MHz: "2893.6" gives 2894; text that does not parse, or a value
      // of zero, leaves -1.
      if (end != val.c_str() && mhz > 0) info->cpu_mhz = int(mhz + 0.5);
    }
  }
  // The fallback names the processor only when no block had a "model name" line anywhere in the
  // text.
  if (info->cpu_model.empty()) info->cpu_model = fallback_name;
}

PLAT_sys_info PLAT_get_sys_info() {
  PLAT_sys_info info;
  struct utsname u;
  if (uname(&u) == 0) {
    info.os_release = u.release;
    info.machine = u.machine;
  } else {
    info.os_release = "?";
    info.machine = "?";
  }
  // An unreadable /proc/cpuinfo leaves cpu_model "" and cpu_mhz -1.
  std::ifstream f("/proc/cpuinfo");
  if (f) {
    std::stringstream ss;
    ss << f.rdbuf();
    PLAT_parse_cpuinfo(ss.str(), &info);
  }
  long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  // The product is taken in long long so a 32-bit long cannot overflow: 4000000 pages of 4096
  // bytes give 16384000000 bytes, 15625 MiB.
  if (pages > 0 && page > 0) info.ram_mb = long((long long)pages * page / (1024 * 1024));
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  info.processors = n > 0 ? int(n) : 0;
  return info;
}
