// Movie capture: the per-frame step, capture and read-back on the main thread, and the
// recording thread that compresses and appends the frames.
//
//   per-frame step      qtim_class::mov_per_frame (swaps the buffers on every pass)
//   capture             mov_memorize_screen (before the swap), mov_compress_screen (after)
//   start and stop      mov_toggle, mov_startrecord, mov_stoprecord, mov_stop_thread
//   recording thread    QT_Thread
//   settings window     qtim_wind
//
// Performance: the screen is scaled to the movie size by the GPU, so only mov_dx x mov_dy pixels
// are read back per frame; at least three frame buffers circulate, and when all are out the
// capture is dropped rather than waited for.
#include "shell/movie.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstring>
#include <list>
#include <vector>

#include "files/file_ops.h"
#include "gl/draw.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/message_queue.h"
#include "runtime/thread_layer.h"
#include "runtime/threads.h"
#include "runtime/xtim.h"
#include "shell/wins.h"
#include "textures/tex_obj.h"
#include "textures/tman.h"
#include "widgets/widgets.h"

std::function<std::unique_ptr<movie_encoder>()> movie_encoder_factory;
std::function<float()> movie_clock;
std::function<void(unsigned char* argb, int w, int h)> movie_frame_reader;

namespace {

struct qt_frame_t {
  float duration = 0;                // seconds of movie time
  unsigned char* pixels = nullptr;   // mov_dx * mov_dy * 4 bytes, A R G B, top row first
  int size = 0;                      // bytes in pixels; 0 until allocated

