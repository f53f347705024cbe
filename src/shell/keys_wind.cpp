// The key-binding editor, drawn inside a sub-window with the widget toolkit once per frame while
// it is open. The left column lists the bindings (select one, then press the combination to
// bind); the middle column holds the help text and the add and delete actions; the right
// columns list the command groups and the commands of the chosen group.
#include <string>
#include <vector>

#include "files/paths.h"
#include "files/translate.h"
#include "runtime/cmnd.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/keys.h"
#include "shell/wins.h"
#include "widgets/browser.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/skin.h"
#include "widgets/slider.h"

namespace {
enum { rows_shown = 34 };
const int panel_type = 16;

// The command path of a binding ("" for an id the registry lacks).
std::string path_of(int id) {
  return id >= 0 && size_t(id) < cmnd.paths.size() ? cmnd.paths[size_t(id)] : std::string();
}
}  // namespace

void keys_class::keys_wind(int compact) {
  // 1. The panels, from the bottom left. The text of the middle column uses where it lay in the
  // previous frame (wx1 is read before this frame lays it out again).
  const float mid_left = wx1;
  float right = 0, top = 0;
  BTN_subwin(34, panel_type, 10, 10, compact ? 365 : 345, -1, "", &right, &top);
  wx1 = right + (compact ? 0 : 20);
  BTN_subwin(34, panel_type, wx1, 10, 184, 125, "", &right, &top);
  wx2 = right;
  wy1 = top;
  BTN_subwin(34, panel_type, wx1, wy1, 184, 90, "", &right, &top);
  BTN_subwin(34, panel_type, wx1, top, 184, -1, "", &right, &top);
  BTN_subwin(34, panel_type, wx2, 10, -1, -1, "", &right, &top);
  wx3 = right;

  // 2. to 4. Help and the two actions, centred in the middle column.
  const float cx = mid_left + 92;
  OGL_string(52, cx, 121,
             UTL_translate_string("Select the key you'd like to program from the list on the left "
                                  "of this screen and hit any key you like! Then select the group "
                                  "above and the item at right to assign some funtion to that "
                                  "keypress!"),
             164, 0, 1);
  if (BTN_action(cx, 25, 0, 0, 0, UTL_translate_string("Add New Key Assignment"), "-")) {
    key_binding b;
    b.cmnd_id = cmnd.get_cmnd_by_name("sim/operation/none");
    bindings.push_back(b);
    if (int(bindings.size()) > rows_shown) k_cen_ = int(bindings.size()) - rows_shown;
  }
  if (key_edit_ >= 0 && size_t(key_edit_) < bindings.size() &&
      BTN_action(cx, 45, 0, 0, 0, UTL_translate_string("Delete Selected Key Assignment"), "-")) {
    bindings.erase(bindings.begin() + key_edit_);
    key_edit_ = -1;
  }
  const int most = int(bindings.size()) - rows_shown;
  if (k_cen_ > most) k_cen_ = most;
  if (k_cen_ < 0) k_cen_ = 0;

  // 5. The scroll bar of the binding rows (only its track while they all fit).
  BTN_vert_slider(0, wx1 - 15, 30, 686, 0, most, &k_cen_);

  // 6. and 7. The rows of bindings; the selected one takes the combination typed this frame.
  for (int r = 0; r < rows_shown; ++r) {
    const int i = k_cen_ + r;
    if (i < 0 || size_t(i) >= bindings.size()) break;
    key_binding& b = bindings[size_t(i)];
    const std::string mods = flag_to_str(b.flags);
    const std::string label = "-" + (mods == "<none>" ? std::string() : mods + " ") +
                              vkey_to_str(b.vkey);
    if (BTN_action(78, float(689 - 20 * r), 120, i == key_edit_, 0, label, "-"))
    {
      key_edit_ = i == key_edit_ ? -1 : i;
      cur_group_.clear();  // the lists start from the newly selected binding's group
    }
    const std::string path = path_of(b.cmnd_id);
    OGL_string(54, 140, float(685 - 20 * r), path.size() > 4 ? path.substr(4) : std::string(),
               9999, 0, 0);
    if (i == key_edit_ && mnw.key_now) {
      b.vkey = latest_vkey;
      b.flags = latest_flags;
      for (size_t j = 0; j < bindings.size(); ++j) {
        if (j == size_t(i) || bindings[j].vkey != b.vkey || bindings[j].flags != b.flags) continue;
        bindings[j].vkey = 0;
        bindings[j].flags = 0;
      }
    }
  }

  // 8. The selected binding's command, its group's siblings and the group's commands.
  if (compact || key_edit_ < 0 || size_t(key_edit_) >= bindings.size()) return;
  key_binding& b = bindings[size_t(key_edit_)];
  const std::string path = path_of(b.cmnd_id);
  const std::string desc =
      size_t(b.cmnd_id) < cmnd.descriptions.size() ? cmnd.descriptions[size_t(b.cmnd_id)] : "";
  OGL_string(56, mid_left + 10, 215, path, 164, 0, 0);
  OGL_string(56, mid_left + 10, 185, desc, 164, 0, 0);

  std::string group, parent;
  get_path_with_path(group, path);
  get_path_with_path(parent, group);
  if (cur_group_.empty()) cur_group_ = group;
  std::vector<std::string> groups;
  cmnd.get_cmds_in_path(parent, groups);
  std::string chosen_group = cur_group_;
  float y = 688;
  for (const std::string& g : groups) {
    int on = parent + g == cur_group_ ? 1 : 0;
    if (BTN_is_int(wx1 + 18, y, &on, 1, "|" + g)) chosen_group = parent + g;
    y -= 15;
  }
  std::vector<std::string> names;
  cmnd.get_cmds_in_path(chosen_group, names);
  if (chosen_group != cur_group_) {
    cur_group_ = chosen_group;
    for (const std::string& n : names) {
      if (!n.empty() && n.back() == '/') continue;
      b.cmnd_id = cmnd.get_cmnd_by_name(cur_group_ + n);
      break;
    }
  }
  // The registry browser picks any command, also one outside the groups listed here; a name the
  // registry does not know leaves the binding as it was.
  std::string picked = path;
  // The browser runs in the Open view; the field takes no focus of its own, so the keys typed
  // to bind still reach the selected row.
  if (BTN_select_path_stl(590, 730, 998, 23, &picked, 40,
                          UTL_translate_string("|-custom cmnds from plugins"), 280, 0) &&
      !picked.empty()) {
    const int id = cmnd.get_cmnd_by_name(picked);
    if (path_of(id) == picked || id != 0) {
      b.cmnd_id = id;
      // The lists follow the pick: its group becomes the current one, from the next frame.
      get_path_with_path(cur_group_, picked);
    }
  }

  float x = wx2 + 18;
  y = 685;
  for (const std::string& n : names) {
    int on = cur_group_ + n == path_of(b.cmnd_id) ? 1 : 0;
    if (BTN_is_int(x, y, &on, 1, "|-" + n)) b.cmnd_id = cmnd.get_cmnd_by_name(cur_group_ + n);
    y -= 15;
    if (y < 20) {
      y = 685;
      x += 210;
    }
  }
}
