// Preferences files; see prefs.h.
#include "files/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "files/paths.h"
#include "files/xmap.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"

pref_class pref;
std::string site_lookup_host = "lookup.velorn.example";

std::function<void(scan_class& file)> pref_site_fields;
std::function<void(scan_class& file)> pref_installer_fields;
std::function<bool()> pref_installer_secret;
std::function<void(scan_class& file)> pref_display_fields;

namespace {

// Reading accepts only a file whose header check yields this version; any other file is ignored as
// a whole. Writing stamps the file with it.
const int kPrefsVersion = 10;

// The value given for `key`: the command line first, then the file.
bool find_value(const scan_class& s, const std::string& key, std::string* out) {
  // A "--pref:<key>" option on the command line wins over the file's value, even when the file
  // holds the key.
  const std::string opt = "--pref:" + key;
  if (cmdline.has_option(opt.c_str())) {
    *out = cmdline.get_option(opt.c_str());
    return true;
  }
  auto it = s.values.find(key);
  if (it == s.values.end()) return false;
  *out = it->second;
  return true;
}

void read_site_settings() {
  scan_class s("RESOURCE:site_settings.txt", 0);
  // The host keeps its built-in value unless "_lookup_host" is found.
  s.str_io(&site_lookup_host, "_lookup_host");
  if (pref_site_fields) pref_site_fields(s);
}

// Makes the file owner-only before any secret is written into it (the stream keeps the mode
// of an existing file when it empties it).
void make_private(const std::string& path) {
  // The mode given to open applies only when the file is created, so fchmod also narrows an
  // existing file to 0600. O_NOFOLLOW makes the open fail at a link. On any failure the mode stays
  // as it was.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::fchmod(fd, 0600);
  ::close(fd);
}

}  // namespace

std::string installer_prefs_path() {
  std::string dir;
  get_OS_abs_path(os_dir_prefs, dir);
  return dir + "Velorn Installer.prf";
}

// Mode 1 opens the file for writing; any other mode reads every key/value line into `values`. A
// missing file or one with another version leaves `values` empty, so every later read call returns
// 0 and leaves its field untouched.
scan_class::scan_class(const std::string& path, int m) : mode(m) {
  if (mode == 1) {
    ouf_open(this, path, xmap_kind_text, kPrefsVersion, "no-copyright-string");
    return;
  }
  xmap_class f(path);
  const int versions[] = {kPrefsVersion, 0};
  if (!f.begin || f.check_file(xmap_kind_text, versions, nullptr, nullptr) != kPrefsVersion) {
    f.close();
    return;
  }
  while (f.cursor < f.end) {
    std::string key, value;
    f.TXT_str_scan_space(&key);
    if (key.empty()) {  // a line end or stray byte: step over it
      const char* before = f.cursor;
      f.TXT_str_scan_eoln(nullptr);
      // Steps one byte when the line scan did not move, so the loop always advances.
      if (f.cursor == before) ++f.cursor;
      continue;
    }
    f.TXT_str_scan_eoln(&value);
    // With a duplicate key, the last line wins.
    values[key] = value;
  }
  f.close();
}

scan_class::~scan_class() {
  if (mode == 1 && is_open()) close();
  values.clear();
}

int scan_class::int_io(int* field, const std::string& key) {
  if (mode == 1) {
    *this << key << " " << *field << "\n";
    return 0;
  }
  std::string v;
  if (!find_value(*this, key, &v)) return 0;
  *field = std::atoi(v.c_str());
  return 1;
}

int scan_class::str_io(std::string* field, const std::string& key) {
  if (mode == 1) {
    // An empty string is not written, so a later read leaves the field as it was instead of
    // clearing it.
    if (field->empty()) return 0;
    // The format has no escapes: a line end would start a new setting.
    std::string v;
    for (char c : *field)
      if (c != '\r' && c != '\n') v.push_back(c);
    *this << key << " " << v << "\n";
    return 0;
  }
  std::string v;
  if (!find_value(*this, key, &v)) return 0;
  *field = v;
  return 1;
}

int pref_class::IO_set(int kind, int mode) {
  if (kind == 11) {
    // The site settings are read before the installer file, and only when reading.
    if (mode == 0) read_site_settings();
    std::string path = installer_prefs_path();
    // Only when writing, and only when the callback reports a secret.
    if (mode == 1 && pref_installer_secret && pref_installer_secret()) make_private(path);
    scan_class s(path, mode);
    s.str_io(&stls.message_1, "_message_1");
    s.str_io(&stls.message_2, "_message_2");
    s.str_io(&stls.message_3, "_message_3");
    s.str_io(&stls.message_4, "_message_4");
    if (pref_installer_fields) pref_installer_fields(s);
    return 0;
  }
  if (kind == 10) {
    scan_class s(prefs_path + "Velorn Screen Res.prf", mode);
    if (pref_display_fields) pref_display_fields(s);
    return 0;
  }
  if (kind == 12) {
    scan_class s(prefs_path + "Velorn Calibration.prf", mode);
    return 0;
  }
  return 0;
}

// Ignores its arguments and always returns 0.
int pref_class::IO_sta(int, int, std::string) { return 0; }
