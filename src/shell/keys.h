// Key translation and key bindings.
//
// Sections: the key vocabulary and per-pass flags; the key tables; keys_class (translation,
// binding states, names of keys and modifier bits, the binding editor).
//
// A key event becomes three things: a virtual key (1..255, the physical key whatever the
// layout), a Unicode character (what the layout types) and event bits (1 shift, 2 option,
// 4 control or command, 8 key down, 16 key up; an auto-repeat has neither 8 nor 16). The
// focused widget sees every key first; only keys it declines raise the per-pass flags, close an
// ordinary sub-window on Return or Escape and move the binding states.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

// ---------------------------------------------------------------- vocabulary and flags
// Virtual keys the rest of the program names.
enum {
  VNLM_VK_BACK = 8, VNLM_VK_TAB = 9, VNLM_VK_CLEAR = 12, VNLM_VK_RETURN = 13,
  VNLM_VK_ESCAPE = 27, VNLM_VK_SPACE = 32, VNLM_VK_PRIOR = 33, VNLM_VK_NEXT = 34,
  VNLM_VK_END = 35, VNLM_VK_HOME = 36, VNLM_VK_LEFT = 37, VNLM_VK_UP = 38, VNLM_VK_RIGHT = 39,
  VNLM_VK_DOWN = 40, VNLM_VK_DELETE = 46, VNLM_VK_0 = 48, VNLM_VK_A = 65, VNLM_VK_C = 67,
  VNLM_VK_V = 86, VNLM_VK_X = 88, VNLM_VK_F1 = 112, VNLM_VK_ENTER = 187,
  VNLM_VK_NUMPAD_ENT = 188,
};

// Event bits.
enum {
  vnlm_ShiftFlag = 1,
  vnlm_OptionAltFlag = 2,
  vnlm_ControlFlag = 4,
  vnlm_DownFlag = 8,
  vnlm_UpFlag = 16,
};

// Per-pass flags: set when Return or Enter, Escape, or Delete or Backspace went down (or
// repeated) and no focused widget took the key. The event loop clears them at the start of
// every pass; closing a sub-window clears the first two.
extern int return_hit;
extern int escape_hit;
extern int delete_hit;

// The option word of the modifier texts ("OPT").
extern const std::string OPT_STR;

// ---------------------------------------------------------------- tables
// Key names: virtual key, code name, display name; sorted by key, ended by a row of nulls.
struct key_name_row {
  int vkey;
  const char* code_name;
  const char* display_name;
};
extern const key_name_row kKeyNameTable[];

// Platform key code to virtual key, ended by {0, 0}.
struct key_translation_row {
  int key_code;
  int vkey;
};
extern const key_translation_row kKeyTranslations[];

// Character to virtual key for keys found by what they type, ended by {0, 0}.
struct ascii_mapping_row {
  char ch;
  unsigned char vkey;
};
extern const ascii_mapping_row kAsciiMappings[];

// Character to the key (and shift state) that types it on a US keyboard, ended by {0, 0, 0}.
struct char_translation_row {
  int ch;
  int vkey;
  int shift;
};
extern const char_translation_row kCharTranslations[];

// ---------------------------------------------------------------- keys_class
struct key_binding {
  int vkey = 0;     // 0 = unbound
  int flags = 0;    // modifier bits 0..7
  int cmnd_id = 0;  // command registry id; 0 does nothing
  int down = 0;     // 1 while the combination is held
};

class keys_class {
 public:
  int latest_vkey = 0;    // virtual key of the latest key event that reached the bindings
  int latest_flags = 0;   // its modifier bits
  std::vector<key_binding> bindings;
  std::vector<int> spare_vkeys;  // numbers 1..max_vkey that no table row uses, ascending
  int max_vkey = 0;              // largest virtual key of the name table (189)

  keys_class();

  // Translates one platform key event and acts on it: the focused widget first
  // (BTN_dispatch_to_focus), then the per-pass flags, the closing of an ordinary sub-window on
  // Return or Escape, and the binding states. Called by the event pump for every key event.
  void handle_key_raw(const EventRecord* event);

  // Binding states of one key: a key-down holds the bindings with exactly these modifier bits,
  // a key-up releases every binding of the key. Runs no command.
  void execute_key_cmnd(int vkey, int flags);
  // execute_key_cmnd for a key that is not 0.
  void handle_key(int vkey, int flags);
  // Once per pass from the event loop; no command repeats in this program.
  void run_repeat_keys();
  void debug();

  // Command id of the first binding of exactly this key and these modifier bits; 0 when none.
  int key_bound_to(int vkey, int flags) const;
  // "f1", "shift-space", ...: the key of the command's first binding; empty when unbound.
  std::string get_key_for_cmnd(int cmnd_id) const;

  // Display name of a virtual key; "<NONE>" for 0, "KEY%d" for a number the table lacks.
  std::string vkey_to_str(int vkey) const;
  // Code name of a virtual key ("VNLM_VK_F1"); the number for a number the table lacks.
  std::string vkey_to_code(int vkey) const;
  // Virtual key of a display name (case ignored) or of "KEY<number>"; 0 when neither.
  int str_to_vkey(std::string text) const;
  // "SHIFT+OPT+CTRL" style text of modifier bits; "<none>" without any.
  std::string flag_to_str(int flags) const;
  // The same with the code names of the bits; "0" without any.
  std::string flag_to_code(int flags) const;
  // Modifier bits named anywhere in the text (SHIFT, OPT, CTRL; case counts).
  int str_to_flag(std::string text) const;
  // Key and shift state that type the character on a US keyboard; 1 when known, else 0 with
  // both outputs 0.
  int ascii_to_vkey(int ch, int& vkey, int& shift) const;

  // 0: the default bindings; 1: nothing (no bindings file is kept).
  void keys_io(int io);

  // Draws the binding editor into the current sub-window; once per frame while it is open.
  // compact nonzero gives the narrow layout.
  void keys_wind(int compact);

 private:
  // Translation state kept across events.
  int last_vkey_ = 0;
  int last_uni_code_ = 0;
  int last_flags_ = 0;
  // Editor state, kept between openings.
  int key_edit_ = -1;
  int k_cen_ = 0;
  std::string cur_group_;
};

extern keys_class keys;

// Where handle_key_raw offers each key first: asked with the typed character, the virtual key and
// the flags, answers non-zero when the key was taken. Empty: the widget toolkit's focus ring
// (BTN_dispatch_to_focus). Tests fill it to see or take the keys, and empty it when done.
extern std::function<int(int ch, int vkey, int flags)> keys_focus_hook;

// The Unicode code point of one byte of the 8-bit script encoding that older keyboard layouts
// type in (Mac OS Roman); 0 for the zero byte and for values outside 0..255.
int script_to_utf32(int byte);
