// Least bodies of the console module until the window code exists: no pixel format, so no loader
// contexts, and one window.
#include "shell/app.h"
#include "shell/cons.h"

cons_class cons;

namespace {
int num_contexts = 1;
}  // namespace

void* cons_class::cons_make_loader() { return nullptr; }

int cons_class::num_cons(int n) {
  if (n < 0) return num_contexts;
  num_contexts = n;
  return 0;
}

int RUVIDI_set_context_loader(void* context) { return context != nullptr ? 1 : 0; }
