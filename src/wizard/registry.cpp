// The registry of installed copies.
#include "wizard/registry.h"

#include <cstdio>
#include <fstream>

#include "engine/install_globals.h"
#include "files/file_ops.h"
#include "files/folder_list.h"
#include "files/paths.h"
#include "runtime/globals.h"
#include "wizard/wizard.h"

namespace {
const char* const kRegistryName = "velorn_install_10.txt";
// The reading buffer of a registry line: a longer line is not a path we wrote, and reading it
// in pieces would make folders out of its fragments.
const size_t kMaxLine = 2046;

// Returns false only when the file cannot be opened. Each line is cut at its first carriage return
// or NUL, so files with CR LF endings still compare equal to stored paths. A line longer than
// kMaxLine is skipped whole.
bool registry_lines(const std::string& path, std::vector<std::string>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (line.size() > kMaxLine) continue;
    // The explicit length of 2 keeps the NUL in the set; a plain C string would end before it.
    size_t cut = line.find_first_of(std::string("\r\0", 2));
    if (cut != std::string::npos) line.erase(cut);
    out->push_back(line);
  }
  return true;
}
}  // namespace

std::string registry_file_path() {
  std::string prefs;
  get_OS_abs_path(5, prefs);
  // An empty result from get_OS_abs_path means there is no folder to hold the registry, and
  // callers treat "" as failure.
  if (prefs.empty()) return std::string();
  return prefs + kRegistryName;
}

void locate_all_velorns() {
  all_vsystems.clear();
  const std::string path = registry_file_path();
  if (path.empty()) {
    xer << "WARNING: registration of this v-system folder failed!\n";
    xer.flush();
    return;
  }
  std::vector<std::string> lines;
  // A missing registry file leaves all_vsystems empty without a warning.
  if (!registry_lines(path, &lines)) return;
  for (const std::string& l : lines)
    if (!l.empty() && dir_exists(l)) all_vsystems.push_back(l);
}

void register_new_velorn() {
  const std::string path = registry_file_path();
  if (path.empty()) {
    xer << "WARNING: registration of this v-system folder failed!\n";
    xer.flush();
    return;
  }
  std::vector<std::string> lines;
  // The duplicate test is an exact string match. If the registry cannot be read, the path is
  // appended anyway.
  if (registry_lines(path, &lines))
    for (const std::string& l : lines)
      if (l == dest_dir_path) return;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (out) out << dest_dir_path << "\n";
  // Tested after the write, so a failed open and a failed write both log the warning.
  if (!out) {
    xer << "WARNING: could not append registration file: " << path << "\n";
    xer.flush();
  }
}

bool path_is_to_a_sim() {
  if (dest_dir_path.empty() || dest_dir_path.back() != '/') return false;
  std::vector<std::string> names;
  std::vector<int> types;
  opensave_getitems(dest_dir_path, 0, names, types);
  bool airfoils = false, instructions = false, output = false, resources = false;
  for (size_t i = 0; i < names.size(); ++i) {
    if (types[i] != 1) continue;  // folders only; a link to a folder is typed 0
    const std::string& n = names[i];
    // Names are matched as substrings, so a folder called "Old Airfoils" also counts.
    airfoils |= n.find("Airfoils") != std::string::npos;
    instructions |= n.find("Instructions") != std::string::npos;
    output |= n.find("Output") != std::string::npos;
    resources |= n.find("Resources") != std::string::npos;
  }
  return airfoils && instructions && output && resources;
}

// "/a/b/" gives end 4; rfind from index 3 finds the "/" at 2, returning "/a/". "b/" finds no
// earlier "/" and returns "", which the picker treats as having no parent.
std::string parent_folder(const std::string& folder) {
  if (folder.size() <= 1) return folder;
  size_t end = folder.size() - 1;  // the final "/"
  size_t slash = folder.rfind('/', end - 1);
  if (slash == std::string::npos) return std::string();
  return folder.substr(0, slash + 1);
}
