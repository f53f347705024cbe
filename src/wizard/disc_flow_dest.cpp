// What the web demo's destination screen shares with the disc install's: the folder-name check,
// the destination rows and texts, and taking back a cancelled install.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "files/file_dialogs.h"
#include "files/file_ops.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "widgets/buttons.h"
#include "widgets/text_entry.h"
#include "widgets/font.h"
#include "wizard/disc_flow.h"
#include "wizard/text_format.h"

namespace {

// Folders below a tree, deepest first, gathered by nftw.
std::vector<std::string>* g_folders = nullptr;
// This is the nftw callback. With FTW_DEPTH, FTW_DP comes after a folder's contents, so the list
// is filled deepest first with the root last. Returning 0 keeps the walk going.
int note_folder(const char* path, const struct stat*, int type, struct FTW*) {
  if (type == FTW_DP && g_folders) g_folders->push_back(path);
  return 0;
}

}  // namespace

// Example: "My Copy" passes, while ".x", "a/b" and "" fail. Bytes from 0x80 up, as in UTF-8 names,
// pass because each byte is read as unsigned.
bool install_folder_name_ok(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  return true;
}

install_dest_t install_dest_for(const std::string& parent, const std::string& name,
                                const std::string& desktop) {
  install_dest_t d;
  // The first failing check decides the text. Every path except the last keeps ok false and dest
  // equal to the parent.
  if (parent.empty() || parent[0] != '/') {
    // No Desktop could be found: a relative folder would be made wherever the program runs.
    d.dest = parent;
    d.text = tr("Please pick the folder to install into with Change Destination.");
    return d;
  }
  if (name.empty()) {
    d.dest = parent;
    d.text = tr("Please pick a name for your Velorn 10 installation...");
    return d;
  }
  if (!install_folder_name_ok(name)) {
    // The name would make a folder elsewhere than the chosen parent, a hidden one, or one that
    // a file manager cannot show.
    d.dest = parent;
    d.text = tr("This name cannot be used for a folder. Please pick a name that does not begin "
                "with a period and holds no slash (/) and no control characters.");
    return d;
  }
  // Example: parent "/home/u/" and name "Velorn 10" give "/home/u/Velorn 10/".
  d.dest = parent + name + "/";
  // An existing folder blocks the install. So a destination that reaches ok never existed before,
  // which is what the created-by-run flag relies on.
  if (dir_exists(d.dest)) {
    d.text = UTL_string_sub(tr("The folder '%1:install name%' already exists inside the folder "
                               "'%2:parent folder%'.\n\nPlease change the install name or "
                               "destination."),
                            name, parent);
    return d;
  }
  d.ok = true;
  d.text = UTL_string_sub(
      tr("I will create the folder '%1:install name%' inside the folder '%2:parent folder%'."),
      name, parent);
  // This is an exact string comparison, so the same folder spelt differently gets no note.
  if (parent == desktop)
    d.text += UTL_string_sub(tr("\n\n(The folder %1:install name% will appear on your desktop.)"),
                             name);
  return d;
}

// The caller must clear *changed; it is only ever set to true here, never reset. Continue is
// disabled through s.next_screen as well as by the false return.
bool wiz_dest_rows(std::string* parent_dir, std::string* install_folder,
                   const std::string& desktop, const char* prompt, wizard_screen& s,
                   bool* changed) {
  s.title = UTL_string_sub(tr("Pick Install Destination for %1:install%."), install_name);
  const std::string change = tr("Change Destination");
  const int w = (int)(OGL_measure_string(change) + 21);
  if (BTN_action(290, 203, (float)w, 0, 1, change, "-")) {
    std::string chosen = *parent_dir;
    if (GetFilePathFromUser(2, tr(prompt), tr("Select"), 0, *parent_dir, chosen)) {
      *parent_dir = chosen;
      if (*parent_dir != "/") *parent_dir += "/";
      *changed = true;
    }
  }
  const std::string label = tr("Install Name:");
  const int lw = (int)OGL_measure_string(label);
  const int x = (int)(w / 2.0 + 300 + 10 + lw);
  if (BTN_enterstring((float)x, 200, install_folder, 256, "-" + label, (float)(760 - x), 0))
    *changed = true;

  const install_dest_t d = install_dest_for(*parent_dir, *install_folder, desktop);
  dest_dir_path = d.dest;
  s.text = d.text;
  if (!d.ok) s.next_screen = nullptr;
  return d.ok;
}

int delete_partial_copy(const std::string& dest, bool created_by_run) {
  // Nothing is deleted when the run did not make the folder, or when dest is empty or the root.
  if (!created_by_run || dest.empty() || dest == "/") {
    xer << "Cancelled install: " << dest << " was there before, nothing of it is deleted.\n";
    xer.flush();
    return 0;
  }
  int removed = 0;
  for (const file_history_struct& h : sim_info) {
    // Only files whose latest version is marked for transfer are deleted. Paths that fail
    // install_path_is_safe are skipped, so a relative path cannot reach outside dest.
    if (h.empty() || !h.back().transfer) continue;
    const std::string rel = h.back().path;
    if (!install_path_is_safe(rel, 0)) continue;
    const std::string p = dest + rel;
    struct stat st;
    // lstat removes a symlink itself rather than its target. Folders are left to the walk below.
    if (lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && unlink(p.c_str()) == 0) ++removed;
  }
  // Folders the install made: every one left empty goes, deepest first; the copy's folder last.
  std::vector<std::string> folders;
  g_folders = &folders;
  std::string root = dest;
  // The trailing slash is dropped so the root walked is "/x/dest", not "/x/dest/". The root "/" is
  // kept as it is.
  if (root.size() > 1 && root.back() == '/') root.pop_back();
  // Up to 16 descriptors are used, and FTW_PHYS does not follow links. Since rmdir only removes
  // empty folders, going deepest first also removes a parent that became empty once its children
  // went.
  nftw(root.c_str(), note_folder, 16, FTW_DEPTH | FTW_PHYS);
  g_folders = nullptr;
  for (const std::string& f : folders)
    if (rmdir(f.c_str()) == 0) ++removed;
  xer << "Cancelled install: removed " << removed << " items of " << dest << "\n";
  xer.flush();
  return removed;
}

