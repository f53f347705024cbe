// Movie capture with an injected clock, a frame source instead of the GPU and a recording
// encoder: due times, frame durations, the time multiplier, start and stop rules, and a real
// .mov from the FFmpeg encoder checked with ffprobe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys_alert.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"
#include "shell/app.h"
#include "shell/movie.h"
#include "shell/wins.h"
#include "support/temp_dir.h"
#include "support/log_capture.h"

namespace {

float fake_now = 0;
float fake_clock() { return fake_now; }

struct Recorded {
  std::mutex m;
  std::vector<int> units;
  std::string path;
  int w = 0, h = 0;
  bool closed = false;
  std::atomic<bool> stuck{false};
};
Recorded* rec = nullptr;

class FakeEncoder : public movie_encoder {
 public:
  int open(const std::string& path, int w, int h) override {
    std::lock_guard<std::mutex> l(rec->m);
    rec->path = path, rec->w = w, rec->h = h;
    return 0;
  }
  int add_frame(const unsigned char*, int units) override {
    while (rec->stuck) usleep(1000);
    std::lock_guard<std::mutex> l(rec->m);
    rec->units.push_back(units);
    return 0;
  }
  int close() override {
    rec->closed = true;
    return 0;
  }
};

std::vector<std::pair<std::string, std::string>> alerts;
void record_movie_alert(const std::string& m, const std::string& e) { alerts.emplace_back(m, e); }

class Movie : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(chdir(dir_.path.c_str()), 0);
    THREAD_init();
    rec_ = new Recorded;
    rec = rec_;
    movie_encoder_factory = [] { return std::unique_ptr<movie_encoder>(new FakeEncoder); };
    movie_clock = fake_clock;
    movie_restart_clock();
    movie_frame_reader = [](unsigned char* p, int w, int h) {
      for (int i = 0; i < w * h; ++i) p[4 * i] = 255, p[4 * i + 1] = i % 251, p[4 * i + 2] = 0,
                                      p[4 * i + 3] = 128;
    };
    fake_now = 0;
    qtim.mov_dx = 320;
    qtim.fps = 20;
    qtim.time_mult = 1;
    wins.x_res_now = 1024, wins.y_res_now = 768;
    wins.win_dx = 1024, wins.win_dy = 768;
    old_hook_ = PLAT_alert_hook;
    PLAT_alert_hook = record_movie_alert;
    alerts.clear();
  }
  void TearDown() override {
    qtim.mov_stop_thread();
    movie_encoder_factory = nullptr;
    movie_clock = nullptr;
    movie_restart_clock();
    movie_frame_reader = nullptr;
    movie_set_stop_wait_ms(5000);
    PLAT_alert_hook = old_hook_;
    THREAD_shutdown();
    if (chdir(old_cwd_) != 0) ADD_FAILURE();
    delete rec_;
  }
  // One pass of the per-frame step, `dt` seconds after the last.
  void pass(float dt) {
    fake_now += dt;
    qtim.mov_per_frame();
  }
  // Passes until the recording stops (toggle asks on every pass).
  void stop(float dt) {
    for (int i = 0; i < 200 && qtim.state != 0; ++i) {
      qtim.mov_toggle(0);
      if (qtim.state != 0) pass(dt), usleep(2000);
    }
    ASSERT_EQ(qtim.state, 0);
  }
  // Waits (up to 5 s: a loaded machine runs the encoder late) until `n` frames have arrived.
  void wait_units(size_t n) {
    for (int i = 0; i < 2500 && units().size() < n; ++i) usleep(2000);
  }
  std::vector<int> units() {
    std::lock_guard<std::mutex> l(rec->m);
    return rec->units;
  }
  TempDir dir_{"movie"};
  LogCapture log_{dir_ / "log.txt"};
  char old_cwd_[4096];
  Recorded* rec_ = nullptr;
  decltype(PLAT_alert_hook) old_hook_;
};

}  // namespace

TEST(MovieRules, FrameUnitsAreCappedToOneTenthOfASecond) {
  struct Case {
    float s;
    int units;
  } cases[] = {{0.2f, 60}, {0.1f, 60}, {0.05f, 30}, {0.001f, 1}, {0.0f, 1}, {-1.0f, 1}};
  for (const Case& c : cases) EXPECT_EQ(movie_frame_units(c.s), c.units) << c.s;
}

TEST_F(Movie, DefaultsGiveA320By240MovieWithAFrameEveryTwentiethSecond) {
  pass(1 / 16.0f);  // idle passes (the second one due) reset the movie clock's start
  pass(1 / 16.0f);
  qtim.mov_toggle(1);
  ASSERT_EQ(qtim.state, 1);
  EXPECT_EQ(qtim.mov_dx, 320);
  EXPECT_EQ(qtim.mov_dy, 240);
  EXPECT_EQ(rec->path, "V-System_1.mov");
  EXPECT_EQ(rec->w, 320);
  // Passes of 1/16 s, each one due. The first due pass after the start only starts the movie
  // clock; the next one captures.
  pass(1 / 16.0f);
  usleep(20000);
  EXPECT_TRUE(units().empty());
  pass(1 / 16.0f);
  wait_units(1);
  EXPECT_EQ(units().size(), 1u);
  for (size_t i = 0; i < 6; ++i) pass(1 / 16.0f), wait_units(2 + i);
  stop(1 / 16.0f);
  std::vector<int> u = units();
  ASSERT_GE(u.size(), 5u);
  for (size_t i = 1; i < u.size(); ++i) EXPECT_EQ(u[i], 37) << i;  // 0.0625 s * 600
  EXPECT_TRUE(rec->closed);
}

