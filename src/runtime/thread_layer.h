// The thread layer: what the rest of the program sees of threading.
//
//   start and stop        THREAD_init, THREAD_make_workers, THREAD_shutdown
//   threads               THREAD_create (waits until the thread runs), THREAD_launch
//   errors from threads   THREAD_send_exception, THREAD_check_exception
//   asynchronous calls    THREAD_run_async, THREAD_is_done, THREAD_cleanup
//
// Any exception escaping a thread made by THREAD_create becomes a crash record for the main
// thread. With threaded OpenGL off (always, after the driver probe) the global pool has no
// threads and THREAD_run_async runs its function at once on the calling thread.
#pragma once

#include <pthread.h>

#include <functional>

#include "runtime/exce.h"
#include "runtime/message_queue.h"
#include "runtime/threadpool.h"
#include "runtime/threads.h"

extern pthread_t main_thread;
extern int threads_inited;
extern UTL_message_queue<exce_class*>* warn_exce;  // severity 1, waiting for the main thread
extern UTL_message_queue<exce_class*>* quit_exce;  // severity 2 and 3
extern UTL_threadpool* g_threadpool;               // null until THREAD_make_workers

// Where THREAD_launch says an escaped exception was caught.
enum { THREAD_std_exception_line = 249, THREAD_unknown_exception_line = 251 };

// Records the calling thread as the main thread and creates the exception queues. Main thread,
// once, before any other thread of the layer exists.
void THREAD_init();
// Logs the CPU count and makes g_threadpool ("--num_workers" counts only with threaded OpenGL)
// and the main-thread run loop. Main thread, after the driver probe.
void THREAD_make_workers();
// Deletes the pool (joining its threads) and the run loop, destroys the exception queues (records
// still queued are dropped unreported) and logs "Clean exit from threads.". Main thread.
void THREAD_shutdown();
// 1 between THREAD_init and THREAD_shutdown. Any thread.
int THREAD_is_inited();
// 1 on the thread that called THREAD_init while the layer is up, else 0. Any thread.
int THREAD_is_main_thread();

// Threads with a GL context of their own, given by the drawn half once the driver probe ran
// (the shell installs these at start-up). THREAD_gl_shares: 1 while threaded OpenGL is on;
// empty or 0 means no thread gets a context, and then the other three are never called.
// THREAD_gl_make_loader makes a context sharing with the main one (null when it cannot), on
// the main thread; THREAD_gl_use_loader makes it current on the new thread (nonzero on
// success); THREAD_gl_failed switches threaded OpenGL off (one warning).
extern std::function<int()> THREAD_gl_shares;
extern std::function<void*()> THREAD_gl_make_loader;
extern std::function<int(void* context)> THREAD_gl_use_loader;
extern std::function<void()> THREAD_gl_failed;

// The pool size rule: with threaded OpenGL, option value + 1 (or the processor count) minus 1,
// kept within 1..32; without it, 0. num_workers_option is the option's text, or null when absent.
int THREAD_pool_size(int processors, int threaded_ogl, const char* num_workers_option);

// Starts f(arg) on a new thread through THREAD_launch and returns once the thread runs. With
// want_context and threaded OpenGL on, the thread gets a GL context sharing with the main one;
// when that fails threaded OpenGL is switched off (one warning). Main thread.
void THREAD_create(UTL_thread_func f, void* arg, pthread_t* thread, pthread_t* thread_id,
                   pthread_t* join_handle, int want_context);
struct THREAD_launch_record;
void* THREAD_launch(THREAD_launch_record* record);

// Queues a copy of e for the main thread: severity 1 on warn_exce (the caller goes on), 2 and 3
// on quit_exce and then, off the main thread, ends the calling thread. Other severities are
// dropped. Before THREAD_init there are no queues: the record is only logged. Any thread.
void THREAD_send_exception(const exce_class& e);
// Queues a copy of e like THREAD_send_exception but never ends the calling thread. Any thread.
void THREAD_queue_exception(const exce_class& e);
// Reports and deletes the queued fatal and crash records, then, when also_warnings is nonzero,
// the warnings. A fatal or crash record ends the program in its alert. Main thread.
void THREAD_check_exception(int also_warnings);

// One asynchronous call: a pool task that runs func(arg) and signals its completion queue.
class THREAD_call : public UTL_pool_task {
 public:
  UTL_message_queue<void*>* done_queue;
  UTL_thread_func func;
  void* arg;
  void* result = nullptr;

  THREAD_call(UTL_thread_func f, void* a);
  ~THREAD_call() override;
  int do_it(int worker_index) override;
  const char* get_debug_name() override { return "THREAD_call async call"; }
};

// Starts func(arg) on the pool, ahead of any waiting task; with no pool threads it runs it at once
// here. The caller owns the call: poll THREAD_is_done, then collect with THREAD_cleanup.
// Main thread (any thread when the pool has no threads).
THREAD_call* THREAD_run_async(UTL_thread_func func, void* arg);
// 1 when the call has completed (read once: after 1, collect the call). Waits up to timeout_ms.
// Reports queued fatal and crash records before and after. Main thread.
int THREAD_is_done(THREAD_call* call, int timeout_ms);
// Deletes a call that THREAD_is_done reported done and returns its function's result.
void* THREAD_cleanup(THREAD_call* call);
