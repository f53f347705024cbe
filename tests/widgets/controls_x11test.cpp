// Sliders, the list with search and the open/save browser driven by real X input: xdotool moves,
// presses and types into the program's window while the shell's own event pass runs. Each case
// runs as a child on a private Xvfb screen, so no other test's window can take the pointer or
// the keyboard. Screenshots go to widget_screens/ in the build folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gl/background.h"
#include "platform/desktop.h"
#include "platform/window.h"
#include "runtime/cmnd.h"
#include "runtime/mnw.h"
#include "runtime/xtim.h"
#include "shell/cons.h"
#include "shell/event_pass.h"
#include "shell/keys.h"
#include "shell/mbar.h"
#include "support/private_screen.h"
#include "support/temp_dir.h"
#include "x11_rig.h"

namespace {



std::string screens_dir() {
  const std::string dir = std::string(VELORN_BINARY_DIR) + "/widget_screens";
  run_command("mkdir -p '" + dir + "'");
  return dir;
}

// The window under xdotool: started once per child, found by a title of its own; its content's
// top left corner on the screen.
std::string window;
int window_left = 0, window_top = 0;
void start_window() {
  ASSERT_TRUE(widget_gl_start(1024, 768));
  const std::string title = "velorn-controls-" + std::to_string(getpid());
  PLAT_window_set_title(cons.win[0], title);
  std::string out;
  run_command("xdotool search --sync --name '^" + title + "$' | head -n 1", &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  ASSERT_FALSE(out.empty());
  window = out;
  PLAT_window_get_content(cons.win[0], &window_left, &window_top, nullptr, nullptr);
  wins.start_win(0);
}

// A pointer move to view point (x, y), in screen pixels: the shell reads the pointer from the
// server's global state, which follows real (XTEST) motion but not a warp into a window.
std::string move_to(float x, float y) {
  const int px = window_left + int(wins.org_x + x);
  const int py = window_top + int(wins.y_res_now - (wins.org_y + y));
  return "xdotool mousemove " + std::to_string(px) + " " + std::to_string(py);
}
// Passes of the shell until done() holds (checked after each pass) or the time is up.
bool run_until(const std::function<bool()>& done, double seconds = 15) {
  WallClock clock(seconds);
  while (clock.running()) {
    RUVIDI_event_proc();
    if (done()) return true;
  }
  return false;
}

// ---------------------------------------------------------------- sliders and the list

std::vector<std::string> planes = {
    "Aerobat",   "Baron 58",    "Beaver",   "Bell 206",   "Bonanza",    "Caravan",   "Cessna 172",
    "Cherokee",  "Citation",    "Cub",      "Dash 8",     "Decathlon",  "Extra 300", "Glider",
    "Goose",     "Husky",       "Jetranger", "King Air",  "Kitfox",     "Lancair",   "Mooney",
    "Navajo",    "Otter",       "Pilatus",  "Pitts",      "Seneca",     "Skyhawk",   "Stinson",
    "Super Cub", "Tiger Moth",  "Tomahawk", "Twin Otter", "Warrior",    "Yak 52",    "Zlin"};
int list_centre = 10, list_selection = 10, list_double_clicks = 0;
int slider_value = 0, slider_grab = 0;
std::string shot;  // when set, the next drawn frame is saved there

void controls_update() {
  OGL_plot_back_col();
  BTN_fillwin(1, 24);
  list_double_clicks +=
      BTN_list_and_search(0, 40, 450, 0, 0, &list_centre, &list_selection, 0,
                          int(planes.size()) - 1, nullptr, "", BTN_name_from_vector, &planes,
                          nullptr, nullptr, nullptr, nullptr);
  slider_grab = BTN_vert_slider(1, 450, 300, 600, 0, 100, &slider_value);
  OGL_string(52, 480, 450, "value " + std::to_string(slider_value), 9999, 0, 0);
  if (!shot.empty()) {
    widget_save_screen(shot);
    shot.clear();
  }
}

// Sends X input now: its events wait in the window's queue for the next passes.
void send(const std::string& commands) { run_command(commands); }
// Passes until the shell has taken the pointer at view point (x, y).
bool pointer_at(float x, float y) {
  return run_until([&] { return std::fabs(mnw.mouse_x - x) < 1.5f && std::fabs(mnw.mouse_y - y) < 1.5f; });
}
// Passes until the double-click time since the last press has run out, so that the next press
// stands alone (the shell pairs any two presses that come close enough in time).
void let_last_press_expire() {
  const float quiet_from = mnw.press_time + PLAT_double_click_seconds() + 0.1f;
  run_until([&] { return xtim.real_time > quiet_from; });
}

TEST(ControlsChild, DragScrollAndTypeAhead) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  start_window();
  APP_update_hook = controls_update;
  // Key presses the shell took, from the interface report.
  WidgetDriver report(window);
  const auto keys_taken = [&] { return report.ui().state().keys; };
  ASSERT_TRUE(run_until([&] { return report.ui().state().valid; }, 30));

  // Drag the knob (value 0: at the top, y 590) down past the bottom end of its run; each step
  // is sent once the shell has taken the one before.
  send(move_to(450, 590));
  ASSERT_TRUE(pointer_at(450, 590));
  send("xdotool mousedown 1");
  EXPECT_TRUE(run_until([] { return slider_grab == 1; }));
  for (const auto& p : {std::pair<float, float>{452, 480}, {455, 400}, {470, 280}}) {
    send(move_to(p.first, p.second));
    EXPECT_TRUE(pointer_at(p.first, p.second));
  }
  send("xdotool mouseup 1");
  EXPECT_TRUE(run_until([] { return slider_value == 100 && slider_grab == 0; }))
      << "value " << slider_value;

  // Three wheel steps toward the user over the list show later items, one row each.
  send(move_to(150, 450));
  ASSERT_TRUE(pointer_at(150, 450));
  for (int step = 1; step <= 3; ++step) {
    send("xdotool click 5");
    EXPECT_TRUE(run_until([&] { return list_centre == 10 + step; })) << "centre " << list_centre;
  }

  // A click on the middle row selects it and focuses the list; typing searches the names.
  let_last_press_expire();
  send("xdotool mousedown 1");
  ASSERT_TRUE(run_until([] { return mnw.button_held == 1; }));
  send("xdotool mouseup 1");
  ASSERT_TRUE(run_until([] { return mnw.button_held == 0; }));
  const long keys_before = keys_taken();
  send("xdotool key --window " + window + " k i");
  EXPECT_TRUE(run_until([&] { return keys_taken() >= keys_before + 2 && list_selection == 17; }))
      << "selection " << list_selection;
  EXPECT_EQ(planes[size_t(list_selection)], "King Air");
  // Down moves on from the found row.
  send("xdotool key --window " + window + " Down Down");
  EXPECT_TRUE(run_until([] { return list_selection == 19; })) << "selection " << list_selection;
  // A double click reports itself once, on the row it hit: two rows below the middle one. Its
  // two presses come 120 ms apart: within the shell's double-click time, which is under test.
  ASSERT_EQ(list_double_clicks, 0);
  let_last_press_expire();
  send(move_to(150, 430));
  ASSERT_TRUE(pointer_at(150, 430));
  send("xdotool click --repeat 2 --delay 120 1");
  EXPECT_TRUE(run_until([] { return list_double_clicks > 0; }, 60));
  // The second release taken, and a few passes more: no second report.
  EXPECT_TRUE(run_until([] { return mnw.button_held == 0; }));
  for (int i = 0; i < 10; ++i) RUVIDI_event_proc();
  EXPECT_EQ(list_double_clicks, 1);
  EXPECT_EQ(list_selection, list_centre + 2);
  shot = screens_dir() + "/x11_controls.png";
  run_until([] { return shot.empty(); }, 5);
  APP_update_hook = nullptr;
}

// ---------------------------------------------------------------- the browser

struct Browser {
  BTN_opensave_state s;
  std::string path = "untouched";
  int result = -1;
  WidgetDriver driver{window};  // the interface report, which says what input the shell took
  // Begins the browser and runs its passes until the report shows it.
  void begin(int form, int type, const std::string& start) {
    BTN_opensave_begin(&s, form, type, start);
    result = -1;
    run_until([&] { return driver.ui().state().view == form; }, 30);
  }
  // One pass of the browser and the shell, as BTN_opensave runs them; `shot` saves the frame.
  bool step(const std::string& shot_to = "") {
    if (result >= 0) return true;
    result = BTN_opensave_pass(&s, &path);
    if (result >= 0) return true;
    if (!shot_to.empty()) widget_save_screen(shot_to);
    RUVIDI_event_proc();
    return false;
  }
  bool run_until(const std::function<bool()>& done, double seconds = 15) {
    WallClock clock(seconds);
    while (clock.running()) {
      step();
      if (done()) return true;
    }
    return false;
  }
  // Passes until the double-click time since the last press has run out, so that the next
  // click stands alone (the shell pairs any two presses that come close enough in time).
  void let_last_press_expire() {
    const float quiet_from = mnw.press_time + PLAT_double_click_seconds() + 0.3f;
    run_until([&] { return xtim.real_time > quiet_from; }, 10);
  }
  // Runs `steps` on a driver thread (clicks by label) with the browser's passes running
  // meanwhile; the passes go on after the browser returned until the steps have ended.
  bool drive(std::function<bool(UiDriver&)> steps) {
    let_last_press_expire();
    driver.start(std::move(steps));
    WallClock clock(120);
    while (!driver.done() && clock.running()) {
      if (result < 0)
        step();
      else
        RUVIDI_event_proc();
    }
    const bool ok = driver.finish();
    if (!ok) ADD_FAILURE() << driver.error();
    return ok;
  }
  // Clicks the browser's button `label` (Open, Save, Cancel) by the interface report.
  bool click(const std::string& label) {
    return drive([&](UiDriver& ui) { return ui.click(label); }) && result >= 0;
  }
  // Sends the X input made by `input` and runs passes until done() holds and the shell has taken
  // all of it: `presses` mouse presses with their releases, and `keys` key presses, as the report
  // counts them. It is sent again only while the report shows it did not all arrive (a display
  // that lost an event), or arrived and done() never came (a press the control did not take).
  bool send_until(const std::function<std::string()>& input, int presses, int keys,
                  const std::function<bool()>& done) {
    UiDriver& ui = driver.ui();
    if (!run_until([&] { return ui.state().valid; }, 30)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (presses) let_last_press_expire();
      const UiState before = ui.state();
      run_command(input());
      const auto arrived = [&] {
        const UiState now = ui.state();
        return now.presses >= before.presses + presses &&
               now.releases >= before.releases + presses && now.keys >= before.keys + keys;
      };
      // The X server queues the input for the shell's next passes: it never arrived when the
      // counts stand still for long, and missed what it was meant for when done() does not
      // follow it.
      if (!run_until(arrived, 15)) continue;
      if (run_until(done, 5)) return true;
    }
    ADD_FAILURE() << "the input did not land; last report: " << ui.state().summary();
    return false;
  }
  // Presses the list's row `item` once, or twice for a double click, and runs passes until
  // done() holds. A double click's presses come 120 ms apart: within the shell's double-click
  // time, whose pairing of them is what opens the row.
  bool press_row(int item, int clicks, const std::function<bool()>& done) {
    return send_until(
        [&] {
          // The list at (10, 180) shows item centre + i at y 180 - 10 i.
          return "xdotool mousemove --window " + window + " " +
                 widget_px(80, 180.0f - 10 * float(item - s.centre)) + " click --repeat " +
                 std::to_string(clicks) + " --delay 120 1";
        },
        clicks, 0, done);
  }
  // Types the keys `names` (xdotool's names) and runs passes until done() holds; `before`
  // undoes what a partly arrived attempt typed.
  bool type_until(const std::string& names, const std::function<bool()>& done,
                  const std::function<void()>& before = [] {}) {
    int count = 0;
    std::istringstream in(names);
    for (std::string k; in >> k;) ++count;
    return send_until(
        [&] {
          before();
          return "xdotool key --window " + window + " --delay 80 " + names;
        },
        0, count, done);
  }
};

TEST(ControlsChild, BrowserOnARealFolderTree) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  start_window();
  TempDir dir{"browser-x11"};
  const std::string root = dir.path + "/";
  for (const char* f : {"alpha", "beta", "my-plane"}) mkdir((root + f).c_str(), 0755);
  for (const char* f : {"beta/inner.acf", "gamma.acf", "delta.acf", "readme.txt"})
    std::ofstream(root + f) << "plane";

