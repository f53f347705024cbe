// The install directory file reader and the small queries on the install set.
//
// Sections: signatures and path checks; scenery tiles; install filter; read_directory.
#include "engine/install_set.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/stops.h"
#include "runtime/globals.h"
#include "shell/alert.h"
#include "wizard/stg.h"

const char* const sig_none = "NONE";
const char* const sig_gone = "GONE";

std::set<std::string> deleted_files;
int g_want_sim = 1;
int g_want_global = 1;

// ---------------------------------------------------------------- signatures and path checks

int install_sig_is_valid(const std::string& sig) {
  if (sig == sig_gone) return 1;
  if (sig.size() != 32) return 0;
  for (char c : sig)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  return 1;
}

int install_path_is_safe(const std::string& rel, int folder_ok) {
  if (rel.empty()) return 0;
  if (rel[0] == '/') return 0;
  if (rel.find('\\') != std::string::npos) return 0;
  if (rel.find('\0') != std::string::npos) return 0;
  std::string body = rel;
  if (folder_ok && body.back() == '/') body.pop_back();
  // Every component between the "/" separators must name something below the copy.
  size_t start = 0;
  for (;;) {
    size_t slash = body.find('/', start);
    std::string part = body.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    if (part.empty() || part == "." || part == "..") return 0;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return 1;
}

int path_has_no_file(std::string path) { return !path.empty() && path.back() == '/' ? 1 : 0; }

// ---------------------------------------------------------------- scenery tiles

namespace {

bool ends_with_nocase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i], b = tail[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// A signed decimal of at most nine characters after the sign; anything else is -1. A sign inside
// the digits counts as the digit value +1 or -1 at its place, as the tile names were always read.
int tile_number(const std::string& t) {
  if (t.empty()) return -1;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return -1;
  int neg = 0;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    i = 1;
  }
  size_t len = t.size() - i;
  if (len < 1 || len > 9) return -1;
  int v = 0;
  for (; i < t.size(); ++i) {
    int d = t[i] == '+' ? 1 : t[i] == '-' ? -1 : t[i] - '0';
    v = v * 10 + d;
  }
  return neg ? -v : v;
}

}  // namespace

int is_global_scenery_f(const char* path) {
  if (!path) return 0;
  std::string p(path);
  if (p.find("Global Scenery/") == std::string::npos &&
      p.find("/-global overlays-/") == std::string::npos &&
      p.find("/-global terrain-/") == std::string::npos &&
      p.find("/default scenery/DSF 820") == std::string::npos)
    return 0;
  return p.size() > 4 && ends_with_nocase(p, ".dsf") ? 1 : 0;
}

int find_sector(int* lon, int* lat, std::string path) {
  // The name after the last "/"; a "/" in the last place is stepped over when looking for it.
  std::string name = path;
  if (path.size() > 1) {
    size_t slash = path.find_last_of('/', path.size() - 2);
    if (slash != std::string::npos) name = path.substr(slash + 1);
  }
  int la = (tile_number(name.substr(0, 3)) + 90) / 10;
  int lo = (tile_number(name.size() > 3 ? name.substr(3, 4) : std::string()) + 180) / 10;
  *lat = la;
  *lon = lo;
  return la >= 0 && la < TILE_LAT && lo >= 0 && lo < TILE_LON ? 1 : 0;
}

std::string suffix_for_file(int h) {
  const file_version_struct& v = sim_info[h].back();
  return v.path.find("Global Scenery") != std::string::npos ? std::string() : std::string(".zip");
}

// ---------------------------------------------------------------- install filter

void set_install_filter(int want_sim, int want_global) {
  g_want_sim = want_sim;
  g_want_global = want_global;
}

int want_this_f(int h, int vi) {
  const file_version_struct& v = sim_info[h][vi];
  if (v.global_scenery ? !g_want_global : !g_want_sim) return 0;
  int os = stg.target_os;
  return v.platform == os || v.platform == plat_all || (v.platform == plat_linux_lib && os == plat_linux)
             ? 1
             : 0;
}

