// The command registry: every command that a key binding or a menu can trigger, known by a
// slash-separated path ("sim/general/left"), an enum name, a description and a kind, and inside
// the program by its id, the index it was registered under. Id 0 is "sim/none/none", the
// do-nothing command and the answer for an unknown path. The registry only grows.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

enum cmnd_id {
  cmnd_nothing = 0, cmnd_scrshot, cmnd_qtim, cmnd_quit,
  cmnd_gen_lft, cmnd_gen_rgt, cmnd_gen_up, cmnd_gen_dn, cmnd_gen_for, cmnd_gen_aft,
  cmnd_gen_zoom_in, cmnd_gen_zoom_out,
  cmnd_gen_LFT, cmnd_gen_RGT, cmnd_gen_UP, cmnd_gen_DN, cmnd_gen_FOR, cmnd_gen_AFT,
  cmnd_gen_ZOOM_IN, cmnd_gen_ZOOM_OUT,
  cmnd_v_rot_up, cmnd_v_rot_dn, cmnd_v_rot_lft, cmnd_v_rot_rgt,
  cmnd_v_rot_UP, cmnd_v_rot_DN, cmnd_v_rot_LFT, cmnd_v_rot_RGT,
  cmnd_default_count
};

// One row of the default command table; key and bits are the default key binding (a virtual
// key, 0 for none; bits 1 shift, 2 option, 4 control or command).
struct default_command_t {
  const char* enum_name;
  const char* path;
  const char* description;
  int kind;
  int key;
  int bits;
};
extern const default_command_t default_commands[cmnd_default_count];

class cmnd_class {
 public:
  std::vector<std::string> enum_names;    // "DYNAMIC" for commands added at run time
  std::vector<std::string> paths;
  std::vector<std::string> descriptions;
  std::vector<int> kinds;                 // 2 or 3; stored, read by nothing
  std::map<std::string, int> aliases;     // extra names resolving to an id

  // Fills the registry with the 28 default commands.
  cmnd_class();

  // Id of an alias, else of the first command whose path equals the name exactly; 0 if none.
  int get_cmnd_by_name(const std::string& name) const;
  // Makes the name resolve to id, replacing an earlier alias of that name.
  void alias_cmd(const std::string& name, int id);
  // The distinct next components below the prefix, in order of first appearance: a group
  // ends in "/", a command does not. A path equal to the prefix yields nothing.
  void get_cmds_in_path(const std::string& prefix, std::vector<std::string>& out) const;
  // Appends a command (enum name "DYNAMIC", kind 2) and returns its id. A path that exists
  // already gets a second id; lookups keep finding the first.
  int add_cmd(const std::string& path, const std::string& description);
  // The paths containing every white-space separated word of the filter (case ignored), in id
  // order. A filter without words matches every path.
  void get_cmnds_by_filter(const std::string& filter, std::vector<std::string>& out) const;
  // Extends text to the longest start shared by every path that begins with it; 1 when at
  // least one path does, else 0 with text unchanged.
  int tab_complete_cmnd(std::string& text) const;
};

extern cmnd_class cmnd;
