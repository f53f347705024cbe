// Installer-maker: writing one complete install set.
#include <string>

#include "engine/install_set.h"
#include "engine/maker.h"
#include "engine/maker_internal.h"
#include "files/file_ops.h"
#include "files/xmap.h"
#include "files/zip.h"
#include "runtime/common.h"

namespace {

// k = 0 gives dst_fold_base + "disk_0/".
std::string disc_folder(int k) { return dst_fold_base + maker_format("disk_%d/", k); }

}  // namespace

// Order matters: reset, read and index the old directory, make folders, open the directory text,
// scan, check what was found, create folders, pack, write removal lines, then zip the text and
// delete it.
void sub_install() {
  for (int i = 0; required_paths[i]; ++i) required_found.push_back(0);

  dst_folder = build_type == 1 ? disc_folder(0) : dst_fold_base;
  const std::string set_folder = dst_folder + sim_name + "/";
  const std::string dir_file = set_folder + "directory.txt";
  const std::string dir_zip = set_folder + "directory.txt.zip";
  const std::string dvd_file = dst_folder + "dvd_version.txt";

  zip_size_dvd = 0;
  dvd_now = 0;
  prev_dir = "---";  // no folder is called that, so the first file always writes its DIR line
  comp_paths.clear();
  num_files_rec = num_files_use = num_files_com = 0;
  comp_files.clear();
  // Refilled only by read_directory in build_type 0. Other builds keep it empty, so they write no
  // history or removal lines.
  sim_info.clear();
  sim_info_index.clear();

  if (build_type == 0) {
    read_directory(old_dir_path, "Scanning old directory text file to get change log!");
  } else {
    old_dir_path.clear();
  }

  for (size_t i = 0; i < sim_info.size(); ++i) {
    file_history_struct& h = sim_info[i];
    const std::string& p = h.front().path;
    // The index ignores case, so "a/B.txt" and "a/b.txt" in the old directory also stop here as a
    // duplicate.
    if (sim_info_index.count(p))
      maker_stop("WARNING: you appear to have a file TWICE in an old directory file.", "", "", p,
                 __FILE__, __LINE__);
    sim_info_index[p] = (int)i;
    h.front().transfer = 1;  // not seen yet; packing the file clears it
    // Every old version must be below version_number: with 100301, a recorded 100301 or higher
    // stops the build.
    for (const file_version_struct& v : h)
      if (v.version > version_number - 1)
        maker_stop("You idiot! Version numbers must always go up!  I already have a version:",
                   maker_format("version_number %f", (double)version_number), "in file ", v.path, __FILE__,
                   __LINE__);
  }

  if (build_type == 0) {
    // Only build_type 0 treats a folder that cannot be made as fatal.
    if (make_folder(dst_folder) != 0)
      maker_stop("Could not make the dst_folder!", dst_folder,
                 "THIS MAY SIMPLY BE BECAUSE THE FOLDER ALREADY EXISTS THOUGH!", "", __FILE__,
                 __LINE__);
    if (make_folder(set_folder) != 0)
      maker_stop("Could not make the target_folder!", set_folder,
                 "THIS MAY SIMPLY BE BECAUSE THE FOLDER ALREADY EXISTS THOUGH!", "", __FILE__,
                 __LINE__);
  } else {
    // Makes the base and the folder of each of discs 0..7. Failures are not checked here.
    for (int k = 0; k < 8; ++k) {
      dst_folder = disc_folder(k);
      make_folder(dst_fold_base);
      make_folder(dst_folder);
      make_folder(set_folder);
    }
    dst_folder = disc_folder(0);
  }

  ouf_open(&ouf, dir_file, 10001, 1000, "no-copyright-string");
  ouf << "INSTALLER\n\n";

  // The executables are added before the scan, without is_good_file, so they are packed first.
  for (const char* exe : {"Velorn.exe", "Craftsmith.exe", "Wingsmith.exe", "Velorn-i686",
                          "Craftsmith-i686", "Wingsmith-i686"})
    comp_files.push_back(exe);

  pref_level("Velorn.app/");
  pref_level("Craftsmith.app/");
  pref_level("Wingsmith.app/");
  const struct {
    const std::string* folder;
    const int* found;
    const char* line;
  } kFolders[] = {
      {&str_wpn_fold, &found_wpn_fold, "!found_wpn_fold"},
      {&str_afl_fold, &found_afl_fold, "!found_afl_fold"},
      {&str_acf_fold, &found_acf_fold, "!found_acf_fold"},
      {&str_res_fold, &found_res_fold, "!found_res_fold"},
      {&str_cus_fold, &found_cus_fold, "!found_cus_fold"},
      {&str_ins_fold, &found_ins_fold, "!found_ins_fold"},
      {&str_glo_fold, &found_glo_fold, "!found_glo_fold"},
  };
  // Each flag is checked right after its own folder's scan, so the stop names the first folder
  // that listed nothing.
  for (const auto& f : kFolders) {
    pref_level(*f.folder);
    if (*f.found == 0) maker_stop("YOU IDIOT!", f.line, "", "", __FILE__, __LINE__);
  }

  for (size_t i = 0; i < required_found.size(); ++i)
    if (required_found[i] == 0)
      maker_stop("A required file is missing.", "That file is:", required_paths[i % 16], "",
                 __FILE__, __LINE__);

  if (build_type == 1) dst_folder = disc_folder(dvd_now);

  // Parents come before children in the set's order, so each make_folder finds its parent already
  // made.
  for (const std::string& folder : comp_paths) make_folder(folder);

  for (const std::string& f : comp_files) comp_file(f);

  // Files of the previous release that the master no longer has: their history, then a
  // removal line, so that copies delete them.
  for (const file_history_struct& h : sim_info) {
    // Still 1 means no packed file matched this entry.
    if (h.front().transfer == 0) continue;
    const std::string& p = h.front().path;
    if (is_good_file(p, 0, 0) == 0) continue;
    const std::string folder = maker_folder_of(p);
    const std::string name = maker_name_of(p);
    // A DIR line is written only when the folder differs from the last one written.
    if (folder != prev_dir) {
      prev_dir = folder;
      ouf << "\nDIR " << folder << "\n";
    }
    // Example: a history of 100100 and 100200 writes both lines, then a GONE line at
    // version_number with sizes 0, unless the last entry is already GONE.
    for (const file_version_struct& v : h)
      ouf << "FILE " << 0 << " " << v.platform << " " << v.version << " " << (long)v.zip_kb << " "
          << (long)v.raw_kb << " " << v.sig_want << " " << name << "\n";
    if (h.back().sig_want != "GONE")
      ouf << "FILE " << 0 << " " << h.back().platform << " " << version_number << " " << 0 << " " << 0
          << " " << "GONE" << " " << name << "\n";
  }

  // Closed before zipping so the zip reads the finished text.
  ouf.close();

  if (build_type == 1) {
    ouf_open(&ouf, dvd_file, 10001, 1000, "no-copyright-string");
    ouf << "DVD\n\n";
    ouf << "VERSION " << sim_name << "\n";
    ouf.close();
  }

  // The plain directory text is deleted only after the zip succeeds; either failure stops the
  // build.
  if (file_to_zip(dir_file, dir_zip) != 0)
    maker_stop("zip!=0", "", dir_file, dir_zip, __FILE__, __LINE__);
  if (delete_file(dir_file) != 0) maker_stop("del!=0", "", dir_file, "", __FILE__, __LINE__);
}

