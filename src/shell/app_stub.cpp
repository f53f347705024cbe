// Least working bodies of the shell services until the shell itself lands: the alert logs its
// lines (to the log and standard error) and acts by type, or, on a worker thread, hands them to
// the main thread as an exception record; a crash also leaves the memory report and a stack
// listing; finish-up closes the log.
#include <cstdio>
#include <cstdlib>

#include "runtime/debug.h"
#include "runtime/exce.h"
#include "runtime/globals.h"
#include "runtime/memory.h"
#include "runtime/thread_layer.h"
#include "shell/alert.h"
#include "shell/app.h"

int app_done = 0;

void RUVIDI_finishup(int /*full*/) {
  if (xer.is_open()) xer.close();
}

void RUVIDI_alert(int /*return_win*/, const std::string& l1, const std::string& l2,
                  const std::string& l3, const std::string& l4, int type, const char* file,
                  int line) {
  // Off the main thread nothing is shown: the record goes to the main thread, and a fatal or
  // crash record ends the calling thread there.
  if (THREAD_is_inited() && !THREAD_is_main_thread()) {
    THREAD_send_exception(exce_class(l1, l2, l3, l4, file, line, type));
    return;
  }
  const std::string* lines[4] = {&l1, &l2, &l3, &l4};
  for (const std::string* s : lines) {
    xer << *s << "\n";
    std::fprintf(stderr, "%s\n", s->c_str());
  }
  xer << "File: " << (file ? file : "") << ", line " << line << ".\n";
  xer.flush();
  if (type == t_crash) {
    // What a crash leaves behind: the memory report and a stack listing.
    dump_mem_stats("RUVIDI_alert (with code t_crash)");
    if (FILE* f = std::fopen("stack_crawl.txt", "a")) {
      UTL_dump_stack(f, nullptr, nullptr);
      std::fclose(f);
    }
  }
  if (type == t_fatal || type == t_crash) {
    app_done = 1;
    RUVIDI_finishup(0);
    std::exit(1);
  }
}

int ogl_inited = 0;
int plot_init_lights = 0;

void RUVIDI_init(int argc, char** argv) {
  (void)argc;
  (void)argv;
}
void RUVIDI_show_init(const std::string&, float*) {}
void RUVIDI_setupforlang() {}
void RUVIDI_setres(int) {}
void IBM_turnoff() {}
