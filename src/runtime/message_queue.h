// UTL_message_queue: the one channel between threads. A first-in-first-out queue of pointers that
// any thread may write and read; a reader may wait for an item with a time-out (ms: 0 polls,
// -1 waits without limit). By convention a null item is a stop message for a worker loop; the
// queue carries it like any other item, so a reader cannot tell it from a time-out.
//
// The queue owns its list nodes, never the items. The spin lock is held only while nodes are
// linked or unlinked (and during an edit); waiting happens in the semaphore, outside the lock.
#pragma once

#include <list>
#include <vector>

#include "runtime/threads.h"

template <class T>
struct UTL_message_queue {
  int lock = 0;                  // critical-section word guarding items
  UTL_semaphore* sem = nullptr;  // counts the items that readers may take
  std::list<T> items;            // oldest first
};

// A new empty queue. Any thread.
template <class T>
UTL_message_queue<T>* UTL_message_queue_create() {
  UTL_message_queue<T>* q = new UTL_message_queue<T>;
  UTL_critical_section_create(&q->lock);
  UTL_semaphore_create(&q->sem, 0);
  return q;
}

// Same, for callers that prefer the type deduced from the variable.
template <class T>
void UTL_message_queue_create(UTL_message_queue<T>** out) {
  *out = UTL_message_queue_create<T>();
}

// Frees the semaphore, the nodes and the queue; the items are left alone. No thread may be
// waiting on or writing to the queue.
template <class T>
void UTL_message_queue_destroy(UTL_message_queue<T>* q) {
  if (!q) return;
  UTL_semaphore_destroy(q->sem);
  delete q;
}

// Appends the item and posts once. The post comes after the unlock, so a reader woken by it never
// waits for our lock.
template <class T>
void UTL_message_queue_write(UTL_message_queue<T>* q, T item) {
  UTL_critical_section_lock(&q->lock);
  q->items.push_back(item);
  UTL_critical_section_unlock(&q->lock);
  UTL_semaphore_inc(q->sem);
}

// Puts items[0..count) at the front (front != 0) or the back, keeping their order, and posts
// count times. A front batch overtakes everything already queued.
template <class T>
void UTL_message_queue_multi_write(UTL_message_queue<T>* q, T* items, int count, int front) {
  if (count <= 0) return;
  UTL_critical_section_lock(&q->lock);
  auto where = front ? q->items.begin() : q->items.end();
  q->items.insert(where, items, items + count);
  UTL_critical_section_unlock(&q->lock);
  for (int i = 0; i < count; ++i) UTL_semaphore_inc(q->sem);
}

// Takes the oldest item, waiting up to timeout_ms; T() (null) when nothing was taken.
template <class T>
T UTL_message_queue_read(UTL_message_queue<T>* q, int timeout_ms) {
  for (;;) {
    if (!UTL_semaphore_dec(q->sem, timeout_ms)) return T();
    UTL_critical_section_lock(&q->lock);
    if (!q->items.empty()) {
      T item = q->items.front();
      q->items.pop_front();
      UTL_critical_section_unlock(&q->lock);
      return item;
    }
    // An edit removed the item our post stood for.
    UTL_critical_section_unlock(&q->lock);
    if (timeout_ms != -1) return T();
  }
}

// Lets f remove (and reorder) queued items in one locked step. f gets the items front to back and
// returns how many it removed; the list is rebuilt from the vector. Returns f's result.
// f runs under the spin lock: it must be short and must not touch this queue.
template <class T>
int UTL_message_queue_edit(UTL_message_queue<T>* q, int (*f)(std::vector<T>&, void*), void* user) {
  UTL_critical_section_lock(&q->lock);
  std::vector<T> v(q->items.begin(), q->items.end());
  int removed = f(v, user);
  q->items.assign(v.begin(), v.end());
  // Withdraw the posts of the removed items; a take that fails means a reader already claimed
  // that post, and it will find the list shorter.
  for (int i = 0; i < removed; ++i)
    if (!UTL_semaphore_dec(q->sem, 0)) break;
  UTL_critical_section_unlock(&q->lock);
  return removed;
}
