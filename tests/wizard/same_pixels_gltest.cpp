// Every screen the program draws, in the six languages, against the frames listed in
// tests/wizard/same_pixels.txt: the wizard's screens of the web, demo and disc flows, the two engine
// questions, the alert and the save-changes question, and the widget gallery. Drawing may get
// cheaper, never different: each frame must match its file byte for byte.
//
// A frame that differs is written to build/same_pixels/<name>.png. VELORN_WRITE_GOLDEN=1
// rewrites the list instead (only ever from drawing code whose output is known to be right).
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "support/gallery.h"
#include "language_screens.h"
#include "engine/choose.h"
#include "engine/stops.h"
#include "golden_png.h"
#include "runtime/xtim.h"
#include "shell/alert.h"
#include "shell/app.h"
#include "wizard/demo.h"
#include "wizard/disc_flow.h"
#include "wizard/disc_menu.h"
#include "wizard/disc_switch.h"
#include "wizard/eula.h"
#include "wizard/registry.h"
#include "wizard/repair.h"
#include "wizard/scenery.h"
#include "wizard/text_format.h"
#include "wizard/wizard.h"

namespace {

// Paths show on several screens: they are given under one fixed name (a link to this run's
// folder), held under a lock so that two runs on one machine take turns.
const char* const kFixedRoot = "/tmp/velorn-same-pixels";

struct SamePixels : LanguageScreens {
  int lock_fd = -1;
  std::string golden_file, out_dir;
  bool write = false;
  std::vector<std::string> differing;

