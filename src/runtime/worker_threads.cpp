// Worker pools.
#include "runtime/worker_threads.h"

#include <cxxabi.h>

#include <exception>

#include "runtime/alert.h"
#include "runtime/exce.h"
#include "runtime/thread_layer.h"

namespace {

// Where a worker says it caught what a task threw.
const int kTaskStdExceptionLine = 249;
const int kTaskUnknownExceptionLine = 251;

// How long wait_retired_tasks sleeps before it looks at the exception queues again.
const int kRetiredWaitSliceMs = 500;

}  // namespace

UTL_worker_threads::UTL_worker_threads(int n, int b)
    : budget(b),
      outstanding(0),
      threads(n > 0 ? n : 0),
      join_handles(threads.size()),
      thread_ids(threads.size()) {
  input = UTL_message_queue_create<void*>();
  retired = UTL_message_queue_create<void*>();
  for (size_t i = 0; i < threads.size(); ++i)
    UTL_thread_create(&UTL_worker_threads::thread_func, this, &threads[i], &thread_ids[i],
                      &join_handles[i]);
}

UTL_worker_threads::~UTL_worker_threads() {
  for (size_t i = 0; i < threads.size(); ++i) UTL_message_queue_write(input, (void*)nullptr);
  for (size_t i = 0; i < threads.size(); ++i) UTL_thread_join(&threads[i], &join_handles[i]);
  UTL_message_queue_destroy(input);
  UTL_message_queue_destroy(retired);
}

// The sanitizer's null check misfires on the catch of glibc's forced unwind, which has no object.
__attribute__((no_sanitize("null")))
void* UTL_worker_threads::thread_func(void* arg) {
  UTL_worker_threads* pool = static_cast<UTL_worker_threads*>(arg);
  while (void* item = UTL_message_queue_read(pool->input, -1)) {
    UTL_work_task* task = static_cast<UTL_work_task*>(item);
    exce_class caught;
    bool failed = false;
    try {
      task->do_it();
    } catch (abi::__forced_unwind&) {
      // A fatal alert inside the task ends this thread; the task still goes back to the owner
      // so that nobody waits for it.
      UTL_message_queue_write(pool->retired, item);
      throw;
    } catch (exce_class& e) {
      caught = e;
      caught.MakeFatal();
      failed = true;
    } catch (std::exception& e) {
      caught = exce_class("Caught an unhandled exception derived from std::exception", e.what(),
                          "", "", __FILE__, kTaskStdExceptionLine, t_crash);
      failed = true;
    } catch (...) {
      caught = exce_class("Caught an unhandled unknown exception", "", "", "", __FILE__,
                          kTaskUnknownExceptionLine, t_crash);
      failed = true;
    }
    if (failed) THREAD_queue_exception(caught);
    UTL_message_queue_write(pool->retired, item);
  }
  return nullptr;
}

void UTL_worker_threads::enqueue_task(UTL_work_task* task) {
  ++outstanding;
  UTL_message_queue_write(input, (void*)task);
}

int UTL_worker_threads::has_free_slot() { return outstanding < budget ? 1 : 0; }

int UTL_worker_threads::count_total_tasks() { return outstanding; }

UTL_work_task* UTL_worker_threads::check_retired_tasks() {
  void* item = UTL_message_queue_read(retired, 0);
  if (!item) return nullptr;
  --outstanding;
  return static_cast<UTL_work_task*>(item);
}

UTL_work_task* UTL_worker_threads::wait_retired_tasks() {
  if (outstanding <= 0) return nullptr;
  void* item;
  if (THREAD_is_main_thread()) {
    // Wait in slices so that a fatal record from a dying worker is reported, not waited for.
    while (!(item = UTL_message_queue_read(retired, kRetiredWaitSliceMs))) THREAD_check_exception(0);
  } else {
    item = UTL_message_queue_read(retired, -1);
  }
  --outstanding;
  return static_cast<UTL_work_task*>(item);
}
