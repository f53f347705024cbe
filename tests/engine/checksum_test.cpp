// The checksum pass over an installed copy on its worker pool.
// ctest labels: tsan
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/checksum.h"
#include "engine_fixture.h"
#include "files/md5.h"
#include "runtime/globals.h"
#include "support/log_capture.h"

// Each test fills sim_info with file histories, drives checksum_directory one step at a time as
// the update screen does, and checks the sig_have and have_it of the current versions.
class ChecksumTest : public EngineTest {
 protected:
  LogCapture log_;
  void SetUp() override {
    EngineTest::SetUp();
    // The pass reads the files under dest_dir_path; without this folder a test would take the
    // missing-copy path that MissingCopyFolderMarksEverythingAbsentAtOnce checks on purpose.
    run_command("mkdir -p '" + dest_dir_path + "'");
  }
  void TearDown() override {
    // This stops any pool a test left running before the thread count is reset. It is called
    // unconditionally because it also returns 1 when no pass is running.
    checksum_directory_kill();
    checksum_thread_count = 0;
    EngineTest::TearDown();
  }
  // Adds a history whose current version wants `text` (or "GONE" when text is null).
  file_version_struct& add(const std::string& path, const char* text,
                           const std::string& older = "") {
    // An older version gets sig_have "untouched" so a test can see that the pass never writes to
    // anything but the last version.
    file_history_struct h;
    if (!older.empty()) {
      file_version_struct o;
      o.path = path;
      o.sig_want = older;
      o.sig_have = "untouched";
      h.push_back(o);
    }
    file_version_struct v;
    v.path = path;
    // The wanted signature is computed by the same calc_file_md5 the pass uses, so equal contents
    // give equal strings.
    v.sig_want = text ? md5_text(text) : "GONE";
    h.push_back(v);
    sim_info.push_back(h);
    // The returned reference points into sim_info. Tests reserve room first so that later
    // push_backs do not invalidate the references they hold.
    return sim_info.back().back();
  }
  std::string md5_text(const std::string& text) {
    // The probe file lies in dir, outside the copy, and is overwritten on each call.
    std::string p = dir + "probe";
    write_text_file(p, text);
    std::string s;
    calc_file_md5(p, s);
    return s;
  }
  // This runs steps until checksum_directory returns non-zero, counting the steps that returned 0.
  // counter starts at 0 each time, so a stopped pass begins again from the first file, and a
  // finished pass must have released its pool.
  int run_pass(int quick, float* progress = nullptr) {
    int counter = 0, steps = 0;
    float p = -1;
    while (!checksum_directory(counter, quick, p)) ++steps;
    if (progress) *progress = p;
    EXPECT_EQ(checksum_workers, nullptr);
    return steps;
  }
};

TEST_F(ChecksumTest, FullPassRecordsSignatures) {
  sim_info.reserve(16);
  write_text_file(dest_dir_path + "same", "same");
  write_text_file(dest_dir_path + "changed", "local edit");
  write_text_file(dest_dir_path + "older", "v1");
  write_text_file(dest_dir_path + "gone", "still here");
  run_command("mkdir -p '" + dest_dir_path + "folder'");
  file_version_struct& same = add("same", "same");
  file_version_struct& changed = add("changed", "new");
  file_version_struct& absent = add("absent", "x");
  file_version_struct& older = add("older", "v2", md5_text("v1"));
  file_version_struct& gone = add("gone", nullptr);
  file_version_struct& folder = add("folder", "x");  // a folder where a file belongs
  file_version_struct& mac = add("mac-only", "x");
  mac.platform = 1;
  // A version's platform is compared with stg.target_os, so the Mac-only file keeps the empty
  // sig_have it was built with.
  stg.target_os = 2;  // Windows: the Mac file is not examined
  float progress = -1;
  run_pass(0, &progress);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_EQ(same.sig_have, same.sig_want);
  EXPECT_EQ(same.have_it, 1);
  EXPECT_EQ(changed.sig_have, md5_text("local edit"));
  EXPECT_EQ(changed.have_it, 0);
  EXPECT_EQ(absent.sig_have, "NONE");
  EXPECT_EQ(older.sig_have, md5_text("v1"));
  EXPECT_EQ(older.have_it, 0);
  EXPECT_EQ(sim_info[3][0].sig_have, "untouched");  // older versions are never examined
  EXPECT_EQ(gone.sig_have, md5_text("still here"));
  EXPECT_EQ(gone.have_it, 0);
  EXPECT_EQ(folder.sig_have, "NONE");
  EXPECT_EQ(mac.sig_have, "");
  EXPECT_EQ(mac.have_it, 0);
  std::string text = log_.text();
  EXPECT_NE(text.find(" Start of MD5 at "), std::string::npos);
  EXPECT_NE(text.find(" End of MD5 at "), std::string::npos);
}

