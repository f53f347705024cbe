// The repair flow and the screens it shares with the scenery flow; see repair.h.
#include "wizard/repair.h"

#include <cstdio>

#include "engine/checksum.h"
#include "engine/choose.h"
#include "engine/disc_install.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/xtim.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/registry.h"
#include "wizard/text_format.h"

// The confirm screen sets this count of files to install, and its text shows it.
int num_file_install = 0;

namespace {

int scan_counter = 0;  // files handed to the checksum workers by the scan screen
int repair_index = 0;  // the repair pass's next file

bool kill_scan() { return checksum_directory_kill() != 0; }
bool kill_pass() { return install_files_kill() != 0; }
}  // namespace

// Picks the singular or plural sentence by count, then fills in the count and the copy's path.
std::string repair_count_text(int count, const std::string& path) {
  return UTL_string_sub(
      UTL_translate_plural(count,
                           "I need to install approximately %1:count% file to repair %2:path%.",
                           "I need to install approximately %1:count% files to repair %2:path%."),
      int_str(count), path);
}

// Counts the entries whose last version is neither present nor excluded by want_this_f. An entry
// with no versions gives v = -1 and is skipped.
int count_files_to_install() {
  int n = 0;
  for (int i = 0; i < (int)sim_info.size(); ++i) {
    const int v = (int)sim_info[i].size() - 1;
    if (v >= 0 && !sim_info[i][v].have_it && want_this_f(i, v)) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- the shared pass screen
int disc_pass_frame(const disc_pass_t& p, wizard_screen& s) {
  // The first frame of a pass, with the running flag clear. Files are chosen and folders made
  // before anything is deleted, so a failure in either sends the user to fail_back with the copy
  // untouched.
  if (!*p.running) {
    *p.index = 0;
    char secs[64];
    std::snprintf(secs, sizeof secs, "%f", (double)xtim_class::microsecs() / 1000000.0);
    xer << "Starting install at " << secs << "\n";
    xer.flush();
    if (choose_files() == 0 || make_dirs() != 0) {
      s.next_screen = p.fail_back;
      return 1;
    }
    delete_files();
    *p.running = 1;
    num_install_errors = 0;
    disc_switch_new_pass();
  }
  s.title = tr(p.title);
  s.quit_check = kill_pass;
  // What the screen shows while the pass runs (also on the frame an error was answered).
  auto show_progress = [&p, &s] {
    s.back_screen = p.go_back;
    s.text = UTL_string_sub(tr(p.text), dest_dir_path);
    const int i = *p.index;
    if (i >= 0 && i < (int)sim_info.size()) {
      s.progress = sim_info[i].back().progress;
      s.progress_text = UTL_string_sub(tr(p.caption), sim_info[i].back().path);
    } else {
      s.progress = 1.0f;
      s.progress_text = tr(p.finishing);
    }
  };
  // install_files returns 0 while still working, 1 when the pass is complete, and 2 when it needs
  // another disk. For 2, the index of the file needing it is saved and the verify screen follows.
  // A return of 3 is an error put to the user.
  switch (install_files(*p.index, current_disk)) {
    case 0:
      show_progress();
      return 0;
    case 1:
      *p.running = 0;
      s.next_screen = p.done;
      return 1;
    case 2:
      want_file_disk = *p.index;
      s.next_screen = p.verify;
      return 1;
    case 3: {
      ++num_install_errors;
      const int answer = UTIL_cancel_install(tr(p.message), tr(p.advice), tr(p.label1),
                                             tr(p.text1), tr(p.label2), tr(p.text2));
      // Answer 0 keeps the pass running and redraws its progress. Any other answer stops the
      // workers and goes to the done screen, which sees num_install_errors above zero.
      if (answer == 0) {
        show_progress();
        return 0;
      }
      install_files_kill();
      *p.running = 0;
      s.next_screen = p.done;
      return 1;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- the shared copy and scan screens
int disc_pick_frame(const disc_pick_t& p, int first, wizard_screen& s) {
  if (first) {
    checksum_directory_kill();
    wiz_set_steps(p.steps);
  }
  s.title = tr(p.title);
  s.back_screen = dvd_start;
  // A lone registered copy is forced as the destination on every frame.
  if (all_vsystems.size() == 1) dest_dir_path = all_vsystems[0];
  UTIL_pick_install();
  s.next_screen = dest_dir_path.empty() ? nullptr : p.scan;
  const std::string pick = tr(p.pick);
  s.text = all_vsystems.size() >= 2
               ? tr("You have more than one copy of Velorn 10 installed on this computer.  ") + pick
               : pick;
  return 0;
}

// One frame of the checksum scan. The counter and install filter are reset only on the first
// frame. Go Back is offered only while the scan is still running; when it finishes, the screen
// returns 1 with p.done as Next.
int disc_scan_frame(const disc_scan_t& p, int first, wizard_screen& s) {
  if (first) {
    scan_counter = 0;
    set_install_filter(p.repair, p.scenery);
  }
  s.title = tr(p.title);
  s.text = UTL_string_sub(tr(p.text), dest_dir_path);
  s.quit_check = kill_scan;
  float progress = 0;
  // checksum_directory advances scan_counter and progress, and returns true once all files are
  // checked.
  if (checksum_directory(scan_counter, p.quick, progress)) {
    s.next_screen = p.done;
    return 1;
  }
  s.progress_text = UTL_string_sub(tr("Scanning %1:number% of %2:total% files."),
                                   int_str(scan_counter), int_str((int)sim_info.size()));
  s.progress = progress;
  s.back_screen = p.back;
  return 0;
}

// ---------------------------------------------------------------- the repair screens
int dvd_pick_repair(int first, wizard_screen& s) {
  static const disc_pick_t pick = {
      {{tr_later("Welcome"), dvd_start},
       {tr_later("Select Velorn"), dvd_pick_repair},
       {tr_later("Scan For Problems"), dvd_scan_repair},
       {tr_later("Confirm Repairs"), dvd_confirm_repair},
       {tr_later("Repair Velorn"), dvd_install_repair},
       {tr_later("Finish"), dvd_done_repair}},
      tr_later("Repair Velorn 10"),
      tr_later("Please pick which copy of Velorn 10 you would like to repair."),
      dvd_scan_repair,
  };
  return disc_pick_frame(pick, first, s);
}

int dvd_scan_repair(int first, wizard_screen& s) {
  static const disc_scan_t scan = {
      1,
      0,
      0,
      tr_later("Scanning Velorn for Problems"),
      tr_later("I am scanning %1:folder% for missing or damaged files.\n\nNote: if you have "
               "updated this copy of Velorn from the Internet, the repair operation will remove "
               "the updates.  Once the repair has finished, you should reapply the updates from "
               "the web."),
      dvd_confirm_repair,
      dvd_pick_repair,
  };
  return disc_scan_frame(scan, first, s);
}

int dvd_confirm_repair(int first, wizard_screen& s) {
  if (first) {
    // Reaching this screen while a repair runs, for example by Go Back from the pass, first asks
    // whether to stop. Answer 0 returns to the running pass without recounting; any other answer
    // stops the workers and clears the flag.
    if (repair_is_running) {
      const int answer = abort_alert(
          tr("Are you sure you want to stop the repair operation?  Velorn may not be usable until "
             "repairs are complete.  You can run the repair operation on Velorn again later to "
             "complete repairs."),
          tr("Stop"), tr("the repair operation."), tr("Continue"), tr("the repair operation."));
      if (answer == 0) {
        s.next_screen = dvd_install_repair;
        return 1;
      }
      install_files_kill();
      repair_is_running = 0;
    }
    // Sizes and the file count are recomputed from the latest scan only when the screen is
    // entered, not on every frame.
    recalc_disk_sizes();
    num_file_install = count_files_to_install();
  }
  s.title = tr("Confirm Repairs");
  s.text = repair_count_text(num_file_install, dest_dir_path);
  s.back_screen = dvd_pick_repair;
  s.next_screen = dvd_install_repair;
  // Without enough room, Next is disabled and the continue hint below is left out.
  if (!UTIL_disk_space(tr("You have enough free disk space to repair this copy of Velorn."),
                       tr("You do not have enough free disk space to repair this copy of Velorn.")))
    s.next_screen = nullptr;
  if (s.next_screen) s.text += tr("\n\nClick continue to begin repairing Velorn.");
  return 0;
}

// The repair pass goes back, and returns on a failed start, to the confirm screen. It ends on the
// repair done screen and asks for another disk through the repair verify screen.
int dvd_install_repair(int, wizard_screen& s) {
  static const disc_pass_t pass = {
      &repair_is_running,
      &repair_index,
      dvd_confirm_repair,
      dvd_confirm_repair,
      dvd_done_repair,
      dvd_verify_disk_repair,
      tr_later("Repairing Velorn"),
      tr_later("I am repairing %1:file path%."),
      tr_later("Repairing: %1:file path%"),
      tr_later("Finishing up..."),
      tr_later("An error occurred during the repair:"),
      tr_later("Velorn may not be usable until you are able to repair the sim without errors."),
      tr_later("Stop"),
      tr_later("the repair."),
      tr_later("Continue"),
      tr_later("the repair."),
  };
  return disc_pass_frame(pass, s);
}

int dvd_done_repair(int, wizard_screen& s) {
  s.title = tr("Finished Repairing Velorn.");
  // Run Velorn Now is offered only after a pass with no errors; both outcomes return to the main
  // menu through Go Back.
  if (num_install_errors <= 0) {
    s.text = UTL_string_sub(tr("I have finished repairing %1:install path% - click Go Back to "
                               "return to the main menu."),
                            dest_dir_path);
    s.choice_labels.push_back(tr("Run Velorn Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  } else {
    s.text = tr("There were errors during the repair; your copy of Velorn may not be usable.\n\n"
                "You can click Go Back and use the repair and add-remove scenery functions to try "
                "to reinstall any missing or damaged files.");
  }
  s.back_screen = dvd_start;
  s.next_screen = wizard_quit;
  return 0;
}
