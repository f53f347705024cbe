// Key translation from platform events to virtual keys, characters and bits; the per-pass flags
// and sub-window closing; the bindings and the names of keys and modifier bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "runtime/cmnd.h"
#include "shell/keys.h"
#include "shell/wins.h"
#include "widgets/focus.h"

namespace {
// SDL scancodes (USB usage numbers) and modifier bits, by value: only the platform layer sees
// SDL's headers.
enum {
  sc_a = 4, sc_c = 6, sc_1 = 30, sc_return = 40, sc_escape = 41, sc_backspace = 42, sc_tab = 43,
  sc_space = 44, sc_f1 = 58, sc_home = 74, sc_pageup = 75, sc_delete = 76, sc_end = 77,
  sc_pagedown = 78, sc_right = 79, sc_left = 80, sc_down = 81, sc_up = 82, sc_kp_enter = 88,
  sc_kp_1 = 89, sc_kp_period = 99, sc_lctrl = 224, sc_lshift = 225, sc_lgui = 227,
  sc_capslock = 57,
};
enum { kmod_lshift = 0x0001, kmod_lctrl = 0x0040, kmod_lalt = 0x0100, kmod_lgui = 0x0400 };

struct seen_key {
  int ch, vkey, flags;
};
std::vector<seen_key> seen;
int take_keys = 0;
int record_key(int ch, int vkey, int flags) {
  seen.push_back({ch, vkey, flags});
  return take_keys;
}

class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    take_keys = 0;
    keys_focus_hook = record_key;
    return_hit = escape_hit = delete_hit = 0;
    wins.win_now = 0;
  }
  void TearDown() override {
    keys_focus_hook = nullptr;
    wins.win_now = 0;
  }
  // Sends one SDL-shaped event through the platform record into k.
  void send(keys_class& k, int kind, int scancode, int mods, const std::string& text = "") {
    EventRecord r;
    ASSERT_EQ(PLAT_make_key_record(kind, scancode, mods, text, &r), 1) << scancode;
    k.handle_key_raw(&r);
  }
};

TEST_F(KeysTest, PlatformKeysBecomeVirtualKeysCharactersAndBits) {
  struct row {
    const char* what;
    int kind, scancode, mods;
    const char* text;
    int ch, vkey, flags;
  };
  const row rows[] = {
      {"shift+1 down", key_evt_down, sc_1, kmod_lshift, "!", '!', 49, 9},
      {"a typed", key_evt_down, sc_a, 0, "a", 'a', 65, 8},
      {"A with shift", key_evt_down, sc_a, kmod_lshift, "A", 'A', 65, 9},
      {"command+c keeps its letter", key_evt_down, sc_c, kmod_lctrl, "", 'c', 67, 12},
      {"super+c is command too", key_evt_down, sc_c, kmod_lgui, "", 'c', 67, 12},
      {"control and super give one bit", key_evt_down, sc_c, kmod_lctrl | kmod_lgui, "", 'c', 67,
       12},
      {"option", key_evt_down, sc_a, kmod_lalt, "a", 'a', 65, 10},
      {"auto-repeat has neither down nor up", key_evt_repeat, sc_a, 0, "a", 'a', 65, 0},
      {"return", key_evt_down, sc_return, 0, "", 13, 13, 8},
      {"keypad enter", key_evt_down, sc_kp_enter, 0, "", 3, 188, 8},
      {"escape", key_evt_down, sc_escape, 0, "", 27, 27, 8},
      {"backspace", key_evt_down, sc_backspace, 0, "", 8, 8, 8},
      {"forward delete", key_evt_down, sc_delete, 0, "", 0x7F, 46, 8},
      {"tab", key_evt_down, sc_tab, 0, "", 9, 9, 8},
      {"home", key_evt_down, sc_home, 0, "", 0x01, 36, 8},
      {"end", key_evt_down, sc_end, 0, "", 0x04, 35, 8},
      {"page up", key_evt_down, sc_pageup, 0, "", 0x0B, 33, 8},
      {"page down", key_evt_down, sc_pagedown, 0, "", 0x0C, 34, 8},
      {"left", key_evt_down, sc_left, 0, "", 28, 37, 8},
      {"right", key_evt_down, sc_right, 0, "", 29, 39, 8},
      {"up", key_evt_down, sc_up, 0, "", 30, 38, 8},
      {"down", key_evt_down, sc_down, 0, "", 31, 40, 8},
      {"keypad 1 without num lock", key_evt_down, sc_kp_1, 0, "", '1', 97, 8},
      {"keypad decimal", key_evt_down, sc_kp_period, 0, "", '.', 110, 8},
      {"space", key_evt_down, sc_space, 0, " ", ' ', 32, 8},
      {"F1", key_evt_down, sc_f1, 0, "", 0x10, 112, 8},
      {"text of another layout", key_evt_down, sc_a, 0, "\xC3\xA4", 0xE4, 65, 8},
  };
  for (const row& r : rows) {
    keys_class k;
    seen.clear();
    send(k, r.kind, r.scancode, r.mods, r.text);
    ASSERT_EQ(seen.size(), 1u) << r.what;
    EXPECT_EQ(seen[0].ch, r.ch) << r.what;
    EXPECT_EQ(seen[0].vkey, r.vkey) << r.what;
    EXPECT_EQ(seen[0].flags, r.flags) << r.what;
  }
}

