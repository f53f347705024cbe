// Volume listing over /proc/self/mountinfo and /dev/disk/by-label.
#include "platform/volumes.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>

// When filled, its answer replaces the whole listing, label lookup included.
std::function<std::vector<PLAT_volume>()> PLAT_volume_source;

namespace {

// mountinfo writes space, tab, newline and backslash as three octal digits after "\".
std::string unescape_octal(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The test i + 3 < size makes sure all three digits exist, and a first digit of 0 to 3 keeps
    // the value within one byte: "\040" gives 0*64 + 4*8 + 0 = 32, a space. A backslash without
    // three such digits is copied as it is.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
        s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
      out.push_back((char)((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// udev writes unsafe bytes of a label as "\xHH".
std::string unescape_hex(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // "\x20" gives byte 0x20, so a link named "My\x20Disc" yields the label "My Disc"; anything
    // else after a backslash is copied unchanged.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && isxdigit((unsigned char)s[i + 2]) &&
        isxdigit((unsigned char)s[i + 3])) {
      out.push_back((char)std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Resolves every symbolic link; "" when the path does not exist or cannot be resolved, which never
// matches a map key.
std::string real(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

// Device path -> label, from the links udev keeps.
std::map<std::string, std::string> labels_by_device() {
  std::map<std::string, std::string> m;
  const std::string dir = "/dev/disk/by-label/";
  // Without the by-label folder (no labelled disks, or no udev) the map stays empty.
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string dev = real(dir + n);
      // Keyed by the resolved device so it can be matched against the mount source, which also
      // goes through real(); when two links resolve to the same device, the one read last wins.
      if (!dev.empty()) m[dev] = unescape_hex(n);
    }
    ::closedir(d);
  }
  return m;
}

}  // namespace

std::vector<PLAT_volume> PLAT_parse_mountinfo(const std::string& text) {
  std::vector<PLAT_volume> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::vector<std::string> fields;
    std::string w;
    while (f >> w) fields.push_back(w);
    // id parent major:minor root mount-point options [optional...] - type source super-options
    size_t dash = 0;
    // The first six fields always exist; the optional fields after them vary in number, so the "-"
    // separator is searched for instead of taken at a fixed place.
    for (size_t i = 6; i < fields.size(); ++i)
      if (fields[i] == "-") {
        dash = i;
        break;
      }
    // A line with no separator, or with no type and source after it, is skipped.
    if (dash == 0 || dash + 2 >= fields.size()) continue;
    PLAT_volume v;
    // Field 4 is the mount point; its escapes must be undone before the name is cut from it.
    v.root = unescape_octal(fields[4]);
    v.fstype = fields[dash + 1];
    v.device = unescape_octal(fields[dash + 2]);
    size_t slash = v.root.rfind('/');
    // The last component of the mount point: "/media/user/DISC" gives "DISC", and "/" gives an
    // empty name.
    v.name = slash == std::string::npos ? v.root : v.root.substr(slash + 1);
    out.push_back(v);
  }
  return out;
}

std::vector<PLAT_volume> PLAT_list_volumes() {
  if (PLAT_volume_source) return PLAT_volume_source();
  std::ifstream f("/proc/self/mountinfo");
  std::stringstream ss;
  ss << f.rdbuf();
  std::vector<PLAT_volume> vols = PLAT_parse_mountinfo(ss.str());
  std::map<std::string, std::string> labels = labels_by_device();
  // Only sources that are paths can carry a label; "tmpfs" and similar keep the name taken from
  // the mount point.
  if (!labels.empty())
    for (PLAT_volume& v : vols) {
      if (v.device.empty() || v.device[0] != '/') continue;
      // Resolving the source as well lets a mount made through a link such as
      // /dev/disk/by-uuid/... match the label of the same device.
      auto it = labels.find(real(v.device));
      if (it != labels.end()) v.name = it->second;
    }
  return vols;
}

