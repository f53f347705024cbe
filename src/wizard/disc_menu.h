// The disc main menu: the first screen of the install-from-disc flows. It finds the install disc,
// reads the set's name from the disc's identity file and the set's directory, and then, by what
// the set holds and whether copies are registered, welcomes a first install, explains that a
// scenery-only disc needs an installed simulator, or offers the disc tasks (run, add or remove
// scenery, repair, second copy). Also the run choice.
//
// Nothing in the web update leads here; a flow is entered by making dvd_start current.
// Main thread only.
#pragma once

#include <string>

#include "wizard/wizard.h"

// Finds the disc (a forced volume scan while dvd_path is empty), names the set from the disc's
// "dvd_version.txt" while install_name is still "Not Yet Scanned" (emptying the server list),
// then once per run unpacks the set's "directory.txt.zip" into temp_path and reads it into
// sim_info, storing the reader's result in stg.dir_state. An archive that cannot be unpacked is
// a fatal alert.
void UTIL_scan_dvd();

// The set's name that an identity file's lines name, from the text after its header: the rest
// of the last line whose first word is exactly "VERSION", after the blanks that follow it
// (trailing blanks kept). False when no line names a set.
bool dvd_identity_name(const char* begin, const char* end, std::string* name);

// The main menu. Always 0: it is left through Continue or a choice.
int dvd_start(int first, wizard_screen& s);

// The run choice: with exactly one registered copy it takes that copy and moves on to
// dvd_do_run_sim at once; otherwise the copy picker.
int dvd_pick_run_sim(int first, wizard_screen& s);
