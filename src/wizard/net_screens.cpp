// The screens of the web update up to the disk check: Welcome, Pick Destination, Search for
// Updates and Check Disk Space.
#include <cstdint>

#include "engine/checksum.h"
#include "engine/download.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "widgets/buttons.h"
#include "wizard/registry.h"
#include "wizard/server_list.h"
#include "wizard/text_format.h"
#include "wizard/wizard.h"

namespace {
// Files handed to the checksum workers so far in this pass.
int ctr = 0;
}  // namespace

// Each frame rebuilds the Welcome screen. Only the first frame stops a checksum pass left running,
// reloads the registered copies and sets the wizard's step list. Next skips Pick Destination
// whenever a command-line path was given.
int net_start(int first, wizard_screen& s) {
  if (first) {
    checksum_directory_kill();  // a pass left running by Go Back
    locate_all_velorns();
    std::vector<std::pair<const char*, wizard_func>> steps = {{tr_later("Welcome"), net_start}};
    // A command-line path already fixes the destination, so the Pick Destination step is listed
    // only when there is none.
    if (cmd_line_path.empty()) steps.push_back({tr_later("Pick Destination"), net_pick_dest});
    steps.insert(steps.end(), {{tr_later("Search for Updates"), net_get_updates},
                               {tr_later("Check Disk Space"), net_check_disk},
                               {tr_later("Install Updates"), net_run_patch},
                               {tr_later("Finish"), net_done}});
    wiz_set_steps(steps);
    next.reset_all_streams();
  }
  // This runs every frame, not only the first. A command-line path wins; otherwise a lone
  // registered copy is taken. Two or more copies clear the destination, so Pick Destination starts
  // with nothing chosen and its Next stays disabled until the user picks.
  if (!cmd_line_path.empty())
    dest_dir_path = cmd_line_path;
  else if (all_vsystems.size() == 1)
    dest_dir_path = all_vsystems[0];
  else
    dest_dir_path.clear();
  s.title = tr("Velorn 10 Web Updater");
  s.prefs_enabled = 1;
  s.text = tr("I will guide you through the process of updating your copy of Velorn 10 to the "
              "latest version.");
  s.next_screen = cmd_line_path.empty() ? net_pick_dest : net_get_updates;
  BTN_bool(250, 400, &stg.get_beta,
           tr("|Check for new betas as well as updates. Leave this off unless you want to "
              "participate in the Velorn beta program!"),
           0);
  return 0;
}

// UTIL_pick_install may set dest_dir_path during this frame, so the Next screen is decided after
// drawing it. While no copy is chosen, Next is nullptr.
int net_pick_dest(int first, wizard_screen& s) {
  if (first) {
    checksum_directory_kill();
    next.reset_all_streams();
  }
  s.title = tr("Pick Destination");
  s.prefs_enabled = 1;
  s.text = all_vsystems.size() >= 2
               ? tr("You have more than one copy of Velorn 10 installed on this computer.  ") +
                     tr("Please select which copy of Velorn 10 you would like to update.")
               : tr("Please select which copy of Velorn 10 you would like to update.");
  UTIL_pick_install();
  s.back_screen = net_start;
  s.next_screen = dest_dir_path.empty() ? nullptr : net_get_updates;
  return 0;
}

