// The disc install flow's screens and what the web demo's destination screen shares with them.
#include "wizard/disc_flow.h"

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
#include "files/file_dialogs.h"
#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/paths.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/xtim.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/text_entry.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/eula.h"
#include "wizard/map.h"
#include "wizard/registry.h"
#include "wizard/text_format.h"

// Set to 1 by the Installing screen once files are chosen and folders made, and back to 0 when the
// pass reports its end or when Select Scenery cancels it. While it is 1, the first frame of Select
// Scenery asks the cancel question instead of simply showing the map.
int dvd_install_is_running = 0;
// Sampled from whether dest_dir_path existed before make_dirs ran. delete_partial_copy deletes
// only when this is true, so a folder that was already there is never emptied.
bool dvd_dest_created_by_run = false;

namespace {

std::string tr(const char* s) { return UTL_translate_string(s); }

// The Installing screen's next file in sim_info.
int run_index = 0;

// Runs the checksum pass over dest_dir_path to its end, inside this frame.
void checksum_to_completion() {
  // The counter is local, so each call starts the pass from file 0. The loop does not return until
  // the whole pass is done, which holds up the frame for as long as the pass takes.
  int counter = 0;
  float progress = 0;
  while (!checksum_directory(counter, 0, progress)) {
  }
}

}  // namespace

// ---------------------------------------------------------------- the install flow
namespace {
// These are kept across visits, so a folder or name the user picked survives leaving and returning
// to Pick Destination. An empty parent_dir marks the first visit, when the defaults are filled in.
std::string parent_dir, install_folder, desktop_f;
}  // namespace

// The order here is the order of the step list. In this flow License comes after Pick Destination,
// while the web demo asks for it before.
std::vector<std::pair<const char*, wizard_func>> disc_install_steps() {
  return {{tr_later("Welcome"), dvd_start},
          {tr_later("Pick Destination"), dvd_pick_install},
          {tr_later("License"), see_eula},
          {tr_later("Select Scenery"), dvd_scenery_install},
          {tr_later("Install"), dvd_run_install},
          {tr_later("Finish"), dvd_done_install}};
}

// Pick Destination is drawn every frame. The two rows may change the parent folder or the name,
// install_dest_for turns them into dest_dir_path and the text, and the sizes are recomputed only
// once the destination is usable.
int dvd_pick_install(int first, wizard_screen& s) {
  bool changed = false;
  // Starts true, so the first usable destination always computes the sizes.
  static bool sizes_stale = true;
  if (first) {
    get_OS_abs_path(2, desktop_f);
    // Cleared on entry, so the licence must be accepted again on every pass through this screen.
    accept_eula = 0;
    wiz_set_steps(disc_install_steps());
    changed = true;
  }
  if (parent_dir.empty()) {
    // Uses the same kind argument (2) as desktop_f. The default parent is therefore the Desktop,
    // and install_dest_for adds its note that the folder will appear there.
    get_OS_abs_path(2, parent_dir);
    install_folder = install_name;
    changed = true;
  }
  s.title = UTL_string_sub(tr("Pick Install Destination for %1:install%."), install_name);
  s.back_screen = dvd_start;
  s.next_screen = see_eula;

  const std::string change = tr("Change Destination");
  // The button is the label's width plus 21 pixels of padding.
  const int w = (int)(OGL_measure_string(change) + 21);
  if (BTN_action(290, 203, (float)w, 0, 1, change, "-")) {
    std::string chosen = parent_dir;
    if (GetFilePathFromUser(2, tr("Pick a folder to install Velorn 10 into."), tr("Select"), 0,
                            parent_dir, chosen)) {
      parent_dir = chosen;
      // Example: the chooser returns "/home/u", which becomes "/home/u/". The root stays "/"
      // rather than becoming "//".
      if (parent_dir != "/") parent_dir += "/";
      changed = true;
    }
  }
  const std::string label = tr("Install Name:");
  const int lw = (int)OGL_measure_string(label);
  // Places the name field right of the button and label. Example: w=121, lw=90 gives
  // 60.5+300+10+90=460.5, so x=460 and the field is 760-460=300 wide.
  const int x = (int)(w / 2.0 + 300 + 10 + lw);
  if (BTN_enterstring((float)x, 200, &install_folder, 256, "-" + label, (float)(760 - x), 0))
    changed = true;
  if (changed) sizes_stale = true;

  const install_dest_t d = install_dest_for(parent_dir, install_folder, desktop_f);
  dest_dir_path = d.dest;
  s.text = d.text;
  // Continue is disabled, and the sizes are not recomputed, so sizes_stale stays as it is until a
  // usable destination comes back.
  if (!d.ok) {
    s.next_screen = nullptr;
    return 0;
  }
  // A change made while the destination could not be used is counted once it can.
  if (sizes_stale) {
    sizes_stale = false;
    // The checksum pass runs to its end before the install filter is set, the scenery cleared and
    // the disk sizes recomputed.
    checksum_to_completion();
    set_install_filter(1, 1);
    scenery_take_none();
    recalc_disk_sizes();
  }
  // The result is not used here, so a lack of space does not disable Continue. Select Scenery
  // checks the space again with the chosen scenery.
  UTIL_disk_space(tr("You have enough free disk space to install Velorn 10 at this location."),
                  tr("You do not have enough free disk space to install Velorn 10 at this "
                     "location.  You can install to a different location, or save disk space by "
                     "installing only some of the global scenery."));
  return 0;
}