// Only build types 0 and 1 build a set; any other type goes straight to the closing alert.
void build_install() {
  if (build_type == 0) {
    reg = 0;
    sim_name = version_string;
    sub_install();
  } else if (build_type == 1) {
    reg = 0;
    sim_name = build_name[0];
    sub_install();
  }
  maker_alert("OK compression is done. Checklist if doing net:",
              "Copy the version string and number from the library's types header into "
              "server_list_10.txt in the internet folder, and put that file into the "
              "_lookup_10_ folder of the web site.",
              "Upload the -NET uploads- folder stuff.",
              "Extract directory.txt.zip to the next previous directory file for use next time.",
              1, __FILE__, __LINE__);
}

// Resets the globals this code changes back to their load-time values. src_folder, dst_fold_base,
// old_dir_path and sim_info are left as they are. The stream's error flags are cleared so ouf can
// be opened again.
void maker_restore_load_state() {
  build_type = 0;
  version_number = 100301;
  dst_folder.clear();
  sim_name = "-";
  if (ouf.is_open()) ouf.close();
  ouf.clear();
  found_wpn_fold = found_afl_fold = found_acf_fold = found_res_fold = found_cus_fold =
      found_ins_fold = found_glo_fold = found_orb_fold = 0;
  required_found.clear();
  comp_files.clear();
  comp_paths.clear();
  num_files_rec = num_files_use = num_files_com = 0;
  reg = 0;
  prev_dir.clear();
  sim_info_index.clear();
  dvd_now = 0;
  zip_size_dvd = 0;
}
