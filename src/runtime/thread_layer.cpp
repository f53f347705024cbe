// The thread layer and asynchronous calls.
#include "runtime/thread_layer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <string>

#include "runtime/alert.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/runloop.h"

pthread_t main_thread;
int threads_inited = 0;

std::function<int()> THREAD_gl_shares;
std::function<void*()> THREAD_gl_make_loader;
std::function<int(void* context)> THREAD_gl_use_loader;
std::function<void()> THREAD_gl_failed;
UTL_message_queue<exce_class*>* warn_exce = nullptr;
UTL_message_queue<exce_class*>* quit_exce = nullptr;
UTL_threadpool* g_threadpool = nullptr;

// Handed to a new thread on the creator's stack; the creator waits for the start signal before
// the record goes out of scope.
struct THREAD_launch_record {
  UTL_thread_func func;
  void* arg;
  UTL_message_queue<void*>* start_queue;
  int has_context;
  void* loader_context;
};

namespace {

int read_threads_inited() { return __atomic_load_n(&threads_inited, __ATOMIC_ACQUIRE); }

void* launch_entry(void* record) {
  return THREAD_launch(static_cast<THREAD_launch_record*>(record));
}

// The value of "--num_workers" when the command line has it.
bool num_workers_option(std::string* value) {
  if (!cmdline.has_option("--num_workers")) return false;
  *value = cmdline.get_option("--num_workers");
  return true;
}

}  // namespace

void THREAD_init() {
  // The processor check of other platforms has nothing to ask on Linux: pthreads are always ready.
  main_thread = pthread_self();
  warn_exce = UTL_message_queue_create<exce_class*>();
  quit_exce = UTL_message_queue_create<exce_class*>();
  __atomic_store_n(&threads_inited, 1, __ATOMIC_RELEASE);
}

int THREAD_pool_size(int processors, int threaded_ogl, const char* num_workers_option) {
  int n = processors;
  if (num_workers_option) {
    // Read as atoi would, but a number beyond the pool's range is clamped before the + 1, so a
    // huge value cannot overflow.
    long v = std::strtol(num_workers_option, nullptr, 10);
    if (v > 1000) v = 1000;
    if (v < -1000) v = -1000;
    n = static_cast<int>(v) + 1;
  }
  if (!threaded_ogl) return 0;
  n -= 1;
  if (n < 1) n = 1;
  if (n > 32) n = 32;
  return n;
}

void THREAD_make_workers() {
  int cpus = UTL_count_processors();
  xer << "CPU count        : " << cpus << "\n";
  std::string opt;
  const char* opt_ptr = nullptr;
  if (num_workers_option(&opt)) opt_ptr = opt.c_str();
  const int shares = THREAD_gl_shares ? THREAD_gl_shares() : 0;
  g_threadpool = new UTL_threadpool(THREAD_pool_size(cpus, shares, opt_ptr));
  UTL_runloop_init();
}

void THREAD_shutdown() {
  if (g_threadpool) {
    delete g_threadpool;
    g_threadpool = nullptr;
  }
  UTL_runloop_shutdown();
  // Records still queued are dropped unreported; the queues do not own them, so free them here.
  for (UTL_message_queue<exce_class*>* q : {warn_exce, quit_exce}) {
    if (!q) continue;
    while (exce_class* e = UTL_message_queue_read(q, 0)) delete e;
  }
  UTL_message_queue_destroy(warn_exce);
  UTL_message_queue_destroy(quit_exce);
  warn_exce = nullptr;
  quit_exce = nullptr;
  __atomic_store_n(&threads_inited, 0, __ATOMIC_RELEASE);
  xer << "Clean exit from threads.\n";
}

int THREAD_is_inited() { return read_threads_inited(); }

int THREAD_is_main_thread() {
  if (!read_threads_inited()) return 0;
  return pthread_equal(pthread_self(), main_thread) ? 1 : 0;
}

// ---------------------------------------------------------------- threads

