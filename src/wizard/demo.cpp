// The web demo's screens. They are the web update's screens with the differences of a fresh
// install: no copy to pick (a new folder is made), no checksum of an old copy, and a licence to
// accept.
#include "wizard/demo.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdint>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/file_dialogs.h"
#include "files/file_ops.h"
#include "files/paths.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/xtim.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/text_entry.h"
#include "wizard/disc_flow.h"
#include "wizard/eula.h"
#include "wizard/registry.h"
#include "wizard/server_list.h"
#include "wizard/text_format.h"

int demo_install_is_running = 0;
bool demo_dest_created_by_run = false;

namespace {

std::string tr(const char* s) { return UTL_translate_string(s); }

double wall_seconds() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + tv.tv_usec * 1e-6;
}

float clock_now() { return engine_clock ? engine_clock() : xtim.real_time; }

// Files handed to the checksum workers so far (Check Servers keeps the web update's counter
// rule even though a demo has no old copy to check).
int ctr = 0;

// The cancel question of a running demo install. 1 Cancel, 0 Continue, 3 no answer.
int ask_cancel_demo() {
  return abort_alert(tr("Are you sure you want to cancel the installation? This will delete the "
                        "partially installed copy of the Velorn 10 demo."),
                     tr("Cancel"), tr("the demo installation and delete partial installation."),
                     tr("Continue"), tr("the demo installation process."));
}

// Only an explicit Cancel takes the partial copy back, and only what this run wrote.
void cancel_demo_install() {
  next.reset_all_streams();
  download_folder_close();  // before the folders the install made are taken back
  delete_partial_copy(dest_dir_path, demo_dest_created_by_run);
  demo_install_is_running = 0;
  demo_dest_created_by_run = false;
}

}  // namespace

int demo_start(int first, wizard_screen& s) {
  if (first) {
    checksum_directory_kill();
    locate_all_velorns();
    accept_eula = 0;
    wiz_set_steps({{"Welcome", demo_start},
                   {"License", see_eula},
                   {"Check Servers", demo_get_updates},
                   {"Pick Destination", demo_pick_dest},
                   {"Install", demo_run_patch},
                   {"Finish", demo_done}});
    next.reset_all_streams();
  }
  s.title = tr("Welcome");
  s.prefs_enabled = 1;
  s.text = tr("I will guide you through the process of installing the web demo of Velorn 10.");
  if (!all_vsystems.empty())
    s.text += tr("\n\nWarning: you already have Velorn 10 installed on this computer. Are you "
                 "sure you want to install a new demo copy of Velorn 10?");
  s.next_screen = see_eula;
  BTN_bool(250, 270, &stg.get_beta,
           tr("|Get the new beta as a demo if available. Leave this off unless you want to "
              "participate in the Velorn beta program!"),
           0);
  return 0;
}

int demo_get_updates(int first, wizard_screen& s) {
  if (first) {
    checksum_directory_kill();
    ctr = 0;
    if (stg.dir_state == 3) stg.dir_state = 1;
  }
  s.title = tr("Check Servers");
  s.back_screen = see_eula;
  if (!wiz_directory_fetch_step(s, "I am contacting the Velorn web site to find a demo server.",
                                "I am downloading demo info from %1:server name%.",
                                "I am processing information about the available demo."))
    return 0;
  s.back_screen = nullptr;
  s.next_screen = demo_pick_dest;
  return 1;
}

int demo_pick_dest(int first, wizard_screen& s) {
  static std::string parent_dir, install_folder, desktop_f;
  // Sizes wait for a usable destination: a change made while the name is empty or taken is
  // counted once the destination can be used.
  static bool sizes_stale = true;
  bool changed = false;
  if (first) {
    if (demo_install_is_running) {
      const int answer = ask_cancel_demo();
      if (answer != 1) {
        // Continue, or no answer: back to the running install; nothing is deleted.
        s.next_screen = demo_run_patch;
        return 1;
      }
      cancel_demo_install();
    }
    next.reset_all_streams();
    get_OS_abs_path(2, desktop_f);
    changed = true;
  }
  if (parent_dir.empty()) {
    get_OS_abs_path(3, parent_dir);
    install_folder = UTL_string_sub(tr("%1:install name% Demo"), "Velorn 10");
    changed = true;
  }
  s.title = UTL_string_sub(tr("Pick Install Destination for %1:install%."), install_name);
  s.back_screen = see_eula;
  s.next_screen = demo_run_patch;

  const std::string change = tr("Change Destination");
  const int bw = (int)(OGL_measure_string(change) + 21);
  if (BTN_action(290, 203, (float)bw, 0, 1, change, "-")) {
    std::string chosen = parent_dir;
    if (GetFilePathFromUser(2, tr("Pick a folder to install the Velorn 10 demo into."),
                            tr("Select"), 0, parent_dir, chosen)) {
      parent_dir = chosen;
      if (parent_dir != "/") parent_dir += "/";
      changed = true;
    }
  }
  const std::string label = tr("Install Name:");
  const int x = (int)(bw * 0.5 + 300 + 10 + (int)OGL_measure_string(label));
  if (BTN_enterstring((float)x, 200, &install_folder, 256, "-" + label, (float)(760 - x), 0))
    changed = true;
  if (changed) sizes_stale = true;

  const install_dest_t d = install_dest_for(parent_dir, install_folder, desktop_f);
  dest_dir_path = d.dest;
  s.text = d.text;
  if (!d.ok) {
    s.next_screen = nullptr;
    return 0;
  }
  if (sizes_stale) {
    sizes_stale = false;
    ctr = 0;
    set_install_filter(1, 0);
    float progress = 0;
    while (!checksum_directory(ctr, 0, progress)) {
    }
    scenery_take_none();
    recalc_disk_sizes();
  }
  if (!UTIL_disk_space(tr("You have enough free disk space to install the Velorn 10 demo at "
                          "this location."),
                       tr("You do not have enough free disk space to install the Velorn 10 demo "
                          "at this location. You can install to a different location, or save "
                          "disk space by installing only some of the global scenery.")))
    s.next_screen = nullptr;
  return 0;
}

