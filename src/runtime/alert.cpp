// The alert's routing: worker threads hand it to the main thread, the main thread to the sink.
#include "runtime/alert.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/exce.h"
#include "runtime/globals.h"
#include "runtime/thread_layer.h"

std::function<void(int, const std::string&, const std::string&, const std::string&,
                   const std::string&, int, const char*, int)>
    alert_sink;

namespace {

// The thread that ran the static initialisers is the program's main thread. The thread layer
// knows it only between THREAD_init and THREAD_shutdown; outside that span this one still lets
// an alert from another thread stay off the window.
const pthread_t process_main_thread = pthread_self();

}  // namespace

std::string alert_location_line(const char* file, int line) {
  std::string f = file ? file : "";
  size_t slash = f.rfind('/');
  if (slash != std::string::npos) f.erase(0, slash + 1);
  return "(" + f + ":" + std::to_string(line) + ")";
}

std::string alert_fit_text(const std::string& text) {
  const size_t limit = 499;
  if (text.size() <= limit) return text;
  size_t cut = limit - 3;
  // Never split a UTF-8 sequence: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

void alert_default_sink(int, const std::string& l1, const std::string& l2, const std::string& l3,
                        const std::string& l4, int type, const char* file, int line) {
  const std::string location = alert_location_line(file, line);
  for (const std::string* l : {&l1, &l2, &l3, &l4}) {
    if (xer.is_open()) xer << *l << "\n";
    std::fprintf(stderr, "%s\n", l->c_str());
  }
  if (xer.is_open()) {
    xer << location << "\n";
    xer.flush();
  }
  std::fprintf(stderr, "%s\n", location.c_str());
  if (type == t_fatal || type == t_crash) {
    std::fflush(stdout);
    std::exit(1);
  }
}

void RUVIDI_alert(int return_win, const std::string& l1, const std::string& l2,
                  const std::string& l3, const std::string& l4, int type, const char* file,
                  int line) {
  // A worker thread shows nothing and tears nothing down: the record goes to the main thread,
  // and a fatal or crash record ends the calling thread there.
  if (THREAD_is_inited() && !THREAD_is_main_thread()) {
    THREAD_send_exception(exce_class(l1, l2, l3, l4, file, line, type));
    return;
  }
  if (!THREAD_is_inited() && !pthread_equal(pthread_self(), process_main_thread)) {
    // No queue to hand it to (before threading starts or after it stopped): keep a trace, ask
    // the main loop to end, and end this thread for a fatal or crash alert.
    exce_class(l1, l2, l3, l4, file, line, type).LogAndContinue();
    if (type == t_fatal || type == t_crash) {
      __atomic_store_n(&app_done, 1, __ATOMIC_RELAXED);
      pthread_exit(nullptr);
    }
    return;
  }
  if (alert_sink)
    alert_sink(return_win, l1, l2, l3, l4, type, file, line);
  else
    alert_default_sink(return_win, l1, l2, l3, l4, type, file, line);
}