  qt_frame_t() = default;
  qt_frame_t(const qt_frame_t&) = delete;
  qt_frame_t& operator=(const qt_frame_t&) = delete;
  ~qt_frame_t() { delete[] pixels; }
};

// The free frame buffers, owned by the main thread. They are kept from one recording to the next;
// the ones here when the recording thread ends, or at exit, are freed with the list. A buffer the
// recorder still holds is never here, so a recorder left behind keeps what it has.
struct frame_list : std::list<qt_frame_t*> {
  frame_list() = default;
  frame_list(const frame_list&) = delete;
  frame_list& operator=(const frame_list&) = delete;
  ~frame_list() { free_all(); }
  void free_all() {
    for (qt_frame_t* f : *this) delete f;
    clear();
  }
};

// What the recording thread works with: its two queues, the stop control, the open movie and
// the compressor's source image. A recorder that does not answer a stop in time keeps its own
// record (and the movie it may be writing); the main thread starts over with a new one.
struct recorder_t {
  UTL_message_queue<qt_frame_t*>* to = nullptr;    // frames to compress; null is the stop marker
  UTL_message_queue<qt_frame_t*>* from = nullptr;  // frames done; ack_frame acknowledges a stop
  std::atomic<int> control_value{1};               // read after each stop marker: 0 ends
  std::atomic<movie_encoder*> movie{nullptr};      // the open movie while recording
  int w = 0, h = 0;                                // frame size, set before a recording's frames
  std::vector<unsigned char> qt_array;             // the compressor's source image
  pthread_t thread{}, thread_id{}, join{};
};

frame_list usable_buffers;
recorder_t* g_rec = nullptr;            // the recording thread, made by the first start
std::unique_ptr<movie_encoder> g_movie;  // the open movie, owned by the main thread
// The recorder's acknowledgement of a stop marker. A null item would do, but a read that timed
// out also gives null, and the final stop waits a bounded time.
qt_frame_t ack_frame;
int stop_wait_ms = 5000;

// Statics of the per-frame step.
float this_frame_duration = 0;
int running = 0;
float last_clock = -1;


// The renderer's state for the capture copies: no fog, one texture unit, no lighting, no
// blending or alpha test, no depth test or writes.
void capture_state() { OGL_setstate(1, 1, 1, 0, 1, 1); }

void bind_tex_1060() { tman.bind_ref(1060, 0, 0); }


bool use_pbo() {
  return glExt.pbo_avail && qtim.bg_capture && glExt.glBindBufferARB && glExt.glBufferDataARB &&
         glExt.glMapBufferARB && glExt.glUnmapBufferARB;
}
GLuint pbo_id = 0;
int pbo_has_data = 0;

float clock_now() { return movie_clock ? movie_clock() : xtim.real_time; }

std::unique_ptr<movie_encoder> make_encoder() {
  return movie_encoder_factory ? movie_encoder_factory() : movie_make_ffmpeg_encoder();
}

// Every encoder error is fatal: on the recording thread the alert ends the thread and the main
// loop raises it.
void mov_alert(const std::string& l1, const std::string& l2, const char* l3, int err) {
  RUVIDI_alert(0, l1, l2, l3, std::to_string(err), t_fatal, __FILE__, __LINE__);
}


void* QT_Thread(void* arg) {
  recorder_t* r = static_cast<recorder_t*>(arg);
  bool attached = false;
  for (;;) {
    qt_frame_t* f = UTL_message_queue_read(r->to, -1);
    if (!f) {
      if (attached) {
        UTL_message_queue_write(r->from, &ack_frame);
        attached = false;
      }
      if (r->control_value.load() == 0) break;
      continue;
    }
    attached = true;
    const size_t n = size_t(r->w) * r->h * 4;
    if (r->qt_array.size() >= n && f->pixels && size_t(f->size) >= n)
      std::memcpy(r->qt_array.data(), f->pixels, n);
    if (movie_encoder* m = r->movie.load()) {
      const int err = m->add_frame(r->qt_array.data(), movie_frame_units(f->duration));
      if (err) mov_alert("Could not AddMediaSample.", "", "AddMediaSample failed.", err);
    }
    UTL_message_queue_write(r->from, f);
  }
  return nullptr;
}

void mov_startrecord() {
  if (!g_rec) {
    g_rec = new recorder_t;
    g_rec->to = UTL_message_queue_create<qt_frame_t*>();
    g_rec->from = UTL_message_queue_create<qt_frame_t*>();
    THREAD_create(QT_Thread, g_rec, &g_rec->thread, &g_rec->thread_id, &g_rec->join, 1);
  }
  if (qtim.state != 2) {
    const int w = std::max(1, int(wins.win_dx > 0 ? wins.win_dx : wins.x_res_now));
    const int h = int(wins.win_dy > 0 ? wins.win_dy : wins.y_res_now);
    qtim.mov_dy = std::min(2048, std::max(1, qtim.mov_dx * h / w));
  }
  // The recorder is idle between recordings, so its image can be changed here.
  g_rec->w = qtim.mov_dx;
  g_rec->h = qtim.mov_dy;
  g_rec->qt_array.assign(size_t(qtim.mov_dx) * qtim.mov_dy * 4, 0);
  if (qtim.state == 1) {
    const std::string name = movie_file_name();
    if (g_movie) {
      RUVIDI_alert(0, "Trying to create a movie but one already exists", name, "", "", t_warning,
                   __FILE__, __LINE__);
      return;
    }
    std::unique_ptr<movie_encoder> enc = make_encoder();
    const int err = enc ? enc->open(name, qtim.mov_dx, qtim.mov_dy) : -1;
    if (err) {
      mov_alert("Could not CreateMovieFile to file: " + name, "(CreateMovieFile failed)", "", err);
      return;
    }
    g_movie = std::move(enc);
    g_rec->movie.store(g_movie.get());
    qtim.frames_back = 0;
  }
  while (usable_buffers.size() < 3) usable_buffers.push_back(new qt_frame_t);
  const int bytes = qtim.mov_dx * qtim.mov_dy * 4;
  for (qt_frame_t* f : usable_buffers) {
    if (f->size != bytes) {
      delete[] f->pixels;
      f->pixels = new unsigned char[bytes]();
      f->size = bytes;
    }
  }
  if (use_pbo() && !movie_frame_reader) {
    if (!pbo_id) MY_glGenBuffers(1, &pbo_id);
    glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, pbo_id);
    glExt.glBufferDataARB(GL_PIXEL_PACK_BUFFER_ARB, bytes, nullptr, GL_DYNAMIC_READ_ARB);
    glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
  }
}

// Sends the stop marker and takes back every frame until the recorder acknowledges it.
// wait_ms < 0 waits without limit; false when the acknowledgement did not come in time.
bool exchange_stop_marker(int wait_ms) {
  UTL_message_queue_write(g_rec->to, (qt_frame_t*)nullptr);
  const uint64_t start = xtim_class::microsecs();
  for (;;) {
    int slice = -1;
    if (wait_ms >= 0) {
      const int64_t left = int64_t(wait_ms) - int64_t((xtim_class::microsecs() - start) / 1000);
      if (left <= 0) return false;
      slice = int(left);
    }
    qt_frame_t* f = UTL_message_queue_read(g_rec->from, slice);
    if (f == &ack_frame) return true;
    if (f) usable_buffers.push_back(f);
  }
}

