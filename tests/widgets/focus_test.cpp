// The focus ring: registration, Tab cycling and the key classes each widget takes.
#include "widget_fixture.h"

namespace {

// A widget kind's queues, as the widgets keep them.
struct queues {
  int chars[64], vkeys[64], mods[64], ids[64];
  int count = 0;
  int reg(int id, int accept, int grab = 0) {
    return BTN_register_focus(id, chars, vkeys, mods, ids, &count, 64, accept, grab);
  }
};

class FocusTest : public WidgetTest {
 protected:
  queues q;
  // A frame drawing three text entries (ids 1, 2, 3).
  void three() {
    BTN_begin_focus_ring();
    q.reg(1, 0x3F4);
    q.reg(2, 0x3F4);
    q.reg(3, 0x3F4);
  }
};

TEST_F(FocusTest, TabEntersTheRingAndCyclesBothWays) {
  three();
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down | up), 0);  // a key-up never moves the focus
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, up), 0);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);
  EXPECT_EQ(focus_id, 1);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);
  EXPECT_EQ(focus_id, 2);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);
  EXPECT_EQ(focus_id, 1);  // wrapped
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down | shift), 1);
  EXPECT_EQ(focus_id, 3);  // Shift-Tab on the first goes to the last
  EXPECT_EQ(q.count, 0);   // Tab is never queued for a widget without the Tab bit
  // A ring of one keeps its widget.
  BTN_begin_focus_ring();
  q.reg(3, 0x3F4);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);
  EXPECT_EQ(focus_id, 3);
}

TEST_F(FocusTest, KeysGoByTheirClassAndTheWidgetsMask) {
  struct row {
    int ch, vkey, flags, accept, taken;
  };
  const row rows[] = {
      {13, 13, down, 0x3F4, 0},      // Return: declined by a text entry, so it stays global
      {3, 187, down, 0x3F4, 0},      // Enter likewise
      {27, 27, down, 0x3F4, 0},      // Escape
      {27, 27, down, 0x8, 1},
      {8, 8, down, 0x3F4, 1},        // Backspace
      {127, 46, down, 0x3F4, 1},     // Delete
      {28, 37, down, 0x3F4, 1},      // Left arrow: a navigation key
      {28, 37, down, 0xD0, 1},       // number fields take navigation
      {'a', 65, down, 0xD0, 0},      // ...but no letters
      {'5', 53, down, 0xD0, 1},
      {'-', 189, down, 0x80, 1},
      {'+', 187 + 1, down, 0x40, 0},
      {0xE9, 0, down, 0x100, 1},     // é: printable
      {'v', 86, down | command, 0x20, 1},   // Command-V with a letter goes as a letter
      {'v', 86, down | command, 0x200, 0},
      {22, 86, down | command, 0x200, 1},   // ...and with a control character as a clipboard key
      {22, 86, down, 0x200, 0},             // without Command: an "other" key
      {22, 86, down, 0x400, 1},
      {9, 9, up, 0x3F4, 0},                 // a Tab key-up reaches the mask: entries lack Tab
      {9, 9, up, 0x1, 1},
      {'x', 88, up, 0x3F4, 1},              // key-ups are queued like key-downs
  };
  for (const row& r : rows) {
    BTN_begin_focus_ring();
    q.count = 0;
    q.reg(7, r.accept, 1);
    EXPECT_EQ(BTN_dispatch_to_focus(r.ch, r.vkey, r.flags), r.taken)
        << r.ch << " " << r.vkey << " " << r.flags << " " << std::hex << r.accept;
    EXPECT_EQ(q.count, r.taken);
    if (r.taken) {
      EXPECT_EQ(q.chars[0], r.ch);
      EXPECT_EQ(q.vkeys[0], r.vkey);
      EXPECT_EQ(q.mods[0], r.flags);
      EXPECT_EQ(q.ids[0], 7);
    }
  }
}

