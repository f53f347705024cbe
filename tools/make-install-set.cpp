// Writes an install set from a master folder with the installer-maker.
//
//   make-install-set [--disc] [--release=N] MASTER PREVIOUS DESTINATION
//
// --disc       write a disc set (eight disc folders) instead of a web set
// --release=N  the release number of the new entries (default 100301); the previous release
//              must hold only lower numbers
// MASTER       the master folder (a complete copy of the simulator as published)
// PREVIOUS     the previous release's directory file: "directory.txt", or its "directory.txt.zip",
//              or "-" for a first release without history (ignored for disc sets)
// DESTINATION  the folder to write the set under; for a web set it must not exist yet
//
// The web set lands in DESTINATION/<set name>/ with "directory.txt.zip" beside the packed files;
// a disc set in DESTINATION/disk_0/ ... disk_7/. A failed check stops the program with its alert
// lines on standard error and a non-zero exit status.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/maker.h"
#include "files/zip.h"
#include "runtime/alert.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: make-install-set [--disc] [--release=N] MASTER PREVIOUS DESTINATION\n");
  return 2;
}

std::string with_slash(std::string s) {
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// Absolute form of a path whose last part need not exist yet.
std::string absolute(const std::string& p) {
  if (!p.empty() && p[0] == '/') return p;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return p;
  return std::string(buf) + "/" + p;
}

// A command-line program has no window to show alerts in: the lines go to standard error, and a
// stop ends the program with a failed status.
void print_alert(int, const std::string& l1, const std::string& l2, const std::string& l3,
                 const std::string& l4, int type, const char* file, int line) {
  for (const std::string* s : {&l1, &l2, &l3, &l4})
    if (!s->empty()) std::fprintf(stderr, "%s\n", s->c_str());
  if (type == 3) {
    std::fprintf(stderr, "make-install-set: stopped (%s, line %d)\n", file, line);
    std::exit(1);
  }
}

// The private folder that holds the previous directory; removed however the program ends (a
// stop leaves through exit()).
std::string g_scratch;
void remove_scratch() {
  if (g_scratch.empty()) return;
  std::remove((g_scratch + "directory.txt").c_str());
  rmdir(g_scratch.c_str());
  g_scratch.clear();
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int kind = 0;
  int release = version_number;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    if (std::strcmp(argv[first], "--disc") == 0) {
      kind = 1;
    } else if (std::strncmp(argv[first], "--release=", 10) == 0) {
      char* end = nullptr;
      release = (int)std::strtol(argv[first] + 10, &end, 10);
      if (!end || *end || release <= 0) return usage();
    } else {
      return usage();
    }
  }
  if (argc - first != 3) return usage();
  const std::string master = with_slash(absolute(argv[first]));
  std::string previous = argv[first + 1];
  const std::string dest = with_slash(absolute(argv[first + 2]));

  // The previous directory is read from a private folder when it has to be made or unpacked.
  std::string scratch;
  if (kind == 0 && (previous == "-" || ends_with(previous, ".zip"))) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/make-install-set.XXXXXX";
    if (!mkdtemp(&templ[0])) {
      std::perror("make-install-set: temporary folder");
      return 1;
    }
    scratch = templ + "/";
    g_scratch = scratch;
    std::atexit(remove_scratch);
    if (previous == "-") {
      std::ofstream f(scratch + "directory.txt");
      f << "I\n1000 version\nINSTALLER\n\n";
    } else if (zip_to_file(absolute(previous), scratch, nullptr, 0) != 0) {
      std::fprintf(stderr, "make-install-set: cannot unpack %s\n", previous.c_str());
      return 1;
    }
    previous = scratch + "directory.txt";
  }

  alert_sink = print_alert;
  maker_progress_sink = [](const std::string& line1, const std::string& line2) {
    std::fprintf(stderr, "%s %s\n", line1.c_str(), line2.c_str());
  };
  build_type = kind;
  version_number = release;
  src_folder = master;
  old_dir_path = absolute(previous);
  dst_fold_base = dest;
  build_install();

  remove_scratch();
  std::printf("%s%s\n", dst_folder.c_str(), sim_name.c_str());
  return 0;
}
