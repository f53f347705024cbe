// Starting other programs: fork/exec with every argument as its own argv element (no shell),
// descriptors of this process closed in the child, and a failed exec reported back to the
// caller through a close-on-exec pipe instead of showing only as a child that ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `argv[0]` (a path; no PATH search when it holds a "/") with the given argv and the
// inherited environment, and returns once the new program is running or has failed to start.
// Result: 0 with *pid set; the errno of fork; or the errno of the failed exec (ENOENT, EACCES,
// ENOEXEC...), in which case the child is already reaped. The parent does not wait for the
// program. Any thread.
//
// With `work_dir` set the program runs in that folder (a folder that cannot be entered is a
// failed start, with chdir's errno). With `detach` it gets a session of its own and its standard
// streams on /dev/null, as a program started from the desktop: it outlives this one and no
// terminal or pipe of ours ties them together.
struct PLAT_spawn_opts {
  std::string work_dir;
  bool detach = false;
};
int PLAT_spawn(const std::vector<std::string>& argv, pid_t* pid,
               const PLAT_spawn_opts& opts = PLAT_spawn_opts());

// Runs `argv` to its end with standard input and error on /dev/null, collecting its standard
// output (at most max_out bytes are kept). Result: 0 with *exit_status set (the program's exit
// code, or 128 + signal); else the errno of fork/exec. Blocks; any thread. Once a termination
// signal was recorded (PLAT_stop_signal, platform/window_events.h) the program is stopped (SIGTERM,
// SIGKILL half a second later) and its output dropped.
int PLAT_run_capture(const std::vector<std::string>& argv, std::string* out, int* exit_status,
                     size_t max_out = 1 << 20);
