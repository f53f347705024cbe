// The thread pool with its group tasks, worker pools and the main-thread run loop.
// ctest labels: tsan
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

#include "runtime/alert.h"
#include "runtime/runloop.h"
#include "runtime/threadpool.h"
#include "runtime/worker_threads.h"
#include "thread_test_util.h"

namespace {

// A pool task that records who ran it, optionally waits at a gate, and tells the test when it is
// deleted.
struct Probe : UTL_pool_task {
  // Counts the calls to do_it, so the tests can tell a task that ran once from one that never ran
  // or ran twice.
  std::atomic<int> runs{0};
  // The worker index that do_it last received; -99 means it has not run yet.
  std::atomic<int> worker{-99};
  // Shared counter, raised by the destructor, which shows whether the pool or swarm deleted this
  // task.
  std::atomic<int>* deleted = nullptr;
  // Shared counter that each run increments; its value at that moment is stored in position,
  // giving the order in which tasks ran.
  std::atomic<int>* order = nullptr;
  int position = 0;
  // When set, do_it blocks here first, which holds a pool thread so the test can queue more work
  // behind it.
  Gate* gate = nullptr;
  // Returned from do_it; the tests show that 1 makes the runner delete the task and 0 leaves it to
  // its owner.
  int delete_me = 0;

  ~Probe() override {
    if (deleted) ++*deleted;
  }
  int do_it(int w) override {
    if (gate) gate->wait();
    worker = w;
    if (order) position = ++*order;
    ++runs;
    return delete_me;
  }
  const char* get_debug_name() override { return "probe"; }
};

}  // namespace

// ---------------------------------------------------------------- thread pool

TEST(ThreadPool, WithoutThreadsTasksWaitAndStayCounted) {
  // Made with new so that the destructor's behaviour can be tested; with zero threads nothing ever
  // takes the queued tasks.
  UTL_threadpool* pool = new UTL_threadpool(0);
  EXPECT_EQ(pool->get_num_threads(), 0);
  EXPECT_EQ(pool->empty(), 1);
  Probe a, b;
  pool->queue_task(&a, 0);
  pool->queue_task(&b, 1);
  // pending counts both queued tasks although no thread exists to run them.
  EXPECT_EQ(pool->pending.load(), 2);
  EXPECT_EQ(pool->empty(), 0);
  delete pool;  // returns at once
  EXPECT_EQ(a.runs.load() + b.runs.load(), 0);
}

// help_a_bit returns 1 when it ran a task and 0 when the queue was empty, and it passes worker
// index 0, which is reserved for the main thread.
TEST(ThreadPool, HelpABitRunsOneTaskAsTheMainThread) {
  UTL_threadpool pool(0);
  Probe a;
  pool.queue_task(&a, 0);
  EXPECT_EQ(pool.help_a_bit(), 1);
  EXPECT_EQ(a.worker.load(), 0);
  EXPECT_EQ(pool.help_a_bit(), 0);
  EXPECT_EQ(pool.empty(), 1);
}

// The single thread is held by the blocker, so the order of the other three depends only on the
// queue: the second argument 0 appends and 1 puts the task in front.
TEST(ThreadPool, FrontTaskOvertakesEarlierBackTasks) {
  UTL_threadpool pool(1);
  Gate gate;
  std::atomic<int> order{0};
  Probe blocker, a, b, c;
  blocker.gate = &gate;
  for (Probe* p : {&a, &b, &c}) p->order = &order;
  pool.queue_task(&blocker, 0);
  // Waiting until the blocker sits at the gate ensures the pool thread has taken it, so a, b and c
  // are all still queued when the gate opens.
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
  UTL_pool_task* back[] = {&a, &b};
  pool.queue_tasks(back, back + 2, 0);
  pool.queue_task(&c, 1);
  gate.open();
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
  EXPECT_EQ(c.position, 1);
  EXPECT_EQ(a.position, 2);
  EXPECT_EQ(b.position, 3);
  // Pool threads are numbered from 1, because 0 belongs to the main thread through help_a_bit.
  EXPECT_EQ(a.worker.load(), 1);
}

