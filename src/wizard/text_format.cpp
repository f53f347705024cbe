// Sizes, rates and times as the wizard shows them, and the disk-space panel.
#include "wizard/text_format.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/sizes.h"
#include "files/file_ops.h"
#include "runtime/string_sub.h"
#include "runtime/translate.h"
#include "widgets/widgets.h"
#include "wizard/install_globals.h"
#include "wizard/stg.h"

namespace {
// The override applies only after get_free_space succeeded and only when the whole value parses as
// a decimal number: "5000" sets 5000 free bytes, while "5k" or "" leave the real figure; the total
// is never replaced here.
int default_space(const std::string& path, uint64_t* total, uint64_t* free_bytes) {
  int e = get_free_space(path, total, free_bytes);
  if (e) return e;
  if (const char* f = std::getenv("VELORN_TEST_FREE_BYTES")) {
    char* stop = nullptr;
    unsigned long long v = std::strtoull(f, &stop, 10);
    if (stop != f && *stop == 0) *free_bytes = v;
  }
  return 0;
}
}  // namespace

std::function<int(const std::string&, uint64_t*, uint64_t*)> disk_space_source = default_space;

// Inside the range the cast truncates toward zero: 3.9 gives 3 and -3.9 gives -3.
int wiz_saturated_int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= (double)INT_MAX) return INT_MAX;
  if (v <= (double)INT_MIN) return INT_MIN;
  return (int)v;
}

// Worked values: 1500 kb gives "1 MB" (1500 / 1024 rounds to 1), 2,000,000 kb gives "1.9 GB", and
// exactly 1024 kb is still "1024 KB".
std::string size_string(float kb) {
  char buf[256];
  if (kb > 1024000.0f)
    std::snprintf(buf, sizeof buf, "%.1f GB", kb / 1048576.0f);
  else if (kb > 1024.0f)
    std::snprintf(buf, sizeof buf, "%.0f MB", kb / 1024.0f);
  else
    std::snprintf(buf, sizeof buf, "%.0f KB", kb);
  return buf;
}

std::string int_str(int v) { return std::to_string(v); }

// The float is promoted to double, so fmt must hold exactly one conversion that takes a double,
// such as "%.2f".
std::string flt_str(const char* fmt, float v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, (double)v);
  return buf;
}

// The same truncated count picks the plural form and fills the text: 1.7 kb/s shows "1
// kilobyte/second".
std::string rate_str(float kb_per_sec) {
  int n = wiz_saturated_int(kb_per_sec);
  return UTL_string_sub(
      UTL_translate_plural(n, "%1:rate% kilobyte/second", "%1:rate% kilobytes/second"),
      int_str(n));
}

// Examples: 90 s gives "90 seconds", 150 s gives 2.5 truncated to "2 minutes", and 7200 s gives "2
// hours".
std::string get_time_str_one_unit(float s) {
  if (s < 120.0f) {
    int n = wiz_saturated_int(s);
    return UTL_string_sub(UTL_translate_plural(n, "%1:seconds% second", "%1:seconds% seconds"),
                          int_str(n));
  }
  if (s < 7200.0f) {
    int n = wiz_saturated_int(s / 60.0);
    return UTL_string_sub(UTL_translate_plural(n, "%1:minutes% minute", "%1:minutes% minutes"),
                          int_str(n));
  }
  int n = wiz_saturated_int((double)s / 3600.0);  // also NaN and infinity
  return UTL_string_sub(UTL_translate_plural(n, "%1:hours% hour", "%1:hours% hours"), int_str(n));
}

bool disk_space_text(uint64_t total_bytes, uint64_t free_bytes, float need_kb,
                     const std::string& enough, const std::string& not_enough, std::string* text) {
  // Bytes are divided by 1000 as integers before the conversion, so the remainder is dropped:
  // 1,999 free bytes count as 1 kb.
  const float total = (float)(total_bytes / 1000), free_kb = (float)(free_bytes / 1000);
  // Exactly the space needed is enough: the text and the result must agree.
  const bool fits = free_kb >= need_kb;
  if (text)
    *text = UTL_string_sub(
        UTL_translate_string("Disk size: %1:total disk space%\nFree disk space: %2:free disk "
                             "space%\nDisk space needed to install: %3:required disk "
                             "space%\n\n%4:status message%"),
        size_string(total), size_string(free_kb), size_string(need_kb), fits ? enough : not_enough);
  return fits;
}

bool UTIL_disk_space(const std::string& enough, const std::string& not_enough) {
  uint64_t total = 0, free_bytes = 0;
  // An unset source counts the same as a failed read: true, with nothing drawn.
  if (!disk_space_source || disk_space_source(dest_dir_path, &total, &free_bytes) != 0) return true;
  std::string text;
  // The archives in flight take room on the copy's disk too, beside the installed files.
  bool fits = disk_space_text(total, free_bytes, disk_kb_needed(), enough, not_enough, &text);
  OGL_string(54, 220, 130, text, 560, 0, 0);
  return fits;
}