// Drives the directory fetch one frame at a time and sets s.text for the state it finds. It
// returns true only when the fetch folder exists, servers are known and stg.dir_state is none of
// 0, 1 or 2. Any other outcome returns false, and the caller keeps showing this screen.
bool wiz_directory_fetch_step(wizard_screen& s, const char* contacting, const char* downloading,
                              const char* processing) {
  // What is fetched lands in the copy: a copy that cannot take it is named before anything is
  // downloaded.
  int folder_error = 0;
  if (download_fetch_folder(&folder_error).empty()) {
    s.text = download_folder_problem(folder_error);
    return false;
  }
  UTL_download_directory();
  const std::string problem = dir_fetch_problem_text();
  const std::string tail = problem.empty() ? std::string() : "\n\n" + problem;
  // With no servers known yet, only the contacting text shows, with any fetch problem appended
  // after a blank line.
  if (servers.empty()) {
    s.text = tr(contacting) + tail;
    return false;
  }
  // State 0 is a download in progress. Progress is got over len; for example, 512 of 2048 bytes
  // gives pct 25 and s.progress 0.25. An unknown length (len < 0) gives a small negative progress
  // and a 0% label.
  if (stg.dir_state == 0) {
    int64_t len = -1, got = 0;
    const bool conn = engine_transport_progress && engine_transport_progress(1, &len, &got);
    int pct = 0;
    if (!conn) {
      s.progress = 0;
    } else if (len < 0) {
      s.progress = -0.01f;
    } else if (len == 0) {  // an empty reply is all there: nothing to divide
      pct = 100;
      s.progress = 1;
    } else {
      pct = wiz_saturated_int((double)got * 100.0 / (double)len);
      s.progress = (float)((double)got * 100.0 / (double)len) * 0.01f;
    }
    s.progress_text = UTL_string_sub(tr("I am checking the net for the latest version of Velorn "
                                        "10 right now, and I am %1:progress%% done checking."),
                                     int_str(pct));
    // An out-of-range server index falls back to 0. The empty-servers return above makes
    // servers[0] exist here.
    const int i = (stg.server_index >= 0 && stg.server_index < (int)servers.size()) ? stg.server_index : 0;
    s.text = UTL_string_sub(tr(downloading), servers[i].host) + tail;
    return false;
  }
  if (stg.dir_state == 1) {
    s.text = tr(processing);
    return false;
  }
  if (stg.dir_state == 2) {
    s.text = tr("There was a problem reading information from the servers.");
    return false;
  }
  return true;
}

// Fetches the patch directory, then checksums the chosen copy's files across frames; ctr carries
// the scan position from frame to frame. Once the scan ends, Go Back is removed, the install set
// and disk sizes are recomputed, and the screen returns 1 with Check Disk Space as Next.
int net_get_updates(int first, wizard_screen& s) {
  if (first) {
    // Entering again while a pass runs: the old pass ends before a new one starts.
    checksum_directory_kill();
    ctr = 0;
    // A completed state 3 is moved back to 1, so the fetch step reports processing instead of
    // letting the scan start at once.
    if (stg.dir_state == 3) stg.dir_state = 1;
  }
  s.title = tr("Search for Updates");
  s.back_screen = net_pick_dest;
  if (!wiz_directory_fetch_step(
          s, "I am contacting the Velorn web site to find the latest version of Velorn 10.",
          "I am downloading patch info from %1:server name%.",
          "I am processing information about the available patches."))
    return 0;
  // Quitting while on this screen stops the checksum pass.
  s.quit_check = [] { return checksum_directory_kill() != 0; };
  set_install_filter(1, 1);
  float progress = 0;
  // checksum_directory advances ctr and progress and returns true once every file has been
  // checked.
  if (checksum_directory(ctr, 0, progress)) {
    s.back_screen = nullptr;
    s.next_screen = net_check_disk;
    scenery_from_install(0);
    recalc_disk_sizes();
    return 1;
  }
  s.text = UTL_string_sub(tr("I am scanning %1:folder path% to see what files need updating."),
                          dest_dir_path);
  s.progress_text = UTL_string_sub(tr("Scanning %1:number% of %2:total% files."), int_str(ctr),
                                   int_str((int)sim_info.size()));
  s.progress = progress;
  return 0;
}

// With nothing to fetch, it returns 1 straight away with Finish as Next. Otherwise it checks free
// space against the computed sizes and either shows the download size or disables Next.
int net_check_disk(int first, wizard_screen& s) {
  if (first) next.reset_all_streams();
  s.title = tr("Check Disk Space");
  s.back_screen = net_get_updates;
  s.next_screen = net_run_patch;
  if (nothing_to_fetch()) {
    s.next_screen = net_done;
    return 1;
  }
  const bool fits = UTIL_disk_space(tr("You have enough free disk space to update Velorn 10"),
                                    tr("You do not have enough free disk space to update Velorn 10."));
  // The result is logged only on the first frame, so each entry writes one line rather than one
  // per frame.
  if (first) {
    xer << "Check Disk Space: " << (fits ? "enough room" : "not enough room") << "\n";
    xer.flush();
  }
  if (fits) {
    s.text = UTL_string_sub(tr("You are about to download %1:download size% of compressed data "
                               "to update to %2:install name%."),
                            size_string(stg.download_kb), install_name);
  } else {
    // Without enough room, Next is disabled; the user can only go back or free space.
    s.next_screen = nullptr;
    s.text = tr("There is a newer version of Velorn 10 available, but you do not have enough free "
                "disk space to download and install the update.\n\nPlease free some space on "
                "your hard drive.");
  }
  return 0;
}