int dvd_scenery_install(int first, wizard_screen& s) {
  if (first) {
    // Reached while a pass runs, for example through Go Back from Installing, whose back_screen is
    // this screen.
    if (dvd_install_is_running) {
      const int answer = abort_alert(
          tr("Are you sure you want to cancel the installation?  This will delete the partially "
             "installed copy of Velorn 10."),
          tr("Cancel"), tr("the installation and delete partial installation."), tr("Continue"),
          tr("the installation process."));
      // Anything but 1, that is Continue (0) or no answer (3), returns to Installing.
      if (answer != 1) {
        // Continue, or no answer at all: the installation goes on where it stopped.
        s.next_screen = dvd_run_install;
        return 1;
      }
      // The pass is stopped before its files are deleted, so nothing is written after the
      // deletion.
      install_files_kill();
      delete_partial_copy(dest_dir_path, dvd_dest_created_by_run);
      dvd_install_is_running = 0;
      dvd_dest_created_by_run = false;
    }
    // These run on the first frame only. The scenery choice starts from the installed set and the
    // sizes follow from it.
    checksum_to_completion();
    scenery_from_install(1);
    recalc_disk_sizes();
  }
  UTIL_world_map();
  s.text = tr("Please pick the scenery you would like to install now.  You can use this installer "
              "to add more scenery or remove scenery later.  If you fly into an area with no "
              "scenery installed, you will see only ocean.\n\nClick on the world map to pick "
              "select regions to install.");
  s.title = tr("Select Scenery");
  s.back_screen = see_eula;
  s.next_screen = dvd_run_install;
  // Too little space for the chosen scenery disables Next.
  if (!UTIL_disk_space(tr("You have enough free disk space to install Velorn 10 with the "
                          "selected scenery."),
                       tr("You do not have enough free disk space to install Velorn 10 with the "
                          "selected scenery; change the install location to another hard driver "
                          "or select less scenery.")))
    s.next_screen = nullptr;
  return 0;
}

