// The clipboard service underneath the clip-type tables: a list of flavours, each a four-character
// code (first character in the most significant byte), flags and bytes.
//
// The default back end puts the text flavour ('TEXT') on the system clipboard through SDL and
// keeps every other flavour in this process (the only one that could read them: they are
// sender-only). SDL's text stops at a zero byte, so the back end keeps a copy of the last text
// it set and hands that whole copy back while the system clipboard still holds its visible part.
// When another program takes the clipboard, the private flavours are dropped.
//
// Every operation returns 0 on success or a non-zero status. Tests put in their own back end
// through clip_backend_source. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum : uint32_t {
  clip_flavor_text = 0x54455854u,   // 'TEXT'
  clip_flavor_sender_only = 1u,     // flag: only the sending program sees the flavour
};

struct clip_flavor_info {
  uint32_t type = 0;
  uint32_t flags = 0;
};

class clip_backend {
 public:
  virtual ~clip_backend() = default;
  // Empties the clipboard and makes this program its owner.
  virtual int clear() = 0;
  // Adds a flavour (an existing flavour of that type is replaced).
  virtual int put_flavor(uint32_t type, uint32_t flags, const void* data, int size) = 0;
  // Flags / size / bytes of a flavour; non-zero status when absent.
  virtual int flavor_flags(uint32_t type, uint32_t* flags) = 0;
  virtual int flavor_size(uint32_t type, int* size) = 0;
  // *size: in, the room in buffer; out, the bytes copied (at most the room).
  virtual int flavor_data(uint32_t type, int* size, void* buffer) = 0;
  // The flavours present, in order.
  virtual int flavor_list(std::vector<clip_flavor_info>* out) = 0;
};

// The back end in use: what clip_backend_source answers, else the SDL one.
clip_backend& clip_current_backend();
// Asked for the back end at each use of the clipboard; the answer stays owned by whoever filled
// the hook and must outlive its use. Empty (or answering null): the SDL back end. Tests fill it
// with an in-process clipboard and empty it when done.
extern std::function<clip_backend*()> clip_backend_source;

// A back end that lives in the process only: what the SDL one does with private flavours, and
// what tests use as the "system" clipboard.
class clip_memory_backend : public clip_backend {
 public:
  struct flavor {
    uint32_t type;
    uint32_t flags;
    std::string bytes;
  };
  std::vector<flavor> flavors;
  int fail_next = 0;  // tests: the next n operations fail

  int clear() override;
  int put_flavor(uint32_t type, uint32_t flags, const void* data, int size) override;
  int flavor_flags(uint32_t type, uint32_t* flags) override;
  int flavor_size(uint32_t type, int* size) override;
  int flavor_data(uint32_t type, int* size, void* buffer) override;
  int flavor_list(std::vector<clip_flavor_info>* out) override;

 protected:
  const flavor* find(uint32_t type) const;
  bool failing();
};
