// Least bodies until the shell's console lands: one window, no contexts for other threads, and
// no events (nothing is on screen to type into).
#include "shell/cons.h"

#include "runtime/globals.h"

cons_class cons;

namespace {
int g_num_cons = 1;
}

int cons_class::num_cons(int n) {
  if (n < 0) return g_num_cons;
  g_num_cons = n;
  return 0;
}

void* cons_class::cons_make_loader() {
  xer << "We could not create a context for our worker threads.\n";
  xer.flush();
  return nullptr;
}

void cons_class::set_port(int) {}

int cons_class::take_event_key() { return 0; }