TEST_F(FocusTest, AWidgetNoLongerDrawnLosesTheFocus) {
  three();
  focus_id = 2;
  BTN_begin_focus_ring();
  q.reg(1, 0x3F4);
  q.reg(3, 0x3F4);
  EXPECT_EQ(BTN_dispatch_to_focus('a', 65, down), 0);
  EXPECT_EQ(focus_id, 0);
  focus_id = 2;
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 1);  // Tab then starts at the first widget
  EXPECT_EQ(focus_id, 1);
}

TEST_F(FocusTest, AlertWindowAndFullQueues) {
  three();
  focus_id = 1;
  wins.win_now = 994;
  EXPECT_EQ(BTN_dispatch_to_focus('a', 65, down), 0);
  EXPECT_EQ(BTN_dispatch_to_focus(9, 9, down), 0);
  EXPECT_EQ(focus_id, 1);
  wins.win_now = 0;
  q.count = 64;
  EXPECT_EQ(BTN_dispatch_to_focus('a', 65, down), 1);  // dropped, yet taken
  EXPECT_EQ(q.count, 64);
}

// Two widgets of one kind share its queues: each takes only its own keys, in the order they
// came, and the queue starts again only on a pass that finds every slot free.
TEST_F(FocusTest, EachWidgetTakesItsOwnKeysInOrder) {
  three();
  for (const auto& k : {std::make_pair(1, 'a'), std::make_pair(2, 'b'), std::make_pair(1, 'c')}) {
    focus_id = k.first;
    ASSERT_EQ(BTN_dispatch_to_focus(k.second, k.second - 32, down), 1);
  }
  ASSERT_EQ(q.count, 3);
  std::string taken;
  auto take = [&taken](int ch, int vkey, int flags) {
    taken += char(ch);
    EXPECT_EQ(vkey, ch - 32);
    EXPECT_EQ(flags, down);
  };
  BTN_take_keys(1, q.chars, q.vkeys, q.mods, q.ids, &q.count, 64, take);
  EXPECT_EQ(taken, "ac");
  EXPECT_EQ(q.count, 3);  // widget 2's key still waits
  taken.clear();
  BTN_take_keys(2, q.chars, q.vkeys, q.mods, q.ids, &q.count, 64, take);
  EXPECT_EQ(taken, "b");
  EXPECT_EQ(q.count, 3);  // its slot was in use when this pass began
  BTN_take_keys(2, q.chars, q.vkeys, q.mods, q.ids, &q.count, 64, take);
  EXPECT_EQ(taken, "b");
  EXPECT_EQ(q.count, 0);
  focus_id = 3;
  ASSERT_EQ(BTN_dispatch_to_focus('d', 'd' - 32, down), 1);
  EXPECT_EQ(q.chars[0], 'd');  // the next key goes to the first slot again
}

TEST_F(FocusTest, RegisteringAndTheSmallHelpers) {
  BTN_begin_focus_ring();
  EXPECT_EQ(BTN_no_focus_yet(), 1);
  EXPECT_EQ(q.reg(5, 0x3F4), 0);
  EXPECT_EQ(q.reg(6, 0x3F4, 1), 1);
  EXPECT_EQ(q.reg(6, 0x3F4), 1);  // the same position shares the focus
  EXPECT_EQ(BTN_no_focus_yet(), 0);
  BTN_unfocus_any();
  EXPECT_EQ(focus_id, 0);
  BTN_focus_any();
  EXPECT_EQ(focus_id, 5);
  BTN_begin_focus_ring();
  BTN_focus_any();
  EXPECT_EQ(focus_id, 0);
  BTN_window_has_focus();
  EXPECT_EQ(BTN_no_focus_yet(), 0);
  BTN_begin_focus_ring();
  EXPECT_EQ(wind_focus, 0);
  EXPECT_FLOAT_EQ(io_dx, 290);
  EXPECT_FLOAT_EQ(io_dy, 220);
}

}  // namespace
