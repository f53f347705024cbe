// Spin locks, semaphores, raw threads and message queues.
// ctest labels: tsan
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/message_queue.h"
#include "runtime/threads.h"
#include "thread_test_util.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

TEST(CriticalSection, GuardsACounterAcrossThreads) {
  int lock;
  UTL_critical_section_create(&lock);
  EXPECT_EQ(lock, 0);
  long counter = 0;
  const int kThreads = 4, kRounds = 20000;
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        UTL_critical_section_lock(&lock);
        ++counter;
        UTL_critical_section_unlock(&lock);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(counter, (long)kThreads * kRounds);
  EXPECT_EQ(lock, 0);
  UTL_critical_section_destroy(&lock);
}

TEST(Semaphore, EmptyPollAndTimeOutLeaveTheCountAlone) {
  UTL_semaphore* s;
  UTL_semaphore_create(&s, 0);
  EXPECT_EQ(UTL_semaphore_dec(s, 0), 0);
  EXPECT_EQ(s->count.load(), 0);
  auto t0 = Clock::now();
  EXPECT_EQ(UTL_semaphore_dec(s, 10), 0);
  EXPECT_GE(ms_since(t0), 9.0);
  EXPECT_EQ(s->count.load(), 0);
  UTL_semaphore_destroy(s);
}

TEST(Semaphore, InitialCountIsTakenWithoutWaiting) {
  UTL_semaphore* s;
  UTL_semaphore_create(&s, 2);
  EXPECT_EQ(UTL_semaphore_dec(s, 0), 1);
  EXPECT_EQ(UTL_semaphore_dec(s, -1), 1);
  EXPECT_EQ(UTL_semaphore_dec(s, 0), 0);
  UTL_semaphore_inc(s);
  EXPECT_EQ(UTL_semaphore_dec(s, 5), 1);
  EXPECT_EQ(s->count.load(), 0);
  UTL_semaphore_destroy(s);
}

TEST(Semaphore, PostWakesAnUnlimitedWaiter) {
  UTL_semaphore* s;
  UTL_semaphore_create(&s, 0);
  std::atomic<int> got{-1};
  std::thread waiter([&] { got = UTL_semaphore_dec(s, -1); });
  ASSERT_TRUE(eventually([&] { return s->count.load() == -1; }));
  EXPECT_EQ(got.load(), -1);
  UTL_semaphore_inc(s);
  waiter.join();
  EXPECT_EQ(got.load(), 1);
  EXPECT_EQ(s->count.load(), 0);
  UTL_semaphore_destroy(s);
}

TEST(Semaphore, TwoPostsReleaseTwoOfThreeWaiters) {
  UTL_semaphore* s;
  UTL_semaphore_create(&s, 0);
  std::atomic<int> returned{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 3; ++i)
    ts.emplace_back([&] {
      UTL_semaphore_dec(s, -1);
      ++returned;
    });
  ASSERT_TRUE(eventually([&] { return s->count.load() == -3; }));
  UTL_semaphore_inc(s);
  UTL_semaphore_inc(s);
  ASSERT_TRUE(eventually([&] { return returned.load() == 2; }));
  // Nothing to wait on for "stays waiting": a wrongly woken third gets a while to return.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(returned.load(), 2);
  EXPECT_EQ(s->count.load(), -1);
  UTL_semaphore_inc(s);  // let the third one go
  for (auto& t : ts) t.join();
  EXPECT_EQ(returned.load(), 3);
  EXPECT_EQ(s->count.load(), 0);
  UTL_semaphore_destroy(s);
}

