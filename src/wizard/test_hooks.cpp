// Hooks for the end-to-end tests; see test_hooks.h.
#include "wizard/test_hooks.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/globals.h"
#include "wizard/demo.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/eula.h"

namespace {

// Only screens a flow begins with, or that a test must reach directly, belong here.
const struct {
  const char* name;
  wizard_func f;
} kScreens[] = {
    {"net_start", net_start},
    {"demo_start", demo_start},
    {"dvd_pick_install", dvd_pick_install},
    {"dvd_start", dvd_start},
};

// Reads the file's bytes as they are; when the file cannot be opened nothing is copied and the
// result is empty, which the volume parser turns into no volumes.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Linear search of kScreens by exact, case-sensitive comparison; the first match wins.
wizard_func wiz_test_screen_named(const std::string& name) {
  for (const auto& s : kScreens)
    if (name == s.name) return s.f;
  return nullptr;
}

// For example, the line "/media/disk/\r" loses its carriage return and final slash, giving root
// "/media/disk" and name "disk"; a lone "/" keeps its slash and gets an empty name.
std::vector<PLAT_volume> wiz_test_volumes_from_text(const std::string& text) {
  std::vector<PLAT_volume> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] != '/') continue;
    if (line.size() > 1 && line.back() == '/') line.pop_back();
    PLAT_volume v;
    v.root = line;
    v.name = line.substr(line.rfind('/') + 1);
    v.fstype = "test";
    v.device = "test";
    out.push_back(v);
  }
  return out;
}

void wiz_apply_test_hooks() {
  // APP_update calls this on every frame, so the flag keeps the variables from being read and the
  // hooks reinstalled each time.
  static bool done = false;
  if (done) return;
  done = true;
  if (const char* name = std::getenv("VELORN_TEST_FIRST_SCREEN")) {
    if (wizard_func f = wiz_test_screen_named(name)) {
      g_wizard = f;
      xer << "Test hook: the wizard starts at " << name << "\n";
    } else {
      xer << "Test hook: no screen is called " << name << "\n";
    }
    xer.flush();
  }
  if (const char* file = std::getenv("VELORN_TEST_VOLUMES")) {
    const std::string path = file;
    // The lambda holds its own copy of the path and rereads the file on each call, so a test may
    // rewrite the list between scans.
    PLAT_volume_source = [path] { return wiz_test_volumes_from_text(read_whole(path)); };
  }
  if (const char* file = std::getenv("VELORN_TEST_EJECT_LOG")) {
    const std::string path = file;
    disc_eject_source = [path](const std::string& what) {
      std::ofstream out(path, std::ios::app);
      out << what << "\n";
      // 0 when the line was appended, EIO when the file could not be opened or written.
      return out ? 0 : EIO;
    };
  }
}
