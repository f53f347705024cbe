// Threads, critical sections and semaphores on pthreads and POSIX semaphores.
#include "runtime/threads.h"

#include <errno.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

#include "runtime/alert.h"
#include "runtime/globals.h"

namespace {

// Where the thread-creation crash alert says it was raised.
const int kThreadCreateAlertLine = 119;

// Absolute CLOCK_MONOTONIC time ms milliseconds from now.
timespec deadline_after(int ms) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long ns = (long long)now.tv_nsec + (long long)(ms % 1000) * 1000000LL;
  timespec d;
  d.tv_sec = now.tv_sec + ms / 1000 + (time_t)(ns / 1000000000LL);
  d.tv_nsec = (long)(ns % 1000000000LL);
  return d;
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// ---------------------------------------------------------------- critical sections

void UTL_critical_section_create(int* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }

void UTL_critical_section_lock(int* lock) {
  // Spin on a plain read first so that waiters do not bounce the cache line; after a while
  // yield, because the holder may have been preempted (CI machines have two cores).
  int spins = 0;
  for (;;) {
    if (__atomic_exchange_n(lock, 1, __ATOMIC_ACQUIRE) == 0) return;
    while (__atomic_load_n(lock, __ATOMIC_RELAXED) != 0) {
      if (++spins < 100)
        cpu_relax();
      else
        sched_yield();
    }
  }
}

void UTL_critical_section_unlock(int* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }

void UTL_critical_section_destroy(int* /*lock*/) {}

// ---------------------------------------------------------------- semaphores

void UTL_semaphore_create(UTL_semaphore** out, int initial_count) {
  UTL_semaphore* s = new UTL_semaphore;
  s->count.store(initial_count);
  if (sem_init(&s->kernel, 0, 0) != 0) std::printf("create: %d\n", errno);
  *out = s;
}

void UTL_semaphore_destroy(UTL_semaphore* s) {
  if (!s) return;
  if (sem_destroy(&s->kernel) != 0) std::printf("destroy: %d\n", errno);
  delete s;
}

void UTL_semaphore_inc(UTL_semaphore* s) {
  // The value after the addition tells whether somebody claimed this post in advance.
  if (s->count.fetch_add(1) + 1 <= 0) {
    if (sem_post(&s->kernel) != 0) std::printf("signal: %d\n", errno);
  }
}

int UTL_platform_semaphore_dec(UTL_semaphore* s, int timeout_ms) {
  if (timeout_ms < 0) {
    for (;;) {
      if (sem_wait(&s->kernel) == 0) return 1;
      // A signal handler interrupting the wait is no reason to give up the claimed post.
      if (errno != EINTR) std::printf("semaphore_wait: %d\n", errno);
    }
  }
  const timespec deadline = deadline_after(timeout_ms);
  for (;;) {
    if (sem_clockwait(&s->kernel, CLOCK_MONOTONIC, &deadline) == 0) return 1;
    if (errno == EINTR) continue;  // same deadline: an interruption does not extend the wait
    if (errno != ETIMEDOUT) std::printf("semaphore_wait: %d\n", errno);
    return 0;
  }
}

int UTL_semaphore_dec(UTL_semaphore* s, int timeout_ms) {
  if (timeout_ms == 0) {
    int c = s->count.load();
    for (;;) {
      if (c <= 0) return 0;
      if (s->count.compare_exchange_weak(c, c - 1)) return 1;
    }
  }
  if (s->count.fetch_sub(1) - 1 >= 0) return 1;
  // We claimed a post that has not been made yet: sleep for it.
  if (timeout_ms < 0) {
    UTL_platform_semaphore_dec(s, -1);
    return 1;
  }
  if (UTL_platform_semaphore_dec(s, timeout_ms)) return 1;
  // Timed out. Withdraw the claim, unless a post arrived meanwhile: that post has signalled (or is
  // about to signal) the kernel semaphore for us, so consume the signal and keep the post.
  int c = s->count.load();
  for (;;) {
    if (c >= 0) {
      UTL_platform_semaphore_dec(s, -1);
      return 1;
    }
    if (s->count.compare_exchange_weak(c, c + 1)) return 0;
  }
}

// ---------------------------------------------------------------- threads

void UTL_thread_create(UTL_thread_func f, void* arg, pthread_t* thread, pthread_t* thread_id,
                       pthread_t* join_handle) {
  int err = pthread_create(thread, nullptr, f, arg);
  if (err != 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "err=%f", (double)err);
    RUVIDI_alert(0, "\"pthread_create\" OS error", buf, "", "", t_crash, __FILE__,
                 kThreadCreateAlertLine);
    return;
  }
  if (thread_id) *thread_id = *thread;
  if (join_handle) *join_handle = *thread;
}

void* UTL_thread_join(pthread_t* thread, pthread_t* /*join_handle*/) {
  void* result = nullptr;
  int err = pthread_join(*thread, &result);
  if (err != 0) {
    xer << "Warning: wait on thread cleanup failed with error " << err << "\n";
    return nullptr;
  }
  return result;
}

void UTL_thread_exit(void* result) { pthread_exit(result); }

void UTL_thread_murder(pthread_t* thread) { pthread_cancel(*thread); }

pthread_t UTL_get_current_thread() { return pthread_self(); }

int UTL_count_processors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : (int)n;
}

void UTL_sleep(int ms) {
  if (ms <= 0) return;
  timespec req{ms / 1000, (long)(ms % 1000) * 1000000L}, rem;
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}
