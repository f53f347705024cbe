// The clipboard service: flavours in the process, text mirrored to the system clipboard through
// SDL.
#include "platform/clip_flavors.h"

#include <SDL.h>

#include <cstring>

// ---------------------------------------------------------------- in-process flavours
bool clip_memory_backend::failing() {
  if (fail_next <= 0) return false;
  --fail_next;
  return true;
}

const clip_memory_backend::flavor* clip_memory_backend::find(uint32_t type) const {
  for (const flavor& f : flavors)
    if (f.type == type) return &f;
  return nullptr;
}

int clip_memory_backend::clear() {
  if (failing()) return -1;
  flavors.clear();
  return 0;
}

int clip_memory_backend::put_flavor(uint32_t type, uint32_t flags, const void* data, int size) {
  if (failing() || size < 0 || (size > 0 && data == nullptr)) return -1;
  std::string bytes(static_cast<const char*>(data), size_t(size));
  for (flavor& f : flavors) {
    if (f.type == type) {
      f.flags = flags;
      f.bytes.swap(bytes);
      return 0;
    }
  }
  flavors.push_back({type, flags, std::move(bytes)});
  return 0;
}

int clip_memory_backend::flavor_flags(uint32_t type, uint32_t* flags) {
  if (failing()) return -1;
  const flavor* f = find(type);
  if (!f) return -1;
  *flags = f->flags;
  return 0;
}

int clip_memory_backend::flavor_size(uint32_t type, int* size) {
  if (failing()) return -1;
  const flavor* f = find(type);
  if (!f) return -1;
  *size = int(f->bytes.size());
  return 0;
}

int clip_memory_backend::flavor_data(uint32_t type, int* size, void* buffer) {
  if (failing()) return -1;
  const flavor* f = find(type);
  if (!f || *size < 0) return -1;
  const int n = int(f->bytes.size()) < *size ? int(f->bytes.size()) : *size;
  if (n > 0) std::memcpy(buffer, f->bytes.data(), size_t(n));
  *size = n;
  return 0;
}

int clip_memory_backend::flavor_list(std::vector<clip_flavor_info>* out) {
  if (failing()) return -1;
  out->clear();
  for (const flavor& f : flavors) out->push_back({f.type, f.flags});
  return 0;
}

// ---------------------------------------------------------------- the SDL back end
namespace {
// Keeps every flavour in the process and mirrors the text flavour to the system clipboard. What
// SDL was last given is remembered: while the system clipboard still shows it, the flavours here
// are the clipboard's (the text whole, zero bytes included); once it shows something else,
// another program has taken the clipboard and its text is the only flavour.
class sdl_backend : public clip_memory_backend {
 public:
  int clear() override {
    flavors.clear();
    visible_.clear();
    return SDL_SetClipboardText("") == 0 ? 0 : -1;
  }
  int put_flavor(uint32_t type, uint32_t flags, const void* data, int size) override {
    if (clip_memory_backend::put_flavor(type, flags, data, size) != 0) return -1;
    if (type != clip_flavor_text) return 0;
    // SDL's text ends at the first zero byte; the bytes after it stay in the copy here.
    const std::string& bytes = find(type)->bytes;
    visible_.assign(bytes.c_str());
    return SDL_SetClipboardText(visible_.c_str()) == 0 ? 0 : -1;
  }
  int flavor_flags(uint32_t type, uint32_t* flags) override {
    sync();
    return clip_memory_backend::flavor_flags(type, flags);
  }
  int flavor_size(uint32_t type, int* size) override {
    sync();
    return clip_memory_backend::flavor_size(type, size);
  }
  int flavor_data(uint32_t type, int* size, void* buffer) override {
    sync();
    return clip_memory_backend::flavor_data(type, size, buffer);
  }
  int flavor_list(std::vector<clip_flavor_info>* out) override {
    sync();
    return clip_memory_backend::flavor_list(out);
  }

 private:
  std::string visible_;  // the text SDL was last given by this program

  void sync() {
    std::string now;
    if (SDL_HasClipboardText()) {
      if (char* t = SDL_GetClipboardText()) {
        now = t;
        SDL_free(t);
      }
    }
    if (now == visible_) return;
    flavors.clear();
    visible_ = now;
    if (!now.empty()) flavors.push_back({clip_flavor_text, 0u, now});
  }
};

sdl_backend& sdl_clip() {
  static sdl_backend b;
  return b;
}
}  // namespace

std::function<clip_backend*()> clip_backend_source;

clip_backend& clip_current_backend() {
  clip_backend* b = clip_backend_source ? clip_backend_source() : nullptr;
  return b ? *b : sdl_clip();
}
