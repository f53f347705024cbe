// Installing a new copy from the install disc or discs: Pick Destination, License (eula.h),
// Select Scenery, Installing and Finish; the install-error question; and what the web demo's
// destination screen shares with Pick Destination (the name check, the destination texts and
// taking back a cancelled install).
//
// The Installing screen drives the engine's disc install (engine/disc_install.h) once per
// frame; a file on another disc hands over to the disc check (disc_switch.h).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "wizard/wizard.h"

// An install pass was started by the Installing screen and has neither ended nor been cancelled.
extern int dvd_install_is_running;

// The disc install's steps, which the disc menu and Pick Destination both set.
std::vector<std::pair<const char*, wizard_func>> disc_install_steps();

int dvd_pick_install(int first, wizard_screen& s);     // Pick Destination
int dvd_scenery_install(int first, wizard_screen& s);  // Select Scenery
int dvd_run_install(int first, wizard_screen& s);      // Installing
int dvd_done_install(int first, wizard_screen& s);     // Finish

// The install-error question: takes the pass's error (install_files_get_error) into the
// question "message\n\ntext (error)\n\nadvice" and asks it with two answers (texts arrive
// translated). 1 for the first answer, 0 for the second, 3 when the window went away.
int UTIL_cancel_install(const std::string& message, const std::string& advice,
                        const std::string& label1, const std::string& text1,
                        const std::string& label2, const std::string& text2);

// ---------------------------------------------------------------- shared with the web demo
// Whether `name` can be the new copy's folder name: not empty, no "/", not beginning with "."
// and no control byte (0x00-0x1F, 0x7F).
bool install_folder_name_ok(const std::string& name);

// What a destination screen shows for a parent folder (ending in "/") and a folder name.
struct install_dest_t {
  std::string dest;  // the new copy's folder, ending in "/"; the parent while the name is unusable
  std::string text;  // translated
  bool ok = false;   // Continue may lead on
};
// `desktop` is the user's Desktop folder: choosing it adds the note that the folder will appear
// there.
install_dest_t install_dest_for(const std::string& parent, const std::string& name,
                                const std::string& desktop);

// The rows of a new copy's destination screen and what follows from them: the title, Change
// Destination, which asks the system's folder chooser with `prompt` (English, translated here)
// for the parent folder (kept ending in "/"), and the Install Name field for the copy's folder
// name; then dest_dir_path and s.text from install_dest_for. `*changed` is set when either row
// changed. False when the destination cannot be used, and Continue is disabled then.
bool wiz_dest_rows(std::string* parent_dir, std::string* install_folder,
                   const std::string& desktop, const char* prompt, wizard_screen& s,
                   bool* changed);

// Takes back an install that the user cancelled: when `created_by_run` (the destination did not
// exist before this run's install made it), deletes the files the install set lists for
// transfer below `dest`, then every folder below it that is left empty, then `dest` itself when
// it is empty. Anything else in it stays. Nothing happens otherwise. Returns the number of items
// removed.
int delete_partial_copy(const std::string& dest, bool created_by_run);

// Whether this run's install created dest_dir_path (it was missing when the install started).
extern bool dvd_dest_created_by_run;