// Posts racing with waiters whose time-outs run out: every post is taken exactly once, none is
// lost and none doubled, and no waiter is left claiming a post.
TEST(Semaphore, PostsRacingTimedOutWaitersAreNeitherLostNorDoubled) {
  UTL_semaphore* s;
  UTL_semaphore_create(&s, 0);
  const int kPosts = 3000, kTakers = 3;
  std::atomic<int> taken{0};
  std::atomic<bool> posting_done{false};
  std::vector<std::thread> takers;
  for (int i = 0; i < kTakers; ++i)
    takers.emplace_back([&, i] {
      // Mix of very short time-outs (often running out just as a post lands) and polls.
      int timeout = i == 0 ? 0 : 1;
      while (!posting_done.load() || s->count.load() > 0) {
        if (UTL_semaphore_dec(s, timeout)) ++taken;
      }
    });
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      UTL_semaphore_inc(s);
      if (i % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    posting_done = true;
  });
  poster.join();
  for (auto& t : takers) t.join();
  EXPECT_EQ(taken.load(), kPosts);
  EXPECT_EQ(s->count.load(), 0);
  UTL_semaphore_destroy(s);
}

TEST(ThreadPrimitives, CreateJoinExitAndHelpers) {
  pthread_t th, id, join;
  static int arg = 41;
  UTL_thread_create([](void* a) -> void* { return (void*)(long)(*(int*)a + 1); }, &arg, &th, &id,
                    &join);
  EXPECT_TRUE(pthread_equal(th, id));
  EXPECT_TRUE(pthread_equal(th, join));
  EXPECT_EQ((long)UTL_thread_join(&th, &join), 42);

  UTL_thread_create([](void*) -> void* { UTL_thread_exit((void*)7); }, nullptr, &th, &id, &join);
  EXPECT_EQ((long)UTL_thread_join(&th, &join), 7);

  EXPECT_TRUE(pthread_equal(UTL_get_current_thread(), pthread_self()));
  EXPECT_GE(UTL_count_processors(), 1);

  UTL_sleep(0);
  UTL_sleep(-5);
  auto t0 = Clock::now();
  UTL_sleep(15);
  EXPECT_GE(ms_since(t0), 14.0);
}

// ---------------------------------------------------------------- message queues

namespace {

std::vector<long> drain(UTL_message_queue<void*>* q) {
  std::vector<long> out;
  while (q->sem->count.load() > 0) out.push_back((long)UTL_message_queue_read(q, 0));
  return out;
}

}  // namespace

TEST(MessageQueue, ReadWaitsUpToItsTimeOut) {
  auto* q = UTL_message_queue_create<void*>();
  EXPECT_EQ(UTL_message_queue_read(q, 0), nullptr);
  auto t0 = Clock::now();
  EXPECT_EQ(UTL_message_queue_read(q, 50), nullptr);
  EXPECT_GE(ms_since(t0), 49.0);

  // Written once the reader waits without a time-out.
  std::thread writer([&] {
    EXPECT_TRUE(eventually([&] { return q->sem->count.load() < 0; }));
    UTL_message_queue_write(q, (void*)5);
  });
  EXPECT_EQ(UTL_message_queue_read(q, -1), (void*)5);
  writer.join();
  UTL_message_queue_destroy(q);
}

TEST(MessageQueue, NullItemLooksLikeATimeOut) {
  auto* q = UTL_message_queue_create<void*>();
  UTL_message_queue_write(q, (void*)nullptr);
  EXPECT_EQ(q->sem->count.load(), 1);
  EXPECT_EQ(UTL_message_queue_read(q, 0), nullptr);
  EXPECT_EQ(q->sem->count.load(), 0);
  EXPECT_TRUE(q->items.empty());
  UTL_message_queue_destroy(q);
}

TEST(MessageQueue, MultiWriteAtFrontAndBackKeepsBatchOrder) {
  struct Case {
    int front;
    std::vector<long> expect;
  } cases[] = {{1, {10, 11, 1, 2}}, {0, {1, 2, 10, 11}}};
  for (const Case& c : cases) {
    auto* q = UTL_message_queue_create<void*>();
    UTL_message_queue_write(q, (void*)1);
    UTL_message_queue_write(q, (void*)2);
    void* batch[] = {(void*)10, (void*)11};
    UTL_message_queue_multi_write(q, batch, 2, c.front);
    EXPECT_EQ(drain(q), c.expect) << "front=" << c.front;
    UTL_message_queue_destroy(q);
  }
}

