// The message queue against the usual mutex + condition-variable queue: an uncontended write and
// poll (the main thread's once-per-frame pattern), and one producer handing items to one consumer.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "runtime/message_queue.h"

namespace {

struct MutexQueue {
  std::mutex m;
  std::condition_variable cv;
  std::deque<void*> items;
  void write(void* p) {
    {
      std::lock_guard<std::mutex> g(m);
      items.push_back(p);
    }
    // The lock is released before notifying, so a woken reader does not wake only to wait on a
    // mutex the writer still holds.
    cv.notify_one();
  }
  void* read_wait() {
    std::unique_lock<std::mutex> g(m);
    // The predicate form re-checks the deque after every wake-up, so a spurious wake-up or an item
    // written before the wait began is handled the same way.
    cv.wait(g, [&] { return !items.empty(); });
    void* p = items.front();
    items.pop_front();
    return p;
  }
  // Never blocks: an empty queue gives nullptr, as a once-per-frame poll needs.
  void* poll() {
    std::lock_guard<std::mutex> g(m);
    if (items.empty()) return nullptr;
    void* p = items.front();
    items.pop_front();
    return p;
  }
};

void BM_QueueWritePoll(benchmark::State& state) {
  auto* q = UTL_message_queue_create<void*>();
  for (auto _ : state) {
    // One write and one read per iteration, the same pair the mutex version times below.
    UTL_message_queue_write(q, (void*)1);
    benchmark::DoNotOptimize(UTL_message_queue_read(q, 0));
  }
  UTL_message_queue_destroy(q);
}
BENCHMARK(BM_QueueWritePoll);

void BM_MutexQueueWritePoll(benchmark::State& state) {
  MutexQueue q;
  for (auto _ : state) {
    q.write((void*)1);
    benchmark::DoNotOptimize(q.poll());
  }
}
BENCHMARK(BM_MutexQueueWritePoll);

const int kHandOff = 20000;

// Queue and consumer thread are made inside each iteration for both queues, so start-up costs
// match and are spread over 20,000 items.
void BM_QueueHandOff(benchmark::State& state) {
  for (auto _ : state) {
    auto* q = UTL_message_queue_create<void*>();
    std::thread consumer([&] {
      // The consumer reads exactly as many items as are written, so join returns once every item
      // has been taken.
      for (int i = 0; i < kHandOff; ++i) UTL_message_queue_read(q, -1);
    });
    for (int i = 0; i < kHandOff; ++i) UTL_message_queue_write(q, (void*)1);
    consumer.join();
    UTL_message_queue_destroy(q);
  }
  state.SetItemsProcessed(state.iterations() * kHandOff);
}
// Real time, because the consumer's work runs on another thread that the main thread's processor
// time would not count.
BENCHMARK(BM_QueueHandOff)->UseRealTime();

void BM_MutexQueueHandOff(benchmark::State& state) {
  for (auto _ : state) {
    MutexQueue q;
    std::thread consumer([&] {
      for (int i = 0; i < kHandOff; ++i) q.read_wait();
    });
    for (int i = 0; i < kHandOff; ++i) q.write((void*)1);
    consumer.join();
  }
  state.SetItemsProcessed(state.iterations() * kHandOff);
}
BENCHMARK(BM_MutexQueueHandOff)->UseRealTime();

}  // namespace