  void SetUp() override {
    lock_fd = open((std::string(kFixedRoot) + ".lock").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(lock_fd, 0);
    ASSERT_EQ(flock(lock_fd, LOCK_EX), 0);
    DiscFixture::SetUp();
    unlink(kFixedRoot);
    ASSERT_EQ(symlink(tmp.path.c_str(), kFixedRoot), 0);
    const std::string root = kFixedRoot;
    disc = root + "/mnt/VELORN10";
    temp_path = root + "/tmp/";
    start_screens(root);
    if (HasFatalFailure()) return;
    disk_space_source = [](const std::string&, uint64_t* total, uint64_t* free_bytes) {
      *total = 500ull << 30;
      *free_bytes = 123ull << 30;
      return 0;
    };
    golden_file = std::string(VELORN_SOURCE_DIR) + "/tests/wizard/same_pixels.txt";
    out_dir = std::string(VELORN_BINARY_DIR) + "/same_pixels";
    std::filesystem::create_directories(out_dir);
    const char* w = getenv("VELORN_WRITE_GOLDEN");
    write = w && std::string(w) == "1";
    if (!write) ASSERT_TRUE(golden_read_list(golden_file, &golden)) << golden_file;
  }
  void TearDown() override {
    stop_screens();
    disk_space_source = nullptr;
    app_done = 0;
    ogl_inited = 0;
    DiscFixture::TearDown();
    unlink(kFixedRoot);
    if (lock_fd >= 0) close(lock_fd);
  }

  // The mouse away from every control, the clock at a fixed time: nothing lights up or blinks.
  static void still() {
    mnw.mouse_x = -1000;
    mnw.mouse_y = -1000;
    mnw.mouse_active_time = 0;
    mnw.button_held = 0;
    xtim.real_time = 100;
    // The pulsing colours of lit controls follow the clock: held at their peak.
    colr.col_assign(93, 1, 1, 1);
    colr.col_assign(94, 1, 0.5f, 0);
    colr.col_assign(95, 1, 0.3f, 0.3f);
    colr.col_assign(96, 0.3f, 0.3f, 1);
    colr.col_assign(97, 0.2f, 0.8f, 0.2f);
    colr.col_assign(98, 0.7f, 0.7f, 0.2f);
    colr.blink = 1;
  }

  // Two frames of a wizard screen (its first and a later one) into the back buffer, as the
  // program draws them; a screen that moves on at once is left after its first frame.
  void draw(wizard_func screen) {
    g_wizard = screen;
    for (int i = 0; i < 2 && g_wizard == screen; ++i) {
      wins.start_win(0);
      BTN_begin_focus_ring();
      still();
      APP_update();
    }
  }

  // The back buffer against its line in the golden list: its size and the MD5 digest of its
  // RGB bytes, which stands for the frame byte for byte at a fraction of the size of keeping
  // 150 pictures. A frame that differs is written out as a picture for looking at.
  std::map<std::string, std::string> golden;  // name -> "width x height digest"
  std::vector<std::pair<std::string, std::string>> drawn;

  void check(const std::string& code, const std::string& screen) {
    const std::string name = code + "-" + screen;
    golden_image now;
    ASSERT_TRUE(golden_read_back(&now));
    const std::string sum = golden_summary(now);
    drawn.emplace_back(name, sum);
    if (write) return;
    auto it = golden.find(name);
    if (it == golden.end() || it->second != sum) {
      golden_write_png(out_dir + "/" + name + ".png", now);
      differing.push_back(name + (it == golden.end() ? " (not in the list)" : ""));
    }
  }

  // Queues one key press for the next event pass.
  static void press(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(cons.win[0]));
    SDL_PushEvent(&e);
  }
};

TEST_F(SamePixels, EveryScreenInEveryLanguageIsDrawnAsBefore) {
  static const char* const codes[6] = {"en", "fr", "de", "ru", "it", "es"};
  // An installed copy, registered, so that the disc menu offers its choices; the screens name
  // it by the fixed path.
  make_copy();
  copy = std::string(kFixedRoot) + "/copy/";
  dest_dir_path = copy;
  all_vsystems = {copy};
  register_new_velorn();
  UTIL_scan_dvd();
  ASSERT_EQ(stg.dir_state, 3);

  struct shot {
    const char* name;
    wizard_func screen;
    int errors;  // num_install_errors while it is drawn
    int copies;  // registered copies listed (1 or 2)
  };
  static const shot shots[] = {
      {"web-welcome", net_start, 0, 1},
      {"web-destination", net_pick_dest, 0, 2},
      {"web-finish", net_done, 0, 1},
      {"demo-welcome", demo_start, 0, 1},
      {"demo-license", see_eula, 0, 1},
      {"demo-destination", demo_pick_dest, 0, 1},
      {"demo-finish", demo_done, 0, 1},
      {"disc-menu", dvd_start, 0, 1},
      {"disc-destination", dvd_pick_install, 0, 1},
      {"disc-scenery", dvd_scenery_install, 0, 1},
      {"disc-switch", dvd_switch_disk_install, 0, 1},
      {"disc-finish", dvd_done_install, 0, 1},
      {"disc-finish-errors", dvd_done_install, 1, 1},
      {"repair-pick", dvd_pick_repair, 0, 1},
      {"repair-confirm", dvd_confirm_repair, 0, 1},
      {"repair-finish", dvd_done_repair, 0, 1},
      {"scenery-pick", dvd_pick_scenery, 0, 1},
      {"scenery-map", dvd_edit_scenery, 0, 1},
      {"scenery-finish", dvd_done_scenery, 1, 1},
  };
  ogl_inited = 1;
  for (int lang = 0; lang < 6; ++lang) {
    widget_set_language(lang);
    const std::string code = codes[lang];
    for (const shot& sh : shots) {
      num_install_errors = sh.errors;
      dest_dir_path = copy;
      all_vsystems = {copy};
      if (sh.copies == 2) all_vsystems.push_back(std::string(kFixedRoot) + "/other copy/");
      draw(sh.screen);
      check(code, sh.name);
      OGL_sbuff();
    }
    num_install_errors = 0;
    all_vsystems = {copy};

    // The engine's two questions: one frame each, ended by the finish flag.
    for (int gone : {0, 1}) {
      still();
      app_done = 1;
      select_alert(copy + "Resources/settings.txt", gone);
      app_done = 0;
      check(code, "question-file-" + std::to_string(gone));
    }
    still();
    app_done = 1;
    abort_alert(UTL_translate_string("Are you sure you want to stop the update? Velorn 10 will "
                                     "not be usable until the update is finished.  You can "
                                     "resume the update later."),
                UTL_translate_string("Stop"), UTL_translate_string("the update."),
                UTL_translate_string("Continue"), UTL_translate_string("the update process."));
    app_done = 0;
    check(code, "question-stop");

    // The alert and the save-changes question, each answered by a key after its first frame:
    // the frame checked is the second one, drawn before the answer is taken.
    still();
    press(SDL_SCANCODE_RETURN);
    RUVIDI_alert(0, UTL_translate_string("You selected the folder path:"), copy,
                 UTL_translate_string("But it does not appear to be an installed copy of Velorn 10."),
                 UTL_translate_string("Please be sure to select the folder that contains the "
                                      "Velorn application."),
                 t_warning, "picker.cpp", 42);
    check(code, "alert");
    still();
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(RUVIDI_nuke_alert("Velorn 10", 1), 3);
    check(code, "question-save");
    wins.start_win(0);

    // The widget gallery: every style of the toolkit.
    still();
    BTN_begin_focus_ring();
    widget_gallery();
    check(code, "gallery");
    OGL_sbuff();
  }
  if (write) {
    ASSERT_TRUE(golden_write_list(golden_file, drawn)) << golden_file;
    return;
  }
  EXPECT_EQ(drawn.size(), golden.size());
  std::string list;
  for (const std::string& d : differing) list += "  " + d + "\n";
  EXPECT_EQ(list, "") << "these frames are written to " << out_dir;
}

}  // namespace
