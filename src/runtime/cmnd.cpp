// The command registry and its default commands.
#include "runtime/cmnd.h"

#include <algorithm>
#include <cctype>

// The rows are listed in cmnd_id order, because the constructor copies row i into slot i and so
// makes i the command's id. The key and bits columns are not copied into the registry.
const default_command_t default_commands[cmnd_default_count] = {
    {"cmnd_nothing", "sim/none/none", "Do nothing at all!", 3, 0, 0},
    {"cmnd_scrshot", "sim/operation/screenshot", "Take a screenshot.", 2, 32, 1},
    {"cmnd_qtim", "sim/operation/quicktime_record_toggle", "Toggle recording of QuickTime movie.", 2, 32, 4},
    {"cmnd_quit", "sim/operation/quit", "Quit the simulation.", 2, 0, 0},
    {"cmnd_gen_lft", "sim/general/left", "General command: left.", 3, 37, 0},
    {"cmnd_gen_rgt", "sim/general/right", "General command: right.", 3, 39, 0},
    {"cmnd_gen_up", "sim/general/up", "General command: up.", 3, 38, 0},
    {"cmnd_gen_dn", "sim/general/down", "General command: down.", 3, 40, 0},
    {"cmnd_gen_for", "sim/general/forward", "General command: forward.", 3, 185, 0},
    {"cmnd_gen_aft", "sim/general/backward", "General command: backward.", 3, 183, 0},
    {"cmnd_gen_zoom_in", "sim/general/zoom_in", "General command: zoom in.", 3, 176, 0},
    {"cmnd_gen_zoom_out", "sim/general/zoom_out", "General command: zoom out.", 3, 177, 0},
    {"cmnd_gen_LFT", "sim/general/left_fast", "General command: left fast.", 3, 37, 1},
    {"cmnd_gen_RGT", "sim/general/right_fast", "General command: right fast.", 3, 39, 1},
    {"cmnd_gen_UP", "sim/general/up_fast", "General command: up fast.", 3, 38, 1},
    {"cmnd_gen_DN", "sim/general/down_fast", "General command: down fast.", 3, 40, 1},
    {"cmnd_gen_FOR", "sim/general/forward_fast", "General command: forward fast.", 3, 185, 1},
    {"cmnd_gen_AFT", "sim/general/backward_fast", "General command: backward fast.", 3, 183, 1},
    {"cmnd_gen_ZOOM_IN", "sim/general/zoom_in_fast", "General command: zoom in fast.", 3, 176, 1},
    {"cmnd_gen_ZOOM_OUT", "sim/general/zoom_out_fast", "General command: zoom out fast.", 3, 177, 1},
    {"cmnd_v_rot_up", "sim/general/rot_up", "General command: tilt up.", 3, 82, 0},
    {"cmnd_v_rot_dn", "sim/general/rot_down", "General command: tilt down.", 3, 70, 0},
    {"cmnd_v_rot_lft", "sim/general/rot_left", "General command: pan left.", 3, 81, 0},
    {"cmnd_v_rot_rgt", "sim/general/rot_right", "General command: pan right.", 3, 69, 0},
    {"cmnd_v_rot_UP", "sim/general/rot_up_fast", "General command: tilt up fast.", 3, 82, 1},
    {"cmnd_v_rot_DN", "sim/general/rot_down_fast", "General command: tilt down fast.", 3, 70, 1},
    {"cmnd_v_rot_LFT", "sim/general/rot_left_fast", "General command: pan left fast.", 3, 81, 1},
    {"cmnd_v_rot_RGT", "sim/general/rot_right_fast", "General command: pan right fast.", 3, 69, 1},
};

cmnd_class cmnd;

