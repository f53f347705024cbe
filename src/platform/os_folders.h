// Where Linux keeps the folders that the program asks the system for: the application bundle,
// the user's Desktop, a private temporary folder and the settings folder.
#pragma once

#include <string>
#include <sys/types.h>

// The application folder "<...>/Velorn Installer.app" without a final "/", found through
// /proc/self/exe: the program lives in <bundle>/Contents/MacOS/. A program outside a bundle (a
// test or a tool in the build folder) gets the "Velorn Installer.app" beside it when there is
// one, else its own folder. Empty when /proc/self/exe cannot be read. Any thread.
std::string platform_app_bundle_path();

// $HOME, else the password database's home folder; empty when neither is known. Any thread.
std::string platform_home_dir();

// $XDG_DESKTOP_DIR, else ~/Desktop; no final "/". Empty without a home. Any thread.
std::string platform_desktop_dir();

// $XDG_CONFIG_HOME, else ~/.config; no final "/". Empty without a home. Any thread.
std::string platform_config_dir();

// $XDG_STATE_HOME, else ~/.local/state (a relative value counts as unset); no final "/". Empty
// without a home. Any thread.
std::string platform_state_dir();

// A private folder (mode 0700) made with mkdtemp under $TMPDIR or /tmp on first use and removed
// with everything in it when the process exits. Other users cannot guess or reach it, which
// keeps the fixed download file names of the updater out of a shared /tmp. No final "/".
// Empty when it cannot be made. Any thread (made once).
std::string platform_run_temp_dir();

// Leave the run's temporary folder in place at exit (a program started from a copy inside it
// still needs it). Any thread.
void platform_keep_temp_dir();

// Creates the folder and any missing parents with the given mode. 0 on success (also when it
// already exists as a folder), else errno. Any thread.
int platform_make_dirs(const std::string& path, mode_t mode);

// Removes a folder tree without following symbolic links. 0 or errno of the first failure.
// Any thread.
int platform_remove_tree(const std::string& path);