// remove_tasks returns how many of the given tasks it took out of the queue; tasks that were never
// queued or are already running are ignored.
TEST(ThreadPool, RemoveTasksWithdrawsOnlyQueuedOnes) {
  UTL_threadpool pool(1);
  Gate gate;
  Probe blocker, queued_task, never_queued;
  blocker.gate = &gate;
  pool.queue_task(&blocker, 0);
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
  pool.queue_task(&queued_task, 0);
  EXPECT_EQ(pool.pending.load(), 2);
  std::set<UTL_pool_task*> victims = {&queued_task, &never_queued, &blocker};
  EXPECT_EQ(pool.remove_tasks(&victims), 1);  // the running blocker is not affected
  // pending drops from 2 to 1, so the running blocker still counts until it is finished.
  EXPECT_EQ(pool.pending.load(), 1);
  gate.open();
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
  EXPECT_EQ(queued_task.runs.load(), 0);
  EXPECT_EQ(blocker.runs.load(), 1);
}

// empty() turns 1 only after the task has run and the pool has deleted it.
TEST(ThreadPool, EmptyOnlyAfterRunAndDeletion) {
  // do_it returns 1 so the pool deletes the task, and the destructor blocks on a second gate so
  // the test can check empty() during the deletion.
  struct SlowToDelete : UTL_pool_task {
    Gate* gate;
    Gate* deleting;  // the deletion waits here until the test has looked
    std::atomic<int>* deleted;
    ~SlowToDelete() override {
      deleting->wait();
      ++*deleted;
    }
    int do_it(int) override {
      gate->wait();
      return 1;
    }
    const char* get_debug_name() override { return "slow"; }
  };
  UTL_threadpool pool(1);
  Gate gate, deleting;
  std::atomic<int> deleted{0};
  // Made on the heap because the pool deletes it after it runs.
  SlowToDelete* t = new SlowToDelete;
  t->gate = &gate;
  t->deleting = &deleting;
  t->deleted = &deleted;
  pool.queue_task(t, 0);
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
  EXPECT_EQ(pool.empty(), 0);
  gate.open();
  // Run, and in the middle of its deletion: still not empty.
  ASSERT_TRUE(eventually([&] { return deleting.waiting() == 1; }));
  EXPECT_EQ(pool.empty(), 0);
  deleting.open();
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
  EXPECT_EQ(deleted.load(), 1);
}

// Deleting the pool lets each thread finish its current task; waiting tasks stay unrun.
TEST(ThreadPool, DeletionStopsThreadsBeforeWaitingTasks) {
  // Four threads each hold one gated task, and six more wait behind them in the queue.
  UTL_threadpool* pool = new UTL_threadpool(4);
  Gate gate;
  std::atomic<int> deleted{0};
  std::vector<Probe*> running, waiting;
  for (int i = 0; i < 4; ++i) {
    Probe* p = new Probe;
    p->gate = &gate;
    p->delete_me = 1;
    p->deleted = &deleted;
    running.push_back(p);
    pool->queue_task(p, 0);
  }
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 4; }));
  for (int i = 0; i < 6; ++i) {
    Probe* p = new Probe;
    p->delete_me = 1;
    p->deleted = &deleted;
    waiting.push_back(p);
    pool->queue_task(p, 0);
  }
  // The deletion blocks until every thread stops, and a thread stops only after its gated task
  // ends, so delete runs on another thread while this one opens the gate.
  std::thread deleter([&] { delete pool; });
  // Release the running tasks only once the four stop messages are queued in front.
  ASSERT_TRUE(eventually([&] { return pool->task_queue->sem->count.load() == 10; }));
  gate.open(4);
  deleter.join();
  // Only the four tasks that ran were deleted; the six waiting tasks were dropped unrun and still
  // belong to the test.
  EXPECT_EQ(deleted.load(), 4);
  for (Probe* p : waiting) {
    EXPECT_EQ(p->runs.load(), 0);
    delete p;
  }
}

