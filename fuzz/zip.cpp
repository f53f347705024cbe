// Zip archives of the install sets, unpacked into a folder of their own.
#include "archive_check.h"
#include "files/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::extract_confined(data, size, "in.zip", [](const std::string& archive, const std::string& dest) {
    std::string name;
    zip_to_file(archive, dest, &name, 0);
  });
  return 0;
}
