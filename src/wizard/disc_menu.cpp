// The disc main menu, the disc scan and the run choice; see disc_menu.h.
#include "wizard/disc_menu.h"

#include <cstring>

#include "engine/checksum.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "files/dvd_finder.h"
#include "files/file_errors.h"
#include "files/translate.h"
#include "files/xmap.h"
#include "files/zip.h"
#include "runtime/alert.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "wizard/disc_flow.h"
#include "wizard/eula.h"
#include "wizard/registry.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/text_format.h"

namespace {
bool blank(char c) { return c == ' ' || c == '\t'; }
// '\0' also counts as a line end.
bool line_end(char c) { return c == '\r' || c == '\n' || c == '\0'; }
}  // namespace

// Every line is scanned. A line whose first word, after blanks, is exactly VERSION gives the rest
// of that line, trailing blanks included. The last such line wins. Example: "  VERSION Velorn
// 10\n" gives "Velorn 10", while "VERSIONS x" matches nothing.
bool dvd_identity_name(const char* p, const char* end, std::string* name) {
  static const char word[] = "VERSION";
  const size_t n = sizeof word - 1;
  bool found = false;
  while (p < end) {
    while (p < end && blank(*p)) ++p;
    if ((size_t)(end - p) >= n && std::memcmp(p, word, n) == 0 &&
        (p + n == end || blank(p[n]) || line_end(p[n]))) {
      p += n;
      while (p < end && blank(*p)) ++p;
      const char* s = p;
      while (p < end && !line_end(*p)) ++p;
      name->assign(s, p - s);
      found = true;
    }
    while (p < end && !line_end(*p)) ++p;
    while (p < end && line_end(*p)) ++p;
  }
  return found;
}

// Called each frame from dvd_start. The identity file is read only while install_name is unset,
// and the directory only while dir_state is 0, so later frames do no file work.
void UTIL_scan_dvd() {
  if (dvd_path.empty()) demo.check_any(0, 1);
  if (!dvd_path.empty() && install_name == no_install_name) {
    xmap_class f(dvd_path + "dvd_version.txt");
    static const int versions[] = {1000, 0};
    // Only a text file of version 1000 is taken. Clearing servers keeps the disc install from
    // using download servers.
    if (f.begin && f.check_file(xmap_kind_text, versions, "DVD", nullptr) == 1000) {
      servers.clear();
      std::string name;
      if (dvd_identity_name(f.cursor, f.end, &name)) install_name = name;
    }
    f.close();
  }
  if (install_name == no_install_name || stg.dir_state != 0) return;
  const std::string archive = dvd_path + install_name + "/directory.txt.zip";
  // A failed extraction raises a fatal alert and leaves dir_state at 0.
  const int e = zip_to_file(archive, temp_path, nullptr, 0);
  if (e != 0) {
    RUVIDI_alert(0, tr("DVD scan: The installer cannot extract a file."),
                 UTL_string_sub(tr("Error: %1:message%."), error_str(e)),
                 UTL_string_sub(tr("Compressed File: %1:file%."), archive),
                 UTL_string_sub(tr("Destination Path: %1:file%."), temp_path), t_fatal, __FILE__,
                 __LINE__);
    return;
  }
  // The result decides dvd_start's branch: 2 means not this product's disc, and 3 means the
  // directory was read.
  stg.dir_state = read_directory(temp_path + "directory.txt", std::string());
}

int dvd_start(int first, wizard_screen& s) {
  if (first) {
    locate_all_velorns();
    wiz_set_steps(disc_install_steps());
  }
  s.title = tr("Velorn 10 Installer");
  UTIL_scan_dvd();
  if (dvd_path.empty()) {
    s.text = tr("Please insert Velorn 10 DVD number one to begin.");
  } else if (install_name == no_install_name || stg.dir_state == 2) {
    s.text = tr("This DVD does not appear to be an Velorn 10 DVD.");
  } else if (stg.dir_state == 3 && all_vsystems.empty()) {
    // With no copy installed, only a disc holding the sim's files can start an install; a
    // scenery-only disc cannot.
    if (stg.has_sim_files) {
      s.text = UTL_string_sub(tr("Welcome to the Velorn 10 Installer.  I will guide you through "
                                 "the process of installing %1:install name%."),
                              install_name);
      s.next_screen = dvd_pick_install;
    } else {
      s.text = UTL_string_sub(tr("This DVD (%1:dvd name%) contains global scenery.  You must "
                                 "install the sim before you install the global scenery."),
                              install_name);
    }
  } else if (stg.dir_state == 3) {
    s.text = tr("You already have Velorn 10 installed on this computer.  What would you like to "
                "do?");
    auto choice = [&s](const char* label, wizard_func f) {
      s.choice_labels.push_back(tr(label));
      s.choice_screens.push_back(f);
    };
    choice(tr_later("Run Velorn Now"), dvd_pick_run_sim);
    // Each later choice appears only when the disc has what it needs.
    if (stg.has_scenery) choice(tr_later("Add Or Remove Scenery"), dvd_pick_scenery);
    if (stg.has_sim_files) choice(tr_later("Repair Velorn"), dvd_pick_repair);
    if (stg.has_sim_files) choice(tr_later("Install A Second Copy of Velorn"), dvd_pick_install);
  }
  return 0;
}

int dvd_pick_run_sim(int, wizard_screen& s) {
  s.title = tr("Run Velorn");
  s.back_screen = dvd_start;
  s.next_screen = dvd_do_run_sim;
  // With exactly one copy there is nothing to pick; it is taken and the screen returns 1.
  if (all_vsystems.size() == 1) {
    dest_dir_path = all_vsystems[0];
    return 1;
  }
  UTIL_pick_install();
  if (dest_dir_path.empty()) s.next_screen = nullptr;
  const std::string pick = tr("Please pick which copy of Velorn 10 you would like to run.");
  // The extra sentence appears only for two or more copies. With none, only the request is shown,
  // and Next stays disabled while dest_dir_path is empty.
  s.text = all_vsystems.size() >= 2
               ? tr("You have more than one copy of Velorn 10 installed on this computer.  ") + pick
               : pick;
  return 0;
}
