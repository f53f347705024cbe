// The install directory file reader and the small queries on the install set.
//
// Sections: signatures and path checks; scenery tiles; install filter; read_directory.
#include "engine/install_set.h"

#include <cstring>

#include "engine/stg.h"
#include "engine/stops.h"
#include "files/xmap.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/str_utils.h"

const char* const sig_none = "NONE";
const char* const sig_gone = "GONE";

std::set<std::string> deleted_files;
int g_want_sim = 1;
int g_want_global = 1;

// ---------------------------------------------------------------- signatures and path checks

int install_sig_is_valid(const std::string& sig) {
  // The comparison is on the text, not the pointer, and "GONE" is let through before the length
  // test because it has 4 characters rather than 32.
  if (sig == sig_gone) return 1;
  if (sig.size() != 32) return 0;
  // Only lowercase digits pass, so a digest written in capitals is refused even though it is valid
  // hex.
  for (char c : sig)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  return 1;
}

int install_path_is_safe(const std::string& rel, int folder_ok) {
  if (rel.empty()) return 0;
  if (rel[0] == '/') return 0;
  if (rel.find('\\') != std::string::npos) return 0;
  // An embedded NUL would cut the path short once it is used as a C string, so the text checked
  // here and the name actually opened could differ.
  if (rel.find('\0') != std::string::npos) return 0;
  std::string body = rel;
  // Only one final "/" is taken off: "a/b//" with folder_ok leaves "a/b/", whose last part is
  // empty, so it is refused.
  if (folder_ok && body.back() == '/') body.pop_back();
  // Every component between the "/" separators must name something below the copy.
  size_t start = 0;
  for (;;) {
    size_t slash = body.find('/', start);
    std::string part = body.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    // A leading, doubled or (without folder_ok) final "/" shows up here as an empty part; "a//b"
    // gives "a", then "", and is refused.
    if (part.empty() || part == "." || part == "..") return 0;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return 1;
}

int path_has_no_file(std::string path) { return !path.empty() && path.back() == '/' ? 1 : 0; }

// ---------------------------------------------------------------- scenery tiles

namespace {

// Folds ASCII capitals only; the folder tests in is_global_scenery_f stay case-sensitive while the
// ".dsf" ending is matched in any case.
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
    // Starting the search one place before the end skips a final "/", so "x/+10+025.dsf/" still
    // yields the name "+10+025.dsf/".
    size_t slash = path.find_last_of('/', path.size() - 2);
    if (slash != std::string::npos) name = path.substr(slash + 1);
  }
  // For "-11+025.dsf": lat (-11 + 90) / 10 = 7, and lon (25 + 180) / 10 = 20, from the 4
  // characters after the first 3.
  int la = (str_to_int(name.substr(0, 3)) + 90) / 10;
  int lo = (str_to_int(name.size() > 3 ? name.substr(3, 4) : std::string()) + 180) / 10;
  *lat = la;
  *lon = lo;
  return la >= 0 && la < TILE_LAT && lo >= 0 && lo < TILE_LON ? 1 : 0;
}

std::string suffix_for_file(int h) {
  const file_version_struct& v = sim_info[h].back();
  // Only the current version's path decides; older versions under another name do not count.
  return v.path.find("Global Scenery") != std::string::npos ? std::string() : std::string(".zip");
}

// ---------------------------------------------------------------- install filter

void set_install_filter(int want_sim, int want_global) {
  // The update screen sets the same filter on every frame while checksum workers read it: only
  // a real change writes, so repeating the setting is no write at all.
  if (g_want_sim != want_sim) g_want_sim = want_sim;
  if (g_want_global != want_global) g_want_global = want_global;
}

int want_this_f(int h, int vi) {
  const file_version_struct& v = sim_info[h][vi];
  // A tile whose sector fell outside the grid had global_scenery cleared in read_body, so it
  // follows g_want_sim like any simulator file.
  if (v.global_scenery ? !g_want_global : !g_want_sim) return 0;
  int os = stg.target_os;
  // A Linux library (6) is wanted on a plat_linux target as well as on a target of 6; plat_all
  // files are wanted on every target.
  return v.platform == os || v.platform == plat_all || (v.platform == plat_linux_lib && os == plat_linux)
             ? 1
             : 0;
}

// ---------------------------------------------------------------- read_directory