  // Open: start in beta/, Delete goes up to the tree's root, Return picks the item in the
  // middle of the list (alpha, beta, delta.acf, gamma.acf, my-plane: delta.acf).
  Browser b;
  b.begin(998, 3, root + "beta/inner.acf");
  ASSERT_EQ(b.s.folder, root + "beta/");
  ASSERT_TRUE(b.type_until("Delete", [&] { return b.s.folder == root; })) << b.s.folder;
  ASSERT_EQ(b.s.names, (std::vector<std::string>{"alpha", "beta", "delta.acf", "gamma.acf",
                                                 "my-plane"}));
  b.step(screens_dir() + "/x11_browser_open.png");
  ASSERT_TRUE(b.type_until("Return", [&] { return b.result >= 0; }));
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(b.path, root + "delta.acf");
  EXPECT_EQ(wins.win_now, 0);

  // Save: the name field has the keyboard; Return saves with the type's suffix, and nothing is
  // written to disk.
  Browser save;
  save.begin(999, 3, root + "delta.acf");
  ASSERT_TRUE(save.type_until("t r a i n e r period a c f",
                              [&] { return save.s.name == "trainer.acf"; },
                              [&] { save.s.name.clear(); }))
      << save.s.name;
  save.step(screens_dir() + "/x11_browser_save.png");
  ASSERT_TRUE(save.type_until("Return", [&] { return save.result >= 0; }));
  EXPECT_EQ(save.result, 1);
  EXPECT_EQ(save.path, root + "trainer.ACF");
  struct stat st;
  EXPECT_NE(stat((root + "trainer.ACF").c_str(), &st), 0);

