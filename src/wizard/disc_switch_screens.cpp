// The disc check and switch screens of the three disc flows: the same two screens each, with
// the flow's titles and targets.
#include "engine/install_globals.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_switch.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/text_format.h"

namespace {

// One flow's screen data: the switch screen's title and its Go Back and Continue targets, then the
// verification screen's title and where it leads when the wanted file is found or not.
struct flow_targets {
  const char* switch_title;
  wizard_func switch_back, switch_next;
  const char* verify_title;
  wizard_func found, not_found;
};

// UTIL_switch_disk does the eject work and returns the wanted disc number from 0, shown from 1
// (disc 0 reads "DVD number 1"). Returning 0 keeps this screen up until the user presses Go Back
// or Continue.
int switch_screen(int first, wizard_screen& s, const flow_targets& t) {
  const int n = UTIL_switch_disk(first);
  s.title = tr(t.switch_title);
  s.text = UTL_string_sub(tr("Please insert DVD number %1:disk number% and click continue."),
                          int_str(n + 1));
  s.back_screen = t.switch_back;
  s.next_screen = t.switch_next;
  return 0;
}

// Returns 1 with next_screen already chosen, so the check takes a single frame and the wizard
// moves straight on.
int verify_screen(wizard_screen& s, const flow_targets& t) {
  s.title = tr(t.verify_title);
  const int found = UTIL_verify_disk();
  xer << "Disc check for file " << want_file_disk << ": " << (found ? "found" : "not found")
      << "\n";
  xer.flush();
  s.next_screen = found ? t.found : t.not_found;
  return 1;
}

// Built on the first call and kept. The titles are marked with tr_later and only translated by tr
// when a screen is shown. Continue leads to verification, and not_found leads back to switch, so
// the two screens loop until the disc is found.
const flow_targets& install_targets() {
  static const flow_targets t = {tr_later("Installing Velorn - Please Change DVDs"),
                                 dvd_scenery_install, dvd_verify_disk_install,
                                 tr_later("Installing Velorn - Checking DVD..."),
                                 dvd_run_install, dvd_switch_disk_install};
  return t;
}
const flow_targets& repair_targets() {
  static const flow_targets t = {tr_later("Repairing Velorn - Please Change DVDs"),
                                 dvd_confirm_repair, dvd_verify_disk_repair,
                                 tr_later("Repairing Velorn - Checking DVD"),
                                 dvd_install_repair, dvd_switch_disk_repair};
  return t;
}
const flow_targets& scenery_targets() {
  static const flow_targets t = {tr_later("Installing Scenery - Please change DVDs"),
                                 dvd_edit_scenery, dvd_verify_disk_scenery,
                                 tr_later("Installing Scenery - Verifying DVD"),
                                 dvd_install_scenery, dvd_switch_disk_scenery};
  return t;
}

}  // namespace

int dvd_switch_disk_install(int first, wizard_screen& s) { return switch_screen(first, s, install_targets()); }
int dvd_switch_disk_repair(int first, wizard_screen& s) { return switch_screen(first, s, repair_targets()); }
int dvd_switch_disk_scenery(int first, wizard_screen& s) { return switch_screen(first, s, scenery_targets()); }
// The verification screens ignore `first`: each visit checks the disc again.
int dvd_verify_disk_install(int, wizard_screen& s) { return verify_screen(s, install_targets()); }
int dvd_verify_disk_repair(int, wizard_screen& s) { return verify_screen(s, repair_targets()); }
int dvd_verify_disk_scenery(int, wizard_screen& s) { return verify_screen(s, scenery_targets()); }
