// The scenery flow: changes which global-scenery tiles a registered copy holds. Screens in step
// order: choose the copy, scan (which of the set's tile files exist), the map, the pass (installs
// the newly chosen tiles from the disc, deletes every file of a deselected tile), finish.
// The install filter stays on global scenery only from the scan on, so simulator files are never
// touched by this flow.
// Main thread only.
#pragma once

#include <string>

#include "wizard/wizard.h"

// A scenery pass has started and has neither finished nor been stopped.
extern int scenery_install_is_running;

int dvd_pick_scenery(int first, wizard_screen& s);     // Select Velorn
int dvd_scan_scenery(int first, wizard_screen& s);     // Scan Existing Scenery
int dvd_edit_scenery(int first, wizard_screen& s);     // Select New Scenery
int dvd_install_scenery(int first, wizard_screen& s);  // Install Scenery
int dvd_done_scenery(int first, wizard_screen& s);     // Finish

// The finish screen's text for the files the map's choice added and removed, and the errors of
// the pass (translated).
std::string scenery_done_text(int add, int remove, int errors);
