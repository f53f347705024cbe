// Threads, critical sections and semaphores: the thin layer between the program and pthreads.
//
//   critical sections   spin locks on an int word, for a few instructions of list or table work
//   UTL_semaphore       counting semaphore that only enters the kernel when a thread must sleep
//   UTL_thread_*        create, join, exit, cancel; UTL_count_processors, UTL_sleep
//
// Every function here may be called from any thread. Time-outs are int milliseconds: 0 polls,
// -1 waits without limit.
#pragma once

#include <pthread.h>
#include <semaphore.h>

#include <atomic>

// ---- critical sections
// A lock word is a plain int owned by the user of the lock; 0 means unlocked. It is a busy-waiting
// spin lock: not re-entrant, not fair. A holder must not block, wait, or take another lock.
void UTL_critical_section_create(int* lock);   // sets the word to 0
void UTL_critical_section_lock(int* lock);     // spins until taken
void UTL_critical_section_unlock(int* lock);   // releases
void UTL_critical_section_destroy(int* lock);  // nothing to do

// ---- semaphores
// count >= 0: posts that can be taken without waiting; count < 0: minus the number of threads that
// have claimed a post and sleep (or are about to sleep) on the kernel semaphore.
struct UTL_semaphore {
  std::atomic<int> count{0};
  sem_t kernel;  // starts at 0; signalled once for each waiter that a post must wake
};

// Allocates the record with the given count. A kernel refusal prints "create: %d\n" to standard
// output; the record is handed back all the same.
void UTL_semaphore_create(UTL_semaphore** out, int initial_count);
// Destroys the kernel semaphore and frees the record. No thread may be waiting on it.
void UTL_semaphore_destroy(UTL_semaphore* s);
// Posts once; wakes one sleeping taker when there is one.
void UTL_semaphore_inc(UTL_semaphore* s);
// Takes one post: 1 when taken, 0 when not (time-out ran out, or 0 and nothing to take).
// A time-out of 0 never enters the kernel.
int UTL_semaphore_dec(UTL_semaphore* s, int timeout_ms);
// Inner step of UTL_semaphore_dec: sleeps on the kernel semaphore (-1 without limit).
// 1 when woken by a signal, 0 on time-out or error (errors print "semaphore_wait: %d\n").
int UTL_platform_semaphore_dec(UTL_semaphore* s, int timeout_ms);

// ---- threads
typedef void* (*UTL_thread_func)(void*);

// Starts a joinable thread running f(arg) and fills the three handles (all the same handle here).
// A thread that cannot be created raises a crash alert, which ends the program.
void UTL_thread_create(UTL_thread_func f, void* arg, pthread_t* thread, pthread_t* thread_id,
                       pthread_t* join_handle);
// Waits for the thread to end and returns its result; a failure is logged to xer and ignored.
void* UTL_thread_join(pthread_t* thread, pthread_t* join_handle);
// Ends the calling thread with that result; never returns. In C++ this unwinds the stack with a
// forced-unwind exception: a catch (...) on the way must rethrow it.
[[noreturn]] void UTL_thread_exit(void* result);
// Asks the system to cancel the thread.
void UTL_thread_murder(pthread_t* thread);
pthread_t UTL_get_current_thread();
// Processors online, at least 1.
int UTL_count_processors();
// Sleeps that many milliseconds when positive, else returns at once.
void UTL_sleep(int ms);