  // Escape leaves without a path.
  Browser esc;
  esc.begin(998, 3, root + "x");
  ASSERT_TRUE(esc.type_until("Escape", [&] { return esc.result >= 0; }));
  EXPECT_EQ(esc.result, 0);
  EXPECT_EQ(esc.path, "untouched");
}

// The window as the X server shows it (menus and all), taken from the screen.
void grab_window(const std::string& path) {
  run_command("import -window " + window + " '" + path + "'");
}

// The folder pop-up's entry `i`: what its row and, while chosen, the closed pop-up show.
std::string staircase_entry(const BTN_staircase& stairs, int i) {
  std::vector<std::string> entries;
  EXPECT_TRUE(BTN_textlist_entries(stairs.choices, '-', &entries));
  return i >= 0 && size_t(i) < entries.size() ? entries[size_t(i)] : std::string();
}

TEST(ControlsChild, BrowserByMouse) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  start_window();
  TempDir dir{"browser-mouse"};
  const std::string root = dir.path + "/";
  for (const char* f : {"alpha", "beta", "my-plane"}) mkdir((root + f).c_str(), 0755);
  for (const char* f : {"beta/inner.acf", "beta/outer.acf", "gamma.acf", "delta.acf"})
    std::ofstream(root + f) << "plane";

  // The tree's root lists alpha, beta, delta.acf, gamma.acf, my-plane with delta.acf (2) in the
  // middle row.
  Browser b;
  b.begin(998, 3, root + "x");
  ASSERT_EQ(b.s.selection, 2);

  // One click selects a row; a double click on another enters that folder.
  ASSERT_TRUE(b.press_row(0, 1, [&] { return b.s.selection == 0; })) << b.s.selection;
  EXPECT_EQ(b.s.folder, root);
  ASSERT_TRUE(b.press_row(1, 2, [&] { return b.s.folder == root + "beta/"; })) << b.s.folder;
  EXPECT_EQ(b.s.names, (std::vector<std::string>{"inner.acf", "outer.acf"}));
  EXPECT_EQ(b.s.selection, 1);

  // The folder pop-up climbs back to the tree's root: open it (it shows the folder's name),
  // pick the root's entry.
  const BTN_staircase stairs = BTN_opensave_staircase(b.s.folder);
  const int root_entry = BTN_opensave_level(stairs, root, -1);
  ASSERT_GT(root_entry, 0);
  const std::string here = staircase_entry(stairs, BTN_opensave_level(stairs, b.s.folder, -1));
  const std::string root_name = staircase_entry(stairs, root_entry);
  ASSERT_EQ(here, "beta");
  ASSERT_NE(root_name, here);
  const double pair_time = PLAT_double_click_seconds();
  ASSERT_TRUE(b.drive([&](UiDriver& ui) {
    if (!ui.click(here)) return false;
    // The open pop-up's rows are in the report, and on the screen.
    if (!ui.wait_for([&](const UiState& st) { return st.find(root_name, "button") != nullptr; }))
      return false;
    grab_window(screens_dir() + "/x11_browser_popup.png");
    ui.let_press_expire(pair_time);
    return ui.click(root_name);
  }));
  EXPECT_EQ(b.s.folder, root);
  EXPECT_EQ(mbar.open_menu, -1);

  // Back into beta/ and pick outer.acf with the Open button.
  ASSERT_TRUE(b.press_row(1, 2, [&] { return b.s.folder == root + "beta/"; })) << b.s.folder;
  ASSERT_TRUE(b.press_row(1, 1, [&] { return b.s.selection == 1; })) << b.s.selection;
  b.step(screens_dir() + "/x11_browser_mouse_open.png");
  ASSERT_TRUE(b.click("Open"));
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(b.path, root + "beta/outer.acf");
  EXPECT_EQ(wins.win_now, 0);

  // Save: type the name, double-click the folder to save into, click Save.
  Browser save;
  save.begin(999, 3, root + "delta.acf");
  ASSERT_TRUE(save.type_until("t r a i n e r", [&] { return save.s.name == "trainer"; },
                              [&] { save.s.name.clear(); }))
      << save.s.name;
  ASSERT_TRUE(save.press_row(1, 2, [&] { return save.s.folder == root + "beta/"; }))
      << save.s.folder;
  save.step(screens_dir() + "/x11_browser_mouse_save.png");
  ASSERT_TRUE(save.click("Save"));
  EXPECT_EQ(save.result, 1);
  EXPECT_EQ(save.path, root + "beta/trainer.ACF");
  struct stat st;
  EXPECT_NE(stat((root + "beta/trainer.ACF").c_str(), &st), 0);

  // Cancel leaves the path alone, after a click on a file in the list.
  Browser cancel;
  cancel.begin(998, 3, root + "x");
  ASSERT_TRUE(cancel.press_row(3, 1, [&] { return cancel.s.selection == 3; }));
  ASSERT_TRUE(cancel.click("Cancel"));
  EXPECT_EQ(cancel.result, 0);
  EXPECT_EQ(cancel.path, "untouched");
  EXPECT_EQ(wins.win_now, 0);
}

