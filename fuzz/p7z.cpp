// 7z archives of the install sets: unpacked into a folder of their own, and a one-file archive
// unpacked into memory.
#include "archive_check.h"
#include "files/p7z.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::extract_confined(data, size, "in.7z", [](const std::string& archive, const std::string& dest) {
    std::string name;
    p7z_to_file(archive, dest, &name, 0);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    if (p7z_to_mem(archive, begin, end) == 0) {
      if (!begin || end < begin) std::abort();
      free(begin);
    } else if (begin || end) {
      std::abort();
    }
  });
  return 0;
}
