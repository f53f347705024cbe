// Creating the folders of an update and removing what the update no longer wants.
#include "engine/folders.h"

#include <set>
#include <vector>

#include "engine/download.h"
#include "engine/install_set.h"
#include "files/extract_dest.h"
#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/folder_list.h"
#include "files/paths.h"
#include "runtime/common.h"
#include "runtime/globals.h"
#include "runtime/translate.h"
#include "shell/alert.h"
#include "wizard/install_globals.h"
#include "wizard/stg.h"

void make_dir_error(std::string f, int e) {
  RUVIDI_alert(0,
               UTL_translate_string("I am unable to install or update Velorn. An error occurred while creating "
                         "new folders. Make sure you are installing to a directory that you have "
                         "access to!"),
               UTL_translate_string("Error: ") + error_str(e), UTL_translate_string("Install Location: ") + dest_dir_path,
               UTL_translate_string("Install Path:") + f, t_warning, __FILE__, __LINE__);
}

namespace {

// Sets an entry aside under "_<name>" unless it is a symbolic link (an absent one is not).
void set_aside_unless_link(const std::string& folder, const std::string& name) {
  if (!is_sim_link(folder + name)) rename_file(folder, name, "_" + name);
}

}  // namespace

int make_dirs() {
  // 1. The copy's folder and its parents, outermost first.
  if (dest_dir_path.empty()) return 0;
  const std::string root = dest_dir_path.substr(0, dest_dir_path.size() - 1);
  const size_t first = root.find('/');
  for (size_t at = first == std::string::npos ? std::string::npos : root.find('/', first + 1);;
       at = root.find('/', at + 1)) {
    const std::string folder = at == std::string::npos ? root : root.substr(0, at);
    if (!folder.empty()) {
      const int e = make_folder(folder);
      if (show_make_dir_err(e)) {
        make_dir_error(folder, e);
        return e;
      }
    }
    if (at == std::string::npos) break;
  }

  // 2. The folders of every file to transfer; byte order puts each parent before its children.
  std::set<std::string> folders;
  for (int i = 0; i < int(sim_info.size()); ++i) {
    const int vi = int(sim_info[i].size()) - 1;
    const file_version_struct& v = sim_info[i][vi];
    if (!v.transfer || !want_this_f(i, vi)) continue;
    for (size_t cut = v.path.rfind('/'); cut != std::string::npos && cut > 0;
         cut = v.path.rfind('/', cut - 1))
      folders.insert(v.path.substr(0, cut));
  }
  for (const std::string& f : folders) {
    const std::string full = dest_dir_path + f;
    const int e = make_folder(full);
    if (show_make_dir_err(e)) {
      make_dir_error(full, e);
      return e;
    }
  }
  // An earlier run killed in the middle of unpacking left its unfinished file beside the final
  // name, in a folder that receives files; it goes before this run fills the same folders.
  int leftovers = extract_dest_class::remove_leftovers(root);
  for (const std::string& f : folders)
    leftovers += extract_dest_class::remove_leftovers(dest_dir_path + f);
  if (leftovers) xer << "Removed " << leftovers << " unfinished file(s) of an earlier run.\n";

  // 3. The user folders the simulator expects; failures are reported and do not stop the run.
  const std::string user[] = {
      dest_dir_path + out_path,
      dest_dir_path + out_path + "FMS plans",
      dest_dir_path + out_path + "logbooks",
      dest_dir_path + out_path + "replays",
      dest_dir_path + out_path + "situations",
      dest_dir_path + rsrc_path,
      dest_dir_path + out_path + "preferences",
  };
  for (const std::string& f : user) {
    const int e = make_folder(f);
    if (show_make_dir_err(e)) make_dir_error(f, e);
  }

  // 4. Plugin-framework entries that must be symbolic links: real folders are set aside.
  const std::string frameworks[] = {dest_dir_path + rsrc_path + "plugins/VNLM.framework/",
                                    dest_dir_path + rsrc_path + "plugins/VNWidgets.framework/"};
  for (const std::string& f : frameworks) set_aside_unless_link(f + "Versions/", "Current");
  for (const std::string& f : frameworks) set_aside_unless_link(f, "Resources");
  return 0;
}

void note_deleted_folders(const std::string& full_path, std::set<std::string>& folders) {
  std::string folder;
  get_path_with_path(folder, full_path);
  while (folder.size() > dest_dir_path.size()) {
    folders.insert(folder);
    folder.pop_back();
    std::string parent;
    get_path_with_path(parent, folder);
    folder = parent;
  }
}

void remove_emptied_folders(const std::set<std::string>& folders) {
  std::vector<std::string> names;
  std::vector<int> types;
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    if (opensave_getitems(*it, ftype_any, names, types) != 0) continue;
    const int e = delete_file(*it);
    if (stg.log_actions)
      xer << "cleanup: DELETING  file " << *it << ", with result=" << e << ".\n";
  }
}

void delete_files() {
  std::set<std::string> folders;
  for (file_history_struct& h : sim_info) {
    file_version_struct& v = h.back();
    if (!v.delete_it) continue;
    stg.file_action = 0;
    const std::string full = dest_dir_path + v.path;
    const int e = delete_copy_file(full);
    if (stg.log_actions) xer << "DELETING  file " << full << ", with result=" << e << ".\n";
    note_deleted_folders(full, folders);
    if (e == err_link_refused) {
      stg.install_error = 1;
      RUVIDI_alert(0, UTL_translate_string("Could not delete a file that I no longer want to have!"),
                   UTL_translate_string("Error: ") + link_refused_text(full), full, "", t_warning,
                   __FILE__, __LINE__);
      continue;
    } else if (show_del_err(e))
      RUVIDI_alert(0, UTL_translate_string("Could not delete a file that I no longer want to have!"),
                   error_str(e), full, "", t_fatal, __FILE__, __LINE__);
    v.have_it = 0;
    v.sig_have = sig_none;
  }
  remove_emptied_folders(folders);
}
