// Opening a web page: the desktop's opener (xdg-open) started through fork/exec with the whole
// address as its one argument (no shell, no length limit), and not waited for.
#include "runtime/url.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "runtime/globals.h"

std::function<void(const std::string& address)> go_to_URL_opener;

int url_is_web_address(const std::string& a) {
  std::string head;
  for (size_t i = 0; i < a.size() && i < 8; ++i) head += char(std::tolower((unsigned char)a[i]));
  if (head.compare(0, 7, "http://") != 0 && head.compare(0, 8, "https://") != 0) return 0;
  for (unsigned char c : a)
    if (c < 0x20 || c == 0x7f) return 0;
  return 1;
}

void go_to_URL(const std::string& address) {
  if (!url_is_web_address(address)) {
    xer << "go_to_URL: not a web address, not opened: " << address << "\n";
    xer.flush();
    return;
  }
  if (go_to_URL_opener) {
    go_to_URL_opener(address);
    return;
  }
  // Detach twice so that the opener is never left as a zombie of ours.
  pid_t pid = fork();
  if (pid == 0) {
    if (fork() == 0) {
      setsid();
      execlp("xdg-open", "xdg-open", address.c_str(), (char*)nullptr);
      _exit(127);
    }
    _exit(0);
  }
  if (pid > 0) {
    int st = 0;
    waitpid(pid, &st, 0);
  } else {
    xer << "go_to_URL: could not start the browser for " << address << "\n";
    xer.flush();
  }
}