// Finishes the recording; wait_ms bounds the wait for the recorder (-1 without limit). A
// recorder that does not answer in time is reported and left with the movie: nothing it may
// still be using is closed or freed.
bool mov_stoprecord(int wait_ms) {
  if (!g_rec) {
    qtim.state = 0;
    return true;
  }
  g_rec->control_value = 1;
  if (!exchange_stop_marker(wait_ms)) {
    xer << "WARNING: the movie recorder did not answer within " << wait_ms
        << " ms; its movie is left unfinished.\n";
    xer.flush();
    // The recorder may still be writing: it keeps its record and the movie.
    (void)g_movie.release();
    g_rec = nullptr;
    qtim.state = 0;
    return false;
  }
  if (qtim.state == 1) {
    if (!g_movie) {
      RUVIDI_alert(0, "Cannot finish record of a movie that was not started!", "", "", "",
                   t_warning, __FILE__, __LINE__);
      return true;
    }
    g_rec->movie.store(nullptr);
    const int err = g_movie->close();
    g_movie.reset();
    if (err) mov_alert("Could not AddMovieResource.", "", "(AddMovieResource failed.)", err);
  }
  g_rec->qt_array.clear();
  g_rec->qt_array.shrink_to_fit();
  qtim.state = 0;
  pbo_has_data = 0;
  return true;
}


}  // namespace

// ---------------------------------------------------------------- seams and small rules

void movie_restart_clock() { last_clock = -1; }

int movie_frame_units(float seconds) {
  int u = int(seconds * 600.0f);
  if (u <= 0) u = 1;
  if (u > 60) u = 60;
  return u;
}

std::string movie_file_name() {
  std::string path;
  for (int n = 1;; ++n) {
    path = "V-System_" + std::to_string(n) + ".mov";
    if (!file_exists(path)) break;
  }
  if (path.size() > 30) path.resize(30);
  return path;
}

// ---------------------------------------------------------------- the recorder

qtim_class qtim;

qtim_class::qtim_class() { has_qt = movie_make_ffmpeg_encoder() ? 1 : 0; }

qtim_class::~qtim_class() {
  if (g_rec) mov_stop_thread();
}

void qtim_class::mov_per_frame() {
  const float now = clock_now();
  if (last_clock >= 0 && now > last_clock) this_frame_duration += now - last_clock;
  last_clock = now;
  bool capture = false;
  if (this_frame_duration >= 1.0f / (fps / float(time_mult))) {
    if (state == 0) {
      running = 0;
    } else if (state == 2) {
      running = 0;
      mov_toggle(0);
    } else if (state == 1) {
      if (running) {
        mov_memorize_screen();
        capture = true;
      } else {
        running = 1;
      }
    }
  }
  OGL_sbuff();
  if (capture) {
    mov_compress_screen(this_frame_duration / float(time_mult));
    this_frame_duration = 0;
  }
}

void qtim_class::mov_memorize_screen() {
  cap_dx = std::min(2048, std::max(0, wins.x_res_now));
  cap_dy = std::min(2048, std::max(0, wins.y_res_now));
  if (movie_frame_reader) return;
  capture_state();
  bind_tex_1060();
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, cap_dx, cap_dy);
}

