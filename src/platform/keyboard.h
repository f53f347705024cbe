// The platform side of key input: one key event as the key translation wants it, built from
// SDL's keyboard and text-input events.
//
// Sections: the key event record (EventRecord); building a record (PLAT_make_key_record,
// PLAT_key_event, PLAT_text_event); the entry for the event pump (PLAT_keyboard_sdl_event).
//
// The record speaks the key codes of the original keyboard services (the physical key codes of
// a Mac keyboard), so the translation tables stay one set whatever the platform: SDL scancodes
// are mapped onto them here. The three characters a key can type are worked out here too, since
// only this layer can ask the keyboard layout.
//
// No SDL header is included here (SDL_Event is only named). Main thread only.
#pragma once

#include <functional>
#include <string>

// Event kinds of EventRecord::what.
enum { key_evt_down = 3, key_evt_up = 4, key_evt_repeat = 5 };

// Modifier bits of EventRecord::modifiers (the values of the original event record).
enum {
  key_mod_command = 0x0100,
  key_mod_shift = 0x0200,
  key_mod_caps = 0x0400,
  key_mod_option = 0x0800,
  key_mod_control = 0x1000,
};

// One platform key event.
struct EventRecord {
  int what = 0;        // key_evt_down, key_evt_up or key_evt_repeat
  int key_code = -1;   // physical key code (Mac numbering; 128..144 for the PC keys a Mac
                       // keyboard lacks); -1 for text that came without a key
  int modifiers = 0;   // key_mod_* bits
  int char_code = 0;   // the character the event itself carries (0 when none)
  // What the keyboard layout types with this key, as Unicode code points (0 when nothing):
  int typed = 0;       // with the event's modifiers (the text-input character when there was one)
  int unshifted = 0;   // with no modifier
  int shifted = 0;     // with shift alone
};

// Mac key code of an SDL scancode. The PC keys a Mac keyboard lacks (Print Screen, Scroll Lock,
// Pause, the menu key, F21 to F24, ...) get 128..144, so their spare virtual keys stay within
// 1..255. -1 for modifier and lock keys (the key translation never sees them) and for the
// remaining media and system keys, which the program ignores.
int PLAT_scancode_to_key_code(int scancode);

// Builds the record of one key event. kind: key_evt_*; scancode: the SDL scancode; sdl_mods: the
// SDL modifier state (KMOD_* bits); text: UTF-8 typed by this key-down (the text-input event
// paired with it), empty when none. Control and the Super key both count as command, Alt as
// option. Keys that type no text get the control characters a Mac layout gives them (Delete
// 0x7F, Home 0x01, End 0x04, Page Up 0x0B, Page Down 0x0C, ...); with command or control held,
// the typed character is the key's own character (shifted with shift). Returns 0 (record
// untouched) for keys that produce no key event (PLAT_scancode_to_key_code gives -1).
int PLAT_make_key_record(int kind, int scancode, int sdl_mods, const std::string& text,
                         EventRecord* out);

// Where key records go: the shell installs its key translation (keys_class::handle_key_raw)
// at start-up. Empty: the records are dropped.
extern std::function<void(const EventRecord* event)> PLAT_key_sink;

// The event pump's entry for one key event: builds the record and hands it to PLAT_key_sink.
// Arguments as PLAT_make_key_record.
void PLAT_key_event(int kind, int scancode, int sdl_mods, const std::string& text);

// Text that arrived without a key-down of its own (an input method's composed text): each code
// point goes to PLAT_key_sink as a key-down of an unknown key typing it.
void PLAT_text_event(const std::string& utf8);

// ---------------------------------------------------------------- the event pump's entry
union SDL_Event;

// Takes one SDL event of the pump. SDL_KEYDOWN, SDL_KEYUP and SDL_TEXTINPUT are handled and 1 is
// returned; any other event gives 0 and is left to the caller. A key-down takes the
// SDL_TEXTINPUT event that directly follows it in SDL's queue as its typed text, so the pump
// must call this before it polls the next event. Main thread.
int PLAT_keyboard_sdl_event(const SDL_Event& event);

// Turns SDL's text input on (once the window exists); without it no key types text.
void PLAT_keyboard_start_text();

// Takes every event waiting in SDL's queue without blocking: key and text events go to the key
// translation, others are dropped (pumping also answers other programs' clipboard requests).
// Returns the number of key and text events handled. For code that runs without the shell's
// event pass: tests, and loops that only wait for a key.
int PLAT_keyboard_drain_events();
