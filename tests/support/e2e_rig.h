// The end-to-end rig: the real program in a private copy of its application folder, real nginx
// behind tinyproxy serving install sets that the installer-maker wrote from the sample master,
// driven only through X input (xdotool) and checked by its log, the copy's files and screenshots.
//
// Needs DISPLAY (Xvfb). Each test gets its own folder: servers, sets, copy, settings, a stand-in
// "xdg-open" on PATH that records the address it was asked to open.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/maker_master.h"
#include "support/releases.h"
#include "support/test_servers.h"
#include "support/ui_driver.h"

extern char** environ;

namespace e2e {

inline std::string q(const std::string& s) { return shell_quote(s); }

inline bool file_exists_in(const std::string& folder, const std::string& rel) {
  return access((folder + rel).c_str(), F_OK) == 0;
}

inline bool file_has(const std::string& path, const std::string& needle) {
  return read_text_file(path).find(needle) != std::string::npos;
}

const char* const kSet = "Velorn 10.03 Beta 1";

class Rig {
 public:
  std::string dir;       // everything of this run, no final "/"
  TestServers srv;
  std::string app;       // the private application folder's program
  std::string log;       // its log
  std::string copy;      // the copy to update, ending in "/"
  std::string master;    // the sample master (release two after publish)
  std::string shots;     // where screenshots go (in the build folder)
  pid_t pid = -1;
  // When set, the program is started through this command (the program and its arguments
  // follow it), which must start the program as its one child process: the window is the
  // child's, `pid` and `status` the launcher's.
  std::vector<std::string> launcher;
  std::string window;    // X window id of the program
  int win_h = 0, win_w = 0;
  std::string lang = "en";  // the interface language it was started in (--lang)
  UiDriver ui;           // what the window shows, from the report the program writes

  explicit Rig(const std::string& tag) {
    dir = make_temp_dir("e2e-" + tag);
    shots = std::string(VELORN_BINARY_DIR) + "/e2e-screens";
    run_command("mkdir -p " + q(shots) + " " + q(dir + "/app") + " " + q(dir + "/bin") + " " +
                q(dir + "/config") + " " + q(dir + "/home"));
    run_command("cp -a " + q(VELORN_APP_DIR) + " " + q(dir + "/app/"));
    app = dir + "/app/Velorn Installer.app/Contents/MacOS/velorn-installer";
    log = dir + "/app/Velorn Installer Log.txt";
    copy = dir + "/Velorn 10/";
    master = dir + "/master";
    // The desktop's opener, replaced: it records the address and exits 0.
    write_text_file(dir + "/bin/xdg-open",
                    "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + q(dir + "/opened.txt") + "\n");
    run_command("chmod 755 " + q(dir + "/bin/xdg-open"));
  }
  ~Rig() {
    stop_program();
    srv.stop();
    if (!::testing::Test::HasFailure()) run_command("rm -rf " + q(dir));
  }

  // Sets v1 and v2 of the sample master (v2 served by every mirror), a Linux copy of v1 with one
  // file the user changed, and a server list naming the mirrors. Extra nginx rules go in `conf`.
  bool publish(const std::vector<std::string>& mirrors, const std::string& conf = "",
               int size_mb = 2) {
    const std::string sm = std::string("bash ") + q(std::string(VELORN_SOURCE_DIR) + "/scripts/sample_master.sh");
    TwoReleases r;
    if (!publish_releases(
            dir, master + "/", copy, &r,
            [&] { return run_command(sm + " " + q(master) + " v1 " + std::to_string(size_mb)) == 0; },
            [&] { return run_command(sm + " " + q(master) + " v2") == 0; }))
      return false;
    write_text_file(copy + "Resources/settings.txt", "volume 11\n# my own settings\n");
    if (!serve_release_two(srv, dir, mirrors, conf, "test")) return false;
    set_server_list(server_list_of(mirrors));
    return true;
  }
  void set_server_list(const std::string& text) {
    run_command("mkdir -p " + q(srv.docroot("lookup.test") + "/_lookup_10_"));
    write_text_file(srv.docroot("lookup.test") + "/_lookup_10_/server_list_10.txt", text);
  }
  void register_copy() { write_text_file(dir + "/config/velorn_install_10.txt", copy + "\n"); }

  // Starts the program with the site and proxy settings pointing at the rig, plus `extra`.
  bool start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& env = {}) {
    std::vector<std::string> args = launcher;
    args.push_back(app);
    for (const std::string& a : extra) {
      args.push_back(a);
      if (a.rfind("--lang=", 0) == 0) lang = a.substr(7);
    }
    args.push_back("--pref:_lookup_host=lookup.test");
    args.push_back("--pref:_proxy_host=127.0.0.1");
    args.push_back("--pref:_proxy_port=" + std::to_string(srv.proxy_port));
    args.push_back("--pref:_proxy_port_int=" + std::to_string(srv.proxy_port));
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      std::string kv = *e;
      if (kv.rfind("PATH=", 0) == 0 || kv.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
          kv.rfind("HOME=", 0) == 0 || kv.rfind("LANG=", 0) == 0 || kv.rfind("LANGUAGE=", 0) == 0 ||
          kv.rfind("LC_", 0) == 0)
        continue;
      envs.push_back(kv);
    }
    const char* path = std::getenv("PATH");
    envs.push_back("PATH=" + dir + "/bin:" + (path ? path : "/usr/bin:/bin"));
    envs.push_back("XDG_CONFIG_HOME=" + dir + "/config");
    envs.push_back("HOME=" + dir + "/home");
    envs.push_back("LANG=C.UTF-8");
    envs.push_back("VELORN_SIM_MARKER=" + dir + "/sim-started.txt");
    ui.report = dir + "/ui.txt";
    // A report left by an earlier run of this rig would show that run's last screen and counts.
    std::remove(ui.report.c_str());
    ui.alive = [this] { return !exited(); };
    envs.push_back("VELORN_UI_REPORT=" + ui.report);
    for (const std::string& e : env) envs.push_back(e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
      return false;
    std::string out;
    for (int i = 0; i < 900 && window.empty(); ++i) {  // up to 90 s on a busy machine
      out.clear();
      const std::string p = std::to_string(pid);
      const std::string owner = launcher.empty() ? p : "\"$(pgrep -P " + p + " | head -1)\"";
      run_command("xdotool search --onlyvisible --pid " + owner + " 2>/dev/null | head -1", &out);
      while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
      if (!out.empty()) window = out;
      else std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (exited()) return false;
    }
    if (window.empty()) return false;
    ui.window = window;
    read_geometry();
    return win_h > 0;
  }
  // The window's size now: a window found the moment it shows may still be resized to the
  // size the program asks for, so clicks read it again.
  void read_geometry() {
    std::string out;
    run_command("xdotool getwindowgeometry --shell " + window, &out);
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      if (l.rfind("WIDTH=", 0) == 0) win_w = std::atoi(l.c_str() + 6);
      if (l.rfind("HEIGHT=", 0) == 0) win_h = std::atoi(l.c_str() + 7);
    }
  }