int dvd_run_install(int, wizard_screen& s) {
  // A new pass starts only when none is running. Returning to this screen during a pass resumes it
  // at run_index.
  if (!dvd_install_is_running) {
    run_index = 0;
    char secs[64];
    std::snprintf(secs, sizeof secs, "%f", (double)xtim_class::microsecs() / 1000000.0);
    xer << "Starting install at " << secs << "\n";
    xer.flush();
    if (choose_files() == 0) {
      s.next_screen = dvd_scenery_install;
      return 1;
    }
    // Sampled before make_dirs creates the folder; after it the answer would always be true.
    const bool existed = dir_exists(dest_dir_path);
    // If the folders cannot be made, the flow goes back to Pick Destination; if no files were
    // chosen, it goes back to Select Scenery.
    if (make_dirs() != 0) {
      s.next_screen = dvd_pick_install;
      return 1;
    }
    register_new_velorn();
    delete_files();
    dvd_install_is_running = 1;
    dvd_dest_created_by_run = !existed;
    num_install_errors = 0;
    disc_switch_new_pass();
  }
  s.title = tr("Installing Velorn");
  // Quitting is allowed only when install_files_kill returns nonzero.
  s.quit_check = [] { return install_files_kill() != 0; };
  // What the screen shows while the pass runs (also on the frame an error was answered).
  auto show_progress = [&s] {
    s.back_screen = dvd_scenery_install;
    s.text = UTL_string_sub(tr("I am installing Velorn in %1:file path%."), dest_dir_path);
    // The current file's progress comes from its latest version entry. Once run_index is past
    // sim_info, or at an empty history, the screen shows 1.0 and "Finishing up...".
    if (run_index < (int)sim_info.size() && !sim_info[(size_t)run_index].empty()) {
      const file_version_struct& v = sim_info[(size_t)run_index].back();
      s.progress = v.progress;
      s.progress_text = UTL_string_sub(tr("Installing: %1:file%"), v.path);
    } else {
      s.progress = 1.0f;
      s.progress_text = tr("Finishing up...");
    }
  };
  // install_files returns 0 while working, 1 when done, 2 when the next file is on another disc,
  // and 3 on an error.
  switch (install_files(run_index, current_disk)) {
    case 0:
      show_progress();
      return 0;
    case 1:
      s.next_screen = dvd_done_install;
      dvd_install_is_running = 0;
      return 1;
    case 2:
      // Tells the disc check which file needs its disc. dvd_install_is_running stays 1, so the
      // pass resumes after the swap.
      want_file_disk = run_index;
      s.next_screen = dvd_verify_disk_install;
      return 1;
    case 3: {
      ++num_install_errors;
      const int answer = UTIL_cancel_install(
          tr("An error occurred during installation:"),
          tr("You can continue with the installation and attempt to repair the damaged files "
             "later, or you can cancel the installation."),
          tr("Cancel"), tr("the install."), tr("Continue"), tr("the install."));
      // 0 is Continue, the second answer. Cancel (1) or no answer (3) goes to Select Scenery,
      // whose first frame asks the cancel question again because the pass is still marked running.
      if (answer == 0) {
        show_progress();
        return 0;
      }
      s.next_screen = dvd_scenery_install;
      return 1;
    }
    default:
      // Any other result changes nothing on the screen this frame.
      return 0;
  }
}

int dvd_done_install(int first, wizard_screen& s) {
  s.title = tr("Finished Installing Velorn");
  // Success is judged only by the error count, which grows on each error question, including ones
  // answered Continue.
  if (num_install_errors <= 0) {
    s.text = tr("Installation was successful.");
    s.choice_labels.push_back(tr("Run Velorn Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  } else {
    s.text = tr("There were errors during the install; your copy of Velorn may not be usable.\n\n"
                "You can click Go Back and use the repair and add-remove scenery functions to try "
                "to reinstall any missing or damaged files.");
  }
  s.back_screen = dvd_start;
  s.next_screen = wizard_quit;
  // The finish text is logged once, on the first frame, not on every redraw.
  if (first) {
    xer << "Finish: " << s.text << "\n";
    xer.flush();
  }
  return 0;
}

int UTIL_cancel_install(const std::string& message, const std::string& advice,
                        const std::string& label1, const std::string& text1,
                        const std::string& label2, const std::string& text2) {
  std::string text;
  // Example: message "An error occurred during installation:", a text of "disk full" and an e of
  // 28 make "message\n\ndisk full (<error_str(28)>)\n\nadvice".
  const int e = install_files_get_error(text);
  const std::string question =
      message + "\n\n" + text + " (" + error_str(e) + ")" + "\n\n" + advice;
  xer << "Install error: " << text << " (" << error_str(e) << ")\n";
  xer.flush();
  return abort_alert(question, label1, text1, label2, text2);
}
