// The checksum pass over an installed copy, on a worker pool of one thread per processor.
//
// Hot path: the pass is what the user waits for before every update. Per file a task does the
// MD5 (over the mapped file) and two string assignments, nothing else: no log line, no lock, no
// allocation beyond the signature text.
#include "engine/checksum.h"

#include <string>

#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "files/file_ops.h"
#include "files/md5.h"
#include "runtime/globals.h"
#include "runtime/threads.h"
#include "runtime/worker_threads.h"
#include "runtime/xtim.h"

UTL_worker_threads* checksum_workers = nullptr;
int checksum_thread_count = 0;

namespace {

enum { files_per_task = 10, tasks_per_worker = 4 };

double seconds_since_start() { return double(xtim_class::microsecs()) / 1000000.0; }

}  // namespace

void checksum_task::do_it() {
  for (int i = first; i < end; ++i) {
    file_history_struct& h = sim_info[i];
    const int vi = int(h.size()) - 1;
    if (!want_this_f(i, vi)) continue;
    file_version_struct& v = h[vi];
    const std::string path = dest_dir_path + v.path;
    v.sig_have = sig_none;
    if (!quick)
      calc_file_md5(path, v.sig_have);  // an unreadable file keeps "NONE"
    else if (file_exists(path))
      v.sig_have = v.sig_want;
    v.have_it = v.sig_want == v.sig_have ? 1 : 0;
  }
}

int checksum_task::check_error(std::string& msg) {
  msg.clear();
  return 0;
}

int checksum_directory(int& counter, int quick, float& progress) {
  const int n = int(sim_info.size());
  if (!dir_exists(dest_dir_path)) {
    // No copy at all: every file is absent, and no thread is started. A pass already running
    // (the folder went away under it) is stopped first, so no task writes these fields after.
    checksum_directory_kill();
    for (file_history_struct& h : sim_info) {
      file_version_struct& v = h.back();
      v.sig_have = sig_none;
      v.have_it = v.sig_want == sig_none ? 1 : 0;
    }
    return 1;
  }

  if (!checksum_workers) {
    const int k = checksum_thread_count > 0 ? checksum_thread_count : UTL_count_processors();
    checksum_workers = new UTL_worker_threads(k, tasks_per_worker * k);
    xer << " Start of MD5 at " << seconds_since_start() << "\n";
  }

  while (counter < n && checksum_workers->has_free_slot()) {
    const int m = n - counter < files_per_task ? n - counter : files_per_task;
    checksum_workers->enqueue_task(new checksum_task(counter, counter + m, quick));
    counter += m;
  }
  while (UTL_work_task* t = checksum_workers->check_retired_tasks()) delete t;

  progress = n ? float(counter) / float(n) : 0.0f;
  if (counter < n || checksum_workers->count_total_tasks() != 0) return 0;

  delete checksum_workers;
  checksum_workers = nullptr;
  xer << " End of MD5 at " << seconds_since_start() << "\n";
  return 1;
}

int checksum_directory_kill() {
  if (checksum_workers) {
    while (UTL_work_task* t = checksum_workers->wait_retired_tasks()) delete t;
    delete checksum_workers;
    checksum_workers = nullptr;
  }
  return 1;
}
