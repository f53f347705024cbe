// The scenery flow; see scenery.h. The copy choice, the scan and the pass are the screens it
// shares with the repair flow (repair.h).
#include "wizard/scenery.h"

#include "engine/disc_install.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/translate.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/map.h"
#include "wizard/registry.h"
#include "wizard/repair.h"
#include "wizard/text_format.h"

// Set through disc_pass_t::running by the pass screen and cleared here when the map stops a pass;
// while it is non-zero, entering the map first asks whether to stop.
int scenery_install_is_running = 0;

namespace {

// Reached by disc_pass_frame through disc_pass_t::index, so the position of the pass survives from
// one frame to the next; file-local, so only this flow's pass moves it.
int scenery_index = 0;  // the scenery pass's next file
}  // namespace

// The sentence depends on which of add and remove are positive. With errors <= 0 one success
// sentence is returned; otherwise the error sentence gets the warning paragraph appended. For
// example, add 3, remove 0 and errors 2 give the "installing" error sentence followed by the
// advice.
std::string scenery_done_text(int add, int remove, int errors) {
  if (errors <= 0) {
    if (add > 0 && remove > 0)
      return tr("I have successfully added and removed scenery to match your choices on the map.");
    if (add > 0)
      return tr("I have successfully installed more scenery to match your choices on the map.");
    if (remove > 0)
      return tr("I have successfully removed scenery to match your choices on the map.");
    return tr("I have successfully updated scenery to match your choices on the map.");
  }
  std::string t;
  if (add > 0 && remove > 0)
    t = tr("There were errors while adding and removing your scenery.");
  else if (add > 0)
    t = tr("There were errors while installing your scenery.");
  else if (remove > 0)
    t = tr("There were errors while removing your scenery.");
  else
    t = tr("There were errors while updating your scenery.");
  // The appended text opens with two spaces so that it reads as the next sentence after t.
  return t + tr("  Your copy of Velorn may not be usable.\n\nYou can click Go Back and use the "
                "repair and add-remove scenery functions to try to reinstall any missing or "
                "damaged files.");
}

int dvd_pick_scenery(int first, wizard_screen& s) {
  // Static, so the step table and keys are built once; disc_pick_frame sets the six steps on entry
  // and translates the keys when they are shown.
  static const disc_pick_t pick = {
      {{tr_later("Welcome"), dvd_start},
       {tr_later("Select Velorn"), dvd_pick_scenery},
       {tr_later("Scan Existing Scenery"), dvd_scan_scenery},
       {tr_later("Select New Scenery"), dvd_edit_scenery},
       {tr_later("Install Scenery"), dvd_install_scenery},
       {tr_later("Finish"), dvd_done_scenery}},
      tr_later("Select Velorn 10 to Add or Remove Scenery"),
      tr_later("Please pick which copy of Velorn 10 you would like to add scenery to."),
      dvd_scan_scenery,
  };
  return disc_pick_frame(pick, first, s);
}

int dvd_scan_scenery(int first, wizard_screen& s) {
  // repair 0 and scenery 1 set the install filter to global scenery only, and quick 1 skips
  // checksums; the scan leads to the map, and Go Back returns to the copy choice.
  static const disc_scan_t scan = {
      0,
      1,
      // Tiles are many and large: an existing tile file counts as installed, unchecked.
      1,
      tr_later("Scanning Velorn 10 for Installed Scenery"),
      tr_later("I am scanning %1:install folder% to see what scenery you already have "
               "installed.\n\nNote: I am only checking for the scenery already installed from "
               "your DVDs.  This scan will not show any custom scenery downloaded from the "
               "internet."),
      dvd_edit_scenery,
      dvd_pick_scenery,
  };
  return disc_scan_frame(scan, first, s);
}

int dvd_edit_scenery(int first, wizard_screen& s) {
  if (first) {
    // The pass screen's Go Back and failed start both lead here while a pass may still run.
    if (scenery_install_is_running) {
      const int answer = abort_alert(
          tr("Are you sure you want to stop scenery installation?  You can add or remove more "
             "scenery later."),
          tr("Stop"), tr("the scenery install."), tr("Continue"), tr("the scenery install."));
      // An answer of 0 returns to the pass screen with the pass left running. Any other answer
      // kills the pass and clears the flag, so the next pass screen starts a fresh pass.
      if (answer == 0) {
        s.next_screen = dvd_install_scenery;
        return 1;
      }
      install_files_kill();
      scenery_install_is_running = 0;
    }
    // Runs on every entry, including after a stopped pass. The choice and disk sizes are rebuilt
    // before the map and the space check below use them.
    scenery_from_install(0);
    recalc_disk_sizes();
  }
  UTIL_world_map();
  s.text = tr("Click on the world map to select what scenery you would like to install.  Scenery "
              "that you deselect will be removed; scenery that you select will be installed.  If "
              "you fly into an area with no scenery installed, you will see only ocean.");
  s.title = tr("Select Scenery");
  s.back_screen = dvd_pick_scenery;
  s.next_screen = dvd_install_scenery;
  // Without enough free space, Next is cleared, so the flow cannot reach the pass. The check runs
  // on every frame, so shrinking the choice on the map brings Next back.
  if (!UTIL_disk_space(tr("You have enough free disk space to install this scenery."),
                       tr("You do not have enough free disk space to install this scenery.")))
    s.next_screen = nullptr;
  // 0 keeps this screen; only the early return 1 above moves on by itself.
  return 0;
}

// The first-frame flag is not needed, because disc_pass_frame starts a pass whenever the running
// flag is 0.
int dvd_install_scenery(int, wizard_screen& s) {
  // fail_back and go_back both lead to the map, whose first frame deals with a pass that is still
  // running.
  static const disc_pass_t pass = {
      &scenery_install_is_running,
      &scenery_index,
      dvd_edit_scenery,
      dvd_edit_scenery,
      dvd_done_scenery,
      dvd_verify_disk_scenery,
      tr_later("Installing New Scenery"),
      tr_later("I am installing new scenery for %1:install path%,"),
      tr_later("Installing: %1:file%"),
      tr_later("Finishing Up..."),
      tr_later("An error occurred during scenery installation:"),
      tr_later("You can continue with the installation and attempt to reinstall the damaged "
               "files later, or you can stop the installation"),
      tr_later("Stop"),
      tr_later("the scenery install."),
      tr_later("Continue"),
      tr_later("the scenery install."),
  };
  return disc_pass_frame(pass, s);
}

int dvd_done_scenery(int, wizard_screen& s) {
  s.title = tr("Finished With Add/Remove Scenery");
  s.text = scenery_done_text(stg.files_to_add, stg.files_to_remove, num_install_errors);
  // Run Velorn Now is offered only when the pass had no errors, matching the success texts of
  // scenery_done_text.
  if (num_install_errors <= 0) {
    s.choice_labels.push_back(tr("Run Velorn Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  }
  s.back_screen = dvd_start;
  s.next_screen = wizard_quit;
  return 0;
}
