// The clipboard's clip-type tables and its text operations, over the clipboard service of
// platform/clip_flavors.h.
#include "shell/clip_types.h"

#include <cstdint>
#include <cstring>

#include "platform/clip_flavors.h"

namespace {
// Parallel tables: entry i is the registered name and flavour code of clip type i. Entries are
// only appended, so an index, once handed out, keeps naming the same type.
std::vector<std::string> sClipStrings;  // registered name of each clip type
std::vector<uint32_t> sCITs;            // flavour code of each clip type
// Each new private type takes the current value and then increments it, so private codes run
// consecutively in registration order.
uint32_t private_counter = 0x50525630u;  // 'PRV0'

// An empty name table means the text type is not yet in, and adding it here keeps text at index 0.
void init_if_needed() {
  if (sClipStrings.empty()) UTL_InitClipboard();
}

bool known(int type) { return type >= 0 && size_t(type) < sCITs.size(); }
}  // namespace

// Appends without checking; init_if_needed calls it only while the table is empty.
void UTL_InitClipboard() {
  sClipStrings.push_back("text");
  sCITs.push_back(clip_flavor_text);
}

int UTL_GetTextClipType() {
  init_if_needed();
  return 0;
}

int UTL_RegisterPrivateClipType(const char* name) {
  init_if_needed();
  // A null name is treated as the empty string and is found or registered like any other name.
  const std::string n = name ? name : "";
  // A linear search by exact name, so registering a name twice returns the first index.
  for (size_t i = 0; i < sClipStrings.size(); ++i)
    if (sClipStrings[i] == n) return int(i);
  sClipStrings.push_back(n);
  sCITs.push_back(private_counter);
  ++private_counter;
  return int(sClipStrings.size()) - 1;
}

unsigned UTL_Clipboard_flavor_of(int type) { return known(type) ? sCITs[size_t(type)] : 0u; }

bool UTL_Clipboard_SetData(int count, const int* types, const int* sizes,
                           const void* const* data) {
  clip_backend& cb = clip_current_backend();
  // Clearing comes first, so even count <= 0 replaces the old contents with nothing.
  if (cb.clear() != 0) return false;
  if (count <= 0) return true;
  for (int i = 0; i < count; ++i) {
    // With count 2 (text, then a private type), text goes in with flags 0 and the private flavour
    // is marked sender-only.
    const uint32_t flags = i == 0 ? 0u : uint32_t(clip_flavor_sender_only);
    if (cb.put_flavor(UTL_Clipboard_flavor_of(types[i]), flags, data[i], sizes[i]) != 0)
      return false;
  }
  return true;
}

bool UTL_Clipboard_HasClipType(int type) {
  if (!known(type)) return false;
  uint32_t flags = 0;
  if (clip_current_backend().flavor_flags(sCITs[size_t(type)], &flags) != 0) return false;
  // Text (index 0) counts as present whatever its flags; every other type also needs the
  // sender-only mark.
  if (type == 0) return true;
  return (flags & clip_flavor_sender_only) != 0;
}

int UTL_Clipboard_GetSize(int type) {
  if (!known(type)) return 0;
  int size = 0;
  if (clip_current_backend().flavor_size(sCITs[size_t(type)], &size) != 0) return 0;
  return size;
}

bool UTL_Clipboard_GetData(int type, int size, void* buffer) {
  if (!known(type)) return false;
  clip_backend& cb = clip_current_backend();
  int have = 0;
  // The size is compared before the copy, so a flavour of a different size never reaches the
  // buffer; got carries the capacity in and the bytes written out.
  if (cb.flavor_size(sCITs[size_t(type)], &have) != 0 || have != size) return false;
  int got = size;
  if (cb.flavor_data(sCITs[size_t(type)], &got, buffer) != 0) return false;
  return got == size;
}

void UTL_Clipboard_GetTypes(std::vector<int>& out) {
  out.clear();
  std::vector<clip_flavor_info> list;
  if (clip_current_backend().flavor_list(&list) != 0 || list.empty()) return;
  for (const clip_flavor_info& f : list) {
    for (size_t i = 0; i < sCITs.size(); ++i) {
      if (sCITs[i] != f.type) continue;
      // Only the first table entry with a matching code is taken; a private match also needs the
      // sender-only flag.
      if (i == 0 || (f.flags & clip_flavor_sender_only)) out.push_back(int(i));
      break;
    }
  }
}

bool UTL_SetTextToClipboard(const std::string& text) {
  init_if_needed();
  const int type = 0;
  const int size = int(text.size());
  const void* data = text.data();
  return UTL_Clipboard_SetData(1, &type, &size, &data);
}

bool UTL_GetTextFromClipboard(std::string& text) {
  init_if_needed();
  clip_backend& cb = clip_current_backend();
  uint32_t flags = 0;
  if (cb.flavor_flags(clip_flavor_text, &flags) != 0) return false;
  int size = 0;
  // A size of 0 or less fails here, before any buffer is made.
  if (cb.flavor_size(clip_flavor_text, &size) != 0 || size <= 0) return false;
  std::string buf(size_t(size), '\0');
  if (!UTL_Clipboard_GetData(0, size, &buf[0])) return false;
  text.swap(buf);
  return true;
}