TEST_F(Movie, TimeMultiplierSpreadsCapturesAndShortensFrames) {
  qtim.time_mult = 10;
  qtim.mov_toggle(1);
  // Due every 0.5 s of real time (every fourth pass of 1/8 s); each frame lasts a tenth of that.
  for (int i = 0; i < 30; ++i) pass(0.125f);
  stop(0.5f);
  std::vector<int> u = units();
  ASSERT_GE(u.size(), 3u);
  for (size_t i = 1; i < u.size(); ++i) EXPECT_EQ(u[i], 30) << i;
  // A slow frame is capped at a tenth of a second of movie time.
  qtim.time_mult = 1;
  {
    std::lock_guard<std::mutex> l(rec->m);
    rec->units.clear();
  }
  qtim.mov_toggle(1);
  for (int i = 0; i < 5; ++i) pass(0.2f);
  stop(0.2f);
  for (int v : units()) EXPECT_EQ(v, 60);
}

TEST_F(Movie, StoppingWaitsForThreeFramesBack) {
  qtim.mov_toggle(1);
  pass(0.05f);  // starts the movie clock
  pass(0.05f);  // first capture
  wait_units(1);
  qtim.mov_toggle(0);
  EXPECT_EQ(qtim.state, 1);  // too early: the recording goes on
  stop(0.05f);
  EXPECT_GT(qtim.frames_back, 2);
  // The next movie takes the next free name.
  rec->closed = false;
  qtim.mov_toggle(1);
  EXPECT_EQ(rec->path, "V-System_1.mov");  // the fake wrote no file
  stop(0.05f);
}

TEST_F(Movie, AWindowWiderThan2048RefusesToRecord) {
  wins.x_res_now = 2100, wins.y_res_now = 1000;
  qtim.mov_toggle(1);
  EXPECT_EQ(qtim.state, 0);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].first.rfind("Oops! You can NOT record movies", 0), 0u);
}

TEST_F(Movie, AStuckEncoderDoesNotHangTheStop) {
  movie_set_stop_wait_ms(300);
  qtim.mov_toggle(1);
  rec->stuck = true;
  for (int i = 0; i < 4; ++i) pass(0.05f);
  qtim.mov_stop_thread();  // returns after the bound
  EXPECT_EQ(qtim.state, 0);
  EXPECT_NE(log_.text().find("movie recorder did not answer"),
            std::string::npos);
  rec->stuck = false;  // let the left-behind recorder finish
  usleep(50000);
  // A new recording works with a fresh recorder.
  {
    std::lock_guard<std::mutex> l(rec->m);
    rec->units.clear();
  }
  qtim.mov_toggle(1);
  for (int i = 0; i < 6; ++i) pass(0.05f);
  stop(0.05f);
  EXPECT_FALSE(units().empty());
}

TEST_F(Movie, TheFfmpegEncoderWritesAQuickTimeFileFfprobeReads) {
  movie_encoder_factory = nullptr;
  ASSERT_EQ(qtim.has_qt, 1);
  pass(1 / 16.0f);
  qtim.mov_toggle(1);
  for (int i = 0; i < 12; ++i) pass(1 / 16.0f), usleep(10000);
  stop(1 / 16.0f);
  qtim.mov_stop_thread();
  std::string out;
  ASSERT_EQ(run_command("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                        "stream=codec_name,width,height,nb_read_frames,duration -show_entries "
                        "format=format_name -of default=nw=1 '" +
                            (dir_ / "V-System_1.mov") + "'",
                        &out),
            0)
      << out;
  EXPECT_NE(out.find("codec_name=mjpeg"), std::string::npos) << out;
  EXPECT_NE(out.find("width=320"), std::string::npos) << out;
  EXPECT_NE(out.find("height=240"), std::string::npos) << out;
  EXPECT_NE(out.find("format_name=mov"), std::string::npos) << out;
  const size_t n = out.find("nb_read_frames=");
  ASSERT_NE(n, std::string::npos) << out;
  const int frames = std::stoi(out.substr(n + 15));
  EXPECT_GE(frames, 3);  // a busy machine may drop some: each frame keeps its own duration
  // Each frame lasts its 1/16 s (37/600 s), the first one at most 0.1 s.
  const size_t d = out.find("duration=");
  ASSERT_NE(d, std::string::npos) << out;
  const double secs = std::stod(out.substr(d + 9));
  EXPECT_GE(secs, (frames - 1) * 37 / 600.0 + 1 / 600.0 - 1e-6) << out;
  EXPECT_LE(secs, (frames - 1) * 37 / 600.0 + 0.1 + 1e-6) << out;
}
