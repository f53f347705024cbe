// Named statistics, remote commands, data references and profiler hooks: small registries that
// let any subsystem expose values and actions by name to an outside inspector. This program has
// no such inspector; everything here is registered and kept, never read back.
// Registration runs during static construction and on the main thread; nothing here locks.
#pragma once

#include <map>
#include <set>

// Category of a statistic.
enum UTL_stat_type {
  stat_count = 0,      // counts of objects alive (shaders, buffers, display lists)
  stat_1 = 1,
  stat_per_frame = 2,  // counters reset every frame
  stat_3 = 3,
  stat_bytes = 4,      // memory sizes
  stat_setting = 5,    // rendering settings and switches
};

class UTL_stat {
 public:
  float own_value = 0;            // storage of the own-value form
  UTL_stat_type type;
  UTL_stat* next_waiting = nullptr;
  float* float_ptr = nullptr;     // what the statistic shows (float forms)
  int* int_ptr = nullptr;         // what the statistic shows (int form)
  const char* name;               // not owned; lives as long as the program

  // Bind to an outside variable. Registered at once after init_stats, else queued.
  UTL_stat(float* p, const char* name, UTL_stat_type t);
  UTL_stat(int* p, const char* name, UTL_stat_type t);
  // A statistic with its own storage, starting at value.
  UTL_stat(const char* name, UTL_stat_type t, float value);
  // Statistics live as long as the program: a destroyed one is not taken out of the registry.
  ~UTL_stat() {}
  UTL_stat(const UTL_stat&) = delete;
  UTL_stat& operator=(const UTL_stat&) = delete;

  // Moves every queued statistic into all_stats; from then on new ones register at once.
  // Main thread, once, at start-up.
  static void init_stats();
  // Inserts this statistic into all_stats (again: no effect). Main thread.
  void publish();
  // Sets own_value to 0 for every statistic of category t (bound ones are not touched).
  static void reset_stats(UTL_stat_type t);
};

// The registry: statistics by category, ordered by address.
extern std::map<UTL_stat_type, std::set<UTL_stat*>> all_stats;
extern int stat_initialized;

class UTL_remote_cmd {
 public:
  typedef void (*func_t)();
  UTL_remote_cmd* next_cmd = nullptr;
  func_t func;
  const char* name;  // not owned
  int id;

  // Registers a command. The commands this program knows have fixed ids whatever order the
  // source files are initialised in ("Reload Pixel Shaders..." 1, "Dump Memory Info" 2); any
  // other name takes the next free id above them.
  UTL_remote_cmd(const char* name, func_t f);
  ~UTL_remote_cmd() {}
  UTL_remote_cmd(const UTL_remote_cmd&) = delete;
  UTL_remote_cmd& operator=(const UTL_remote_cmd&) = delete;

  // Runs the command with that id; an unknown id does nothing. ref is unused. Main thread.
  static void invoke(void* ref, int id);
  // Marks the registry complete. Main thread, once, at start-up.
  static void init_remote_cmds();
  void publish() {}

  static UTL_remote_cmd* cmd_list;  // newest first
  static int free_id;               // next id for a name without a fixed one
  static int inited;
};

// Handle to a named simulator variable; this program has none, so it is empty.
class data_ref {
 public:
  data_ref() {}
  explicit data_ref(const char* /*name*/) {}
  data_ref(const data_ref&) {}
};

// Profiler hooks; they do nothing in this program. Any thread.
void UTL_profiler_init();
void UTL_profiler_start(const char* name);
void UTL_profiler_stop();
