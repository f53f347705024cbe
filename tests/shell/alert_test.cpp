// The alert: what it logs, shows and how it ends, by type, mode and thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/sys_alert.h"
#include "runtime/alert.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "shell/app.h"
#include "support/temp_dir.h"
#include "support/log_capture.h"

namespace {

std::vector<std::pair<std::string, std::string>> shown;
void record_alert(const std::string& m, const std::string& e) { shown.emplace_back(m, e); }

class Alert : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forked death tests: the child writes into this test's folder and log.
    GTEST_FLAG_SET(death_test_style, "fast");
    saved_ = cmdline.opts;
    cmdline.opts.clear();
    shown.clear();
    old_hook_ = PLAT_alert_hook;
    PLAT_alert_hook = record_alert;
    ogl_inited = 0;
  }
  void TearDown() override {
    PLAT_alert_hook = old_hook_;
    cmdline.opts = saved_;
    ogl_inited = 0;
    app_done = 0;
    if (THREAD_is_inited()) THREAD_shutdown();
  }
  std::string log() { return log_.text(); }
  TempDir dir_{"alert"};
  LogCapture log_{dir_ / "log.txt"};
  std::map<std::string, std::string> saved_;
  decltype(PLAT_alert_hook) old_hook_;
};

void* raise_on_thread(void* arg) {
  const int type = *(int*)arg;
  RUVIDI_alert(0, "from a thread", "", "", "", type, "/src/x/worker.cpp", 7);
  *(int*)arg = 100;  // reached only when the alert returned
  return nullptr;
}

int run_thread(int type) {
  int v = type;
  pthread_t t;
  pthread_create(&t, nullptr, raise_on_thread, &v);
  pthread_join(t, nullptr);
  return v;
}

}  // namespace

TEST(AlertText, LocationLine) {
  EXPECT_EQ(alert_location_line("/home/b/GenC/x_file", 12), "(x_file:12)");
  EXPECT_EQ(alert_location_line("plain.cpp", 0), "(plain.cpp:0)");
  EXPECT_EQ(alert_location_line("/a/dir/", -3), "(:-3)");
  EXPECT_EQ(alert_location_line(nullptr, 5), "(:5)");
}

TEST(AlertText, LongTextsAreShortenedNeverFatal) {
  EXPECT_EQ(alert_fit_text(std::string(499, 'a')), std::string(499, 'a'));
  const std::string cut = alert_fit_text(std::string(2000, 'b'));
  EXPECT_EQ(cut.size(), 499u);
  EXPECT_EQ(cut.substr(496), "...");
  // Two-byte characters: the cut never splits one.
  std::string u;
  for (int i = 0; i < 400; ++i) u += "\xc3\xa9";
  const std::string cu = alert_fit_text(u);
  EXPECT_LE(cu.size(), 499u);
  const std::string body = cu.substr(0, cu.size() - 3);
  EXPECT_EQ(body.size() % 2, 0u);
  EXPECT_EQ(body, u.substr(0, body.size()));
}

TEST_F(Alert, UnattendedRunsLogAndExitWithStatusOne) {
  cmdline.opts["--qa_script"] = "x.txt";
  // A warning is only logged, and the call returns.
  RUVIDI_alert(0, "w1", "w2", "", "", t_warning, "/src/GenC/x_file", 3);
  EXPECT_EQ(log(), "w1\nw2\n\n\n(x_file:3)\n");
  EXPECT_TRUE(shown.empty());
  for (int type : {t_fatal, t_crash}) {
    EXPECT_EXIT(RUVIDI_alert(0, "a", "", "", "", type, "/src/GenC/x_file", 12),
                ::testing::ExitedWithCode(1), "")
        << type;
  }
  EXPECT_NE(log().find("a\n\n\n\n(x_file:12)\n"), std::string::npos) << log();
}

TEST_F(Alert, BeforeTheInterfaceTheSystemAlertShowsAndAFatalOneExitsNonZero) {
  RUVIDI_alert(0, "one", "two", "three", "four", t_warning, "f.cpp", 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "one two");
  EXPECT_EQ(shown[0].second, "three four");
  EXPECT_EQ(log(), "\none\ntwo\nthree\nfour\n(f.cpp:1)\n");
  // A text too long for the alert is shortened, not fatal.
  RUVIDI_alert(0, std::string(3000, 'x'), "", "", "", t_warning, "f.cpp", 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_LE(shown[1].first.size(), 499u);
  // Fatal: finishes up without saving and exits with a failure status.
  EXPECT_EXIT(RUVIDI_alert(0, "a", "", "", "", t_fatal, "/x/GenC/x_file", 12),
              ::testing::ExitedWithCode(1), "");
  EXPECT_NE(log().find("\na\n\n\n\n(x_file:12)\n"), std::string::npos) << log();
}

TEST_F(Alert, CrashAbortsAndLeavesAStackListing) {
  const std::string crawl = dir_ / "stack_crawl.txt";
  EXPECT_EXIT(
      {
        if (chdir(dir_.path.c_str()) != 0) _exit(9);
        RUVIDI_alert(0, "boom", "", "", "", t_crash, "c.cpp", 9);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_FALSE(read_text_file(crawl).empty());
  EXPECT_NE(log().find("\nboom\n\n\n\n(c.cpp:9)\n"), std::string::npos) << log();
}

namespace {
void alert_inside_alert(const std::string&, const std::string&) {
  PLAT_alert_hook = record_alert;
  RUVIDI_alert(0, "inner", "", "", "", t_warning, "n.cpp", 2);
}
}  // namespace

TEST_F(Alert, AnAlertInsideAnAlertAborts) {
  EXPECT_EXIT(
      {
        PLAT_alert_hook = alert_inside_alert;
        RUVIDI_alert(0, "outer", "", "", "", t_warning, "o.cpp", 1);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_NE(log().find("\ninner\n\n\n\n(n.cpp:2)\n"), std::string::npos) << log();
}

TEST_F(Alert, EmptyWarningAfterStartUpShowsNothingButIsLogged) {
  ogl_inited = 1;
  RUVIDI_alert(0, "", "", "", "", t_warning, "/p/e.cpp", 4);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(log(), "\n\n\n\n\n(e.cpp:4)\n");
  // The language choice is not logged.
  ogl_inited = 0;
  RUVIDI_alert(-1, "-", "-", "-", "-", t_language, "s.cpp", 953);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(log(), "\n\n\n\n\n(e.cpp:4)\n");
}

TEST_F(Alert, WorkerThreadsHandTheirAlertsToTheMainThread) {
  THREAD_init();
  EXPECT_EQ(run_thread(t_warning), 100);  // a warning returns to the thread
  EXPECT_EQ(run_thread(t_fatal), t_fatal);  // a fatal alert ends the thread
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(app_done, 0);
  // Both wait for the main thread.
  exce_class* q = UTL_message_queue_read(quit_exce, 0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->line1, "from a thread");
  delete q;
  exce_class* w = UTL_message_queue_read(warn_exce, 0);
  ASSERT_NE(w, nullptr);
  delete w;
}

TEST_F(Alert, WithoutTheThreadLayerAWorkerStillNeverTouchesTheWindow) {
  ASSERT_FALSE(THREAD_is_inited());
  ogl_inited = 1;
  EXPECT_EQ(run_thread(t_warning), 100);
  EXPECT_EQ(run_thread(t_fatal), t_fatal);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(app_done, 1);  // the main loop ends at the end of its pass
  EXPECT_TRUE(xer.is_open());  // nothing was finished up off the main thread
  EXPECT_NE(log().find("from a thread"), std::string::npos);
}
