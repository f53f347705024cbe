// The web demo: installs a fresh demo copy of the simulator from the download servers.
// Welcome -> License -> Check Servers -> Pick Destination -> Install -> Finish. Entered only by
// making demo_start the current screen.
// Main thread only.
#pragma once

#include "wizard/wizard.h"

// 1 from the moment the install starts writing into the destination until it ends.
extern int demo_install_is_running;
// Whether this run's demo install created the destination (it did not exist before).
extern bool demo_dest_created_by_run;

int demo_start(int first, wizard_screen& s);        // Welcome
int demo_get_updates(int first, wizard_screen& s);  // Check Servers
int demo_pick_dest(int first, wizard_screen& s);    // Pick Destination
int demo_run_patch(int first, wizard_screen& s);    // Install
int demo_done(int first, wizard_screen& s);         // Finish

// The Install screen's quit check: asks whether to cancel; true lets the program end.
bool demo_run_quit_func();

// The Install screen's paragraph for one server: its retry text while its stream waits,
// "Downloading at ..." while the stream exists, a waiting text before it was made.
std::string demo_server_paragraph(int server, float now, float elapsed);