// ---------------------------------------------------------------- read_directory

namespace {

// A scan cursor over the file's bytes with the text rules of the program's data files: blanks
// are space and tab; CR, LF and NUL end a line.
struct dir_scan {
  const char* begin;
  const char* cur;
  const char* end;

  static bool blank(char c) { return c == ' ' || c == '\t'; }
  static bool eol(char c) { return c == '\r' || c == '\n' || c == '\0'; }
  static bool sep(char c) { return blank(c) || eol(c); }

  void skip_blanks() {
    while (cur < end && blank(*cur)) ++cur;
  }
  void skip_seps() {
    while (cur < end && sep(*cur)) ++cur;
  }
  // The word followed by a blank on the same line; the cursor stays after the word on a match.
  bool match(const char* word) {
    skip_blanks();
    const char* p = cur;
    const char* q = cur;
    for (const char* w = word; *w; ++w, ++q)
      if (q >= end || *q != *w) return false;
    if (q < end && blank(*q)) {
      cur = q;
      return true;
    }
    cur = p;
    return false;
  }
  std::string word() {
    skip_blanks();
    const char* s = cur;
    while (cur < end && !sep(*cur)) ++cur;
    return std::string(s, cur);
  }
  // The rest of the line (trailing blanks kept), then on to the next non-empty line.
  std::string rest_of_line() {
    skip_blanks();
    const char* s = cur;
    while (cur < end && !eol(*cur)) ++cur;
    std::string out(s, cur);
    skip_seps();
    return out;
  }
  int number() {
    int sign = 1;
    skip_blanks();
    if (cur < end && *cur == '-') {
      ++cur;
      sign = -1;
    }
    if (cur < end && *cur == '+') {
      ++cur;
      sign = 1;
    }
    if (cur >= end || blank(*cur)) return 0;
    long long v = 0;
    while (cur < end && !eol(*cur)) {
      v = v * 10 + (*cur - '0');
      if (v > 0x7fffffffLL || v < -0x7fffffffLL) v = 0x7fffffffLL;  // keep malformed text defined
      ++cur;
      if (cur >= end || blank(*cur)) break;
    }
    return int(sign * v);
  }
  int line_num() const {
    int lf = 1, cr = 1;
    for (const char* p = begin; p < cur; ++p) {
      if (*p == '\n') ++lf;
      if (*p == '\r') ++cr;
    }
    return lf > cr ? lf : cr;
  }
};

// The standard text header with version 1000 and the keyword "INSTALLER"; on success the cursor
// is on the first byte of the body.
bool check_installer_header(dir_scan& s) {
  if (s.begin == s.end) return false;
  s.cur = s.begin;
  if (s.end - s.cur > 3 && (unsigned char)s.cur[0] == 0xEF && (unsigned char)s.cur[1] == 0xBB &&
      (unsigned char)s.cur[2] == 0xBF)
    s.cur += 3;
  char letter = s.cur < s.end ? *s.cur++ : 0;
  while (s.cur < s.end && !dir_scan::eol(*s.cur)) ++s.cur;
  s.skip_seps();
  if (letter != 'A' && letter != 'I') return false;
  int version = s.number();
  s.skip_blanks();
  while (s.cur < s.end && !dir_scan::eol(*s.cur)) ++s.cur;
  s.skip_seps();
  if (version != 1000) return false;
  s.skip_blanks();
  static const char kw[] = "INSTALLER";
  const char* q = s.cur;
  for (const char* w = kw; *w; ++w, ++q)
    if (q >= s.end || *q != *w) return false;
  if (q < s.end && !dir_scan::sep(*q)) return false;
  s.cur = q;
  while (s.cur < s.end && !dir_scan::eol(*s.cur)) ++s.cur;
  s.skip_seps();
  return true;
}

void log_refused_line(const std::string& path, const dir_scan& s, const char* why,
                      const std::string& text) {
  xer << "read_directory: " << why << " in " << path << " line " << s.line_num() << ": " << text
      << "\n";
  xer.flush();
}

// Reads the body of a directory file into sim_info. False when a line is refused.
bool read_body(dir_scan& s, const std::string& file_path) {
  std::string prefix, prev_path;
  int disk = 0;
  while (s.cur < s.end) {
    if (s.match("DIR")) {
      int line = s.line_num();
      prefix = s.rest_of_line();
      if (!prefix.empty() && !install_path_is_safe(prefix, 1)) {
        xer << "read_directory: folder outside the copy in " << file_path << " line " << line
            << ": " << prefix << "\n";
        xer.flush();
        return false;
      }
    } else if (s.match("DISK")) {
      disk = s.number();
      s.rest_of_line();
    } else if (s.match("FILE")) {
      file_version_struct v;
      s.number();  // always 0
      v.platform = s.number();
      if (v.platform < 0) v.platform = 0;
      if (v.platform > 6) v.platform = 6;
      v.version = s.number();
      v.zip_kb = float(s.number());
      v.raw_kb = float(s.number());
      v.sig_want = s.word();
      dir_scan at_line = s;
      std::string name = s.rest_of_line();
      v.disk = disk;
      if (name.find("Earth Orbit Textures") != std::string::npos) continue;
      v.path = prefix + name;
      if (v.path.empty() || v.path.back() == '/') {
        RUVIDI_alert(0, "I am reading the directory text file and found a path that has no file!",
                     "This is impossible to download or delete!", "It is:", v.path, t_fatal,
                     __FILE__, __LINE__);
        return false;
      }
      if (!install_path_is_safe(v.path, 0)) {
        log_refused_line(file_path, at_line, "file outside the copy", v.path);
        return false;
      }
      if (!install_sig_is_valid(v.sig_want)) {
        log_refused_line(file_path, at_line, "malformed signature", v.sig_want + " " + v.path);
        return false;
      }
      v.global_scenery = is_global_scenery_f(v.path.c_str());
      if (v.global_scenery && !find_sector(&v.tile_lon, &v.tile_lat, v.path)) {
        v.global_scenery = 0;
        v.tile_lon = v.tile_lat = 0;
      }
      if (sim_info.empty() || v.path != prev_path) sim_info.emplace_back();
      prev_path = v.path;
      sim_info.back().push_back(std::move(v));
    } else {
      s.rest_of_line();
    }
  }
  return true;
}

}  // namespace

