// The mapped file reader: opening, mapping and closing views.
#include "files/xmap.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "files/paths.h"
#include "files/xmap_log.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/resource.h"

// At zero, offsets are used as given. Otherwise retry rounds each offset down to a multiple of it.
int xmap_class::granularity = 0;

namespace {
const char* const kSource = "GVutils/OOPS/xmap";
// Stands for the bytes of an empty view: non-null, equal to end, never read.
const char kEmptyView[1] = {0};
}  // namespace

// A single function-local mutex serves every reader's log writes; it is built on first use.
std::mutex& xmap_log_lock() {
  static std::mutex m;
  return m;
}

xmap_class::xmap_class(const std::string& p, int64_t offset, int64_t length) {
  if (!p.empty()) begin = retry(p, offset, length);
}

xmap_class::~xmap_class() { close(); }

void xmap_class::set_granularity(int g) { granularity = g; }

const char* xmap_class::retry(const std::string& given, int64_t offset, int64_t length) {
  // The mapping starts at the offset rounded down and grows by the remainder g. With granularity
  // 4096, offset 5000 and length 100, o is 4096 and g is 904; 1004 bytes are mapped and the cursor
  // starts at begin + 904.
  int64_t g = granularity ? offset % granularity : 0;
  int64_t o = offset - g;
  int64_t n = length ? length + g : 0;

  path = given;
  std::string c = given;
  bool resource = UTL_path_is_resource(c);

  // Only relative paths that are not resources are checked: a path holding the application path, a
  // backslash or a colon raises the crash alert.
  if (!resource && !is_path_full(given)) {
    if (!app_path.empty() && app_path.size() <= given.size() &&
        given.find(app_path) != std::string::npos)
      RUVIDI_alert(0, "retry: We are getting a file string that is not V-System relative!",
                   "This is illegal! All paths must be V-System relative!",
                   "The path in question is:", given, t_crash, kSource, 165);
    for (char ch : given)
      if (ch == '\\' || ch == ':')
        RUVIDI_alert(0, "OOPS!", "I got a bad dirchar! I only want '/'!",
                     "The path in question is:", given, t_crash, kSource, 171);
  }

  // The old view closes only after the checks. `path` already holds the new name, so a failed open
  // leaves a closed reader that reports the path asked for.
  close();

  if (resource)
    c = UTL_resource_get_file(c);
  else
    set_path_to_full(c);

  // An empty resolved path, a failed open or a folder returns null, with the reader closed and no
  // descriptor kept.
  if (c.empty()) return nullptr;
  int fd = open(c.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // A folder opens read-only on Linux but has no bytes to map: it counts as unreadable.
    ::close(fd);
    return nullptr;
  }
  descriptor = fd;

  // Length 0 means up to the end of the file. An offset at or past the end gives n below 1, which
  // is logged and then served as the empty view.
  if (n == 0) {
    n = static_cast<int64_t>(st.st_size) - o;
    if (n < 1) {
      std::lock_guard<std::mutex> lock(xmap_log_lock());
      xer << "Warning: remaining file space is " << n << " and offset is " << o << " for file "
          << c << "\n";
    }
  }

  if (n > 0) {
    void* m = mmap(nullptr, static_cast<size_t>(n), PROT_READ, MAP_PRIVATE, fd, o);
    if (m == MAP_FAILED) {
      int err = errno;
      {
        std::lock_guard<std::mutex> lock(xmap_log_lock());
        xer << "Mem file error.  Err=" << err << ", file=" << c << "\n";
      }
      if (err == ENOMEM) {
        char num[64];
        snprintf(num, sizeof num, "errno=%f", static_cast<double>(err));
        RUVIDI_alert(0, "Xmapped out of memory", "c_path=", c, num, t_crash, kSource, 238);
      }
      ::close(fd);
      descriptor = -1;
      return nullptr;
    }
    if (m == nullptr)
      RUVIDI_alert(0, "Xmapped file ran out of memory", "", "", "", t_crash, kSource, 232);
    begin = static_cast<const char*>(m);
    end = begin + n;
  } else {
    begin = end = kEmptyView;
  }
  // For the empty view n is not above 0, so the cursor stays at begin.
  cursor = begin + ((n > 0 && g <= n) ? g : 0);
  return begin;
}

// A borrowed view is never released. Otherwise a view with a descriptor is unmapped and one
// without is freed; the empty view owns no memory and is skipped in both cases.
void xmap_class::close() {
  if (borrowed == 0 && begin != nullptr) {
    if (descriptor != -1) {
      if (begin != kEmptyView && end > begin)
        munmap(const_cast<char*>(begin), static_cast<size_t>(end - begin));
    } else if (begin != kEmptyView) {
      free(const_cast<char*>(begin));
    }
  }
  if (descriptor != -1) ::close(descriptor);
  begin = cursor = end = nullptr;
  descriptor = -1;
  borrowed = 0;
}

void xmap_class::read_n_rev(void* destination, long count) {
  if (count < 0 || cursor == nullptr || count > end - cursor)
    RUVIDI_alert(0, "Invalid read_n_rev read!", "", "", "", t_crash, kSource, 84);
  memcpy(destination, cursor, static_cast<size_t>(count));
  cursor += count;
  // Only whole 4-byte groups are reversed, and a trailing 1..3 bytes stay as read. Six bytes 01 02
  // 03 04 05 06 become 04 03 02 01 05 06.
  if (swapped == 1) {
    unsigned char* b = static_cast<unsigned char*>(destination);
    for (long i = 0; i + 4 <= count; i += 4) {
      unsigned char t0 = b[i], t1 = b[i + 1];
      b[i] = b[i + 3];
      b[i + 1] = b[i + 2];
      b[i + 2] = t1;
      b[i + 3] = t0;
    }
  }
}
