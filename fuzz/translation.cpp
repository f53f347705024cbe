// A language's translation file, then the lookups that use what it filled in.
#include "files/translate.h"
#include "fuzz_common.h"
#include "runtime/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet_log();
  static const std::string dir = (fuzz::program_seams(), fuzz::temp_dir() + "/");
  UTL_resource_set_folder(dir);
  // Language 1 reads "French.txt" from the resources.
  fuzz::write_file(dir + "French.txt", data, size);
  UTL_translate_load(1);
  UTL_translate_string("Cancel");
  UTL_translate_string("Cancel", 1);
  for (int n : {0, 1, 2, 5, 21, 111}) UTL_translate_plural(n, "%1:count% file", "%1:count% files");
  for (const auto& e : dictionary[0]) {
    std::vector<int> numbers;
    UTL_string_check(e.second, numbers);
  }
  UTL_translate_clear();
  return 0;
}
