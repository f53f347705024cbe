// UTL_threadpool: a fixed set of threads taking UTL_pool_task objects from one shared queue.
//
//   UTL_pool_task           abstract task; do_it(worker index) returns nonzero to be deleted
//   UTL_threadpool          the pool: queue at the back or the front, withdraw, help
//   UTL_threadpool_swarm    all pool threads and the requester work through a private task list
//   UTL_threadpool_barrier  parks every pool thread, runs work handed to them, releases them
//   UTL_threadpool_sync     every pool thread meets; the last to arrive runs a function
//
// Worker index: -1 the requesting thread itself (inline), 0 the main thread helping, 1..N a pool
// thread. The global pool g_threadpool (thread_layer.h) gets threads only when threaded OpenGL is
// available; with 0 threads nothing queued on a pool ever runs.
#pragma once

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "runtime/message_queue.h"
#include "runtime/threads.h"

class UTL_pool_task {
 public:
  virtual ~UTL_pool_task() {}
  // Runs the task; nonzero asks the runner to delete the task afterwards.
  virtual int do_it(int worker_index) = 0;
  virtual const char* get_debug_name() = 0;
};

class UTL_threadpool {
 public:
  // Starts n threads (worker indices 1..n) through THREAD_create, each asking for a shared GL
  // context; returns once all of them run. Main thread.
  explicit UTL_threadpool(int n);
  // Puts n stop messages at the front of the queue (each thread stops after its current task,
  // before anything still waiting) and joins the threads. Tasks still queued are neither run nor
  // deleted. Main thread; never from a pool thread.
  ~UTL_threadpool();

  int get_num_threads() const { return (int)threads.size(); }
  // 1 when no task is queued or running. Any thread.
  int empty();
  // Queue one task, an array [first, last) in its order, or one task count times; at the front
  // when front is nonzero. Any thread.
  void queue_task(UTL_pool_task* task, int front);
  void queue_tasks(UTL_pool_task** first, UTL_pool_task** last, int front);
  void queue_task_multi(UTL_pool_task* task, int count, int front);
  // Withdraws every queued task that is in the set (a task already taken by a thread is not
  // affected) and returns how many; withdrawn tasks are neither run nor deleted. Any thread.
  int remove_tasks(std::set<UTL_pool_task*>* tasks);
  // Runs one queued task here with worker index 0; 1 when one was run.
  int help_a_bit();

  static void* thread_func(void* start_record);

  // The pool's state, open for diagnostics and tests; only the pool's own operations change it.
  std::vector<pthread_t> threads, join_handles, thread_ids;
  UTL_message_queue<UTL_pool_task*>* task_queue;
  std::atomic<int> pending{0};  // queued or running; raised before queuing, lowered after running

 private:
  void run_task(UTL_pool_task* task, int worker_index);
};

// All pool threads and the requester work through a private list of tasks.
class UTL_threadpool_swarm : public UTL_pool_task {
 public:
  explicit UTL_threadpool_swarm(const char* name);
  ~UTL_threadpool_swarm() override;
  const char* get_debug_name() override { return name.c_str(); }
  int do_it(int worker_index) override;

  void add_task(UTL_pool_task* task);
  // Queues the swarm once per pool thread, at the front.
  void launch_workers(UTL_threadpool* pool);
  // Runs tasks here (worker index -1) until none is left, then waits for every launched thread,
  // reporting fatal records from other threads every 5 s so that they are not waited for.
  void help_and_wait();

 private:
  std::string name;
  int launched = 0;
  UTL_message_queue<UTL_pool_task*>* queue;
  UTL_semaphore* done;

  void drain(int worker_index);
};

// Parks every pool thread, runs work handed to it, then releases the threads.
// Never used from a pool thread (it would wait for itself).
class UTL_threadpool_barrier : public UTL_pool_task {
 public:
  UTL_threadpool_barrier(UTL_threadpool* pool, const char* name);
  ~UTL_threadpool_barrier() override;
  const char* get_debug_name() override { return name; }
  int do_it(int worker_index) override;

  void halt_pool_start(int front);  // queues the barrier once per pool thread
  void halt_pool_finish();          // returns when every pool thread is parked here
  void queue_task(UTL_pool_task* task);  // one of the parked threads runs it
  void restart_pool();              // releases the threads; returns when all have left

 private:
  UTL_message_queue<UTL_pool_task*>* queue;
  UTL_semaphore* sem;
  UTL_threadpool* pool;
  const char* name;
};

// Every pool thread meets; the last to arrive runs the function, then all go on.
class UTL_threadpool_sync : public UTL_pool_task {
 public:
  UTL_threadpool_sync(UTL_threadpool* pool, const char* name);
  ~UTL_threadpool_sync() override;
  const char* get_debug_name() override { return name; }
  int do_it(int worker_index) override;

  // Queues the sync once per pool thread. With delete_when_done the pool deletes it once.
  void queue_me(void (*func)(void*), void* arg, int delete_when_done, int front);

 private:
  UTL_semaphore* sem;
  UTL_threadpool* pool;
  void (*func)(void*) = nullptr;
  void* arg = nullptr;
  std::atomic<int> arrivals{0};
  int expected = 0;
  int delete_when_done = 0;
  const char* name;
};
