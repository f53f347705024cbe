// Exception records, the thread layer and asynchronous calls.
// ctest labels: tsan
#include <gtest/gtest.h>

#include <stdexcept>

#include "gl/ogl_ext.h"
#include "runtime/alert.h"
#include "runtime/cmdline.h"
#include "runtime/exce.h"
#include "runtime/thread_layer.h"
#include "shell/app.h"
#include "thread_test_util.h"

namespace {

// Runs f on a thread made by THREAD_create and joins it.
void run_on_layer_thread(void* (*f)(void*), void* arg = nullptr) {
  pthread_t th, id, join;
  THREAD_create(f, arg, &th, &id, &join, 0);
  UTL_thread_join(&th, &join);
}

int queued(UTL_message_queue<exce_class*>* q) { return q->sem->count.load(); }

}  // namespace

// ---------------------------------------------------------------- exception records

TEST(ExceptionRecord, DefaultCopyAndMakeFatal) {
  exce_class d;
  EXPECT_EQ(d.line1 + d.line2 + d.line3 + d.line4, "");
  EXPECT_STREQ(d.file, "no exception");
  EXPECT_EQ(d.line_num, 0);
  EXPECT_EQ(d.severity, 3);

  static const char kFile[] = "raiser.cpp";
  exce_class w("a", "b", "c", "d", kFile, 12, 1);
  exce_class copy(w);
  EXPECT_EQ(copy.file, kFile);  // copies share the literal
  EXPECT_EQ(copy.line4, "d");
  d = w;
  EXPECT_EQ(d.line1, "a");
  EXPECT_EQ(d.line_num, 12);
  EXPECT_EQ(d.severity, 1);

  w.MakeFatal();
  EXPECT_EQ(w.severity, 3);
  w.MakeFatal();
  EXPECT_EQ(w.severity, 3);
}

class ExceptionRecordLog : public ThreadLayerFixture {};

TEST_F(ExceptionRecordLog, LogAndContinueSaysFatalForAnythingButSeverityZero) {
  exce_class("one", "", "three", "four", "f.cpp", 7, 1).LogAndContinue();
  exce_class("zero", "", "", "", "g.cpp", 8, 0).LogAndContinue();
  std::string log = log_text();
  EXPECT_NE(log.find("Logging fatal Exception thrown from file: f.cpp, line 7.\none\n\nthree\nfour\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Logging non-fatal Exception thrown from file: g.cpp, line 8.\n"),
            std::string::npos);
}

TEST_F(ExceptionRecordLog, WarningReportedOnTheMainThreadReturns) {
  exce_class("careful", "", "", "", "w.cpp", 3, 1).Report();
  EXPECT_NE(log_text().find("careful"), std::string::npos);
  EXPECT_EQ(app_done, 0);
}

// Off the main thread Report shows nothing and runs no finish-up there: it logs, queues the record
// for the main thread, sets the finish flag and lets the thread go on.
TEST_F(ExceptionRecordLog, ReportOffTheMainThreadQueuesAndSetsTheFinishFlag) {
  static bool went_on;
  went_on = false;
  run_on_layer_thread([](void*) -> void* {
    exce_class("disk gone", "l2", "", "l4", "r.cpp", 42, 3).Report();
    went_on = true;
    return nullptr;
  });
  EXPECT_TRUE(went_on);
  EXPECT_EQ(app_done, 1);
  app_done = 0;
  EXPECT_TRUE(xer.is_open());  // the log was not closed by a finish-up on the worker
  EXPECT_NE(log_text().find("EXCEPTION REPORTED FROM THREAD!!  File: r.cpp, line 42.\n"
                            "disk gone\nl2\n\nl4\n"),
            std::string::npos);
  ASSERT_EQ(queued(quit_exce), 1);
  exce_class* e = UTL_message_queue_read(quit_exce, 0);
  EXPECT_EQ(e->line1, "disk gone");
  delete e;
}

// ---------------------------------------------------------------- the layer