// Needs a reader that cannot open the file: root reads everything, so under root the pass runs
// as an unprivileged user in a child process.
TEST_F(ChecksumTest, UnreadableFileCountsAsAbsent) {
  write_text_file(dest_dir_path + "secret", "x");
  file_version_struct& v = add("secret", "x");
  if (geteuid() != 0) {
    // Mode 0 makes the open fail for a non-root user, which the pass treats like a missing file.
    chmod((dest_dir_path + "secret").c_str(), 0);
    run_pass(0);
    EXPECT_EQ(v.sig_have, "NONE");
    EXPECT_EQ(v.have_it, 0);
    return;
  }
  // The tree is opened to everyone so that the unprivileged child can reach the copy; only the
  // secret file stays unreadable.
  run_command("chmod -R a+rwX '" + dir + "' && chmod 0 '" + dest_dir_path + "secret'");
  // Buffers are flushed before fork so that output pending in the parent is not written a second
  // time by the child.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A gtest failure inside the child would not reach the parent, so the child reports through
    // its exit status instead: 90 when it cannot drop privileges, 91 for a wrong result.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
    run_pass(0);
    _exit(v.sig_have == "NONE" && v.have_it == 0 ? 0 : 91);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A quick pass only tests whether each file exists. An existing file is taken to be at the wanted
// signature, even one whose contents changed or one its current version removes ("GONE"), and
// have_it becomes 1.
TEST_F(ChecksumTest, QuickPassOnlyTestsExistence) {
  sim_info.reserve(4);
  write_text_file(dest_dir_path + "changed", "local edit");
  write_text_file(dest_dir_path + "gone", "still here");
  file_version_struct& changed = add("changed", "new");
  file_version_struct& gone = add("gone", nullptr);
  file_version_struct& absent = add("absent", "x");
  run_pass(1);
  EXPECT_EQ(changed.sig_have, changed.sig_want);
  EXPECT_EQ(changed.have_it, 1);
  EXPECT_EQ(gone.sig_have, "GONE");
  EXPECT_EQ(gone.have_it, 1);
  EXPECT_EQ(absent.sig_have, "NONE");
  EXPECT_EQ(absent.have_it, 0);
}

// With no copy folder, one call returns 1 without starting a pool and leaves counter and progress
// untouched. Every version reads "NONE", so have_it is 1 only for the first, whose wanted
// signature is "NONE" as well.
TEST_F(ChecksumTest, MissingCopyFolderMarksEverythingAbsentAtOnce) {
  dest_dir_path = dir + "no such copy/";
  add("a", "a");
  sim_info.back().back().sig_want = "NONE";
  add("b", "b");
  int counter = 0;
  float progress = 0.25f;
  EXPECT_EQ(checksum_directory(counter, 0, progress), 1);
  EXPECT_EQ(checksum_workers, nullptr);
  EXPECT_FLOAT_EQ(progress, 0.25f);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(sim_info[0].back().sig_have, "NONE");
  EXPECT_EQ(sim_info[0].back().have_it, 1);
  EXPECT_EQ(sim_info[1].back().have_it, 0);
  EXPECT_EQ(log_.text().find("MD5"), std::string::npos);
}

// With no histories the pool still starts and ends, logging both MD5 lines, and progress becomes 0
// rather than staying at 0.5.
TEST_F(ChecksumTest, EmptySetStartsAndEndsThePoolInOneStep) {
  int counter = 0;
  float progress = 0.5f;
  EXPECT_EQ(checksum_directory(counter, 0, progress), 1);
  EXPECT_FLOAT_EQ(progress, 0.0f);
  EXPECT_EQ(checksum_workers, nullptr);
  std::string text = log_.text();
  EXPECT_NE(text.find(" Start of MD5 at "), std::string::npos);
  EXPECT_NE(text.find(" End of MD5 at "), std::string::npos);
}

// One thread gives a budget of 4 tasks of ten files. The first step therefore hands out 40 of the
// 45 files (progress 40/45), and later steps cover the last 5.
TEST_F(ChecksumTest, TasksOfTenWithinTheBudget) {
  checksum_thread_count = 1;  // budget 4 tasks
  for (int i = 0; i < 45; ++i) add("f" + std::to_string(i), "x");
  int counter = 0;
  float progress = 0;
  EXPECT_EQ(checksum_directory(counter, 0, progress), 0);
  EXPECT_EQ(counter, 40);  // four tasks of ten
  EXPECT_FLOAT_EQ(progress, 40.0f / 45.0f);
  ASSERT_NE(checksum_workers, nullptr);
  EXPECT_EQ(checksum_workers->budget, 4);
  while (!checksum_directory(counter, 0, progress)) {
  }
  EXPECT_EQ(counter, 45);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  for (const auto& h : sim_info) EXPECT_EQ(h.back().sig_have, "NONE");
}

// Killing the pool after the first step lets the 40 handed-out files finish, while the other 60
// keep "before". A later run_pass from counter 0 then marks all 100.
TEST_F(ChecksumTest, KillHalfWayLeavesTheRestUntouched) {
  checksum_thread_count = 1;
  for (int i = 0; i < 100; ++i) {
    write_text_file(dest_dir_path + "f" + std::to_string(i), "x");
    add("f" + std::to_string(i), "x").sig_have = "before";
  }
  int counter = 0;
  float progress = 0;
  EXPECT_EQ(checksum_directory(counter, 0, progress), 0);
  ASSERT_EQ(counter, 40);
  EXPECT_EQ(checksum_directory_kill(), 1);
  EXPECT_EQ(checksum_workers, nullptr);
  for (int i = 0; i < 100; ++i) {
    const file_version_struct& v = sim_info[i].back();
    if (i < 40) {
      EXPECT_EQ(v.have_it, 1) << i;  // handed out: finished before the pool went
    } else {
      EXPECT_EQ(v.sig_have, "before") << i;
    }
  }
  EXPECT_EQ(checksum_directory_kill(), 1);  // without a pass
  // A stopped pass can run again from 0.
  EXPECT_GE(run_pass(0), 0);
  for (const auto& h : sim_info) EXPECT_EQ(h.back().have_it, 1);
}

// Many workers writing their own histories at once (also run under ThreadSanitizer).
TEST_F(ChecksumTest, ConcurrentWorkersOverManyFiles) {
  // The 400 files are spread over 7 folders. Every file with i % 3 == 0 is never written, so it
  // alone must end with have_it 0.
  checksum_thread_count = 8;
  sim_info.reserve(400);
  run_command("cd '" + dest_dir_path + "' && mkdir d0 d1 d2 d3 d4 d5 d6");
  std::string sigs[5];
  for (int k = 0; k < 5; ++k) sigs[k] = md5_text("content " + std::to_string(k));
  for (int i = 0; i < 400; ++i) {
    std::string name = "d" + std::to_string(i % 7) + "/f" + std::to_string(i);
    if (i % 3) write_text_file(dest_dir_path + name, "content " + std::to_string(i % 5));
    add(name, "").sig_want = sigs[i % 5];
  }
  run_pass(0);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(sim_info[i].back().have_it, i % 3 ? 1 : 0) << i;
}

// The copy's folder vanishing mid-pass (a drive unplugged): the step that notices it must not
// leave workers writing signatures while the caller goes on to read them.
TEST_F(ChecksumTest, CopyFolderGoneMidPassStopsTheWorkersFirst) {
  checksum_thread_count = 1;
  for (int i = 0; i < 100; ++i) {
    write_text_file(dest_dir_path + "f" + std::to_string(i), "x");
    add("f" + std::to_string(i), "x");
  }
  int counter = 0;
  float progress = 0;
  EXPECT_EQ(checksum_directory(counter, 0, progress), 0);
  ASSERT_NE(checksum_workers, nullptr);
  // The move happens while the pool still holds files from the first step.
  ASSERT_EQ(run_command("mv '" + dest_dir_path + "' '" + dir + "moved'"), 0);
  // The step that notices the missing folder must end the pool before it marks files. All 100
  // files then read "NONE" and 0, including the 40 already handed out.
  EXPECT_EQ(checksum_directory(counter, 0, progress), 1);
  EXPECT_EQ(checksum_workers, nullptr);  // no task can still write
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(sim_info[i].back().sig_have, "NONE") << i;
    EXPECT_EQ(sim_info[i].back().have_it, 0) << i;
  }
}

// The update screen sets the install filter on every frame while the pass runs, always to the
// same values, and the workers read it meanwhile (this test also runs under ThreadSanitizer).
TEST_F(ChecksumTest, FilterSetAgainEveryStepWhileWorkersRead) {
  checksum_thread_count = 4;
  sim_info.reserve(400);
  const std::string s = md5_text("same");
  for (int i = 0; i < 400; ++i) {
    write_text_file(dest_dir_path + "f" + std::to_string(i), "same");
    add("f" + std::to_string(i), "").sig_want = s;
  }
  int counter = 0;
  float progress = 0;
  for (;;) {
    // The filter is set before every step, while four workers are reading it. All 400 files match
    // their wanted signature, so every have_it must come out 1.
    set_install_filter(1, 1);
    if (checksum_directory(counter, 0, progress)) break;
  }
  for (int i = 0; i < 400; ++i) EXPECT_EQ(sim_info[i].back().have_it, 1) << i;
}