// With no pool threads, help_and_wait runs every swarm task on the calling thread, which passes
// worker -1.
TEST(ThreadPool, SwarmWithoutThreadsRunsEverythingInline) {
  UTL_threadpool pool(0);
  UTL_threadpool_swarm swarm("swarm");
  EXPECT_STREQ(swarm.get_debug_name(), "swarm");
  std::atomic<int> deleted{0};
  std::vector<Probe*> tasks;
  for (int i = 0; i < 5; ++i) {
    Probe* p = new Probe;
    p->delete_me = i % 2;  // odd ones are deleted by the runner
    p->deleted = &deleted;
    tasks.push_back(p);
    swarm.add_task(p);
  }
  swarm.launch_workers(&pool);
  swarm.help_and_wait();
  // Tasks 1 and 3 asked to be deleted (delete_me 1); tasks 0, 2 and 4 are kept and freed below.
  EXPECT_EQ(deleted.load(), 2);
  for (int i = 0; i < 5; i += 2) {
    EXPECT_EQ(tasks[i]->runs.load(), 1);
    EXPECT_EQ(tasks[i]->worker.load(), -1);
    delete tasks[i];
  }
}

// Two hundred tasks are shared between the helping caller and three pool threads; each must run
// exactly once, whichever runs it.
TEST(ThreadPool, SwarmSharesTasksWithPoolThreads) {
  UTL_threadpool pool(3);
  UTL_threadpool_swarm swarm("swarm");
  std::vector<Probe> tasks(200);
  for (Probe& p : tasks) swarm.add_task(&p);
  swarm.launch_workers(&pool);
  swarm.help_and_wait();
  for (Probe& p : tasks) {
    EXPECT_EQ(p.runs.load(), 1);
    // The accepted range runs from -1, the helping caller, up to 3, the highest pool thread.
    EXPECT_GE(p.worker.load(), -1);
    EXPECT_LE(p.worker.load(), 3);
  }
  // The pool is allowed to drain before the pool and the probes go out of scope.
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
}

TEST(ThreadPool, SyncRunsItsFunctionOnceOnTheLastArrival) {
  UTL_threadpool pool(3);
  // Static, so the capture-free lambda below, which must convert to a plain function pointer, can
  // still reach it.
  static std::atomic<int> calls;
  calls = 0;
  struct CountedSync : UTL_threadpool_sync {
    std::atomic<int>* deleted;
    CountedSync(UTL_threadpool* p, std::atomic<int>* d) : UTL_threadpool_sync(p, "sync"), deleted(d) {}
    ~CountedSync() override { ++*deleted; }
  };
  std::atomic<int> deleted{0};
  CountedSync* sync = new CountedSync(&pool, &deleted);
  static int one = 1;
  // With a count of 1, that single arrival is the last one, so the function runs once with the int
  // at &one and the sync then deletes itself.
  sync->queue_me([](void* a) { calls += *(int*)a; }, &one, 1, 0);
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(deleted.load(), 1);
}

TEST(ThreadPool, BarrierParksEveryThreadAndRunsHandedWork) {
  UTL_threadpool pool(2);
  UTL_threadpool_barrier barrier(&pool, "barrier");
  // Once halt_pool_start and halt_pool_finish have both returned, the two pool threads are parked
  // and take nothing from the pool's own queue.
  barrier.halt_pool_start(1);
  barrier.halt_pool_finish();  // both threads parked
  Probe ordinary, handed;
  pool.queue_task(&ordinary, 0);
  barrier.queue_task(&handed);
  ASSERT_TRUE(eventually([&] { return handed.runs.load() == 1; }));
  // Work given to the barrier runs on a parked pool thread (index 1 or higher), not on the main
  // thread.
  EXPECT_GE(handed.worker.load(), 1);
  // Nothing to wait on for "does not run": a parked pool gets a while to run it wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ordinary.runs.load(), 0);  // the pool's own queue waits
  // Only after restart_pool does the ordinary queued task run.
  barrier.restart_pool();
  ASSERT_TRUE(eventually([&] { return pool.empty() == 1; }));
  EXPECT_EQ(ordinary.runs.load(), 1);
}

