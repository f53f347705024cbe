// 7z archives of the install sets: unpacked into a folder of their own, and a one-file archive
// unpacked into memory.
//
// Extraction refuses a file whose start block or header CRC is wrong before libarchive sees it,
// and the fuzzer seldom gets a CRC right by mutation. So an input that opens with the signature
// is also run with both CRCs made to match: that is what a file built with care to do harm looks
// like, and it takes the run on into libarchive's header and data reading.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "archive_check.h"
#include "files/p7z.h"

namespace {

void extract(const uint8_t* data, size_t size) {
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
}

uint64_t le(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void put_le(uint8_t* p, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

// A 7z coder states the dictionary it decodes with, up to 4 GB, and liblzma reserves all of it
// at once: address space only, as the dictionary fills no faster than data is decoded (a
// normal build takes such a file in 5 MB). Under ASan the reservation alone is slow and trips
// the fuzzer's malloc limit, so here a block above that limit is refused, as a small machine
// would refuse it, and the run checks that the refusal fails the extraction cleanly. Growth
// made of many smaller blocks still meets the fuzzer's rss limit.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=256"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  extract(data, size);
  static const uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
  if (size < 32 || std::memcmp(data, kSignature, 6) != 0) return 0;
  std::vector<uint8_t> fixed(data, data + size);
  uint64_t offset = le(&fixed[12], 8), length = le(&fixed[20], 8), after = size - 32;
  if (offset <= after && length <= after - offset)
    put_le(&fixed[28], crc32(0, fixed.data() + 32 + offset, (uInt)length), 4);
  put_le(&fixed[8], crc32(0, &fixed[12], 20), 4);
  if (std::memcmp(fixed.data(), data, size) != 0) extract(fixed.data(), size);
  return 0;
}