std::string demo_server_paragraph(int i, float now, float elapsed) {
  const bool exists = i < (int)next.streams.size();
  if (exists && next.streams[(size_t)i].retry_time > now) {
    const int secs = wiz_saturated_int(std::max(0.0f, next.streams[(size_t)i].retry_time - now));
    return UTL_string_sub(
        UTL_translate_plural(secs,
                             "\n\n%1:server%: %2:errormessage%.  Will retry in %3:seconds% second.",
                             "\n\n%1:server%: %2:errormessage%.  Will retry in %3:seconds% seconds."),
        servers[(size_t)i].host, next.streams[(size_t)i].status, int_str(secs));
  }
  if (exists)
    return UTL_string_sub(
        tr("\n\nDownloading at %1:rate% from %2:server%."),
        rate_str((next.streams[(size_t)i].kb_current + next.streams[(size_t)i].kb_done) / elapsed),
        servers[(size_t)i].host);
  // The download loop makes a server's stream when it first hands it a file.
  return UTL_string_sub(tr("\n\nWaiting to download from %1:server%."), servers[(size_t)i].host);
}

int demo_run_patch(int first, wizard_screen& s) {
  static float totl_inst_rat = 0;
  (void)first;  // the start follows demo_install_is_running, not the first frame
  if (!demo_install_is_running) {
    const bool existed = dir_exists(dest_dir_path);
    if (choose_files() == 0 || make_dirs() != 0) {
      s.next_screen = demo_pick_dest;
      return 1;
    }
    next.reset_all_streams();
    demo_install_is_running = 1;
    demo_dest_created_by_run = !existed;
    register_new_velorn();
  }
  s.title = tr("Installing");
  s.back_screen = demo_pick_dest;
  s.quit_check = demo_run_quit_func;
  const double t0 = wall_seconds();
  for (;;) {
    if (grab_files()) {
      next.reset_all_streams();
      s.back_screen = nullptr;
      s.next_screen = demo_done;
      demo_install_is_running = 0;
      return 1;
    }
    wiz_install_progress(&totl_inst_rat, s);

    std::string text;
    if (totl_inst_rat > 0.01f) {
      const float now = clock_now();
      const float elapsed = std::max(1.0f, now - next.reset_time);
      text = install_summary_text(elapsed, next.kb_in_flight + next.kb_downloaded,
                                  stg.download_kb, (int)servers.size());
      for (size_t i = 0; i < servers.size(); ++i) text += demo_server_paragraph((int)i, now, elapsed);
    }
    s.text = text;
    s.progress = totl_inst_rat;
    if (wall_seconds() - t0 >= 0.02) return 0;
  }
}

bool demo_run_quit_func() {
  const int answer = ask_cancel_demo();
  if (answer == 0) return false;  // Continue
  // Cancel takes the partial copy back; a question closed without an answer ends the program
  // and leaves the copy as it is.
  if (answer == 1) cancel_demo_install();
  return true;
}

int demo_done(int first, wizard_screen& s) {
  s.back_screen = nullptr;
  s.next_screen = wizard_quit;
  s.title = tr("Finshed Web Demo Install");
  if (stg.error) {
    s.text = tr("There were problem installing the Velorn 10 web demo - it may not be usable.");
  } else {
    s.text = UTL_string_sub(tr("I have finished installing the Velorn 10 web demo at: %1:file path%."),
                            dest_dir_path);
    s.choice_labels.push_back(tr("Fly Velorn 10 Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  }
  if (first) {
    xer << "Finish: " << s.text << "\n";
    xer.flush();
  }
  return 0;
}