TEST_F(KeysTest, ModifierKeysMakeNoEventOfTheirOwn) {
  EventRecord r;
  for (int sc : {sc_lshift, sc_lctrl, sc_lgui, sc_capslock})
    EXPECT_EQ(PLAT_make_key_record(key_evt_down, sc, 0, "", &r), 0) << sc;
}

TEST_F(KeysTest, PcKeysAMacLacksStayWithinTheVirtualKeyRange) {
  // Print Screen .. Copy: every one gets a virtual key of its own, 1..255, none of the table's.
  const int pc_keys[] = {70, 71, 72, 101, 102, 112, 113, 114, 115, 116, 118, 119, 120, 121, 122,
                         123, 124};
  std::vector<int> got;
  for (int sc : pc_keys) {
    keys_class k;
    seen.clear();
    send(k, key_evt_down, sc, 0);
    ASSERT_EQ(seen.size(), 1u) << sc;
    const int v = seen[0].vkey;
    EXPECT_GE(v, 1) << sc;
    EXPECT_LE(v, 255) << sc;
    EXPECT_EQ(k.vkey_to_str(v).compare(0, 3, "KEY"), 0) << sc;
    for (int g : got) EXPECT_NE(g, v) << sc;
    got.push_back(v);
  }
}

TEST_F(KeysTest, KeyUpReportsTheCharacterOfItsKeyDown) {
  keys_class k;
  send(k, key_evt_down, sc_1, kmod_lshift, "!");
  send(k, key_evt_up, sc_1, kmod_lshift);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].ch, '!');
  EXPECT_EQ(seen[1].vkey, 49);
  EXPECT_EQ(seen[1].flags, 17);

  // A layout that reports nothing for the release: the key-down's character still comes back.
  seen.clear();
  EventRecord down;
  down.what = key_evt_down;
  down.key_code = 0;  // the A key
  down.typed = 0xE1;  // an accented letter typed through a dead key
  down.unshifted = 'a';
  down.shifted = 'A';
  k.handle_key_raw(&down);
  EventRecord up = down;
  up.what = key_evt_up;
  up.typed = 0;
  k.handle_key_raw(&up);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].ch, 0xE1);
  EXPECT_EQ(seen[1].flags, 16);

  // With other modifiers than at the key-down the release keeps its own character.
  seen.clear();
  send(k, key_evt_down, sc_1, kmod_lshift, "!");
  send(k, key_evt_up, sc_1, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].ch, '1');
}

TEST_F(KeysTest, KeysNoTableKnowsGetSpareNumbers) {
  keys_class k;
  ASSERT_EQ(k.spare_vkeys.size(), 79u);
  EXPECT_EQ(k.max_vkey, 189);
  struct row {
    int key_code, ch, vkey;
  };
  // 10: the key beside the left shift of an ISO keyboard (typing a character no table holds);
  // 102: a Japanese keyboard's alphanumeric key.
  for (const row& r : {row{10, 0xA7, 15}, row{102, 0, 213}, row{0, 0, 1}}) {
    seen.clear();
    EventRecord e;
    e.what = key_evt_down;
    e.key_code = r.key_code;
    e.typed = e.unshifted = e.shifted = r.ch;
    k.handle_key_raw(&e);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].vkey, r.vkey) << r.key_code;
  }
  // Text that came without a key has no virtual key; it still reaches the focused widget.
  seen.clear();
  EventRecord t;
  t.what = key_evt_down;
  t.key_code = -1;
  t.typed = t.unshifted = t.shifted = 0x4E2D;
  k.handle_key_raw(&t);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].vkey, 0);
  EXPECT_EQ(seen[0].ch, 0x4E2D);
}

