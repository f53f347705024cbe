// fork/exec for the launcher and the folder chooser; see process.h.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/window_events.h"

namespace {

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void child_exec(char* const* args, int err_fd, int out_fd, bool quiet,
                             const char* work_dir, bool detach) {
  if (detach) {
    ::setsid();
    int null_fd = ::open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      for (int fd = 0; fd <= 2; ++fd)
        if (fd != null_fd) ::dup2(null_fd, fd);
      if (null_fd > 2) ::close(null_fd);
    }
  }
  if (work_dir && ::chdir(work_dir) != 0) {
    int e = errno;
    ssize_t ignored = ::write(err_fd, &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  if (quiet) {
    int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd >= 0) {
      ::dup2(null_fd, 0);
      ::dup2(null_fd, 2);
    }
  }
  if (out_fd >= 0) ::dup2(out_fd, 1);
  // Nothing of ours (archives, log, sockets) goes on living in the other program.
  if ((err_fd > 3 && ::close_range(3, (unsigned)err_fd - 1, 0) != 0) ||
      ::close_range((unsigned)err_fd + 1, ~0u, 0) != 0) {
    long max_fd = ::sysconf(_SC_OPEN_MAX);
    if (max_fd < 0 || max_fd > 65536) max_fd = 65536;
    for (int fd = 3; fd < max_fd; ++fd)
      if (fd != err_fd) ::close(fd);
  }
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(args[0], args);
  int e = errno;
  ssize_t ignored = ::write(err_fd, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

// Forks and execs; returns 0 or an errno; on success *pid is the running child.
int start(const std::vector<std::string>& argv, pid_t* pid, int out_fd, bool quiet,
          const PLAT_spawn_opts& opts = PLAT_spawn_opts()) {
  if (argv.empty()) return EINVAL;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return errno;
  pid_t child = ::fork();
  if (child < 0) {
    int e = errno;
    ::close(p[0]);
    ::close(p[1]);
    return e;
  }
  const char* work_dir = opts.work_dir.empty() ? nullptr : opts.work_dir.c_str();
  if (child == 0) child_exec(args.data(), p[1], out_fd, quiet, work_dir, opts.detach);
  ::close(p[1]);
  // The pipe closes at a successful exec; a failed one sends its errno first.
  int e = 0;
  ssize_t n;
  do {
    n = ::read(p[0], &e, sizeof e);
  } while (n < 0 && errno == EINTR);
  ::close(p[0]);
  if (n == (ssize_t)sizeof e) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return e ? e : ECHILD;
  }
  *pid = child;
  return 0;
}

// Asks the child to end and, when it has not within half a second, kills it. Its output is no
// longer read: a program it started may hold the pipe open. Leaves the child to be reaped.
void stop_child(pid_t child) {
  ::kill(child, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    siginfo_t info{};
    if (::waitid(P_PID, (id_t)child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
}

}  // namespace

int PLAT_spawn(const std::vector<std::string>& argv, pid_t* pid, const PLAT_spawn_opts& opts) {
  pid_t child = -1;
  int err = start(argv, &child, -1, false, opts);
  if (!err && pid) *pid = child;
  return err;
}

int PLAT_run_capture(const std::vector<std::string>& argv, std::string* out, int* exit_status,
                     size_t max_out) {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return errno;
  pid_t child = -1;
  int err = start(argv, &child, p[1], true);
  ::close(p[1]);
  if (err) {
    ::close(p[0]);
    return err;
  }
  std::string text;
  char buf[4096];
  bool stopped = false;
  while (true) {
    // Looked at ten times a second: a termination signal must not wait for a person to answer
    // the other program.
    if (PLAT_stop_signal()) {
      stop_child(child);
      stopped = true;
      break;
    }
    pollfd pf{p[0], POLLIN, 0};
    const int ready = ::poll(&pf, 1, 100);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    ssize_t n = ::read(p[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (text.size() < max_out) text.append(buf, (size_t)n < max_out - text.size() ? (size_t)n : max_out - text.size());
  }
  ::close(p[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  if (stopped) text.clear();
  if (out) *out = text;
  if (exit_status) *exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return 0;
}
