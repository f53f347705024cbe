// The start-up decisions of the program's entry that need no window: where the program runs
// from, the operating system asked for, the folder given with -path, and the installer state's
// start values. Main thread, at start-up.
#pragma once

#include <string>

// The operating system whose files an "--os" value asks for: "ALL" 0, "APL" 1, "IBM" 2, "LIN" 3
// (exact comparison); anything else `fallback`.
int wiz_os_from_option(const std::string& value, int fallback);

// The working folder, ending in "/"; "" when it cannot be found (it was removed, say).
std::string wiz_working_folder();

// The folder of "-path <folder>" when those are the first two arguments after the program's own
// path, ending in "/"; "" otherwise. A relative folder is taken from `start_folder`, the folder
// the program was started in (start-up moves into the application's folder, so the caller keeps
// it from before); an absolute one is kept. A folder that is not a simulator copy is still used,
// with a warning in the log.
std::string wiz_path_argument(int argc, const char* const* argv, const std::string& start_folder);

// Whether the program at `bundle_path` runs from the disc rooted at `disc_path`: the program's
// path starts with the disc's whole path (both non-empty).
bool wiz_runs_from_disc(const std::string& bundle_path, const std::string& disc_path);

// Copies the bundle into `temp_folder` (ending in "/") under its own name and starts the copy;
// returns only when the copy failed (nothing is started then) or the copy could not be started,
// so that the program goes on from the disc. Logs what went wrong.
void wiz_relaunch_from_temp(const std::string& bundle_path, const std::string& temp_folder);

// The installer state's start values (step 8 of start-up), then "--os".
void wiz_reset_install_state();
