// UTL_worker_threads: a pool of plain threads that an engine pass makes for itself, feeds from
// the main thread and deletes when the pass is over. The owner posts UTL_work_task objects to an
// input queue; a worker runs each and posts it to a retired queue; the owner takes finished tasks
// back, checks them (check_error) and deletes or reuses them. A budget lets the owner keep a
// bounded number of tasks in flight.
//
// Worker threads have no GL context and no start signal. A task that throws is caught by its
// worker: the exception becomes a crash record for the main thread (THREAD_check_exception) and
// the task is still retired, so the owner never waits for it for ever.
#pragma once

#include <pthread.h>

#include <string>
#include <vector>

#include "runtime/message_queue.h"

class UTL_work_task {
 public:
  virtual ~UTL_work_task() {}
  // The task's work, on a worker thread.
  virtual void do_it() = 0;
  // On the owner's thread after the task came back: the task's error number (0 for none), with
  // its message written into msg. The pool never calls it.
  virtual int check_error(std::string& msg) = 0;
};

class UTL_worker_threads {
 public:
  // Starts n worker threads (without waiting for them to run). Owner thread.
  UTL_worker_threads(int n, int budget);
  // Posts one stop message per worker after any waiting task (so every posted task runs first),
  // joins the workers and destroys both queues. Tasks left in the retired queue are not deleted.
  ~UTL_worker_threads();

  // Everything below runs on the owning thread only.
  void enqueue_task(UTL_work_task* task);  // outstanding + 1; the budget is not enforced here
  int has_free_slot();                     // 1 while outstanding < budget
  int count_total_tasks();                 // outstanding
  UTL_work_task* check_retired_tasks();    // one finished task or null, without waiting
  // One finished task, waiting as long as it takes; null at once when nothing is outstanding.
  // On the main thread it reports fatal records of other threads while it waits.
  UTL_work_task* wait_retired_tasks();

  static void* thread_func(void* pool);

  // The pool's state, open for diagnostics and tests; only the pool's own operations change it.
  UTL_message_queue<void*>* input;
  UTL_message_queue<void*>* retired;
  int budget;
  int outstanding;
  std::vector<pthread_t> threads, join_handles, thread_ids;
};
