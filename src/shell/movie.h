// Movie capture: what the window shows, recorded into a QuickTime (.mov) file of JPEG frames
// whose durations are the real time between captures (divided by the time multiplier).
//
// The per-frame step (mov_per_frame) runs once per pass of the event loop and always swaps the
// buffers; while recording it copies the frame into texture 1060, scales it to the movie size on
// the GPU, reads it back into a frame buffer and hands that to the recording thread, which
// compresses and appends it. Frame buffers travel only through two message queues.
//
// Main thread, except QT_Thread (the recording thread).
#pragma once

#include <functional>
#include <memory>
#include <string>

class qtim_class {
 public:
  int has_qt = 0;        // 1 when the movie encoder is available
  int state = 0;         // 0 not recording, 1 recording, 2 stop at the next capture
  int mov_dx = 320;      // movie width (32..2048)
  int mov_dy = 240;      // movie height, from the window's aspect at each start
  int cap_dx = 0, cap_dy = 0;  // size of the last captured screen image
  float fps = 20.0f;     // movie frames per second (10..99)
  int time_mult = 1;     // time multiplier (1..50); above 1 makes a time-lapse movie
  int bg_capture = 0;    // read frames back through a pixel-pack buffer (when available)
  int frames_back = 0;   // frame buffers handed back by the recorder since the last start

  qtim_class();
  ~qtim_class();

  // The per-frame step; swaps the buffers on every call.
  void mov_per_frame();
  // Starts a recording in state `request` when none runs, else stops the running one (once the
  // recorder has handed back more than two frames).
  void mov_toggle(int request);
  // Finishes any recording and ends the recording thread. Waits for the recorder a bounded
  // time; a recorder that does not answer is reported in the log and left behind.
  void mov_stop_thread();
  // The two halves of one capture: before the swap (frame into texture 1060) and after it
  // (scale, read back, hand to the recorder with `duration` seconds of movie time).
  void mov_memorize_screen();
  void mov_compress_screen(float duration);
  // The settings window's content.
  void qtim_wind();
};
extern qtim_class qtim;

// ---- the encoder behind the recorder, replaceable for tests

class movie_encoder {
 public:
  virtual ~movie_encoder() {}
  // Creates the file for w x h frames; 0 on success, else an error number.
  virtual int open(const std::string& path, int w, int h) = 0;
  // Appends one frame (w * h pixels, A, R, G, B bytes, top row first) lasting `units` 1/600 s.
  virtual int add_frame(const unsigned char* argb, int units) = 0;
  // Writes the index and closes the file; 0 on success.
  virtual int close() = 0;
};

// The FFmpeg encoder (MJPEG frames in a .mov); null when FFmpeg lacks the encoder or muxer.
std::unique_ptr<movie_encoder> movie_make_ffmpeg_encoder();

// What the recorder asks for, which tests fill with their own; set them only while not
// recording, and empty them again when done.
// A new encoder for each recording. Empty: FFmpeg's (movie_make_ffmpeg_encoder).
extern std::function<std::unique_ptr<movie_encoder>()> movie_encoder_factory;
// The clock the per-frame step reads, in seconds, any origin. Empty: the program's clock
// (xtim.real_time). Call movie_restart_clock after changing it.
extern std::function<float()> movie_clock;
// Forgets the clock's last reading, so that the next frame counts no time: a new clock may have
// another origin.
void movie_restart_clock();

// The movie time of a frame that took `seconds` of real time, in 1/600 s units, kept in 1..60.
int movie_frame_units(float seconds);

// The capture file name: "V-System_<n>.mov" with the first n whose file does not exist, cut to
// 30 characters when longer.
std::string movie_file_name();

// The GPU read-back of a capture, replaced: asked to fill w * h A, R, G, B pixels, top row first
// (tests, and runs without a GL context). Empty: the read-back from the GL context.
extern std::function<void(unsigned char* argb, int w, int h)> movie_frame_reader;

// How long mov_stop_thread waits for the recorder (default 5000 ms).
void movie_set_stop_wait_ms(int ms);