TEST_F(KeysTest, ReturnAndEscapeByView) {
  struct row {
    int view, scancode;
    int ret, esc, view_after;
  };
  const row rows[] = {
      {0, sc_return, 1, 0, 0},      // main view: only the flag
      {994, sc_return, 1, 0, 994},  // the alert's loop reads the flag itself
      {997, sc_escape, 0, 1, 997},
      {999, sc_return, 1, 0, 999},
      {2, sc_return, -1, -1, 0},  // an ordinary sub-window closes (the flags are the closer's)
      {2, sc_escape, -1, -1, 0},
      {0, sc_kp_enter, 0, 0, 0},  // the keypad's Enter is a key of its own (188)
  };
  for (const row& r : rows) {
    keys_class k;
    return_hit = escape_hit = delete_hit = 0;
    wins.win_now = r.view;
    send(k, key_evt_down, r.scancode, 0);
    if (r.ret >= 0) EXPECT_EQ(return_hit, r.ret) << r.view << " " << r.scancode;
    if (r.esc >= 0) EXPECT_EQ(escape_hit, r.esc) << r.view << " " << r.scancode;
    EXPECT_EQ(wins.win_now, r.view_after) << r.view << " sc " << r.scancode;
  }
  // Delete and Backspace raise delete_hit; a key-up raises nothing.
  keys_class k;
  wins.win_now = 0;
  send(k, key_evt_up, sc_backspace, 0);
  EXPECT_EQ(delete_hit, 0);
  send(k, key_evt_repeat, sc_delete, 0);
  EXPECT_EQ(delete_hit, 1);
}

