// The shared globals unit: definitions only, in construction order.
#include "runtime/globals.h"

#include "runtime/mnw.h"

std::string app_path;
std::string dvd_path;
std::ofstream xer;
int app_done = 0;

// Gives stls its default airport during static construction, before any code can read it.
static stls_class make_stls() {
  stls_class s;
  s.apt_path = apt_path_def;
  return s;
}
stls_class stls = make_stls();

mnw_class mnw;

float randrat[RANDRAT_COUNT];
float lookup_sin[361];
float lookup_cos[361];

// Starts null; scratch_array_storage is a separate static block of SCRATCH_ARRAY_BYTES.
unsigned char* scratch_array = nullptr;
unsigned char scratch_array_storage[SCRATCH_ARRAY_BYTES];
int scratch_dx = 0, scratch_dy = 0;

float wx = 0, wy = 0, wx1 = 0, wx2 = 0, wx3 = 0, wx4 = 0, wx5 = 0, wy1 = 0, wy2 = 0, wy3 = 0,
      wy4 = 0, wy5 = 0;
