// The checksum pass: learns what the installed copy already holds.
//
// For the current version of every wanted file of `sim_info` it computes the MD5 signature of the
// file at the same path below `dest_dir_path` and records it in `sig_have` (and `have_it` when it
// equals `sig_want`). The work runs on a worker pool of one thread per processor, fed from the
// main thread in tasks of at most ten histories, at most four tasks per thread in flight; the
// wizard polls `checksum_directory` once per frame. A quick pass only tests that each file exists.
#pragma once

#include <string>

#include "runtime/worker_threads.h"

// The running pass's pool; null when no pass runs.
extern UTL_worker_threads* checksum_workers;

// Worker threads of the next pass; 0 (the default) means one per processor.
extern int checksum_thread_count;

// One task of the pass: the histories [first, end). Writes only `sig_have` and `have_it` of the
// current version of its own histories, on a worker thread; never reports an error.
class checksum_task : public UTL_work_task {
 public:
  checksum_task(int first, int end, int quick) : first(first), end(end), quick(quick) {}
  void do_it() override;
  int check_error(std::string& msg) override;

  int first, end, quick;
};

// One step of the pass. `counter` is the number of histories handed out so far (0 before the first
// step; the caller keeps it between steps); `quick` nonzero tests existence only; `progress`
// receives counter / histories (0 for an empty set), except on the step that finds no copy folder.
// Returns 0 while the pass runs, 1 once every history was handed out and every task is back.
// A missing copy folder marks every current version "NONE" at once and returns 1.
// Never fails. Main thread.
int checksum_directory(int& counter, int quick, float& progress);

// Stops a running pass: waits for the tasks already handed out, deletes the pool. Histories not
// yet handed out keep their values. Returns 1 (also without a running pass). Main thread.
int checksum_directory_kill();
