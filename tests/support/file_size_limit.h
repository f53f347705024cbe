// Runs a piece of a test in a child process whose files may not grow past a limit: to the code
// under test a write past it fails as on a full disk (EFBIG, with SIGXFSZ ignored).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The child's exit status, which is f's result (keep it within 0..255); -1 when the child could
// not be started or did not exit normally.
inline int exit_status_under_file_size_limit(rlim_t bytes, const std::function<int()>& f) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(f());
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
