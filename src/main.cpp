// Program entry of the web updater.
//
// Until the shell's start-up takes over, the entry opens the log itself, so that the options the
// program was started with are on record, and then parses the command line (which ends the
// program for --cmnds, --version, -h and --help).
#include <limits.h>
#include <unistd.h>

#include <string>

#include "runtime/cmdline.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "shell/app.h"

namespace {
// The folder that holds the application: the parent of "<X>.app" when the program runs from
// "<X>.app/Contents/MacOS/", else the program's own folder. Ends in "/"; "" when unknown.
std::string app_holder_folder() {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string p(buf, (size_t)n);
  p.erase(p.rfind('/') + 1);
  static const std::string macos = ".app/Contents/MacOS/";
  if (p.size() > macos.size() && p.compare(p.size() - macos.size(), macos.size(), macos) == 0) {
    p.erase(p.size() - macos.size());  // now ".../<X>"
    p.erase(p.rfind('/') + 1);
  }
  return p;
}
}  // namespace

int main(int argc, char** argv) {
  xer.open(app_holder_folder() + "Velorn Installer Log.txt", std::ios::out | std::ios::trunc);
  xer.setf(std::ios::fixed, std::ios::floatfield);
  xer << "Installer log.txt for " << VELORN_PRODUCT_TEXT << " compiled on " << __DATE__ << " "
      << __TIME__ << "\n\n";
  xer.flush();

  cmdline.init_unix(argc, argv);

  RUVIDI_finishup(0);
  return 0;
}
