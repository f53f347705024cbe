// Installing from disc on two worker pools: a copy pool that reads the disc and an unpack pool
// that expands into the copy. The main thread only hands out and collects tasks; no poll waits.
#include "engine/disc_install.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/download.h"
#include "engine/install_set.h"
#include "files/file_ops.h"
#include "files/md5.h"
#include "files/p7z.h"
#include "files/zip.h"
#include "runtime/globals.h"
#include "runtime/threads.h"
#include "wizard/install_globals.h"
#include "wizard/stg.h"

UTL_worker_threads* copy_pool = nullptr;
UTL_worker_threads* unzip_pool = nullptr;
int install_err_num = 0;
std::string install_err_msg;

namespace {

// The task budget of each pool; install_files hands tasks to a pool only while has_free_slot
// reports room within it.
const int kPoolBudget = 30;

bool ends_with(const std::string& s, const char* pat) {
  const size_t n = std::char_traits<char>::length(pat);
  // Unlike a strict suffix test, a name that is exactly the pattern also matches.
  return s.size() >= n && s.compare(s.size() - n, n, pat) == 0;
}

// The signature becomes part of a file name in the temporary folder: only 32 lowercase hex
// digits may go there.
bool is_md5_text(const std::string& s) { return s != "GONE" && install_sig_is_valid(s); }

// The current version is the last of the history, so every history in sim_info must hold at least
// one version.
file_version_struct& current_version(int i) { return sim_info[(size_t)i].back(); }

}  // namespace

dvd_unpack_task::dvd_unpack_task(int i, const std::string& temp_folder) : file_index(i) {
  const file_version_struct& v = current_version(i);
  const std::string suffix = suffix_for_file(i);
  destination = dest_dir_path + v.path;
  source = dvd_path + install_name + "/" + v.path + suffix;
  // The index keeps temporary names apart when two files share a signature: file 12 with suffix
  // ".7z" gets "<sig_want>_12.7z".
  if (is_md5_text(v.sig_want)) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "_%d", i);
    temporary = temp_folder + v.sig_want + tail + suffix;
  } else {
    // Nothing of this file is touched: both stages see the error and pass it on.
    error_number = EINVAL;
    error_message = "The install set gives the file " + v.path + " the invalid checksum \"" +
                    v.sig_want + "\".";
  }
  // A file published unpacked has no suffix: the copy stage writes it straight to its place, and
  // the unpack stage matches neither archive branch nor deletes anything.
  if (suffix.empty()) temporary = destination;
}

dvd_unpack_task::~dvd_unpack_task() {
  if (stg.log_actions) {
    xer << "EXPANDING file " << destination << ", with result=" << error_number << ".";
    if (error_number != 0) xer << " " << error_message;
    xer << "\n";
  }
}

void dvd_unpack_task::do_it() {
  // The first call is the copy stage, the second the unpack stage; an error from the constructor
  // or the copy makes both calls return early, so the task still reaches collection carrying it.
  if (copied == 0) {
    copied = 1;
    if (error_number != 0) return;
    error_number = copy_file(source, temporary);
    if (error_number != 0)
      error_message =
          "I was unable to copy the file " + source + " from the DVD to the hard drive.";
    return;
  }
  if (error_number != 0) return;

  std::string folder;
  {
    // The last character is dropped before the search, so a destination ending in "/" yields its
    // parent folder; "/c/a/b.txt" gives folder "/c/a/".
    const std::string d = destination.size() > 1 ? destination.substr(0, destination.size() - 1)
                                                 : std::string();
    const size_t s = d.rfind('/');
    if (s != std::string::npos) folder = destination.substr(0, s + 1);
  }
  if (ends_with(temporary, ".7z")) {
    error_number = p7z_to_file(temporary, folder, nullptr, 0, dest_dir_path, set_publishes_path);
  } else if (ends_with(temporary, ".zip")) {
    // The archive may carry only this file: other names would land on files of the copy.
    error_number = zip_holds_only(temporary, destination.substr(folder.size()), nullptr);
    if (error_number == 0)
      error_number = zip_to_file(temporary, folder, nullptr, 0, dest_dir_path, set_publishes_path);
  }
  if (error_number != 0) {
    error_message =
        "I was unable to unzip the file " + temporary + " to the folder " + folder + ".";
    return;
  }
  if (destination.find("Contents/MacOS/") != std::string::npos) make_file_executable(destination);
  if (temporary != destination) delete_file(temporary);

  // As after a download: a file whose bytes are not the published ones is not installed.
  file_version_struct& v = current_version(file_index);
  std::string sig;
  const int e = calc_file_md5(destination, sig);
  // A failed read reports its own error; a readable file with the wrong bytes reports EIO.
  if (e != 0 || sig != v.sig_want) {
    error_number = e != 0 ? e : EIO;
    error_message = "The file " + destination + " does not match its checksum after installing.";
    return;
  }
  // Written on a pool thread, but only in this task's own history.
  v.sig_have = v.sig_want;
  v.have_it = 1;
}

int dvd_unpack_task::check_error(std::string& msg) {
  msg = error_message;
  return error_number;
}

int install_files(int& c, int d) {
  // The pools are made on the first poll of a pass and deleted when it ends, so the next pass
  // starts with new ones.
  if (!copy_pool) copy_pool = new UTL_worker_threads(1, kPoolBudget);
  if (!unzip_pool) unzip_pool = new UTL_worker_threads(UTL_count_processors(), kPoolBudget);
  const int n = (int)sim_info.size();

  while (c < n && current_version(c).transfer == 0) ++c;

  while (c < n && copy_pool->has_free_slot()) {
    const file_version_struct& v = current_version(c);
    // The cursor stays on the first file of another disc, so later polls can report that disc once
    // the pools are idle.
    if (v.disk != d) break;
    if (v.transfer) copy_pool->enqueue_task(new dvd_unpack_task(c, temp_path));
    ++c;
  }

  // A task the copy pool has retired stays there until the unpack pool has a free slot, which
  // bounds how many copied files wait in the temporary folder.
  while (unzip_pool->has_free_slot()) {
    UTL_work_task* t = copy_pool->check_retired_tasks();
    if (!t) break;
    unzip_pool->enqueue_task(t);
  }

  // The first failure stops collection at once; tasks retired after it are collected on the next
  // poll.
  while (UTL_work_task* t = unzip_pool->check_retired_tasks()) {
    install_err_num = t->check_error(install_err_msg);
    delete t;
    if (install_err_num != 0) return 3;
  }

  const bool idle = copy_pool->count_total_tasks() == 0 && unzip_pool->count_total_tasks() == 0;
  if (c >= n && idle) {
    delete copy_pool;
    delete unzip_pool;
    copy_pool = unzip_pool = nullptr;
    return 1;
  }
  // The next disc is asked for only once every task of this disc has finished both stages.
  if (c < n && idle && current_version(c).transfer && current_version(c).disk != d) return 2;
  return 0;
}

int install_files_get_error(std::string& msg) {
  msg = install_err_msg;
  const int e = install_err_num;
  install_err_num = 0;
  install_err_msg.clear();
  return e;
}

int install_files_kill() {
  // Each task copied is passed on to the unpack pool so it runs its second stage before it is
  // deleted.
  if (!copy_pool) return 1;
  while (UTL_work_task* t = copy_pool->wait_retired_tasks()) unzip_pool->enqueue_task(t);
  while (UTL_work_task* t = unzip_pool->wait_retired_tasks()) delete t;
  delete copy_pool;
  delete unzip_pool;
  copy_pool = unzip_pool = nullptr;
  return 1;
}