int read_directory(const std::string& path, std::string /*status*/) {
  deleted_files.clear();
  stg.download_kb = 0;
  stg.disk_kb = 0;
  stg.files_to_add = 0;
  stg.files_to_remove = 0;
  sim_info.clear();

  std::ifstream in(path, std::ios::binary);
  if (path.empty() || path.back() == '/' || !in) {
    RUVIDI_alert(0, "I tried to read a directory file that does not exist!", "The file is:", path,
                 "", t_fatal, __FILE__, __LINE__);
    return 2;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string bytes = buf.str();
  dir_scan s{bytes.data(), bytes.data(), bytes.data() + bytes.size()};

  if (!check_installer_header(s)) {
    new_format(path);
    return 2;
  }
  if (!read_body(s, path)) {
    sim_info.clear();
    return 2;
  }

  int scenery = 0, other = 0;
  std::memset(stg.have_tiles, 0, sizeof(stg.have_tiles));
  for (const file_history_struct& h : sim_info) {
    const file_version_struct& v = h.back();
    if (v.global_scenery) {
      stg.have_tiles[v.tile_lon][v.tile_lat] = 1;
      ++scenery;
    } else {
      ++other;
    }
  }
  stg.has_scenery = scenery > 0;
  stg.has_sim_files = other > 0;
  return 3;
}
