// Starting another application (and ending this one), and loading system libraries by their
// framework name.
#pragma once

#include <functional>
#include <string>

// The program's full finish-up, which launch_app runs before it exits when asked to; the shell
// installs it at start-up (empty: nothing to finish).
extern std::function<void()> launch_finishup_hook;

// Starts the application `app` (an ".app" folder, whose executable is Contents/MacOS/<name>
// or else the only executable file there, or an executable file) with the arguments
// (app, "-path", folder), or (app) alone when `folder` is empty. Logs "Launching: ...".
// When the program is running: with `finish` set runs the full finish-up, then exits with
// status 1 in any case; it does not return. Returns only on failure: the errno of fork, or
// the errno of the failed exec (the program could not be started), which is also logged; this
// program then goes on running. With `run_in` set the program starts in that folder and on its
// own, as from the desktop: a session of its own, standard streams on /dev/null (a folder that
// cannot be entered is a failed start). Main thread.
int launch_app(const std::string& app, const std::string& folder, int finish,
               const std::string& run_in = std::string());

// Loads the system library that stands for the framework `name` (e.g. "OpenGL.framework")
// into the process. Result 0 with *bundle (when given) set to the library handle, which the
// caller may dlclose; without `bundle` the library stays loaded. Failures: -50 no name,
// -54 no library stands for that name, -37 the library cannot be loaded; with `alert` set each
// raises its alert (crash or fatal), which ends the program. Main thread.
int load_bundle_by_filename(const char* name, int alert, void** bundle);

// The executable of an application folder (see launch_app); `app` itself when it is none.
std::string resolve_app_executable(const std::string& app);
