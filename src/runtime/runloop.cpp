// The main-thread run loop.
#include "runtime/runloop.h"

#include <cstdio>

// UTL_runloop_run and UTL_runloop_shutdown test for null; UTL_runloop_queue writes without
// testing.
UTL_message_queue<UTL_runloop_task*>* s_runloop_q = nullptr;

void UTL_runloop_init() { s_runloop_q = UTL_message_queue_create<UTL_runloop_task*>(); }

void UTL_runloop_queue(UTL_runloop_task* task) { UTL_message_queue_write(s_runloop_q, task); }

int UTL_runloop_run(int max_count) {
  // A count of -1 never equals ++n, so the loop stops only when a read returns null: an empty
  // queue, or a null task.
  if (max_count == 0 || !s_runloop_q) return 0;
  int n = 0;
  while (UTL_runloop_task* task = UTL_message_queue_read(s_runloop_q, 0)) {
    task->run();
    if (++n == max_count) break;
  }
  return n;
}

int UTL_runloop_drain() { return UTL_runloop_run(-1); }

void UTL_runloop_shutdown() {
  if (!s_runloop_q) return;
  // This read takes the task it finds off the queue without running it.
  if (UTL_message_queue_read(s_runloop_q, 0)) std::printf("WARNING: runloop not empty.\n");
  UTL_message_queue_destroy(s_runloop_q);
  s_runloop_q = nullptr;
}
