// Where the running application lives.
#pragma once

#include <string>

// Stores the application bundle's path ("<...>/Velorn Installer.app", flag 1, no final "/") or
// the folder that holds it (flag 0, ending in "/") in *path, normalised with
// set_path_to_right_dirchars, and sets g_case_sensitive for the bundle's volume. Leaves *path
// unchanged when the bundle cannot be found. Main thread at start-up; later calls from any
// thread give the same answer.
void RUVIDI_set_app_path(std::string* path, int flag);

// The folder part of a path: without one final "/", everything up to and including the last
// "/" ("/Applications/Updater.app" and ".../Updater.app/" give "/Applications/"); "" when the
// path has no "/" before its last component.
std::string app_path_parent_folder(const std::string& path);
