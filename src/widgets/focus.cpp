// The focus ring and the key dispatcher, and the toolkit globals other widgets read.
#include "widgets/focus.h"

#include "widgets/host.h"

// Holds the focus ring that widgets rebuild in every frame, the focused id, and the routing of the
// host's key events into the focused widget's queue. BTN_begin_focus_ring empties the ring before
// the widgets are drawn. Each BTN_register_focus call then appends the widget's queue pointers and
// accept mask, and can take the focus. BTN_dispatch_to_focus classifies each key, moves the focus
// on Tab, or appends the key to the focused entry's queue. Widgets later remove their own entries
// with BTN_take_keys or a copy of it. The file also holds toolkit globals that other widgets read.
std::vector<focus_info_t> focus_ring;
int focus_id = 0;
int wind_focus = 0;
float io_dx = 290.0f;
float io_dy = 220.0f;
std::string global_c_str_ram;

void BTN_begin_focus_ring() {
  focus_ring.clear();
  wind_focus = 0;
}

int BTN_register_focus(int id, int* chars, int* vkeys, int* mods, int* ids, int* count,
                       int capacity, int accept, int grab) {
  focus_ring.push_back({id, chars, vkeys, mods, ids, count, capacity, accept});
  // A grab takes the focus at once, so the last grab in a frame wins. The return tells the caller
  // whether it is now focused.
  if (grab) focus_id = id;
  return id == focus_id ? 1 : 0;
}

void BTN_take_keys(int id, int* chars, int* vkeys, int* mods, int* ids, int* count, int capacity,
                   const std::function<void(int ch, int vkey, int flags)>& take) {
  if (*count <= 0) {
    *count = 0;
    return;
  }
  int live = 0;
  // Works like the number fields' take_keys, except that key-ups are also handed to take with
  // their flags.
  for (int i = 0; i < *count && i < capacity; ++i) {
    if (ids[i] != 0) ++live;
    if (ids[i] != id || (chars[i] == 0 && vkeys[i] == 0)) continue;
    const int ch = chars[i], vkey = vkeys[i], flags = mods[i];
    chars[i] = vkeys[i] = mods[i] = ids[i] = 0;
    take(ch, vkey, flags);
  }
  if (live == 0) *count = 0;
}

namespace {
enum { vk_backspace = 8, vk_tab = 9, vk_return = 13, vk_escape = 27, vk_delete = 46,
       vk_c = 67, vk_v = 86, vk_x = 88, vk_enter = 187 };

int key_class(int ch, int vkey, int flags) {
  // Checks run in order, so a letter typed with bit 4 set still classes as a letter; FOCUS_CLIP is
  // reached only for a non-printable ch.
  if (vkey == vk_escape) return FOCUS_ESCAPE;
  if (vkey == vk_delete || vkey == vk_backspace) return FOCUS_DELETE;
  if (vkey == vk_return || vkey == vk_enter) return FOCUS_RETURN;
  if (vkey == vk_tab) return FOCUS_TAB;
  if (vkey >= 33 && vkey <= 40) return FOCUS_NAV;
  if (ch == '+' || ch == '-') return FOCUS_SIGN;
  if (ch >= '0' && ch <= '9') return FOCUS_DIGIT;
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return FOCUS_LETTER;
  if ((ch >= 32 && ch < 127) || ch >= 128) return FOCUS_PRINTABLE;
  if ((vkey == vk_c || vkey == vk_v || vkey == vk_x) && (flags & 4)) return FOCUS_CLIP;
  return FOCUS_OTHER;
}
}  // namespace

int BTN_dispatch_to_focus(int ch, int vkey, int flags) {
  if (WID_win_now() == 994) return 0;
  const bool key_up = (flags & 16) != 0;
  const bool tab = vkey == vk_tab;
  // Tab with nothing focused focuses the first widget drawn; key-ups are ignored.
  if (tab && focus_id == 0 && !key_up && !focus_ring.empty()) {
    focus_id = focus_ring.front().id;
    return 1;
  }
  if (focus_id == 0) return 0;
  size_t at = focus_ring.size();
  for (size_t i = 0; i < focus_ring.size(); ++i) {
    if (focus_ring[i].id == focus_id) {
      at = i;
      break;
    }
  }
  // The focused id did not register in this ring.
  if (at == focus_ring.size()) {
    // The focused widget is no longer drawn.
    focus_id = 0;
    if (tab && !key_up && !focus_ring.empty()) {
      focus_id = focus_ring.front().id;
      return 1;
    }
    return 0;
  }
  focus_info_t& rec = focus_ring[at];
  // Tab moves the focus unless the widget's mask accepts Tab itself.
  if (tab && !(rec.accept & FOCUS_TAB) && !key_up) {
    const size_t n = focus_ring.size();
    // Flag bit 1 steps backward, with wrap-around. For example, from 0 in a ring of 3 the focus
    // goes to 2.
    const size_t to = (flags & 1) ? (at + n - 1) % n : (at + 1) % n;
    focus_id = focus_ring[to].id;
    return 1;
  }
  // A 0 leaves the key to the caller.
  if (!(rec.accept & key_class(ch, vkey, flags))) return 0;
  // A full queue drops the key but still reports it taken, so it never turns global.
  if (*rec.count < rec.capacity && *rec.count >= 0) {
    const int i = *rec.count;
    rec.chars[i] = ch;
    rec.vkeys[i] = vkey;
    rec.mods[i] = flags;
    rec.ids[i] = focus_id;
    *rec.count = i + 1;
  }
  return 1;
}

void BTN_unfocus_any() { focus_id = 0; }

// Focuses the first widget registered, or clears the focus on an empty ring.
void BTN_focus_any() { focus_id = focus_ring.empty() ? 0 : focus_ring.front().id; }

void BTN_window_has_focus() { wind_focus = 1; }

// 1 only when neither the window nor any widget holds the focus.
int BTN_no_focus_yet() { return (wind_focus == 0 && focus_id == 0) ? 1 : 0; }

void UNDO_BeginCommand(const char*) {}