namespace {

// Logs a refused line: the reason with the offending text, then the file, line number and line.
void log_refused_line(const xmap_class& m, const char* why, const std::string& text) {
  xer << "read_directory: " << why << ": " << text << "\n";
  m.TXT_xer_line();
}

// Reads the body of a directory file into sim_info. False when a line is refused.
bool read_body(xmap_class& m) {
  // prefix holds the last DIR folder for every later FILE line; prev_path decides whether a FILE
  // line extends the current history.
  std::string prefix, prev_path;
  int disk = 0;
  while (m.cursor < m.end) {
    if (m.TXT_str_scan_match("DIR", 0, 0)) {
      const char* line = m.cursor;
      m.TXT_str_scan_eoln(&prefix);
      if (!prefix.empty() && !install_path_is_safe(prefix, 1)) {
        // Rewinding to where the line's text began lets log_refused_line show this line rather
        // than the one after it.
        m.cursor = line;
        log_refused_line(m, "folder outside the copy", prefix);
        return false;
      }
    } else if (m.TXT_str_scan_match("DISK", 0, 0)) {
      // Every following FILE line gets this disc number until the next DISK line.
      disk = m.TXT_int_scan();
      m.TXT_str_scan_eoln(nullptr);
    } else if (m.TXT_str_scan_match("FILE", 0, 0)) {
      file_version_struct v;
      m.TXT_int_scan();  // always 0
      v.platform = m.TXT_int_scan();
      // Out-of-range codes are clamped: 9 becomes 6, a Linux library, and -1 becomes 0, every
      // platform.
      if (v.platform < 0) v.platform = 0;
      if (v.platform > 6) v.platform = 6;
      v.version = m.TXT_int_scan();
      v.zip_kb = float(m.TXT_int_scan());
      v.raw_kb = float(m.TXT_int_scan());
      m.TXT_str_scan_space(&v.sig_want);
      const char* line = m.cursor;
      std::string name;
      m.TXT_str_scan_eoln(&name);
      v.disk = disk;
      // The whole line has already been read, so skipping here drops the entry without any of the
      // checks below.
      if (name.find("Earth Orbit Textures") != std::string::npos) continue;
      v.path = prefix + name;
      // The name was empty, so the path is just the DIR prefix, which is empty or ends in "/".
      if (v.path.empty() || v.path.back() == '/') {
        RUVIDI_alert(0, "I am reading the directory text file and found a path that has no file!",
                     "This is impossible to download or delete!", "It is:", v.path, t_fatal,
                     __FILE__, __LINE__);
        return false;
      }
      if (!install_path_is_safe(v.path, 0)) {
        m.cursor = line;
        log_refused_line(m, "file outside the copy", v.path);
        return false;
      }
      if (!install_sig_is_valid(v.sig_want)) {
        m.cursor = line;
        log_refused_line(m, "malformed signature", v.sig_want);
        return false;
      }
      v.global_scenery = is_global_scenery_f(v.path.c_str());
      // Zeroed indices keep the have_tiles writes in read_directory inside the array.
      if (v.global_scenery && !find_sector(&v.tile_lon, &v.tile_lat, v.path)) {
        v.global_scenery = 0;
        v.tile_lon = v.tile_lat = 0;
      }
      // Only adjacent lines with the same path share a history; the same path after another one
      // starts a second history.
      if (sim_info.empty() || v.path != prev_path) sim_info.emplace_back();
      prev_path = v.path;
      sim_info.back().push_back(std::move(v));
    } else {
      // Unknown lines are skipped whole.
      m.TXT_str_scan_eoln(nullptr);
    }
  }
  return true;
}

}  // namespace

// The totals and sim_info are reset first, so every failed read below leaves an empty set with
// zero totals.
int read_directory(const std::string& path, std::string /*status*/) {
  deleted_files.clear();
  stg.download_kb = 0;
  stg.disk_kb = 0;
  stg.files_to_add = 0;
  stg.files_to_remove = 0;
  sim_info.clear();

  xmap_class m(path, 0, 0);
  if (!m.begin) {
    m.close();
    RUVIDI_alert(0, "I tried to read a directory file that does not exist!", "The file is:", path,
                 "", t_fatal, __FILE__, __LINE__);
    return 2;
  }
  static const int versions[] = {1000, 0};
  if (!m.check_file(xmap_kind_text, versions, "INSTALLER", nullptr)) {
    m.close();
    new_format(path);
    return 2;
  }
  const bool ok = read_body(m);
  m.close();
  if (!ok) {
    // A refused line also throws away the histories already read before it.
    sim_info.clear();
    return 2;
  }

  int scenery = 0, other = 0;
  std::memset(stg.have_tiles, 0, sizeof(stg.have_tiles));
  for (const file_history_struct& h : sim_info) {
    const file_version_struct& v = h.back();
    // Only the current version counts, so a tile whose last version was replaced by a non-tile
    // path is not marked.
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
