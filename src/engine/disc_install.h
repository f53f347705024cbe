// Installing an install set from its discs: every file that the chooser marked for transfer is
// copied from the disc into the temporary folder by a one-thread copy pool (the drive is read by
// one thread at a time), then unpacked into the copy by an unpack pool with one thread per
// processor. A set spread over several discs is installed disc by disc.
//
// install_files is polled once per frame by the disc screens and never waits. All functions here
// run on the main thread; only dvd_unpack_task::do_it runs on the pools' threads.
#pragma once

#include <string>

#include "runtime/worker_threads.h"

// One file on its way from the disc into the copy. The same task runs do_it twice: once in the
// copy pool (disc -> temporary folder), once in the unpack pool (temporary -> copy).
class dvd_unpack_task : public UTL_work_task {
 public:
  // File index i in sim_info; temp_folder ends in "/" (install_files passes temp_path).
  dvd_unpack_task(int file_index, const std::string& temp_folder);
  ~dvd_unpack_task() override;  // logs "EXPANDING file ..." when log_actions is set
  void do_it() override;        // one stage per call, on a pool thread
  int check_error(std::string& msg) override;

  int file_index;
  int copied = 0;
  std::string source;       // the packed file on the disc
  std::string temporary;    // where the copy stage puts it
  std::string destination;  // the file's place in the copy
  std::string error_message;
  int error_number = 0;
};

extern UTL_worker_threads* copy_pool;   // null when no pass runs
extern UTL_worker_threads* unzip_pool;  // null when no pass runs
extern int install_err_num;
extern std::string install_err_msg;

// One poll of the disc install. cursor: the caller's index of the next file not yet handed out
// (start at 0, keep between calls); disk: the disc now in the drive. Returns 0 running; 1 done
// (both pools deleted); 2 the next file to install lies on another disc (sim_info[cursor]'s
// current version says which; the pools stay); 3 a task failed (read it with
// install_files_get_error; calling again goes on). Main thread.
int install_files(int& cursor, int disk);

// Hands over the last failed task's message and error number once, then clears both.
int install_files_get_error(std::string& msg);

// Lets every posted task finish both stages, deletes them and both pools. Returns 1. Blocks the
// main thread until the workers are done; returns at once when no pass runs.
int install_files_kill();
