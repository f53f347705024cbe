// The repair flow: checks a registered copy against the install set on the disc and reinstalls
// from the disc every simulator file that is missing or damaged. Screens in step order: choose
// the copy, scan (full checksums, simulator files only), confirm, the repair pass, finish.
//
// Also the screens that the repair and the scenery flows share, each with the flow's own texts
// and targets: the copy choice (disc_pick_frame), the scan (disc_scan_frame) and the pass
// (disc_pass_frame), the disc install pass (engine/disc_install.h) polled once per frame.
// Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "wizard/wizard.h"

int dvd_pick_repair(int first, wizard_screen& s);     // Select Velorn
int dvd_scan_repair(int first, wizard_screen& s);     // Scan For Problems
int dvd_confirm_repair(int first, wizard_screen& s);  // Confirm Repairs
int dvd_install_repair(int first, wizard_screen& s);  // Repair Velorn
int dvd_done_repair(int first, wizard_screen& s);     // Finish

// Files the repair will reinstall, counted on the first frame of Confirm Repairs.
extern int num_file_install;

// Confirm Repairs' first sentence for `count` files and the copy at `path` (translated; "file"
// for exactly one in English).
std::string repair_count_text(int count, const std::string& path);

// Files of the set that a pass would install: the current version not found by the scan and
// wanted by the install filter and the target platform.
int count_files_to_install();

// ---------------------------------------------------------------- the shared copy and scan screens
// What differs between the flows' copy-choice screens. Texts are English keys.
struct disc_pick_t {
  std::vector<std::pair<const char*, wizard_func>> steps;  // the flow's steps, set on entry
  const char* title;
  const char* pick;  // the request to pick a copy (after a sentence when there are several)
  wizard_func scan;  // where Continue leads once a copy is chosen
};
// One frame of a copy-choice screen: the registered copies (the only one chosen by itself),
// Go Back to the start screen. Stops a scan that still runs on entry.
int disc_pick_frame(const disc_pick_t& p, int first, wizard_screen& s);

// What differs between the flows' scan screens. Texts are English keys.
struct disc_scan_t {
  int repair, scenery;  // the install filter set on entry (set_install_filter)
  int quick;            // existence only, no checksums (checksum_directory)
  const char* title;
  const char* text;     // "%1:...%" filled with dest_dir_path
  wizard_func done;     // where the scan leads once it is over
  wizard_func back;     // Go Back
};
// One frame of a scan screen: starts the checksum pass over dest_dir_path on entry and shows its
// progress; non-zero moves on to s.next_screen once it is over.
int disc_scan_frame(const disc_scan_t& p, int first, wizard_screen& s);

// ---------------------------------------------------------------- the shared pass screen
// What differs between the flows' pass screens. Texts are English keys; they are translated
// when shown.
struct disc_pass_t {
  int* running;            // the flow's running flag
  int* index;              // the screen's next-file index into sim_info
  wizard_func fail_back;   // where a start that failed leads (changed-file question cancelled,
                           // folders not created)
  wizard_func go_back;     // Go Back while running
  wizard_func done;        // the finish screen
  wizard_func verify;      // the disc check when the next file lies on another disc
  const char* title;
  const char* text;        // "%1:...%" filled with dest_dir_path
  const char* caption;     // "%1:...%" filled with the file's path in the set
  const char* finishing;   // caption once the index is past the last file
  const char* message;     // the error question's first line
  const char* advice;
  const char* label1;      // first answer: stop the pass and go to the finish screen
  const char* text1;
  const char* label2;      // second answer: go on with the next files
  const char* text2;
};

// One frame of a pass screen: starts the pass when none runs (chooses the files, makes the
// folders, deletes what the choice marked; no registration), polls it, and fills `s`.
// Non-zero moves on to s.next_screen.
int disc_pass_frame(const disc_pass_t& p, wizard_screen& s);
