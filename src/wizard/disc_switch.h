// Changing discs during a disc flow's install pass. When the pass reaches a file on another disc
// the flow's Installing screen records it in want_file_disk and hands over to the flow's
// verification screen: a mounted disc that holds the wanted file lets the pass go on from it at
// once; otherwise the switch screen ejects the disc the pass was reading and asks for the right
// one, and Continue checks again.
//
// A disc is told apart by content: a volume named "VELORN10" whose root holds
// install_name + "/" + the file's path + its suffix on disc.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "wizard/wizard.h"

// 1 when a mounted disc holds the wanted file (sim_info[want_file_disk]); current_disk is then
// that file's disc and dvd_path that disc's root. 0 otherwise (dvd_path unchanged).
int UTIL_verify_disk();

// The switch screens' work: ejects the disc the pass was reading (dvd_path, which is emptied)
// once per disc request, on the first frame on which no copy task still reads it. A switch
// screen shown again after a failed check ejects nothing. Returns the wanted file's disc
// number (0 for the first disc).
int UTIL_switch_disk(int first);

// A new install pass starts: its first disc request may eject the disc in the drive again.
void disc_switch_new_pass();

// Ejects the volume holding `path`: eject_dvd, or the recorder a test put here.
int disc_eject(const std::string& path);
extern std::function<int(const std::string& path)> disc_eject_source;

// The screens, per flow: switch (asks for the disc) and verification (one frame, checks).
int dvd_switch_disk_install(int first, wizard_screen& s);
int dvd_switch_disk_repair(int first, wizard_screen& s);
int dvd_switch_disk_scenery(int first, wizard_screen& s);
int dvd_verify_disk_install(int first, wizard_screen& s);
int dvd_verify_disk_repair(int first, wizard_screen& s);
int dvd_verify_disk_scenery(int first, wizard_screen& s);