cmnd_class::cmnd_class() {
  // All four vectors are sized together and indexed by id. They must keep the same length, which
  // add_cmd preserves by pushing to each one.
  enum_names.resize(cmnd_default_count);
  paths.resize(cmnd_default_count);
  descriptions.resize(cmnd_default_count);
  kinds.resize(cmnd_default_count);
  for (int i = 0; i < cmnd_default_count; ++i) {
    enum_names[i] = default_commands[i].enum_name;
    paths[i] = default_commands[i].path;
    descriptions[i] = default_commands[i].description;
    kinds[i] = default_commands[i].kind;
  }
}

int cmnd_class::get_cmnd_by_name(const std::string& name) const {
  // Aliases are checked first, so an alias shadows a path with the same text. The fallback 0 is
  // also the id of "sim/none/none", so a caller cannot tell an unknown name from the do-nothing
  // command.
  const auto it = aliases.find(name);
  if (it != aliases.end()) return it->second;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == name) return (int)i;
  return 0;
}

void cmnd_class::alias_cmd(const std::string& name, int id) { aliases[name] = id; }

void cmnd_class::get_cmds_in_path(const std::string& prefix, std::vector<std::string>& out) const {
  out.clear();
  for (const std::string& p : paths) {
    // Only paths strictly longer than the prefix count. Prefix "sim/" gives "none/", "operation/"
    // and "general/"; prefix "sim/operation/" gives "screenshot", "quicktime_record_toggle" and
    // "quit".
    if (p.size() <= prefix.size() || p.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string::size_type slash = p.find('/', prefix.size());
    // The group item keeps its trailing slash, since the length runs through slash + 1.
    const std::string item = slash == std::string::npos
                                 ? p.substr(prefix.size())
                                 : p.substr(prefix.size(), slash + 1 - prefix.size());
    // A linear search drops repeats, so many commands under one group yield that group once.
    if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
  }
}

int cmnd_class::add_cmd(const std::string& path, const std::string& description) {
  // The id is the size before the push, which keeps the id equal to the index in every vector.
  const int id = (int)paths.size();
  enum_names.push_back("DYNAMIC");
  paths.push_back(path);
  descriptions.push_back(description);
  kinds.push_back(2);
  return id;
}

namespace {
std::string lower(const std::string& s) {
  std::string r(s);
  // The cast to unsigned char keeps bytes above 127 valid for std::tolower.
  for (char& c : r) c = (char)std::tolower((unsigned char)c);
  return r;
}
}  // namespace

void cmnd_class::get_cmnds_by_filter(const std::string& filter, std::vector<std::string>& out) const {
  out.clear();
  std::vector<std::string> words;
  std::string w;
  // Words are split on any white space and lowered; the paths are lowered too before the substring
  // test. For example, "Left FAST" matches "sim/general/left_fast" (id 12) and
  // "sim/general/rot_left_fast" (id 26), in that order.
  for (char c : filter) {
    if (std::isspace((unsigned char)c)) {
      if (!w.empty()) words.push_back(lower(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(lower(w));
  for (const std::string& p : paths) {
    const std::string lp = lower(p);
    bool all = true;
    for (const std::string& word : words)
      if (lp.find(word) == std::string::npos) {
        all = false;
        break;
      }
    if (all) out.push_back(p);
  }
}

int cmnd_class::tab_complete_cmnd(std::string& text) const {
  bool found = false;
  std::string cand;
  for (const std::string& p : paths) {
    // Each path must start with the full text. Every later match shortens cand to the bytes it
    // shares with that path.
    if (p.compare(0, text.size(), text) != 0 || p.size() < text.size()) continue;
    if (!found) {
      cand = p;
      found = true;
    } else {
      size_t n = 0;
      while (n < cand.size() && n < p.size() && cand[n] == p[n]) ++n;
      // For example, text "sim/op" matches the three "sim/operation/..." paths. "screenshot"
      // against "quicktime_record_toggle" leaves "sim/operation/", and "quit" keeps it, so text
      // becomes "sim/operation/".
      cand.resize(n);
    }
  }
  if (!found) return 0;
  text = cand;
  return 1;
}