// ---------------------------------------------------------------- worker pools

namespace {

struct Work : UTL_work_task {
  std::atomic<int> runs{0};
  Gate* gate = nullptr;
  int throw_kind = 0;  // 1 int, 2 std::exception, 3 fatal alert
  std::atomic<int>* deleted = nullptr;
  ~Work() override {
    if (deleted) ++*deleted;
  }
  void do_it() override {
    if (gate) gate->wait();
    ++runs;
    if (throw_kind == 1) throw 3;
    if (throw_kind == 2) throw std::runtime_error("bad block");
    // Raises a fatal alert; the failure test below expects this to be reported with severity 2 and
    // the alert text as line1.
    if (throw_kind == 3) RUVIDI_alert(0, "unreadable", "", "", "", t_fatal, "w.cpp", 5);
  }
  // Always reports no error, so a retired task can be checked without further setup.
  int check_error(std::string& msg) override {
    msg = "none";
    return 0;
  }
};

}  // namespace

// The second constructor argument is the task budget: after 8 enqueued tasks has_free_slot reports
// 0 until one task retires.
TEST(WorkerPool, BudgetTracksTasksInFlight) {
  Gate gate;
  UTL_worker_threads pool(2, 8);
  std::vector<Work> tasks(8);
  for (Work& w : tasks) {
    EXPECT_EQ(pool.has_free_slot(), 1);
    w.gate = &gate;
    pool.enqueue_task(&w);
  }
  EXPECT_EQ(pool.has_free_slot(), 0);
  EXPECT_EQ(pool.count_total_tasks(), 8);
  // check_retired_tasks does not block; it returns nullptr while no task has finished.
  EXPECT_EQ(pool.check_retired_tasks(), nullptr);
  gate.open();
  UTL_work_task* back = nullptr;
  // Retiring a task frees its slot, so the total drops from 8 to 7.
  ASSERT_TRUE(eventually([&] { return (back = pool.check_retired_tasks()) != nullptr; }));
  EXPECT_EQ(pool.has_free_slot(), 1);
  EXPECT_EQ(pool.count_total_tasks(), 7);
  std::string msg;
  EXPECT_EQ(back->check_error(msg), 0);
  gate.open(7);
  // wait_retired_tasks blocks until a task is finished, returning each of the seven that remain.
  for (int i = 0; i < 7; ++i) EXPECT_NE(pool.wait_retired_tasks(), nullptr);
  EXPECT_EQ(pool.count_total_tasks(), 0);
}

// With no task outstanding, wait_retired_tasks returns nullptr instead of blocking forever.
TEST(WorkerPool, WaitWithNothingOutstandingReturnsAtOnce) {
  UTL_worker_threads pool(1, 4);
  EXPECT_EQ(pool.wait_retired_tasks(), nullptr);
}

// Deleting a pool runs every posted task before the workers stop; finished tasks are not deleted.
TEST(WorkerPool, DeletionRunsQueuedTasksAndLeavesRetiredOnes) {
  Gate gate;
  std::atomic<int> deleted{0};
  std::vector<Work> tasks(5);
  tasks[0].gate = &gate;  // holds the one worker while the rest wait in the input queue
  UTL_worker_threads* pool = new UTL_worker_threads(1, 10);
  for (Work& w : tasks) {
    w.deleted = &deleted;
    pool->enqueue_task(&w);
  }
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
  std::thread deleter([&] { delete pool; });
  ASSERT_TRUE(eventually([&] { return pool->input->sem->count.load() == 5; }));  // 4 + stop
  gate.open();
  deleter.join();
  for (Work& w : tasks) EXPECT_EQ(w.runs.load(), 1);
  // The tasks belong to the vector, and the pool deletes none of them, either when they retire or
  // when the pool is deleted.
  EXPECT_EQ(deleted.load(), 0);
}

