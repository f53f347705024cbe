// Preferences files; see prefs.h.
#include "files/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/stops.h"
#include "files/paths.h"
#include "files/xmap.h"
#include "gl/reno.h"
#include "net/http.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "shell/cons.h"
#include "shell/mnw.h"
#include "shell/wins.h"
#include "wizard/stg.h"

pref_class pref;
std::string site_lookup_host = "lookup.velorn.example";

namespace {

const int kPrefsVersion = 10;

// The seven settings of one display set, in the order of their keys.
struct display_set {
  int x_wind = 0, y_wind = 0, x_full = 0, y_full = 0, is_full = 0, bpp_full = 0, hz_full = 0;
};
display_set g_pln, g_wrl, g_all;  // PLN and WRL live only here, from call to call

// The value given for `key`: the command line first, then the file.
bool find_value(const scan_class& s, const std::string& key, std::string* out) {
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
  s.str_io(&site_lookup_host, "_lookup_host");
  s.str_io(&engine_download_page, "_download_page");
  s.str_io(&engine_site_name, "_site_name");
  s.str_io(&http.auth_server, "_auth_server");
  s.str_io(&http.auth_path_part, "_auth_path_part");
}

// Makes the file owner-only before any secret is written into it (the stream keeps the mode
// of an existing file when it empties it).
void make_private(const std::string& path) {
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
      if (f.cursor == before) ++f.cursor;
      continue;
    }
    f.TXT_str_scan_eoln(&value);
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
    if (mode == 0) read_site_settings();
    std::string path = installer_prefs_path();
    if (mode == 1 && (!http.auth_user.empty() || !http.auth_password.empty())) make_private(path);
    scan_class s(path, mode);
    s.str_io(&stls.message_1, "_message_1");
    s.str_io(&stls.message_2, "_message_2");
    s.str_io(&stls.message_3, "_message_3");
    s.str_io(&stls.message_4, "_message_4");
    s.int_io(&stg.stream_count, "_stream_count");
    s.int_io(&stg.log_actions, "_log_actions");
    s.str_io(&http.proxy_host, "_proxy_host");
    s.str_io(&http.proxy_port, "_proxy_port");
    s.int_io(&http.proxy_port_int, "_proxy_port_int");
    s.int_io(&stg.get_beta, "_get_beta");
    s.str_io(&http.auth_user, "_auth_user");
    s.str_io(&http.auth_password, "_auth_password");
    return 0;
  }
  if (kind == 10) {
    scan_class s(prefs_path + "Velorn Screen Res.prf", mode);
    if (mode == 1) {
      mnw.prefs_found = 1;
      g_all = {wins.x_res_wind, wins.y_res_wind, wins.x_res_full, wins.y_res_full,
               wins.is_full,    wins.bpp_full,   wins.hz_full};
    }
    display_set* sets[3] = {&g_pln, &g_wrl, &g_all};
    const char* names[3] = {"PLN", "WRL", "ALL"};
    for (int i = 0; i < 3; ++i) {
      s.int_io(&sets[i]->x_wind, std::string("_x_res_wind_") + names[i]);
      s.int_io(&sets[i]->y_wind, std::string("_y_res_wind_") + names[i]);
      s.int_io(&sets[i]->x_full, std::string("_x_res_full_") + names[i]);
      s.int_io(&sets[i]->y_full, std::string("_y_res_full_") + names[i]);
    }
    for (int i = 0; i < 3; ++i) {
      s.int_io(&sets[i]->is_full, std::string("_is_full_") + names[i]);
      s.int_io(&sets[i]->bpp_full, std::string("_bpp_full_") + names[i]);
      s.int_io(&sets[i]->hz_full, std::string("_hz_full_") + names[i]);
    }
    if (mode == 0) {
      wins.x_res_wind = g_all.x_wind;
      wins.y_res_wind = g_all.y_wind;
      wins.x_res_full = g_all.x_full;
      wins.y_res_full = g_all.y_full;
      wins.is_full = g_all.is_full;
      wins.bpp_full = g_all.bpp_full;
      wins.hz_full = g_all.hz_full;
    }
    s.int_io(&reno.use_vsync1, "_use_vsync1");
    s.int_io(&reno.use_vsync2, "_use_vsync2");
    s.int_io(&mnw.lang_index, "_lang");
    s.int_io(&reno.alias_req, "_alias_req");
    s.int_io(&mnw.keylist_up, "_keylist_up");
    s.int_io(&mnw.prefs_found, "_prefs_found");
    cons.sec_mon_inuse = cons.num_cons(-1) == 2 ? 1 : 0;
    s.int_io(&cons.sec_mon_inuse, "_sec_mon_inuse");
    cons.sec_mon_inuse = 0;
    if (wins.x_res_wind < 600 || wins.x_res_wind > 9999) wins.x_res_wind = 1024;
    if (wins.y_res_wind < 600 || wins.y_res_wind > 9999) wins.y_res_wind = 768;
    return 0;
  }
  if (kind == 12) {
    scan_class s(prefs_path + "Velorn Calibration.prf", mode);
    return 0;
  }
  return 0;
}

int pref_class::IO_sta(int, int, std::string) { return 0; }
