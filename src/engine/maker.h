// The installer-maker: turns a master folder (a complete copy of the simulator as published)
// into an install set: one packed file per selected file, the zipped directory file with every
// file's version history, and for disc sets the disc folders, the disc identity file and the
// READMEs.
//
// Sections: settings and state (maker_select.cpp), file selection and the stop key
// (maker_select.cpp), packing one file (maker_pack.cpp), writing a set (maker_write.cpp).
//
// Everything here runs on the main thread, inside build_install(); the event loop does not run
// meanwhile, which is why the maker draws its own progress strip and reads the stop key itself.
// Every check that fails stops the maker with a crash-type alert (type 3); files written so far
// stay where they are.
#pragma once

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// ---------------------------------------------------------------- settings
// Kind of set to write: 0 a web set, 1 a disc set, anything else writes nothing. A setting of
// the build, read at run time; the build-time program may choose either kind.
extern int build_type;

// Release number written on every new entry and removal line (100301 in this build). A previous
// release may hold only lower numbers: release numbers always go up.
extern int version_number;

extern std::string src_folder;     // the master folder, ending in "/"
extern std::string old_dir_path;   // the previous release's plain directory file (web sets)
extern std::string dst_fold_base;  // folder under which the set is written, ending in "/"
extern std::string dst_folder;     // folder the set is being written into right now
extern std::string build_name[3];  // set names of disc sets; only entry 0 is used
extern std::string sim_name;       // name of the set being written and of its top folder
extern std::ofstream ouf;          // the directory file (and the disc identity file) being written

extern std::string str_wpn_fold, str_afl_fold, str_acf_fold, str_res_fold, str_cus_fold,
    str_ins_fold, str_glo_fold, str_orb_fold;
extern int found_wpn_fold, found_afl_fold, found_acf_fold, found_res_fold, found_cus_fold,
    found_ins_fold, found_glo_fold, found_orb_fold;

// Files and folders that must be in the master folder; ended by a null entry.
extern const char* const required_paths[17];
extern std::vector<int> required_found;  // one entry per required path, 1 once the scan met it
extern std::string required_folder;      // only required paths may live in this folder

extern std::vector<std::string> comp_files;  // relative paths of the selected files, packing order
extern std::set<std::string> comp_paths;     // destination folders to create, no final "/"
extern int num_files_rec, num_files_use, num_files_com;
extern int reg;
extern std::string prev_dir;  // folder of the last "DIR" line written

// Orders paths after lower-casing every character: a file whose name changed only in case keeps
// its history.
struct no_case_compare_string {
  bool operator()(const std::string& a, const std::string& b) const;
};
extern std::map<std::string, int, no_case_compare_string> sim_info_index;

// ---------------------------------------------------------------- disc split state
extern int dvd_now;         // disc being filled
extern float zip_size_dvd;  // kilobytes packed onto that disc
struct dvd_split_t {
  const char* file_name;
  const char* folder;
};
extern const dvd_split_t dvd_splits[8];  // the last file of each disc

// ---------------------------------------------------------------- selection (maker_select.cpp)

// Scans the folder rel (relative to src_folder, ending in "/") and everything below it, filling
// comp_files, comp_paths, required_found, the found flags and the counters. Stops the maker
// (crash alert) on a name ending in a blank, ":" or "\" in a path, an unexpected file in the
// restricted folder, a "copy" or C++ source file, a preferences file, a name over 499 bytes or an
// unwritable disc README. Main thread.
void pref_level(const std::string& rel);

// 1 when the file belongs in the set, else 0. a != 0 switches the readability test off; b != 0
// switches it on (the scan passes (full path, 0, 1), the search for removed files (relative
// path, 0, 0)). Never fails. Main thread.
int is_good_file(std::string path, int a, int b);

// In a disc build points dst_folder at disc n's folder; in a web build does nothing.
void set_dest_dvd(int n);

// The stop key: takes one pending event from maker_key_source and stops the maker (crash alert
// "You hit Q dumbass!") when it is a lower-case "q" key press; any other event is dropped.
// Never waits. Main thread.
void quit();

// Reports the maker's progress in two lines through maker_progress_sink. Main thread.
void maker_show_progress(const std::string& line1, const std::string& line2);

// Where the maker's progress goes: the program draws a strip over its window, the command-line
// tool prints the lines. Empty: nothing is shown.
extern std::function<void(const std::string& line1, const std::string& line2)>
    maker_progress_sink;
// The stop key's source: takes one pending event and returns its character, 0 for none or
// another kind of event. Empty: no key is ever pressed.
extern std::function<int()> maker_key_source;

// ---------------------------------------------------------------- packing (maker_pack.cpp)

// Platform code written for a file: the value of the last rule whose text occurs in the path,
// 0 (all systems) when none does.
int maker_platform_for(const std::string& rel_path);

// Packs one selected file (path relative to src_folder) into the set and writes its directory
// lines: "DIR" when the folder changes, the kept older versions, the new version 100301 and the
// "DISK" line where a disc ends. Every failure, an unreadable checksum included, stops the maker
// (crash alert). Main thread, inside build_install.
void comp_file(std::string p);

// ---------------------------------------------------------------- writing (maker_write.cpp)

// Writes one set according to build_type, then shows the publishing checklist (a warning
// alert). Main thread; one set per program run (see maker_restore_load_state).
void build_install();

// Writes the set named sim_name. Only build_install calls it.
void sub_install();

// Puts every setting and state variable of the maker back to its value at load, so that
// one process can write several sets (the tests do). Main thread.
void maker_restore_load_state();

