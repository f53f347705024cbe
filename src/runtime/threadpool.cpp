// The thread pool and its group tasks.
#include "runtime/threadpool.h"

#include "runtime/thread_layer.h"

namespace {

// Allocated per worker and deleted by that worker in thread_func once it has read the pool and its
// index. Indices start at 1, which leaves 0 for help_a_bit and -1 for a swarm's caller.
struct pool_start_record {
  UTL_threadpool* pool;
  int worker_index;
};

// Queue-edit callback that erases every queued entry found in the victim set and returns how many
// it erased. A task queued several times, as by queue_task_multi, is erased and counted each time.
int edit_nuke(std::vector<UTL_pool_task*>& tasks, void* user) {
  std::set<UTL_pool_task*>* victims = static_cast<std::set<UTL_pool_task*>*>(user);
  int removed = 0;
  for (auto it = tasks.begin(); it != tasks.end();) {
    if (victims->count(*it)) {
      it = tasks.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

}  // namespace

// ---------------------------------------------------------------- the pool

UTL_threadpool::UTL_threadpool(int n)
    : threads(n > 0 ? n : 0), join_handles(threads.size()), thread_ids(threads.size()) {
  // THREAD_create asks for a GL context for each worker and returns only once that thread runs, so
  // every worker is up when the constructor ends. An n of 0 or less makes a pool with no threads.
  task_queue = UTL_message_queue_create<UTL_pool_task*>();
  for (int i = 1; i <= (int)threads.size(); ++i) {
    pool_start_record* rec = new pool_start_record{this, i};
    THREAD_create(&UTL_threadpool::thread_func, rec, &threads[i - 1], &thread_ids[i - 1],
                  &join_handles[i - 1], 1);
  }
}

UTL_threadpool::~UTL_threadpool() {
  int n = (int)threads.size();
  if (n > 0) {
    // One null per worker, written ahead of any waiting task. A null read ends a worker's loop in
    // thread_func, so each worker stops after its current task and the joins below return.
    std::vector<UTL_pool_task*> stops(n, nullptr);
    UTL_message_queue_multi_write(task_queue, stops.data(), n, 1);
    for (int i = 0; i < n; ++i) UTL_thread_join(&threads[i], &join_handles[i]);
  }
  UTL_message_queue_destroy(task_queue);
}

// A nonzero do_it hands the task to the pool for deletion. pending drops only after the task has
// run, so empty() turns 1 once the work is finished, not merely taken.
void UTL_threadpool::run_task(UTL_pool_task* task, int worker_index) {
  if (task->do_it(worker_index)) delete task;
  pending.fetch_sub(1);
}

void* UTL_threadpool::thread_func(void* start_record) {
  pool_start_record* rec = static_cast<pool_start_record*>(start_record);
  UTL_threadpool* pool = rec->pool;
  int index = rec->worker_index;
  delete rec;
  while (UTL_pool_task* task = UTL_message_queue_read(pool->task_queue, -1))
    pool->run_task(task, index);
  return nullptr;
}

int UTL_threadpool::empty() {
  // Exchanging 0 for 0 leaves pending unchanged; the call only tests whether it is zero.
  int expected = 0;
  return pending.compare_exchange_strong(expected, 0) ? 1 : 0;
}

void UTL_threadpool::queue_task(UTL_pool_task* task, int front) {
  // pending is raised before the write, so a worker cannot finish the task and decrement first.
  pending.fetch_add(1);
  UTL_message_queue_multi_write(task_queue, &task, 1, front);
}

void UTL_threadpool::queue_tasks(UTL_pool_task** first, UTL_pool_task** last, int front) {
  int n = (int)(last - first);
  if (n <= 0) return;
  pending.fetch_add(n);
  UTL_message_queue_multi_write(task_queue, first, n, front);
}

void UTL_threadpool::queue_task_multi(UTL_pool_task* task, int count, int front) {
  if (count <= 0) return;
  std::vector<UTL_pool_task*> batch(count, task);
  pending.fetch_add(count);
  UTL_message_queue_multi_write(task_queue, batch.data(), count, front);
}

int UTL_threadpool::remove_tasks(std::set<UTL_pool_task*>* tasks) {
  // Erased tasks never run, so pending drops by their count.
  int removed = UTL_message_queue_edit(task_queue, &edit_nuke, tasks);
  pending.fetch_sub(removed);
  return removed;
}

int UTL_threadpool::help_a_bit() {
  // Runs at most one waiting task on the calling thread, as worker 0, and returns 0 when none is
  // waiting.
  UTL_pool_task* task = UTL_message_queue_read(task_queue, 0);
  if (!task) return 0;
  run_task(task, 0);
  return 1;
}

// ---------------------------------------------------------------- swarm

UTL_threadpool_swarm::UTL_threadpool_swarm(const char* n) : name(n ? n : "") {
  queue = UTL_message_queue_create<UTL_pool_task*>();
  UTL_semaphore_create(&done, 0);
}

UTL_threadpool_swarm::~UTL_threadpool_swarm() {
  UTL_message_queue_destroy(queue);
  UTL_semaphore_destroy(done);
}

void UTL_threadpool_swarm::add_task(UTL_pool_task* task) { UTL_message_queue_write(queue, task); }

void UTL_threadpool_swarm::launch_workers(UTL_threadpool* pool) {
  // The swarm is queued once per pool thread, and each copy drains the swarm's own queue and then
  // raises done. With no pool threads, launched is 0 and help_and_wait does all the work.
  launched = pool->get_num_threads();
  pool->queue_task_multi(this, launched, 1);
}

void UTL_threadpool_swarm::drain(int worker_index) {
  while (UTL_pool_task* task = UTL_message_queue_read(queue, 0))
    if (task->do_it(worker_index)) delete task;
}

int UTL_threadpool_swarm::do_it(int worker_index) {
  drain(worker_index);
  UTL_semaphore_inc(done);
  return 0;
}

void UTL_threadpool_swarm::help_and_wait() {
  drain(-1);
  // Waits for one done per queued copy. Every 5 seconds it reports queued fatal and crash records,
  // so a crashed worker's record is not held up by this wait.
  for (int i = 0; i < launched; ++i) {
    while (!UTL_semaphore_dec(done, 5000)) THREAD_check_exception(0);
  }
  launched = 0;
}

// ---------------------------------------------------------------- barrier

UTL_threadpool_barrier::UTL_threadpool_barrier(UTL_threadpool* p, const char* n)
    : pool(p), name(n) {
  queue = UTL_message_queue_create<UTL_pool_task*>();
  UTL_semaphore_create(&sem, 0);
}

UTL_threadpool_barrier::~UTL_threadpool_barrier() {
  UTL_message_queue_destroy(queue);
  UTL_semaphore_destroy(sem);
}

// The call order is halt_pool_start, halt_pool_finish, any queue_task calls, then restart_pool.
void UTL_threadpool_barrier::halt_pool_start(int front) {
  pool->queue_task_multi(this, pool->get_num_threads(), front);
}

// Each copy raises sem when it parks, which halt_pool_finish waits for. It then runs barrier tasks
// until a null from restart_pool, and raises sem again on leaving, which restart_pool waits for.
int UTL_threadpool_barrier::do_it(int worker_index) {
  UTL_semaphore_inc(sem);  // parked
  while (UTL_pool_task* task = UTL_message_queue_read(queue, -1))
    if (task->do_it(worker_index)) delete task;
  UTL_semaphore_inc(sem);  // leaving
  return 0;
}

void UTL_threadpool_barrier::halt_pool_finish() {
  int n = pool->get_num_threads();
  for (int i = 0; i < n; ++i) UTL_semaphore_dec(sem, -1);
}

void UTL_threadpool_barrier::queue_task(UTL_pool_task* task) {
  UTL_message_queue_write(queue, task);
}

void UTL_threadpool_barrier::restart_pool() {
  int n = pool->get_num_threads();
  if (n <= 0) return;
  for (int i = 0; i < n; ++i) UTL_message_queue_write(queue, (UTL_pool_task*)nullptr);
  for (int i = 0; i < n; ++i) UTL_semaphore_dec(sem, -1);
}

// ---------------------------------------------------------------- sync

UTL_threadpool_sync::UTL_threadpool_sync(UTL_threadpool* p, const char* n) : pool(p), name(n) {
  UTL_semaphore_create(&sem, 0);
}

UTL_threadpool_sync::~UTL_threadpool_sync() { UTL_semaphore_destroy(sem); }

// The fields are reset before queuing. With no pool threads nothing is queued, so f never runs.
void UTL_threadpool_sync::queue_me(void (*f)(void*), void* a, int del, int front) {
  func = f;
  arg = a;
  delete_when_done = del;
  arrivals.store(0);
  expected = pool->get_num_threads();
  pool->queue_task_multi(this, expected, front);
}

// Example with expected 3: the first two arrivals wait, and the third runs func and releases both.
// Departures then take arrivals from 3 down to 0, and only the copy that reaches 0 may return
// delete_when_done.
int UTL_threadpool_sync::do_it(int /*worker_index*/) {
  if (arrivals.fetch_add(1) + 1 == expected) {
    if (func) func(arg);
    for (int i = 0; i < expected - 1; ++i) UTL_semaphore_inc(sem);
  } else {
    UTL_semaphore_dec(sem, -1);
  }
  // Whoever leaves last hands the sync to the pool for deletion (when asked).
  return arrivals.fetch_sub(1) - 1 == 0 ? delete_when_done : 0;
}