TEST(ThreadLayer, PoolSizeRules) {
  struct Case {
    int cpus, threaded;
    const char* option;
    int expect;
  } cases[] = {
      {8, 0, "8", 0},     {8, 0, nullptr, 0}, {4, 1, "8", 8},      {4, 1, "0", 1},
      {4, 1, "", 1},      {4, 1, "abc", 1},   {4, 1, "100", 32},   {1, 1, nullptr, 1},
      {8, 1, nullptr, 7}, {64, 1, nullptr, 32}, {4, 1, "3xyz", 3},
      // Numbers beyond the int range saturate instead of overflowing.
      {4, 1, "2147483647", 32}, {4, 1, "99999999999999999999", 32},
      {4, 1, "-99999999999999999999", 1}, {4, 0, "2147483647", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(THREAD_pool_size(c.cpus, c.threaded, c.option), c.expect)
        << c.cpus << " cpus, threaded " << c.threaded << ", option "
        << (c.option ? c.option : "(none)");
}

TEST(ThreadLayer, MainThreadIsKnownOnlyWhileTheLayerIsUp) {
  EXPECT_EQ(THREAD_is_inited(), 0);
  EXPECT_EQ(THREAD_is_main_thread(), 0);
  THREAD_init();
  EXPECT_EQ(THREAD_is_inited(), 1);
  EXPECT_EQ(THREAD_is_main_thread(), 1);
  static int on_other;
  on_other = -1;
  run_on_layer_thread([](void*) -> void* {
    on_other = THREAD_is_main_thread();
    return nullptr;
  });
  EXPECT_EQ(on_other, 0);
  THREAD_shutdown();
  EXPECT_EQ(THREAD_is_inited(), 0);
  EXPECT_EQ(THREAD_is_main_thread(), 0);
}

class ThreadLayerTest : public ThreadLayerFixture {};

TEST_F(ThreadLayerTest, MakeWorkersWithoutThreadedGLGivesAnEmptyPoolAndLogs) {
  glExt.threaded_avail = 0;
  THREAD_make_workers();
  ASSERT_NE(g_threadpool, nullptr);
  EXPECT_EQ(g_threadpool->get_num_threads(), 0);
  THREAD_shutdown();
  EXPECT_EQ(g_threadpool, nullptr);
  std::string log = log_text();
  EXPECT_NE(log.find("CPU count        : " + std::to_string(UTL_count_processors()) + "\n"),
            std::string::npos);
  EXPECT_NE(log.find("Clean exit from threads.\n"), std::string::npos);
}

// With threaded GL on, "--num_workers" sets the pool size; pool threads ask for loader contexts,
// and when none can be made the threads run without one and threaded GL is switched off with a
// single warning.
TEST_F(ThreadLayerTest, NumWorkersWithThreadedGLAndNoLoaderContext) {
  cmdline.add_option("--num_workers", "3");
  glExt.threaded_avail = 1;
  THREAD_make_workers();
  ASSERT_NE(g_threadpool, nullptr);
  EXPECT_EQ(g_threadpool->get_num_threads(), 3);
  EXPECT_EQ(glExt.threaded_avail, 0);
  const std::string log = log_text();
  size_t first = log.find("There was a problem setting up OpenGL.");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("There was a problem setting up OpenGL.", first + 1), std::string::npos);
  // The pool works without contexts.
  THREAD_call* call = THREAD_run_async([](void*) -> void* { return (void*)5; }, nullptr);
  EXPECT_EQ(THREAD_is_done(call, -1), 1);
  EXPECT_EQ(THREAD_cleanup(call), (void*)5);
}

// The launch record lives on the creator's stack: THREAD_create returns only once the new thread
// has taken the function and its argument out of it.
TEST_F(ThreadLayerTest, CreateHandsFunctionAndArgumentOver) {
  static std::atomic<int> started;
  started = 0;
  Gate gate;
  pthread_t th[4], id, join[4];
  for (int i = 0; i < 4; ++i)
    THREAD_create(
        [](void* g) -> void* {
          ++started;
          static_cast<Gate*>(g)->wait();
          return (void*)3;
        },
        &gate, &th[i], &id, &join[i], 1);
  ASSERT_TRUE(eventually([&] { return started.load() == 4; }));
  gate.open(4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(UTL_thread_join(&th[i], &join[i]), (void*)3);
}

// Whatever escapes a thread function becomes a crash record for the main thread.
TEST_F(ThreadLayerTest, EscapedExceptionsBecomeCrashRecords) {
  struct Case {
    void* (*f)(void*);
    std::string line1, line2;
    int line;
  } cases[] = {
      {[](void*) -> void* { throw 5; }, "Caught an unhandled unknown exception", "",
       THREAD_unknown_exception_line},
      {[](void*) -> void* { throw std::runtime_error("boom"); },
       "Caught an unhandled exception derived from std::exception", "boom",
       THREAD_std_exception_line},
      {[](void*) -> void* { throw exce_class("mine", "two", "", "", "m.cpp", 9, 1); }, "mine", "two",
       9},
  };
  for (const Case& c : cases) {
    run_on_layer_thread(c.f);
    ASSERT_EQ(queued(quit_exce), 1) << c.line1;
    exce_class* e = UTL_message_queue_read(quit_exce, 0);
    EXPECT_EQ(e->line1, c.line1);
    EXPECT_EQ(e->line2, c.line2);
    EXPECT_EQ(e->line_num, c.line);
    EXPECT_EQ(e->severity, 3);
    delete e;
  }
  EXPECT_EQ(queued(warn_exce), 0);
}

// A fatal alert on a worker ends that thread by unwinding it; the thread entry's catch-all must
// let that unwinding through, or the whole process aborts.
TEST_F(ThreadLayerTest, FatalAlertOnAWorkerEndsOnlyThatThread) {
  static bool after_alert;
  after_alert = false;
  run_on_layer_thread([](void*) -> void* {
    RUVIDI_alert(0, "cannot go on", "", "", "", t_fatal, "worker.cpp", 17);
    after_alert = true;
    return nullptr;
  });
  EXPECT_FALSE(after_alert);
  ASSERT_EQ(queued(quit_exce), 1);
  exce_class* e = UTL_message_queue_read(quit_exce, 0);
  EXPECT_EQ(e->line1, "cannot go on");
  EXPECT_EQ(e->severity, 2);
  EXPECT_STREQ(e->file, "worker.cpp");
  delete e;
}

TEST_F(ThreadLayerTest, WarningsWaitForACheckThatAsksForThem) {
  static bool went_on;
  went_on = false;
  run_on_layer_thread([](void*) -> void* {
    RUVIDI_alert(0, "just so you know", "", "", "", t_warning, "w.cpp", 1);
    went_on = true;
    return nullptr;
  });
  EXPECT_TRUE(went_on);
  EXPECT_EQ(queued(warn_exce), 1);
  THREAD_check_exception(0);
  EXPECT_EQ(queued(warn_exce), 1);
  EXPECT_EQ(log_text().find("just so you know"), std::string::npos);
  THREAD_check_exception(1);
  EXPECT_EQ(queued(warn_exce), 0);
  EXPECT_NE(log_text().find("just so you know"), std::string::npos);
}

TEST_F(ThreadLayerTest, SendRoutesBySeverity) {
  THREAD_send_exception(exce_class("zero", "", "", "", "s.cpp", 1, 0));
  THREAD_send_exception(exce_class("four", "", "", "", "s.cpp", 1, 4));
  EXPECT_EQ(queued(warn_exce) + queued(quit_exce), 0);
  // A crash record sent from the main thread is queued and the call returns.
  THREAD_send_exception(exce_class("crash", "", "", "", "s.cpp", 1, 3));
  THREAD_send_exception(exce_class("warn", "", "", "", "s.cpp", 1, 1));
  EXPECT_EQ(queued(quit_exce), 1);
  EXPECT_EQ(queued(warn_exce), 1);
  // Shutdown drops what is still queued without reporting it.
}

TEST_F(ThreadLayerTest, QueuedCrashRecordEndsTheProgramWhenChecked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  THREAD_send_exception(exce_class("fatal from worker", "", "", "", "s.cpp", 1, 2));
  EXPECT_EXIT(THREAD_check_exception(0), ::testing::ExitedWithCode(1), "fatal from worker");
}

// ---------------------------------------------------------------- asynchronous calls

class AsyncCall : public ThreadLayerFixture {};

TEST_F(AsyncCall, WithoutPoolThreadsTheCallRunsAtOnce) {
  glExt.threaded_avail = 0;
  THREAD_make_workers();
  static int ran;
  ran = 0;
  THREAD_call* call = THREAD_run_async(
      [](void* a) -> void* {
        ran = 1;
        return (void*)((long)a * 2);
      },
      (void*)21);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(THREAD_is_done(call, 0), 1);
  EXPECT_EQ(THREAD_cleanup(call), (void*)42);
}

TEST_F(AsyncCall, OnPoolThreadsTheCallerPollsUntilDone) {
  g_threadpool = new UTL_threadpool(2);
  Gate gate;
  THREAD_call* call = THREAD_run_async(
      [](void* g) -> void* {
        static_cast<Gate*>(g)->wait();
        return (void*)9;
      },
      &gate);
  EXPECT_EQ(THREAD_is_done(call, 0), 0);
  EXPECT_EQ(THREAD_is_done(call, 10), 0);
  gate.open();
  EXPECT_EQ(THREAD_is_done(call, -1), 1);
  EXPECT_EQ(THREAD_cleanup(call), (void*)9);
}

// The call goes to the front of the pool's queue, ahead of tasks already waiting.
TEST_F(AsyncCall, OvertakesWaitingPoolTasks) {
  g_threadpool = new UTL_threadpool(1);
  Gate gate;
  static std::atomic<int> order_counter;
  static int call_pos, task_pos;
  order_counter = 0;
  struct Blocker : UTL_pool_task {
    Gate* g;
    explicit Blocker(Gate* gg) : g(gg) {}
    int do_it(int) override {
      g->wait();
      return 1;
    }
    const char* get_debug_name() override { return "blocker"; }
  };
  struct Later : UTL_pool_task {
    int do_it(int) override {
      task_pos = ++order_counter;
      return 1;
    }
    const char* get_debug_name() override { return "later"; }
  };
  g_threadpool->queue_task(new Blocker(&gate), 0);
  ASSERT_TRUE(eventually([&] { return gate.waiting() == 1; }));
  g_threadpool->queue_task(new Later, 0);
  THREAD_call* call = THREAD_run_async(
      [](void*) -> void* {
        call_pos = ++order_counter;
        return nullptr;
      },
      nullptr);
  gate.open();
  EXPECT_EQ(THREAD_is_done(call, -1), 1);
  THREAD_cleanup(call);
  ASSERT_TRUE(eventually([&] { return g_threadpool->empty() == 1; }));
  EXPECT_EQ(call_pos, 1);
  EXPECT_EQ(task_pos, 2);
}
