// Key events from SDL, in the shape the key translation was written for.
//
// Index: scancode to Mac key code; the characters of a key; building a record; the event pump's
// entry.
#include "platform/keyboard.h"

#include <SDL.h>

#include "platform/text_encoding.h"

namespace {
// ---------------------------------------------------------------- scancode to Mac key code
struct code_pair {
  // The SDL scancode that PLAT_scancode_to_key_code looks for; it takes the first pair that
  // matches, and several scancodes may share one Mac code (Backslash and the ISO hash key both
  // give 42, Insert and Help both 114).
  int scancode;
  int mac;
};
// The physical key codes of a Mac keyboard for each key position. Insert sits where the Mac
// keyboard has Help; the ISO key beside the left shift is the Mac's section key.
const code_pair kMacCodes[] = {
    {SDL_SCANCODE_A, 0}, {SDL_SCANCODE_S, 1}, {SDL_SCANCODE_D, 2}, {SDL_SCANCODE_F, 3},
    {SDL_SCANCODE_H, 4}, {SDL_SCANCODE_G, 5}, {SDL_SCANCODE_Z, 6}, {SDL_SCANCODE_X, 7},
    {SDL_SCANCODE_C, 8}, {SDL_SCANCODE_V, 9}, {SDL_SCANCODE_NONUSBACKSLASH, 10},
    {SDL_SCANCODE_B, 11}, {SDL_SCANCODE_Q, 12}, {SDL_SCANCODE_W, 13}, {SDL_SCANCODE_E, 14},
    {SDL_SCANCODE_R, 15}, {SDL_SCANCODE_Y, 16}, {SDL_SCANCODE_T, 17}, {SDL_SCANCODE_1, 18},
    {SDL_SCANCODE_2, 19}, {SDL_SCANCODE_3, 20}, {SDL_SCANCODE_4, 21}, {SDL_SCANCODE_6, 22},
    {SDL_SCANCODE_5, 23}, {SDL_SCANCODE_EQUALS, 24}, {SDL_SCANCODE_9, 25}, {SDL_SCANCODE_7, 26},
    {SDL_SCANCODE_MINUS, 27}, {SDL_SCANCODE_8, 28}, {SDL_SCANCODE_0, 29},
    {SDL_SCANCODE_RIGHTBRACKET, 30}, {SDL_SCANCODE_O, 31}, {SDL_SCANCODE_U, 32},
    {SDL_SCANCODE_LEFTBRACKET, 33}, {SDL_SCANCODE_I, 34}, {SDL_SCANCODE_P, 35},
    {SDL_SCANCODE_RETURN, 36}, {SDL_SCANCODE_L, 37}, {SDL_SCANCODE_J, 38},
    {SDL_SCANCODE_APOSTROPHE, 39}, {SDL_SCANCODE_K, 40}, {SDL_SCANCODE_SEMICOLON, 41},
    {SDL_SCANCODE_BACKSLASH, 42}, {SDL_SCANCODE_NONUSHASH, 42}, {SDL_SCANCODE_COMMA, 43},
    {SDL_SCANCODE_SLASH, 44}, {SDL_SCANCODE_N, 45}, {SDL_SCANCODE_M, 46},
    {SDL_SCANCODE_PERIOD, 47}, {SDL_SCANCODE_TAB, 48}, {SDL_SCANCODE_SPACE, 49},
    {SDL_SCANCODE_GRAVE, 50}, {SDL_SCANCODE_BACKSPACE, 51}, {SDL_SCANCODE_ESCAPE, 53},
    {SDL_SCANCODE_F17, 64}, {SDL_SCANCODE_KP_PERIOD, 65}, {SDL_SCANCODE_KP_MULTIPLY, 67},
    {SDL_SCANCODE_KP_PLUS, 69}, {SDL_SCANCODE_NUMLOCKCLEAR, 71}, {SDL_SCANCODE_KP_DIVIDE, 75},
    {SDL_SCANCODE_KP_ENTER, 76}, {SDL_SCANCODE_KP_MINUS, 78}, {SDL_SCANCODE_F18, 79},
    {SDL_SCANCODE_F19, 80}, {SDL_SCANCODE_KP_EQUALS, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_1, 83}, {SDL_SCANCODE_KP_2, 84}, {SDL_SCANCODE_KP_3, 85},
    {SDL_SCANCODE_KP_4, 86}, {SDL_SCANCODE_KP_5, 87}, {SDL_SCANCODE_KP_6, 88},
    {SDL_SCANCODE_KP_7, 89}, {SDL_SCANCODE_F20, 90}, {SDL_SCANCODE_KP_8, 91},
    {SDL_SCANCODE_KP_9, 92}, {SDL_SCANCODE_F5, 96}, {SDL_SCANCODE_F6, 97}, {SDL_SCANCODE_F7, 98},
    {SDL_SCANCODE_F3, 99}, {SDL_SCANCODE_F8, 100}, {SDL_SCANCODE_F9, 101},
    {SDL_SCANCODE_F11, 103}, {SDL_SCANCODE_F13, 105}, {SDL_SCANCODE_F16, 106},
    {SDL_SCANCODE_F14, 107}, {SDL_SCANCODE_F10, 109}, {SDL_SCANCODE_F12, 111},
    {SDL_SCANCODE_F15, 113}, {SDL_SCANCODE_INSERT, 114}, {SDL_SCANCODE_HELP, 114},
    {SDL_SCANCODE_HOME, 115}, {SDL_SCANCODE_PAGEUP, 116}, {SDL_SCANCODE_DELETE, 117},
    {SDL_SCANCODE_F4, 118}, {SDL_SCANCODE_END, 119}, {SDL_SCANCODE_F2, 120},
    {SDL_SCANCODE_PAGEDOWN, 121}, {SDL_SCANCODE_F1, 122}, {SDL_SCANCODE_LEFT, 123},
    {SDL_SCANCODE_RIGHT, 124}, {SDL_SCANCODE_DOWN, 125}, {SDL_SCANCODE_UP, 126},
    {SDL_SCANCODE_MUTE, 74}, {SDL_SCANCODE_VOLUMEUP, 72}, {SDL_SCANCODE_VOLUMEDOWN, 73},
    {SDL_SCANCODE_INTERNATIONAL1, 94}, {SDL_SCANCODE_INTERNATIONAL3, 93},
    {SDL_SCANCODE_LANG1, 104}, {SDL_SCANCODE_LANG2, 102}, {SDL_SCANCODE_KP_COMMA, 95},
    // Keys of PC keyboards that a Mac keyboard lacks, numbered on from 128 so that their spare
    // virtual keys stay within 1..255.
    {SDL_SCANCODE_PRINTSCREEN, 128}, {SDL_SCANCODE_SCROLLLOCK, 129}, {SDL_SCANCODE_PAUSE, 130},
    {SDL_SCANCODE_APPLICATION, 131}, {SDL_SCANCODE_POWER, 132}, {SDL_SCANCODE_F21, 133},
    {SDL_SCANCODE_F22, 134}, {SDL_SCANCODE_F23, 135}, {SDL_SCANCODE_F24, 136},
    {SDL_SCANCODE_EXECUTE, 137}, {SDL_SCANCODE_MENU, 138}, {SDL_SCANCODE_SELECT, 139},
    {SDL_SCANCODE_STOP, 140}, {SDL_SCANCODE_AGAIN, 141}, {SDL_SCANCODE_UNDO, 142},
    {SDL_SCANCODE_CUT, 143}, {SDL_SCANCODE_COPY, 144},
};

// SDL numbers left and right Control, Shift, Alt and GUI as one contiguous range; Caps Lock and
// the mode switch key sit outside it. Each of these gives -1 in PLAT_scancode_to_key_code, so no
// record is ever built for them.
bool is_modifier_key(int sc) {
  return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_CAPSLOCK ||
         sc == SDL_SCANCODE_MODE;
}

// ---------------------------------------------------------------- the characters of a key
// Characters of the keys a US layout types: unshifted and shifted.
struct us_char {
  int scancode;
  char plain;
  char shifted;
};
// Only keys that are not letters have a row here, because letters are computed from their scancode
// range. Keypad rows repeat the same character in both columns, so shift never changes what a
// keypad key types.
const us_char kUsChars[] = {
    {SDL_SCANCODE_1, '1', '!'}, {SDL_SCANCODE_2, '2', '@'}, {SDL_SCANCODE_3, '3', '#'},
    {SDL_SCANCODE_4, '4', '$'}, {SDL_SCANCODE_5, '5', '%'}, {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'}, {SDL_SCANCODE_8, '8', '*'}, {SDL_SCANCODE_9, '9', '('},
    {SDL_SCANCODE_0, '0', ')'}, {SDL_SCANCODE_MINUS, '-', '_'}, {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'}, {SDL_SCANCODE_NONUSHASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'}, {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'}, {SDL_SCANCODE_COMMA, ',', '<'},
    {SDL_SCANCODE_PERIOD, '.', '>'}, {SDL_SCANCODE_SLASH, '/', '?'},
    {SDL_SCANCODE_SPACE, ' ', ' '}, {SDL_SCANCODE_NONUSBACKSLASH, '<', '>'},
    {SDL_SCANCODE_KP_DIVIDE, '/', '/'}, {SDL_SCANCODE_KP_MULTIPLY, '*', '*'},
    {SDL_SCANCODE_KP_MINUS, '-', '-'}, {SDL_SCANCODE_KP_PLUS, '+', '+'},
    {SDL_SCANCODE_KP_PERIOD, '.', '.'}, {SDL_SCANCODE_KP_EQUALS, '=', '='},
    {SDL_SCANCODE_KP_1, '1', '1'}, {SDL_SCANCODE_KP_2, '2', '2'}, {SDL_SCANCODE_KP_3, '3', '3'},
    {SDL_SCANCODE_KP_4, '4', '4'}, {SDL_SCANCODE_KP_5, '5', '5'}, {SDL_SCANCODE_KP_6, '6', '6'},
    {SDL_SCANCODE_KP_7, '7', '7'}, {SDL_SCANCODE_KP_8, '8', '8'}, {SDL_SCANCODE_KP_9, '9', '9'},
    {SDL_SCANCODE_KP_0, '0', '0'},
};

// Linear search of kUsChars. It returns null for keys without a row (letters, function and
// navigation keys), and each caller then substitutes 0 or its own fallback.
const us_char* us_row(int sc) {
  for (const us_char& r : kUsChars)
    if (r.scancode == sc) return &r;
  return nullptr;
}

// The control character a Mac layout types for a key that types no text; -1 for other keys.
int control_char(int sc) {
  // F1 to F12 and F13 to F24 are each contiguous in SDL's numbering. Every function key types the
  // same 0x10, so only the key code tells them apart.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x10;
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 0x10;
  switch (sc) {
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 3;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_ESCAPE: return 27;
    // Num Lock holds the Mac code 71 and types 27, the same character as Escape.
    case SDL_SCANCODE_NUMLOCKCLEAR: return 27;
    case SDL_SCANCODE_DELETE: return 0x7F;
    case SDL_SCANCODE_HOME: return 0x01;
    case SDL_SCANCODE_END: return 0x04;
    case SDL_SCANCODE_PAGEUP: return 0x0B;
    case SDL_SCANCODE_PAGEDOWN: return 0x0C;
    // Insert and Help share key code 114 and this character, so the two keys give identical
    // records.
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_HELP: return 0x05;
    case SDL_SCANCODE_LEFT: return 28;
    case SDL_SCANCODE_RIGHT: return 29;
    case SDL_SCANCODE_UP: return 30;
    case SDL_SCANCODE_DOWN: return 31;
    default: return -1;
  }
}

// What the key types without modifiers in the current layout, falling back on the US layout
// when SDL has no keymap (video not started).
int unshifted_char(int sc) {
  const us_char* us = us_row(sc);
  // Keypad keys from divide to period always take their US character, so the result depends on
  // neither the layout nor Num Lock.
  if (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) return us ? us->plain : 0;
  // Keypad equals lies outside the range above in SDL's numbering, so it is handled separately.
  if (sc == SDL_SCANCODE_KP_EQUALS) return '=';
  const SDL_Keycode k = SDL_GetKeyFromScancode(SDL_Scancode(sc));
  // The layout's keycode is used only when it is a real character: positive, without SDL's
  // scancode flag (which keys without a character carry), and below 0x110000, the end of Unicode.
  // For example, on an AZERTY layout the Q position gives 'a'.
  if (k > 0 && !(k & SDLK_SCANCODE_MASK) && k < 0x110000) return int(k);
  // With no usable keycode, letters fall back on their offset from A: the scancode of C minus that
  // of A is 2, which gives 'c'.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'a' + (sc - SDL_SCANCODE_A);
  return us ? us->plain : 0;
}

int shifted_char(int sc, int unshifted) {
  // Shifted letters are always upper case by offset, whatever the layout. Other keys take the US
  // shifted column, and keys without a US row keep their unshifted character.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (const us_char* us = us_row(sc)) return us->shifted;
  return unshifted;
}

// First code point of UTF-8 text, and the byte length of its sequence; 0 for none.
int first_code_point(const std::string& s, size_t* len) {
  *len = 0;
  if (s.empty()) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  int extra, cp;
  // The lead byte gives the sequence length (0xxxxxxx one byte, 110xxxxx two, 1110xxxx three,
  // 11110xxx four), and its payload bits start the code point. For example, "é" is C3 A9: extra is
  // 1, cp starts at 0x03, and the loop makes (0x03<<6)|0x29 = 0xE9.
  if (p[0] < 0x80) extra = 0, cp = p[0];
  else if ((p[0] & 0xE0) == 0xC0) extra = 1, cp = p[0] & 0x1F;
  else if ((p[0] & 0xF0) == 0xE0) extra = 2, cp = p[0] & 0x0F;
  else if ((p[0] & 0xF8) == 0xF0) extra = 3, cp = p[0] & 0x07;
  else {
    *len = 1;
    // A byte that cannot start a sequence consumes exactly one byte and yields 0, so a scanning
    // caller steps past it.
    return 0;
  }
  // A sequence cut short by the end of the string consumes the rest of the string and yields 0.
  if (s.size() < size_t(extra) + 1) {
    *len = s.size();
    return 0;
  }
  // Each following byte adds its low six bits to the code point.
  for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  *len = size_t(extra) + 1;
  return cp;
}

// KMOD_SHIFT, KMOD_CTRL, KMOD_GUI and KMOD_ALT each cover both the left and right key. Other SDL
// modifier bits, such as Num Lock, set nothing.
int modifier_bits(int sdl_mods) {
  int m = 0;
  if (sdl_mods & KMOD_SHIFT) m |= key_mod_shift;
  if (sdl_mods & KMOD_CTRL) m |= key_mod_control;
  if (sdl_mods & KMOD_GUI) m |= key_mod_command;
  if (sdl_mods & KMOD_ALT) m |= key_mod_option;
  if (sdl_mods & KMOD_CAPS) m |= key_mod_caps;
  return m;
}
}  // namespace

int PLAT_scancode_to_key_code(int scancode) {
  // Scancodes outside SDL's valid range and modifier keys give -1 before the table is searched. A
  // scancode missing from kMacCodes also gives -1.
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return -1;
  if (is_modifier_key(scancode)) return -1;
  for (const code_pair& p : kMacCodes)
    if (p.scancode == scancode) return p.mac;
  return -1;
}

// ---------------------------------------------------------------- building a record
int PLAT_make_key_record(int kind, int scancode, int sdl_mods, const std::string& text,
                         EventRecord* out) {
  const int code = PLAT_scancode_to_key_code(scancode);
  // When a key has no Mac code, *out is left untouched and 0 tells the caller to drop the event.
  if (code < 0 || out == nullptr) return 0;
  EventRecord r;
  r.what = kind;
  r.key_code = code;
  r.modifiers = modifier_bits(sdl_mods);
  const int ctl = control_char(scancode);
  // A key with a control character uses it for all three characters, ignoring both the layout and
  // any text SDL sent. For example, Page Up gives 0x0B as unshifted, shifted and typed.
  if (ctl >= 0) {
    r.unshifted = r.shifted = r.typed = ctl;
  } else {
    r.unshifted = unshifted_char(scancode);
    r.shifted = shifted_char(scancode, r.unshifted);
    size_t len = 0;
    const int from_text = first_code_point(text, &len);
    // Text from the paired text-input event wins because it is what the layout actually produced.
    // Without text (every key-up, and key-downs that came with no text event), the shift bit
    // chooses between the shifted and unshifted characters.
    if (from_text != 0) r.typed = from_text;
    else r.typed = (r.modifiers & key_mod_shift) ? r.shifted : r.unshifted;
  }
  // char_code always repeats typed, so every key record carries its character.
  r.char_code = r.typed;
  *out = r;
  return 1;
}

std::function<void(const EventRecord* event)> PLAT_key_sink;

void PLAT_key_event(int kind, int scancode, int sdl_mods, const std::string& text) {
  EventRecord r;
  // A key without a record, or a missing sink, drops the event silently.
  if (!PLAT_make_key_record(kind, scancode, sdl_mods, text, &r)) return;
  if (PLAT_key_sink) PLAT_key_sink(&r);
  // Text of more than one character (an input method's commit) goes on as text of its own.
  size_t len = 0;
  // len is the byte length of the first sequence only. With "ab", len is 1 and "b" goes on to
  // PLAT_text_event; a single character leaves nothing more to send.
  first_code_point(text, &len);
  if (len > 0 && len < text.size()) PLAT_text_event(text.substr(len));
}

void PLAT_text_event(const std::string& utf8) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t len = 0;
    // At most four bytes are passed, enough for the longest sequence. Invalid lead bytes advance
    // by one and truncated sequences by the rest; both yield cp 0, which is skipped rather than
    // sent.
    const int cp = first_code_point(utf8.substr(pos, 4), &len);
    if (len == 0) break;
    pos += len;
    if (cp == 0) continue;
    EventRecord r;
    r.what = key_evt_down;
    // -1 marks a record whose text came without any key.
    r.key_code = -1;
    // A text event carries no modifiers, so SDL's current modifier state is read instead.
    r.modifiers = modifier_bits(SDL_GetModState());
    r.typed = r.unshifted = r.shifted = r.char_code = cp;
    if (PLAT_key_sink) PLAT_key_sink(&r);
  }
}

// ---------------------------------------------------------------- the event pump's entry
int PLAT_keyboard_sdl_event(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    std::string text;
    if (e.type == SDL_KEYDOWN) {
      // SDL queues a key's text right behind its key-down; take it when it is there.
      SDL_Event next;
      // The queue head is only peeked first, so an event of another type stays queued for the
      // pump. Only when the head is SDL_TEXTINPUT does the second call, limited to that type,
      // remove it.
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
          next.type == SDL_TEXTINPUT &&
          SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
        text = next.text.text;
    }
    // SDL marks auto-repeated key-downs with the repeat flag. A key-up is always key_evt_up,
    // whatever that flag holds.
    const int kind = e.type == SDL_KEYUP ? key_evt_up
                     : e.key.repeat      ? key_evt_repeat
                                         : key_evt_down;
    PLAT_key_event(kind, int(e.key.keysym.scancode), int(e.key.keysym.mod), text);
    // Returns 1 even for modifier keys that produced no record, so the pump treats every key event
    // as consumed.
    return 1;
  }
  if (e.type == SDL_TEXTINPUT) {
    PLAT_text_event(e.text.text);
    return 1;
  }
  return 0;
}

void PLAT_keyboard_start_text() { SDL_StartTextInput(); }

// Events are handled in queue order, so each key-down still finds its text event directly behind
// it. n counts SDL key and text events, not the records handed to the sink.
int PLAT_keyboard_drain_events() {
  int n = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (PLAT_keyboard_sdl_event(e)) ++n;
  return n;
}
