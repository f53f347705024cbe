// Program-wide globals that several subsystems reach by name. They are defined in globals.cpp,
// built at static construction; the shell's start-up opens the log and fills the tables.
#pragma once

#include <fstream>
#include <string>

#include "runtime/common.h"

extern std::string app_path;  // base for relative data paths; empty once start-up is done
extern std::string dvd_path;  // root of the install disc found last
extern std::ofstream xer;     // the main log

// Set to 1 to end the main loop at the end of the current pass. Any thread may set it (an
// alert or exception record that ends the program does).
extern int app_done;

// Strings shared by the shell and the preferences file.
struct stls_class {
  std::string message_1, message_2, message_3, message_4;  // "_message_1".."_message_4"
  std::string win_title;                                   // title of the current window
  std::string apt_path;                                    // default airport ("KSEA")

  // `stls` itself reads as the current window title, which the view switch sets.
  operator const std::string&() const { return win_title; }
  stls_class& operator=(const std::string& title) {
    win_title = title;
    return *this;
  }
};
extern stls_class stls;

enum { RANDRAT_COUNT = 100000 };
extern float randrat[RANDRAT_COUNT];
extern float lookup_sin[361];
extern float lookup_cos[361];

enum { SCRATCH_ARRAY_BYTES = 16 * 1024 * 1024 + 16 };
extern unsigned char* scratch_array;
extern unsigned char scratch_array_storage[SCRATCH_ARRAY_BYTES];
extern int scratch_dx, scratch_dy;

extern float wx, wy, wx1, wx2, wx3, wx4, wx5, wy1, wy2, wy3, wy4, wy5;