// A task handed back by one pool can be enqueued in another and runs there again, giving two runs
// in all.
TEST(WorkerPool, TaskPassedToASecondPoolRunsAgain) {
  UTL_worker_threads first(1, 4), second(2, 4);
  Work w;
  first.enqueue_task(&w);
  UTL_work_task* back = first.wait_retired_tasks();
  ASSERT_EQ(back, &w);
  second.enqueue_task(back);
  EXPECT_EQ(second.wait_retired_tasks(), &w);
  EXPECT_EQ(w.runs.load(), 2);
}

class WorkerPoolFailures : public ThreadLayerFixture {};

// A task that throws, or raises a fatal alert, still comes back to its owner, and the main thread
// finds a record of what happened.
TEST_F(WorkerPoolFailures, FailedTasksAreRetiredAndReported) {
  struct Case {
    int kind;
    std::string line1;
    int severity;
  } cases[] = {{1, "Caught an unhandled unknown exception", 3},
               {2, "Caught an unhandled exception derived from std::exception", 3},
               {3, "unreadable", 2}};
  for (const Case& c : cases) {
    UTL_worker_threads pool(1, 4);
    Work bad, good;
    bad.throw_kind = c.kind;
    pool.enqueue_task(&bad);
    EXPECT_EQ(pool.wait_retired_tasks(), &bad) << c.line1;
    // Each failure puts exactly one record on quit_exce, which the main thread reads and frees.
    ASSERT_EQ(quit_exce->sem->count.load(), 1) << c.line1;
    exce_class* e = UTL_message_queue_read(quit_exce, 0);
    EXPECT_EQ(e->line1, c.line1);
    EXPECT_EQ(e->severity, c.severity);
    delete e;
    if (c.kind != 3) {  // a thrown task leaves its worker running
      pool.enqueue_task(&good);
      EXPECT_EQ(pool.wait_retired_tasks(), &good);
    }
  }
}

// ---------------------------------------------------------------- run loop

namespace {
struct Step : UTL_runloop_task {
  int runs = 0;
  void run() override { ++runs; }
};
}  // namespace

// The argument caps how many queued tasks run: 0 runs none, 2 runs two, 5 stops after the three
// there are, and -1 runs all of them.
TEST(RunLoop, RunHonoursItsLimit) {
  struct Case {
    int max, expect_ran;
  } cases[] = {{0, 0}, {2, 2}, {5, 3}, {-1, 3}};
  for (const Case& c : cases) {
    UTL_runloop_init();
    Step s[3];
    for (Step& t : s) UTL_runloop_queue(&t);
    EXPECT_EQ(UTL_runloop_run(c.max), c.expect_ran) << c.max;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i].runs, i < c.expect_ran ? 1 : 0);  // oldest first
    // Running what is left before shutdown keeps the next pass from starting with leftover tasks
    // and avoids the not-empty warning.
    UTL_runloop_drain();
    UTL_runloop_shutdown();
  }
}

TEST(RunLoop, DrainOfAnEmptyLoopAndShutdownWarning) {
  UTL_runloop_init();
  EXPECT_EQ(UTL_runloop_drain(), 0);
  Step a, b;
  UTL_runloop_queue(&a);
  UTL_runloop_queue(&b);
  ::testing::internal::CaptureStdout();
  // Shutting down with tasks still queued prints a warning and runs none of them, and it clears
  // s_runloop_q.
  UTL_runloop_shutdown();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: runloop not empty.\n");
  EXPECT_EQ(a.runs + b.runs, 0);
  EXPECT_EQ(s_runloop_q, nullptr);
}