TEST(MessageQueue, EmptyMultiWriteChangesNothing) {
  auto* q = UTL_message_queue_create<void*>();
  UTL_message_queue_write(q, (void*)1);
  UTL_message_queue_multi_write(q, (void**)nullptr, 0, 1);
  EXPECT_EQ(q->sem->count.load(), 1);
  EXPECT_EQ(drain(q), std::vector<long>({1}));
  UTL_message_queue_destroy(q);
}

TEST(MessageQueue, EditRemovesItemsAndTheirPosts) {
  auto* q = UTL_message_queue_create<void*>();
  for (long i = 1; i <= 5; ++i) UTL_message_queue_write(q, (void*)i);
  int removed = UTL_message_queue_edit<void*>(
      q,
      [](std::vector<void*>& v, void* user) {
        EXPECT_EQ(user, (void*)99);
        int n = 0;
        for (auto it = v.begin(); it != v.end();) {
          if ((long)*it == 2 || (long)*it == 4) {
            it = v.erase(it);
            ++n;
          } else {
            ++it;
          }
        }
        return n;
      },
      (void*)99);
  EXPECT_EQ(removed, 2);
  EXPECT_EQ(q->sem->count.load(), 3);
  EXPECT_EQ(drain(q), std::vector<long>({1, 3, 5}));
  UTL_message_queue_destroy(q);
}

// A reader that claimed the post of an item an edit then removed finds the list empty: with an
// unlimited wait it goes back to waiting and takes the next item.
TEST(MessageQueue, ReaderWhosePostWasEditedAwayWaitsAgain) {
  auto* q = UTL_message_queue_create<void*>();
  UTL_message_queue_write(q, (void*)1);
  // Claim the post by hand, as a reader between its semaphore step and its list step would.
  ASSERT_EQ(UTL_semaphore_dec(q->sem, 0), 1);
  int removed = UTL_message_queue_edit<void*>(
      q,
      [](std::vector<void*>& v, void*) {
        v.clear();
        return 1;
      },
      nullptr);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(q->sem->count.load(), 0);  // the post was already claimed: nothing to withdraw
  UTL_semaphore_inc(q->sem);           // the claimed post comes back to a reader...
  std::atomic<long> got{0};
  std::thread reader([&] { got = (long)UTL_message_queue_read(q, -1); });
  // It took the post and waits again: the count goes below zero.
  EXPECT_TRUE(eventually([&] { return q->sem->count.load() < 0; }));
  EXPECT_EQ(got.load(), 0);  // ...that finds no item and waits again
  UTL_message_queue_write(q, (void*)7);
  reader.join();
  EXPECT_EQ(got.load(), 7);
  UTL_message_queue_destroy(q);
}

TEST(MessageQueue, ConcurrentWritersKeepTheirOwnOrder) {
  auto* q = UTL_message_queue_create<void*>();
  const long kPerWriter = 5000;
  std::vector<std::thread> writers;
  for (long w = 0; w < 3; ++w)
    writers.emplace_back([=] {
      for (long i = 1; i <= kPerWriter; ++i) UTL_message_queue_write(q, (void*)(w << 32 | i));
    });
  long last[3] = {0, 0, 0};
  bool in_order = true;
  for (long n = 0; n < 3 * kPerWriter; ++n) {
    long v = (long)UTL_message_queue_read(q, -1);
    long w = v >> 32, i = v & 0xffffffff;
    if (i != last[w] + 1) in_order = false;
    last[w] = i;
  }
  for (auto& t : writers) t.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(q->sem->count.load(), 0);
  UTL_message_queue_destroy(q);
}