void qtim_class::mov_compress_screen(float duration) {
  if (!g_rec) return;
  while (qt_frame_t* f = UTL_message_queue_read(g_rec->from, 0)) {
    if (f == &ack_frame) continue;
    usable_buffers.push_back(f);
    ++frames_back;
  }
  if (usable_buffers.empty()) return;
  qt_frame_t* F = usable_buffers.front();
  const bool pbo = use_pbo() && !movie_frame_reader;
  if (movie_frame_reader) {
    movie_frame_reader(F->pixels, mov_dx, mov_dy);
  } else {
    if (pbo && pbo_has_data) {
      // The previous capture's pixels, read into the pack buffer one capture ago.
      glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, pbo_id);
      if (void* p = glExt.glMapBufferARB(GL_PIXEL_PACK_BUFFER_ARB, GL_READ_ONLY_ARB)) {
        std::memcpy(F->pixels, p, size_t(mov_dx) * mov_dy * 4);
        glExt.glUnmapBufferARB(GL_PIXEL_PACK_BUFFER_ARB);
      }
      glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
    }
    capture_state();
    bind_tex_1060();
    // The screen image scaled to the movie size, upside down so that the read-back has the top
    // row first.
    const float ox = wins.ext_l, oy = wins.ext_b;
    const float s = cap_dx / 2048.0f, t = cap_dy / 2048.0f;
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, t);
    glVertex2f(ox, oy);
    glTexCoord2f(0, 0);
    glVertex2f(ox, oy + mov_dy);
    glTexCoord2f(s, 0);
    glVertex2f(ox + mov_dx, oy + mov_dy);
    glTexCoord2f(s, t);
    glVertex2f(ox + mov_dx, oy);
    glEnd();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (pbo) {
      glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, pbo_id);
      glReadPixels(0, 0, mov_dx, mov_dy, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, nullptr);
      glExt.glBindBufferARB(GL_PIXEL_PACK_BUFFER_ARB, 0);
    } else {
      glReadPixels(0, 0, mov_dx, mov_dy, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, F->pixels);
    }
  }
  F->duration = duration;
  // In background capture the first read has no earlier pixels to send.
  if (!(pbo && !pbo_has_data)) {
    usable_buffers.pop_front();
    UTL_message_queue_write(g_rec->to, F);
  }
  pbo_has_data = 1;
}

void qtim_class::mov_toggle(int request) {
  if (wins.x_res_now > 2048 || wins.y_res_now > 2048) {
    RUVIDI_alert(0, "Oops!",
                 "You can NOT record movies in Velorn at any Velorn resolution higher that 2048 "
                 "x 2048!",
                 "This limit is to keep the VRAM requirements of Velorn down.", "", t_warning,
                 __FILE__, __LINE__);
    return;
  }
  if (!has_qt) return;
  if (state == 0) {
    state = request;
    scratch_dx = scratch_dy = 2048;
    if (!movie_frame_reader)
      tman.load_texture(tex_fail_alert, 1060, 513, tex_load_time_2,
                        "scratch_array-t_QT_movie");
    mov_startrecord();
  } else if (frames_back > 2) {
    mov_stoprecord(-1);
    if (!movie_frame_reader) tman.unload_texture(1060);
  }
}

void qtim_class::mov_stop_thread() {
  if (state != 0 && !mov_stoprecord(stop_wait_ms)) return;
  if (!g_rec) return;
  g_rec->control_value = 0;
  UTL_message_queue_write(g_rec->to, (qt_frame_t*)nullptr);
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += stop_wait_ms / 1000;
  deadline.tv_nsec += long(stop_wait_ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  if (pthread_timedjoin_np(g_rec->join, nullptr, &deadline) != 0) {
    xer << "WARNING: the movie recorder did not end within " << stop_wait_ms
        << " ms; it is left behind.\n";
    xer.flush();
    g_rec = nullptr;
    return;
  }
  while (qt_frame_t* f = UTL_message_queue_read(g_rec->from, 0))
    if (f != &ack_frame) usable_buffers.push_back(f);
  // Every buffer is back and nothing records any more: a later start makes new ones.
  usable_buffers.free_all();
  UTL_message_queue_destroy(g_rec->to);
  UTL_message_queue_destroy(g_rec->from);
  delete g_rec;
  g_rec = nullptr;
}

void movie_set_stop_wait_ms(int ms) { stop_wait_ms = ms; }

void qtim_class::qtim_wind() {
  BTN_fillwin(1, 24);
  if (state != 0) mov_toggle(0);
  const char* const texts_qt[] = {
      "QuickTime 6.00 or later IS installed on this machine! You are ready to make QuickTime "
      "movies from Velorn to share with everyone!"};
  if (has_qt) OGL_string(56, 20, 285, texts_qt[0], 600, 0, 0);
  OGL_string(56, 20, 225,
             "When flying, hit CONTROL-SPACE to TOGGLE recording any time you like! A '.MOV' "
             "file will be created on your computer of what you just saw!",
             600, 0, 0);
  OGL_string(56, 20, 195,
             "Standard movie size is 320x240 pixels, at 15 fps to be a little jerky, 20 fps to "
             "be pretty smooth.",
             600, 0, 0);
}