void THREAD_create(UTL_thread_func f, void* arg, pthread_t* thread, pthread_t* thread_id,
                   pthread_t* join_handle, int want_context) {
  int c = THREAD_gl_shares && THREAD_gl_shares() ? want_context : 0;
  THREAD_launch_record rec;
  rec.func = f;
  rec.arg = arg;
  rec.has_context = c;
  rec.loader_context = nullptr;
  if (c) {
    rec.loader_context = THREAD_gl_make_loader();
    if (!rec.loader_context) {
      rec.has_context = 0;
      THREAD_gl_failed();
    }
  }
  rec.start_queue = UTL_message_queue_create<void*>();
  UTL_thread_create(&launch_entry, &rec, thread, thread_id, join_handle);
  UTL_message_queue_read(rec.start_queue, -1);
  UTL_message_queue_destroy(rec.start_queue);
  if (rec.has_context != c) THREAD_gl_failed();
}

// The sanitizer's null check misfires on the catch of glibc's forced unwind, which has no object.
__attribute__((no_sanitize("null")))
void* THREAD_launch(THREAD_launch_record* record) {
  if (record->has_context && !THREAD_gl_use_loader(record->loader_context))
    record->has_context = 0;
  UTL_thread_func f = record->func;
  void* a = record->arg;
  UTL_message_queue_write(record->start_queue, (void*)nullptr);
  // From here on the record belongs to the creator again.

  // The record is sent after the handlers: sending ends the thread, and ending a thread unwinds
  // its stack with glibc's forced-unwind exception, which must not meet a catch-all.
  exce_class caught;
  try {
    return f(a);
  } catch (abi::__forced_unwind&) {
    throw;  // UTL_thread_exit or cancellation inside f: let the thread end
  } catch (exce_class& e) {
    caught = e;
    caught.MakeFatal();
  } catch (std::exception& e) {
    caught = exce_class("Caught an unhandled exception derived from std::exception", e.what(), "",
                        "", __FILE__, THREAD_std_exception_line, t_crash);
  } catch (...) {
    caught = exce_class("Caught an unhandled unknown exception", "", "", "", __FILE__,
                        THREAD_unknown_exception_line, t_crash);
  }
  THREAD_send_exception(caught);
  return nullptr;
}

// ---------------------------------------------------------------- exception records

void THREAD_queue_exception(const exce_class& e) {
  if (e.severity < 1 || e.severity > 3) return;
  if (!read_threads_inited()) {
    // No main thread to hand it to yet: keep at least a trace of it.
    exce_class copy(e);
    copy.LogAndContinue();
    return;
  }
  UTL_message_queue_write(e.severity == 1 ? warn_exce : quit_exce, new exce_class(e));
}

void THREAD_send_exception(const exce_class& e) {
  if (e.severity < 1 || e.severity > 3) return;
  THREAD_queue_exception(e);
  if (e.severity >= 2 && !THREAD_is_main_thread()) UTL_thread_exit(nullptr);
}

void THREAD_check_exception(int also_warnings) {
  if (!read_threads_inited()) return;
  while (exce_class* e = UTL_message_queue_read(quit_exce, 0)) {
    e->Report();
    delete e;
  }
  if (!also_warnings) return;
  while (exce_class* e = UTL_message_queue_read(warn_exce, 0)) {
    e->Report();
    delete e;
  }
}

// ---------------------------------------------------------------- asynchronous calls

THREAD_call::THREAD_call(UTL_thread_func f, void* a)
    : done_queue(UTL_message_queue_create<void*>()), func(f), arg(a) {}

THREAD_call::~THREAD_call() { UTL_message_queue_destroy(done_queue); }

int THREAD_call::do_it(int /*worker_index*/) {
  result = func(arg);
  UTL_message_queue_write(done_queue, (void*)this);
  return 0;  // the caller owns the call
}

namespace {
bool pool_has_threads() { return g_threadpool && g_threadpool->get_num_threads() > 0; }
}  // namespace

THREAD_call* THREAD_run_async(UTL_thread_func func, void* arg) {
  THREAD_call* call = new THREAD_call(func, arg);
  if (pool_has_threads())
    g_threadpool->queue_task(call, 1);
  else
    call->do_it(-1);
  return call;
}

int THREAD_is_done(THREAD_call* call, int timeout_ms) {
  THREAD_check_exception(0);
  if (!pool_has_threads()) return 1;
  void* msg = UTL_message_queue_read(call->done_queue, timeout_ms);
  THREAD_check_exception(0);
  return msg ? 1 : 0;
}

void* THREAD_cleanup(THREAD_call* call) {
  THREAD_check_exception(0);
  void* r = call->result;
  delete call;
  return r;
}
