// A test that needs a whole X screen to itself (a full-screen switch, a screen grab, a pointer
// nobody else moves) runs as a child of its own test program on a private Xvfb screen.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/test_servers.h"

// True in the child, where the screen's own cases run.
inline bool on_private_screen() { return std::getenv("VELORN_PRIVATE_SCREEN_CHILD") != nullptr; }

// Runs this program's tests matching `filter` as a child on a private Xvfb screen of `size`
// ("1024x768x24"); gives back the child's exit status and its output in *out.
inline int run_on_private_screen(const char* size, const std::string& filter, std::string* out) {
  const std::string dir = make_temp_dir("private-screen");
  const std::string disp_file = dir + "/display";
  const pid_t xvfb = fork();
  if (xvfb < 0) return -1;
  if (xvfb == 0) {
    const int fd = ::open(disp_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 3);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    dup2(null_fd, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp",
           (char*)nullptr);
    _exit(127);
  }
  std::string display;
  // Up to a minute: a loaded machine starts an X server slowly.
  for (int i = 0; i < 600 && display.empty(); ++i) {
    usleep(100 * 1000);
    display = read_text_file(disp_file);
    while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
      display.pop_back();
  }
  int rc = -1;
  if (!display.empty()) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      self[n] = 0;
      rc = run_command("DISPLAY=:" + display + " VELORN_PRIVATE_SCREEN_CHILD=1 '" +
                           std::string(self) + "' --gtest_filter=" + filter + " 2>&1",
                       out);
    }
  } else {
    *out = "Xvfb did not start";
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  run_command("rm -rf '" + dir + "'");
  return rc;
}
