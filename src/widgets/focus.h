// Keyboard focus of an immediate-mode toolkit. Widgets that take keys register every frame in
// `focus_ring`; `focus_id` names the focused one across frames (0 none). The shell's key
// handler offers each key to BTN_dispatch_to_focus first: the key is queued for the focused
// widget when its accept mask takes the key's class, Tab moves the focus, or the key is
// declined and the shell treats it as a global key.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Accept mask bits: the key classes a widget takes.
enum {
  FOCUS_TAB = 0x1,
  FOCUS_RETURN = 0x2,
  FOCUS_DELETE = 0x4,
  FOCUS_ESCAPE = 0x8,
  FOCUS_NAV = 0x10,
  FOCUS_LETTER = 0x20,
  FOCUS_DIGIT = 0x40,
  FOCUS_SIGN = 0x80,
  FOCUS_PRINTABLE = 0x100,
  FOCUS_CLIP = 0x200,
  FOCUS_OTHER = 0x400,
};

// One registered widget: its id, its kind's key queues and its accept mask.
struct focus_info_t {
  int id;
  int* chars;
  int* vkeys;
  int* mods;
  int* ids;
  int* count;
  int capacity;
  int accept;
};

extern std::vector<focus_info_t> focus_ring;
extern int focus_id;
extern int wind_focus;
extern float io_dx, io_dy;
extern std::string global_c_str_ram;

// Empties the ring (keeping its storage) and clears wind_focus; once per pass before the
// widgets run, and on every window switch.
void BTN_begin_focus_ring();
// Appends a record; grab non-zero takes the focus. 1 when the widget holds the focus.
int BTN_register_focus(int id, int* chars, int* vkeys, int* mods, int* ids, int* count,
                       int capacity, int accept, int grab);
// Hands each key queued for widget `id` (in the queues it registers, `capacity` slots) to
// `take` in the order the keys came, and frees its slot. The count goes back to 0 once a pass
// finds no slot in use (slots freed by this pass still count as used).
void BTN_take_keys(int id, int* chars, int* vkeys, int* mods, int* ids, int* count, int capacity,
                   const std::function<void(int ch, int vkey, int flags)>& take);
// Offers one key (character, virtual key, flags: 1 Shift, 2 Option, 4 Command, 8 down,
// 16 up); 1 when it was queued or moved the focus, 0 when the caller should handle it. Keys are
// always declined while the alert window (994) is current.
int BTN_dispatch_to_focus(int ch, int vkey, int flags);
// No widget holds the focus.
void BTN_unfocus_any();
// The first widget of the ring takes the focus (none for an empty ring).
void BTN_focus_any();
// A window that handles keys itself claims the keyboard for this frame.
void BTN_window_has_focus();
// 1 when neither a window nor a widget holds the keyboard.
int BTN_no_focus_yet();
// Undo hook; does nothing.
void UNDO_BeginCommand(const char* name);
