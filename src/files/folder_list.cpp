// Folder listing for the open and save windows.
#include "files/folder_list.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include <deque>
#include <map>
#include <set>

#include "files/file_ops.h"
#include "files/paths.h"
#include "runtime/alert.h"
#include "runtime/cmnd.h"
#include "runtime/common.h"

namespace {

struct SuffixType {
  const char* suffix;
  int type;
};
// Tested in this order; the first match wins.
const SuffixType kSuffixes[] = {
    {".AFL", 4},  {".WPN", 5},  {".ACF", 3},  {".OBJ", 7}, {".SIT", 9},  {".REP", 10},
    {".TXT", 20}, {".FMS", 11}, {".TRA", 13}, {".CAR", 14}, {".SPA", 15}, {".REG", 16},
    {".WAV", 6},  {".BMP", 2},  {".PNG", 2},  {".FDR", 8}, {".DSF", 17}, {".HGT", 18},
    {".OZ", 19},  {".PRO", 21},
};

inline signed char lower_signed(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return static_cast<signed char>(c);
}

std::string upper_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

bool starts_with_no_case(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower_signed(text[i]) != lower_signed(prefix[i])) return false;
  return true;
}

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return no_case_compare(a, b) < 0;
  }
};

}  // namespace

int no_case_compare(const std::string& a, const std::string& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int x = lower_signed(a[i]), y = lower_signed(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void opensave_sort(std::vector<std::string>& names, std::vector<int>& types) {
  // The historical sort exchanges entry i with each earlier entry j (j ascending) that it sorts
  // before. Worked through, inserting entry i puts it after every name it does not sort before,
  // and rotates each later group of equal-comparing names by one (its first member moves to the
  // group's end). Groups of one do not change under rotation, so only groups of two or more are
  // visited.
  std::map<std::string, std::deque<size_t>, NoCaseLess> groups;
  std::set<std::string, NoCaseLess> multi;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& key = names[i];
    for (auto it = multi.upper_bound(key); it != multi.end(); ++it) {
      std::deque<size_t>& g = groups.find(*it)->second;
      g.push_back(g.front());
      g.pop_front();
    }
    auto found = groups.find(key);
    if (found == groups.end()) {
      groups.emplace(key, std::deque<size_t>{i});
    } else {
      found->second.push_back(i);
      if (found->second.size() == 2) multi.insert(found->first);
    }
  }
  std::vector<std::string> sorted_names;
  std::vector<int> sorted_types;
  sorted_names.reserve(names.size());
  sorted_types.reserve(types.size());
  for (auto& kv : groups)
    for (size_t idx : kv.second) {
      sorted_names.push_back(std::move(names[idx]));
      sorted_types.push_back(types[idx]);
    }
  names.swap(sorted_names);
  types.swap(sorted_types);
}

bool opensave_takeit(const std::string& folder, const std::string& name, int wanted, int& type) {
  std::string upper = upper_ascii(name);
  for (const SuffixType& s : kSuffixes) {
    if (upper.size() < 4) break;  // too short to carry a suffix
    size_t n = strlen(s.suffix);
    if (upper.size() >= n && upper.compare(upper.size() - n, n, s.suffix) == 0) {
      type = s.type;
      break;
    }
  }
  if (wanted == ftype_panel_image) {
    std::string text = folder + name;
    std::string panels = bmp_path + "cockpit/-panels-/";
    panels.resize(panels.size() - 3);
    if (starts_with_no_case(text, panels)) return false;
    if (text.size() >= 6) {
      std::string three = text.substr(text.size() - 6, 3);
      if (three == "-1." || three == "-2." || three == "-3." || three == "-4.") return false;
    }
  }
  if (name.empty() || name[0] == '.') return false;
  return type == ftype_folder || type == wanted || wanted == ftype_any ||
         (wanted == ftype_panel_image && type == 2);
}

int opensave_getitems(const std::string& folder, int wanted, std::vector<std::string>& names,
                      std::vector<int>& types) {
  names.clear();
  types.clear();
  if (wanted == ftype_none || wanted == ftype_commands) {
    if (wanted == ftype_commands) cmnd.get_cmds_in_path(folder, names);
    types.assign(names.size(), wanted);
    for (size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty() && names[i].back() == '/') {
        names[i].pop_back();
        types[i] = ftype_folder;
      }
    return static_cast<int>(names.size());
  }

  std::string path = folder;
  set_path_to_full(path);
  if (path.size() > 1 && path.back() != '/')
    RUVIDI_alert(0, "Working path does not appear to be a directory!",
                 "This is not consistent with my labelling practices!",
                 "I need to end all paths with the directory indicator!", folder, t_crash,
                 "GVutils/Files/FILE_ops", 561);

  DIR* d = opendir(path.c_str());
  if (!d) return 0;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    int type = 0;
    if (e->d_type == DT_DIR) {
      type = ftype_folder;
    } else if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (lstat((path + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) type = ftype_folder;
    }
    // A link is never a folder of its own: links to folders are typed as files.
    if (opensave_takeit(folder, name, wanted, type)) {
      names.push_back(std::move(name));
      types.push_back(type);
    }
  }
  closedir(d);
  opensave_sort(names, types);
  return static_cast<int>(names.size());
}
