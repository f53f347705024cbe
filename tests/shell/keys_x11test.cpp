// Real X input and the real X clipboard: xdotool types into an SDL window, and xclip reads and
// writes the clipboard the program uses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window.h"
#include "shell/clip_types.h"
#include "shell/keys.h"
#include "support/temp_dir.h"
#include "support/test_servers.h"

namespace {
struct seen_key {
  int ch, vkey, flags;
};
std::vector<seen_key> seen;
int take_all(int ch, int vkey, int flags) {
  seen.push_back({ch, vkey, flags});
  return 1;
}

// Pumps the window's events until done() holds or a generous bound passes.
bool pump_until(const std::function<bool()>& done, int seconds = 20) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < give_up) {
    PLAT_keyboard_drain_events();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class KeysX11Test : public ::testing::Test {
 protected:
  void* win = nullptr;
  std::string title;
  TempDir dir{"keys-x11"};
  std::vector<std::string> pids;  // background helpers to stop

  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
    ASSERT_EQ(PLAT_video_init(), 0) << PLAT_window_error();
    win = PLAT_window_create(50, 50, 320, 200, 1, 0);
    ASSERT_NE(win, nullptr) << PLAT_window_error();
    title = "velorn-keys-" + std::to_string(getpid());
    PLAT_window_set_title(win, title);
    PLAT_keyboard_start_text();
    keys_focus_hook = take_all;
    seen.clear();
  }
  void TearDown() override {
    for (const std::string& pid : pids) run_command("kill " + pid + " 2>/dev/null");
    keys_focus_hook = nullptr;
    if (win) PLAT_window_destroy(win);
  }
  // Starts a shell command in the background; its PID is stopped at the end of the test.
  // Its error output goes to <tag>.err in the test's folder.
  void background(const std::string& cmd, const std::string& tag) {
    const std::string pidfile = dir / (tag + ".pid");
    ASSERT_EQ(run_command("(" + cmd + ") >/dev/null 2>'" + (dir / (tag + ".err")) + "' & echo $! > '" +
                          pidfile + "'"),
              0);
    std::string pid = read_text_file(pidfile);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    pids.push_back(pid);
  }
  // The clipboard as another X program sees it, read while this window serves the request.
  std::string xclip_read(const std::string& tag) {
    const std::string out = dir / (tag + ".out"), done = dir / (tag + ".done");
    background("xclip -selection clipboard -o > '" + out + "'; touch '" + done + "'", tag);
    EXPECT_TRUE(pump_until([&] { return access(done.c_str(), F_OK) == 0; }));
    return read_text_file(out);
  }
};

TEST_F(KeysX11Test, TypedKeysArriveTranslated) {
  // Type into the window: shift+1, a, Return, ctrl+c, Delete, Left and keypad 1 (as End, with
  // num lock off). The events go to the window itself, so windows of tests running beside this
  // one cannot take the keyboard from it.
  pump_until([] { return true; });  // the window's first events (it is mapped by now)
  auto downs = [] {
    int n = 0;
    for (const seen_key& k : seen) n += (k.flags & vnlm_DownFlag) ? 1 : 0;
    return n;
  };
  // A busy display (the other x11 tests run beside this one) may lose a burst of synthetic
  // events; the whole sequence is then typed again, at most three times.
  bool arrived = false;
  for (int attempt = 0; attempt < 3 && !arrived; ++attempt) {
    seen.clear();
    const std::string tag = "type" + std::to_string(attempt);
    background("W=$(xdotool search --sync --onlyvisible --name '^" + title + "$' | head -1) && "
               "xdotool key --window $W --delay 40 shift+1 a Return ctrl+c Delete Left KP_End",
               tag);
    arrived = pump_until([&] { return downs() >= 7; }, 10);
    if (!arrived) std::fprintf(stderr, "typing attempt %d: %d key-downs; xdotool said: %s\n",
                               attempt, downs(), read_text_file(dir / (tag + ".err")).c_str());
  }
  ASSERT_TRUE(arrived);
  pump_until([&] { return seen.size() >= 14; }, 2);  // the last key-ups
  std::vector<seen_key> d, u;
  for (const seen_key& k : seen) ((k.flags & vnlm_DownFlag) ? d : u).push_back(k);
  const seen_key want[] = {{'!', 49, 9},    {'a', 65, 8},  {13, 13, 8}, {'c', 67, 12},
                           {0x7F, 46, 8},   {28, 37, 8},   {'1', 97, 8}};
  ASSERT_EQ(d.size(), 7u);
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].ch, want[i].ch) << i;
    EXPECT_EQ(d[i].vkey, want[i].vkey) << i;
    EXPECT_EQ(d[i].flags, want[i].flags) << i;
  }
  // The release of "1" carries the character of its press while shift is still down, else the
  // key's own (xdotool may let shift go first).
  ASSERT_FALSE(u.empty());
  EXPECT_EQ(u[0].vkey, 49);
  EXPECT_EQ(u[0].flags & vnlm_UpFlag, vnlm_UpFlag);
  EXPECT_EQ(u[0].ch, (u[0].flags & vnlm_ShiftFlag) ? '!' : '1');
}

TEST_F(KeysX11Test, ClipboardRoundTripsThroughX) {
  // Ours to another program.
  const std::string text = "velorn \xE2\x9C\x93 clip";
  ASSERT_TRUE(UTL_SetTextToClipboard(text));
  EXPECT_EQ(xclip_read("out1"), text);

  // A zero byte: other programs see the text up to it, this program pastes it whole.
  const std::string with_zero("left\0right", 10);
  ASSERT_TRUE(UTL_SetTextToClipboard(with_zero));
  std::string back;
  ASSERT_TRUE(UTL_GetTextFromClipboard(back));
  EXPECT_EQ(back, with_zero);
  EXPECT_EQ(xclip_read("out2"), "left");

  // Private data stays while the clipboard is ours...
  const int priv = UTL_RegisterPrivateClipType("x11-private");
  const std::string t = "t", p = "private";
  const int types[2] = {0, priv};
  const int sizes[2] = {1, int(p.size())};
  const void* data[2] = {t.data(), p.data()};
  ASSERT_TRUE(UTL_Clipboard_SetData(2, types, sizes, data));
  EXPECT_TRUE(UTL_Clipboard_HasClipType(priv));

  // ...and goes once another program takes the clipboard; its text pastes here.
  const std::string input = dir / "in.txt";
  write_text_file(input, "from another program");
  background("xclip -selection clipboard -i -quiet '" + input + "'", "in");
  ASSERT_TRUE(pump_until([&] {
    std::string now;
    return UTL_GetTextFromClipboard(now) && now == "from another program";
  }));
  EXPECT_FALSE(UTL_Clipboard_HasClipType(priv));
  std::vector<int> present;
  UTL_Clipboard_GetTypes(present);
  EXPECT_EQ(present, std::vector<int>{0});
}
}  // namespace