TEST_F(KeysTest, AKeyTheFocusedFieldTakesRaisesNoFlag) {
  // The real focus ring: a text entry's accept mask takes Backspace and letters, not Return.
  keys_focus_hook = nullptr;
  int chars[8], vkeys[8], mods[8], ids[8], count = 0;
  BTN_begin_focus_ring();
  ASSERT_EQ(BTN_register_focus(77, chars, vkeys, mods, ids, &count, 8, 0x3F4, 1), 1);
  keys_class k;
  k.keys_io(0);
  send(k, key_evt_down, sc_backspace, 0);
  send(k, key_evt_down, sc_a, 0, "a");
  EXPECT_EQ(delete_hit, 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(vkeys[0], 8);
  EXPECT_EQ(chars[1], 'a');
  EXPECT_EQ(k.latest_vkey, 0);  // the bindings never saw them

  send(k, key_evt_down, sc_return, 0);
  EXPECT_EQ(return_hit, 1);
  EXPECT_EQ(count, 2);
  BTN_unfocus_any();
  BTN_begin_focus_ring();
}

TEST_F(KeysTest, DefaultBindingsAndTheirTexts) {
  keys_class k;
  k.keys_io(0);
  EXPECT_EQ(k.bindings.size(), 26u);
  EXPECT_EQ(k.key_bound_to(32, 1), cmnd_scrshot);
  EXPECT_EQ(k.key_bound_to(32, 4), cmnd_qtim);
  EXPECT_EQ(k.key_bound_to(32, 0), 0);
  EXPECT_EQ(k.get_key_for_cmnd(cmnd_quit), "");
  EXPECT_EQ(k.get_key_for_cmnd(cmnd_scrshot), "SHIFT-space");
  EXPECT_EQ(k.get_key_for_cmnd(cmnd_gen_lft), "left");
  EXPECT_EQ(k.get_key_for_cmnd(cmnd_v_rot_dn), "f");
  k.keys_io(1);  // nothing is saved: the bindings stay
  EXPECT_EQ(k.bindings.size(), 26u);
}

TEST_F(KeysTest, AKeyUpReleasesABindingHeldWithShift) {
  keys_class k;
  k.keys_io(0);
  auto binding = [&](int cmnd_id) -> key_binding& {
    for (key_binding& b : k.bindings)
      if (b.cmnd_id == cmnd_id) return b;
    return k.bindings.front();
  };
  send(k, key_evt_down, sc_left, kmod_lshift);
  EXPECT_EQ(binding(cmnd_gen_LFT).down, 1);
  EXPECT_EQ(binding(cmnd_gen_lft).down, 0);
  EXPECT_EQ(k.latest_vkey, 37);
  EXPECT_EQ(k.latest_flags, 1);
  send(k, key_evt_repeat, sc_left, 0);  // repeats change nothing
  EXPECT_EQ(binding(cmnd_gen_LFT).down, 1);
  send(k, key_evt_up, sc_left, 0);  // shift already let go
  EXPECT_EQ(binding(cmnd_gen_LFT).down, 0);

  // With the save window open the bindings are left alone.
  wins.win_now = 999;
  send(k, key_evt_down, sc_left, 0);
  EXPECT_EQ(binding(cmnd_gen_lft).down, 0);
}

TEST(KeyNames, NamesAndFlags) {
  keys_class k;
  EXPECT_EQ(k.vkey_to_str(0), "<NONE>");
  EXPECT_EQ(k.vkey_to_str(188), "Numpad-Enter");
  EXPECT_EQ(k.vkey_to_str(182), "\\");
  EXPECT_EQ(k.vkey_to_str(200), "KEY200");
  EXPECT_EQ(k.vkey_to_code(0), "0");
  EXPECT_EQ(k.vkey_to_code(112), "VNLM_VK_F1");
  EXPECT_EQ(k.vkey_to_code(200), "200");

  struct row {
    const char* text;
    int vkey;
  };
  for (const row& r : {row{"numpad-enter", 188}, row{"RETURN", 13}, row{"f24", 135},
                       row{"KEY200", 200}, row{"KEY", 0}, row{"KEY2x", 0}, row{"key200", 0},
                       row{"", 0}, row{"KEY99999999999", 0}, row{"-", 177}})
    EXPECT_EQ(k.str_to_vkey(r.text), r.vkey) << r.text;
  // Every display name reads back as its own key.
  for (const key_name_row* r = kKeyNameTable; r->display_name; ++r)
    EXPECT_EQ(k.str_to_vkey(k.vkey_to_str(r->vkey)), r->vkey) << r->display_name;

  EXPECT_EQ(k.flag_to_str(0), "<none>");
  EXPECT_EQ(k.flag_to_str(7), "SHIFT+OPT+CTRL");
  EXPECT_EQ(k.flag_to_str(6), "OPT+CTRL");
  EXPECT_EQ(k.flag_to_code(0), "0");
  EXPECT_EQ(k.flag_to_code(5), "vnlm_ShiftFlag+vnlm_ControlFlag");
  EXPECT_EQ(k.str_to_flag("CTRL+SHIFT"), 5);
  EXPECT_EQ(k.str_to_flag("shift"), 0);
  EXPECT_EQ(k.str_to_flag(k.flag_to_str(7)), 7);

  struct ch_row {
    int ch, vkey, shift, found;
  };
  for (const ch_row& r : {ch_row{'&', 55, 1, 1}, ch_row{'}', 178, 1, 1}, ch_row{'a', 65, 0, 1},
                          ch_row{'A', 65, 1, 1}, ch_row{28, 37, 0, 1}, ch_row{0xE9, 0, 0, 0}}) {
    int vk = -1, sh = -1;
    EXPECT_EQ(k.ascii_to_vkey(r.ch, vk, sh), r.found) << r.ch;
    EXPECT_EQ(vk, r.vkey) << r.ch;
    EXPECT_EQ(sh, r.shift) << r.ch;
  }
}

TEST(KeyNames, TablesAreWhole) {
  int n = 0, last = 0;
  for (const key_name_row* r = kKeyNameTable; r->display_name; ++r, ++n) {
    EXPECT_GT(r->vkey, last);
    last = r->vkey;
  }
  EXPECT_EQ(n, 110);
  n = 0;
  for (const key_translation_row* r = kKeyTranslations; r->vkey; ++r) ++n;
  EXPECT_EQ(n, 63);
  n = 0;
  for (const ascii_mapping_row* r = kAsciiMappings; r->ch; ++r) ++n;
  EXPECT_EQ(n, 49);
  n = 0;
  for (const char_translation_row* r = kCharTranslations; r->vkey; ++r, ++n) {
    // Every character the US table types maps back to a key the name table knows.
    keys_class k;
    EXPECT_NE(k.vkey_to_str(r->vkey).compare(0, 3, "KEY"), 0) << r->ch;
  }
  EXPECT_EQ(n, 103);
}

TEST(KeyNames, ScriptBytes) {
  EXPECT_EQ(script_to_utf32('A'), 'A');
  EXPECT_EQ(script_to_utf32(0), 0);
  EXPECT_EQ(script_to_utf32(0x8E), 0xE9);  // e acute in Mac OS Roman
  EXPECT_EQ(script_to_utf32(0xDB), 0x20AC);
}
}  // namespace