  int status = -1;
  bool exited() {
    if (pid <= 0) return true;
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      pid = -1;
      return true;
    }
    return false;
  }
  bool wait_exit(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (exited()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void stop_program() {
    if (pid > 0 && !exited()) {
      kill(pid, SIGTERM);
      if (!wait_exit(10)) {
        kill(pid, SIGKILL);
        wait_exit(5);
      }
    }
  }

  // Waits until the log holds `needle`.
  bool wait_log(const std::string& needle, int seconds = 60) {
    for (int i = 0; i < seconds * 10; ++i) {
      if (file_has(log, needle)) return true;
      if (exited()) return file_has(log, needle);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Clicks the control that shows `label` (as drawn: translated, see tr) once it is shown and
  // enabled, and waits until the click has landed and the window shows its effect. The wizard's
  // bottom row goes by its English names in every language ("Quit", "Go Back", "Continue",
  // "Preferences"): its labels are images.
  bool click(const std::string& label, double seconds = 60) {
    if (ui.click(label, seconds)) return true;
    ADD_FAILURE() << ui.error;
    return false;
  }
  // Waits until the wizard shows the screen the log names `name` ("Check Disk Space").
  bool wait_screen(const std::string& name, double seconds = 60) {
    if (ui.wait_screen(name, seconds)) return true;
    ADD_FAILURE() << "screen '" << name << "' did not come; " << ui.error;
    return false;
  }
  // A click at a point in window units (y upwards from the window's bottom edge) of something
  // that has no label (a map tile, a list row): returns once the program has taken the press;
  // the caller waits for what it changes. A control with a label goes by click(label).
  bool click(float x, float y) {
    read_geometry();
    const long before = ui.state().presses;
    ui.press((int)x, win_h - (int)y);
    if (ui.wait_for([&](const UiState& s) { return s.presses > before; })) return true;
    ADD_FAILURE() << "the press at " << x << "," << y << " was not taken; " << ui.error;
    return false;
  }
  // A click at (x, y) of a sub-window of size vw x vh, which the shell centres in the window.
  bool click_in_view(float vw, float vh, float x, float y) {
    read_geometry();
    auto centre = [](float window, float view) {
      float o = std::trunc(std::round((window - view) / 2));
      return o < 0 ? 0.0f : o;
    };
    return click(centre((float)win_w, vw) + x, centre((float)win_h, vh) + y);
  }
  // The program's text for `english` in the language it was started in, from the translation
  // file its application folder holds (the texts of the drawn questions are translated).
  std::string tr(const std::string& english) const {
    static const char* const files[][2] = {
        {"fr", "French"}, {"de", "German"}, {"ru", "Russian"}, {"it", "Italian"}, {"es", "Spanish"}};
    for (const auto& f : files) {
      if (lang != f[0]) continue;
      std::istringstream in(read_text_file(std::string(VELORN_APP_DIR) + "/Contents/Resources/" +
                                           f[1] + ".txt"));
      const std::string key = "STRING " + english + "====";
      for (std::string l; std::getline(in, l);)
        if (l.rfind(key, 0) == 0) return l.substr(key.size());
    }
    return english;
  }
  // Types the keys `names` (xdotool's names, blank-separated) and waits until the program has
  // taken them all.
  bool key(const std::string& names) {
    long n = 0;
    std::istringstream in(names);
    for (std::string w; in >> w;) ++n;
    const long before = ui.state().keys;
    run_command("xdotool key --window " + window + " " + names);
    if (ui.wait_for([&](const UiState& s) { return s.keys >= before + n; })) return true;
    ADD_FAILURE() << "the keys '" << names << "' were not taken; " << ui.error;
    return false;
  }
  // Saves the window as <build>/e2e-screens/<name>.png. Take it once the report shows the state
  // to picture (the report is written after the frame it describes went to the screen).
  std::string shot(const std::string& name) {
    const std::string p = shots + "/" + name + ".png";
    run_command("import -window " + window + " " + q(p) + " 2>/dev/null");
    return p;
  }
};

// The stand-in simulator of the sample master ran: started in `copy` (ending in "/"), with no
// arguments, in a session of its own with its standard streams on /dev/null.
inline void expect_sim_started_in(Rig& r, const std::string& copy) {
  std::string mark;
  for (int i = 0; i < 100 && mark.empty(); ++i) {  // it writes its mark on its own time
    mark = read_text_file(r.dir + "/sim-started.txt");
    if (mark.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(mark, "started \nfolder " + copy.substr(0, copy.size() - 1) +
                      "\narguments 0\nown session\nstream 0 /dev/null\nstream 1 /dev/null\n"
                      "stream 2 /dev/null\n")
      << read_text_file(r.log);
}

// The wizard's bottom row. Where Continue would end the program the button shows "Quit": the
// helper clicks whichever of the two is there.
inline bool click_continue(Rig& r) {
  if (!r.ui.wait_for([](const UiState& s) { return s.enabled("Continue") || (s.enabled("Quit") && s.find("Quit")->left > 400); })) {
    ADD_FAILURE() << "neither Continue nor Quit in Continue's place was shown; " << r.ui.error;
    return false;
  }
  const UiState s = r.ui.state();
  return r.click(s.enabled("Continue") ? "Continue" : "Quit");
}
inline bool click_quit(Rig& r) { return r.click("Quit"); }
inline bool click_back(Rig& r) { return r.click("Go Back"); }
// The changed-file question (view 996): replace (or delete) the file, or keep it.
inline bool answer_replace(Rig& r) {
  const std::string overwrite = r.tr("OVERWRITE THE OLD FILE"), del = r.tr("DELETE THE OLD FILE");
  if (!r.ui.wait_for([&](const UiState& s) { return s.view == 996 && (s.shows(overwrite) || s.shows(del)); })) {
    ADD_FAILURE() << "the changed-file question was not shown; " << r.ui.error;
    return false;
  }
  return r.click(r.ui.state().shows(overwrite) ? overwrite : del);
}
inline bool answer_keep(Rig& r) { return r.click(r.tr("KEEP THE OLD FILE")); }
// The stop question (view 997): stop the update, or go on with it.
inline bool answer_stop(Rig& r) { return r.click(r.tr("Stop")); }
inline bool answer_continue(Rig& r) {
  // The question's own Continue, not the wizard's (which is not drawn while it is open).
  if (!r.ui.wait_view(997)) {
    ADD_FAILURE() << "the stop question was not shown; " << r.ui.error;
    return false;
  }
  return r.click(r.tr("Continue"));
}

}  // namespace e2e
