// The main-thread run loop: a queue of small tasks that any thread may post and that the thread
// calling UTL_runloop_run or UTL_runloop_drain executes in posting order. The thread layer makes
// it in THREAD_make_workers and removes it in THREAD_shutdown.
#pragma once

#include "runtime/message_queue.h"

class UTL_runloop_task {
 public:
  virtual ~UTL_runloop_task() {}
  // Called once per posting. The loop never deletes a task.
  virtual void run() = 0;
};

extern UTL_message_queue<UTL_runloop_task*>* s_runloop_q;  // null until UTL_runloop_init

void UTL_runloop_init();
// Appends the task. Any thread.
void UTL_runloop_queue(UTL_runloop_task* task);
// Runs queued tasks, at most max_count (a negative count: until the queue is empty); returns how
// many ran. Tasks posted meanwhile run in the same call when the limit allows.
int UTL_runloop_run(int max_count);
// Runs queued tasks until none is left; returns how many ran.
int UTL_runloop_drain();
// Prints "WARNING: runloop not empty." when a task is still queued (it is neither run nor
// deleted) and destroys the queue.
void UTL_runloop_shutdown();