// ---------------------------------------------------------------- the key editor's command picker

bool picker_drawn = false;
bool group_chosen[3] = {false, false, false};
void key_editor_update() {
  OGL_plot_back_col();
  ::keys.keys_wind(0);
  // The picker's folder button (blue) stands at (573, 733) only while a binding is selected.
  unsigned char rgb[3];
  widget_read_pixel(int(wins.org_x) + 573, int(wins.org_y) + 733, rgb);
  picker_drawn = rgb[2] > rgb[0] + 60;
  // The group radios (none/, operation/, general/): which ones are drawn chosen (the blue ring
  // left of the white dot).
  for (int g = 0; g < 3; ++g) {
    widget_read_pixel(int(wins.org_x + wx1) + 13, int(wins.org_y) + 688 - 15 * g + 3, rgb);
    group_chosen[g] = rgb[2] > rgb[0] + 60;
  }
  if (!shot.empty()) {
    widget_save_screen(shot);
    shot.clear();
  }
}

TEST(ControlsChild, KeyEditorCommandPicker) {
  if (!on_private_screen()) GTEST_SKIP() << "runs as a child only";
  start_window();
  ::keys.keys_io(0);
  const int left = cmnd.get_cmnd_by_name("sim/general/left");
  const int screenshot = cmnd.get_cmnd_by_name("sim/operation/screenshot");
  ASSERT_NE(left, screenshot);
  ASSERT_EQ(::keys.bindings[2].cmnd_id, left);  // the third row: the Left key
  APP_update_hook = key_editor_update;
  run_until([] { return false; }, 0.5);

  // The Open view's origin, for positions inside the browser.
  wins.start_win(998);
  const float open_x = wins.org_x, open_y = wins.org_y;
  wins.start_win(0);
  const int win_h = wins.y_res_now;
  const int picker_x = int(wins.org_x) + 573, picker_y = win_h - (int(wins.org_y) + 733);
  const int list_x = int(open_x) + 150, list_y = win_h - (int(open_y) + 180);
  // The third row's label: the Left key, as the editor writes it.
  const key_binding& left_row = ::keys.bindings[2];
  const std::string mods = ::keys.flag_to_str(left_row.flags);
  const std::string row = (mods == "<none>" ? std::string() : mods + " ") +
                          ::keys.vkey_to_str(left_row.vkey);

  // Select the binding; the picker's folder button (which has no label: it is a picture) opens
  // the browser in the binding's group, sim/general/. Delete climbs to sim/; a click gives the
  // list the keys, "op" finds the operation group, Return enters it, "scr" finds the screenshot
  // command and Open picks it. The browser is modal: this frame loop waits inside it until it
  // returns.
  WidgetDriver d(window);
  const auto typed = [](UiDriver& ui, const std::string& names, long count) {
    const long before = ui.state().keys;
    run_command("xdotool key --window " + window + " " + names);
    return ui.wait_for([&](const UiState& s) { return s.keys >= before + count; });
  };
  bool general_before = false;  // written by the driver, read after it ended
  d.start([&](UiDriver& ui) {
    if (!ui.click(row)) return false;
    // The selected binding's group is the chosen one among the group radios.
    for (const UiControl& c : ui.state().controls)
      if (c.kind == "radio" && c.label.rfind("general", 0) == 0) general_before = c.value == 1;
    // Each press below must stand alone: paired with the one before it, the press on the list
    // would be a double click that enters the middle row's group (or picks its command) and the
    // typed keys would then miss.
    const double pair_time = PLAT_double_click_seconds();
    ui.let_press_expire(pair_time);
    const long presses = ui.state().presses;
    ui.press(picker_x, picker_y);
    if (!ui.wait_view(998)) return false;
    if (!typed(ui, "Delete", 1)) return false;
    // A row of the list (no label) takes the keys.
    ui.let_press_expire(pair_time);
    ui.press(list_x, list_y);
    if (!ui.wait_for([&](const UiState& s) { return s.presses >= presses + 2; })) return false;
    if (!typed(ui, "o p", 2) || !typed(ui, "Return", 1)) return false;
    // The type-ahead search starts anew after a pause of a second without keys: its own timing,
    // which the next search needs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (!typed(ui, "s c r", 3)) return false;
    run_command("import -window " + window + " '" + screens_dir() + "/x11_key_picker_browser.png'");
    return ui.click("Open");
  });
  run_until([&] { return d.done(); }, 120);
  if (!d.done()) {
    // Lost input leaves the modal browser open: Escape ends it, so that the test can report.
    run_command("xdotool key --window " + window + " Escape");
    run_until([&] { return d.done(); }, 60);
  }
  EXPECT_TRUE(d.finish()) << d.error();
  run_until([] { return false; }, 0.5);
  const bool picked = ::keys.bindings[2].cmnd_id == screenshot;
  EXPECT_TRUE(picked) << "command " << ::keys.bindings[2].cmnd_id;
  EXPECT_EQ(wins.win_now, 0);
  // The editor shows the binding's new command and its group.
  run_until([] { return false; }, 0.5);
  shot = screens_dir() + "/x11_key_picker.png";
  run_until([] { return shot.empty(); }, 5);
  EXPECT_EQ(::keys.bindings[2].cmnd_id, screenshot);
  // The group lists follow the pick: operation/ is the chosen group now, general/ no longer.
  EXPECT_TRUE(general_before);
  EXPECT_FALSE(group_chosen[0]);
  EXPECT_TRUE(group_chosen[1]);
  EXPECT_FALSE(group_chosen[2]);
  APP_update_hook = nullptr;
}

// ---------------------------------------------------------------- the parents

// Each child case on a screen of its own.
class Controls : public ::testing::TestWithParam<const char*> {};

TEST_P(Controls, OnAPrivateScreen) {
  if (on_private_screen()) GTEST_SKIP() << "the parent only";
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display (Xvfb)";
  std::string out;
  const int rc = run_on_private_screen("1280x1024x24", std::string("ControlsChild.") + GetParam(),
                                       &out);
  EXPECT_EQ(rc, 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Child, Controls,
                         ::testing::Values("DragScrollAndTypeAhead", "BrowserOnARealFolderTree",
                                           "BrowserByMouse", "KeyEditorCommandPicker"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return std::string(i.param);
                         });

}  // namespace
