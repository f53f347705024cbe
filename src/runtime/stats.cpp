// Statistics, remote commands and profiler hooks.
#include "runtime/stats.h"

#include <cstring>

std::map<UTL_stat_type, std::set<UTL_stat*>> all_stats;
int stat_initialized = 0;  // constant-initialised: safe to read from other files' statics

namespace {
// Statistics built before start-up wait here; the head is constant-initialised, so statistics
// constructed by files initialised before this one queue safely.
UTL_stat* waiting = nullptr;

void register_stat(UTL_stat* s) {
  if (stat_initialized) {
    all_stats[s->type].insert(s);
  } else {
    s->next_waiting = waiting;
    waiting = s;
  }
}

// Commands whose ids callers rely on. Keeping them here makes the ids independent of the order
// in which the linker happens to initialise the files that declare the commands.
struct fixed_cmd_id {
  const char* name;
  int id;
};
const fixed_cmd_id kFixedCmdIds[] = {
    {"Reload Pixel Shaders...", 1},
    {"Dump Memory Info", 2},
};
const int kFirstFreeCmdId = 3;
}  // namespace

UTL_stat::UTL_stat(float* p, const char* n, UTL_stat_type t) : type(t), float_ptr(p), name(n) {
  register_stat(this);
}

UTL_stat::UTL_stat(int* p, const char* n, UTL_stat_type t) : type(t), int_ptr(p), name(n) {
  register_stat(this);
}

UTL_stat::UTL_stat(const char* n, UTL_stat_type t, float value)
    : own_value(value), type(t), float_ptr(&own_value), name(n) {
  register_stat(this);
}

void UTL_stat::init_stats() {
  // Oldest first, so that the queue empties in construction order.
  UTL_stat* rev = nullptr;
  while (waiting) {
    UTL_stat* s = waiting;
    waiting = s->next_waiting;
    s->next_waiting = rev;
    rev = s;
  }
  for (UTL_stat* s = rev; s; s = s->next_waiting) all_stats[s->type].insert(s);
  stat_initialized = 1;
}

void UTL_stat::publish() { all_stats[type].insert(this); }

void UTL_stat::reset_stats(UTL_stat_type t) {
  for (UTL_stat* s : all_stats[t]) s->own_value = 0;
}

UTL_remote_cmd* UTL_remote_cmd::cmd_list = nullptr;
int UTL_remote_cmd::free_id = kFirstFreeCmdId;
int UTL_remote_cmd::inited = 0;

UTL_remote_cmd::UTL_remote_cmd(const char* n, func_t f) : func(f), name(n), id(0) {
  for (const fixed_cmd_id& fc : kFixedCmdIds)
    if (n && std::strcmp(n, fc.name) == 0) id = fc.id;
  if (id == 0) id = free_id++;
  next_cmd = cmd_list;
  cmd_list = this;
}

void UTL_remote_cmd::invoke(void* /*ref*/, int id) {
  for (UTL_remote_cmd* c = cmd_list; c; c = c->next_cmd) {
    if (c->id == id) {
      if (c->func) c->func();
      return;
    }
  }
}

void UTL_remote_cmd::init_remote_cmds() {
  inited = 1;
  for (UTL_remote_cmd* c = cmd_list; c; c = c->next_cmd) c->publish();
}

void UTL_profiler_init() {}
void UTL_profiler_start(const char* /*name*/) {}
void UTL_profiler_stop() {}
