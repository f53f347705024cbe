// Small helpers for the thread tests: a gate that tasks wait at, a bounded wait for a condition,
// and a fixture that starts the thread layer with the log in a private folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "support/test_servers.h"
#include "support/log_capture.h"

// Waits (bounded) until pred holds; the bound only keeps a broken build from hanging.
template <class F>
bool eventually(F pred) {
  for (int i = 0; i < 20000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return pred();
}

// A counting gate that tasks wait at; waiting() tells how many are parked there.
struct Gate {
  UTL_semaphore* s;
  Gate() { UTL_semaphore_create(&s, 0); }
  ~Gate() { UTL_semaphore_destroy(s); }
  void wait() { UTL_semaphore_dec(s, -1); }
  void open(int n = 1) {
    for (int i = 0; i < n; ++i) UTL_semaphore_inc(s);
  }
  int waiting() const { return -s->count.load(); }
};

// Thread layer up, log in a private folder.
class ThreadLayerFixture : public ::testing::Test {
 protected:
  std::string dir = make_temp_dir("threads");
  LogCapture log_{dir + "/log.txt"};
  void SetUp() override {
    THREAD_init();
  }
  void TearDown() override {
    if (THREAD_is_inited()) THREAD_shutdown();
    run_command("rm -rf '" + dir + "'");
  }
  std::string log_text() { return log_.text(); }
};
