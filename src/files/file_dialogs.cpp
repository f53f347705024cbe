// Choosers and the stop alert; see file_dialogs.h.
#include "files/file_dialogs.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/process.h"
#include "platform/sys_alert.h"

namespace {

// Keyed by pref_key and filled only after a successful choice: the chosen folder itself in folder
// mode, otherwise the folder holding the chosen file, ending in "/".
std::map<int, std::string> g_last_place;  // per preference key, this run only

bool is_dir(const std::string& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int GetFilePathFromUser(int mode, const std::string& message, const std::string& button,
                        int pref_key, const std::string& start_folder, std::string& result) {
  (void)button;  // zenity's file chooser has no settable button label
  if (mode != nav_choose_file && mode != nav_save_file && mode != nav_choose_folder) return 0;
  const char* prog = std::getenv("VELORN_FOLDER_CHOOSER");
  std::vector<std::string> argv = {prog && *prog ? prog : "/usr/bin/zenity", "--file-selection",
                                   "--title=" + message};
  if (mode == nav_choose_folder) argv.push_back("--directory");
  if (mode == nav_save_file) argv.push_back("--save");
  std::string start = start_folder;
  // A start_folder that is empty or not an existing folder falls back to the place last chosen
  // under this key; when that is gone too, the chooser gets no start.
  if (!is_dir(start)) {
    auto it = g_last_place.find(pref_key);
    start = it != g_last_place.end() && is_dir(it->second) ? it->second : std::string();
  }
  if (!start.empty()) {
    // In save mode the offered name is appended to the start folder, e.g. start "/home/a" with
    // result "x.zip" gives "--filename=/home/a/x.zip".
    if (start.back() != '/') start += '/';
    if (mode == nav_save_file) start += result;
    argv.push_back("--filename=" + start);
  } else if (mode == nav_save_file && !result.empty()) {
    argv.push_back("--filename=" + result);
  }
  std::string out;
  int status = -1;
  // A failed launch or a nonzero exit (a cancel) returns 0 and leaves result and the remembered
  // place unchanged.
  if (PLAT_run_capture(argv, &out, &status) != 0 || status != 0) return 0;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  if (out.empty() || out[0] != '/') return 0;
  if (out.find('\n') != std::string::npos) return 0;  // one path, not a list
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  result = out;
  std::string place = out;
  // For a file, the remembered place is the text up to and including the last "/", e.g.
  // "/home/a/x.zip" gives "/home/a/".
  if (mode != nav_choose_folder) place = out.substr(0, out.rfind('/') + 1);
  g_last_place[pref_key] = place;
  return 1;
}

void event_proc(int, void*, void*) {}

void DoUserAlert(const char* text) {
  std::string t = text ? text : "";
  if (t.size() > 255) t.resize(255);
  PLAT_system_alert(t, "");
}

// Swaps the two bytes, e.g. 0x1234 becomes 0x3412.
void EndianFlipShort(uint16_t* v) { *v = (uint16_t)((*v >> 8) | (*v << 8)); }

// Reverses the byte order, e.g. 0x11223344 becomes 0x44332211.
void EndianFlipLong(uint32_t* v) {
  uint32_t x = *v;
  *v = (x >> 24) | ((x >> 8) & 0xff00u) | ((x << 8) & 0xff0000u) | (x << 24);
}
