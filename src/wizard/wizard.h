// The installer wizard: one window redrawn every frame, a step list on the left, the current
// screen on the right and a row of buttons at the bottom.
//
// Sections: the screen record and screen functions - the wizard's globals - the frame
// (APP_update, interface_rect) - the screens of the web update.
//
// A screen function is an immediate-mode description of one screen: each frame it fills a fresh
// `wizard_screen` and may do a bounded slice of work. Everything here runs on the main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct wizard_screen;

// A screen: `first` is 1 on the first frame the screen is current. Non-zero moves the wizard on
// to the record's next_screen at the end of the frame.
typedef int (*wizard_func)(int first, wizard_screen& s);

struct wizard_screen {
  std::string title;                        // bold, centred above the text
  std::string text;                         // body text
  wizard_func back_screen = nullptr;        // where Go Back leads; none disables it
  wizard_func next_screen = nullptr;        // where Continue leads; wizard_quit makes it Quit
  float progress = -1.0f;                   // 0..1; negative shows neither bar nor caption
  std::string progress_text;                // caption under the bar
  int prefs_enabled = 0;                    // 1 enables the Preferences button
  std::vector<std::string> choice_labels;   // choice buttons
  std::vector<wizard_func> choice_screens;  // where each choice leads
  bool (*quit_check)() = nullptr;           // asked on Quit; true lets the program end
};

// ---------------------------------------------------------------- globals of the wizard
extern wizard_func g_wizard;                 // the current screen; only APP_update changes it
extern std::vector<std::string> step_names;  // titles of the current flow's steps
extern std::vector<wizard_func> step_funcs;  // the screen of each step
extern std::string cmd_line_path;            // the folder given with -path; empty when none
extern std::vector<std::string> all_vsystems;  // registered copies that still exist, each ending "/"
extern int num_install_errors, want_file_disk, current_disk, repair_is_running;

// ---------------------------------------------------------------- the frame
// Draws the wizard and runs the current screen; the shell calls it once per frame while no
// sub-window is open. Once a termination signal came, it runs the screen's quit check (whose
// question cannot open then) and ends the run.
void APP_update();
// The window's close box (a quit event) counts as the Quit button of the screen shown: its
// question, if it has one, is asked in the next pass. A termination signal is not a person at
// the window: the next pass stops the run without asking.
void wizard_close_requested();
// Makes the shell's pass run the wizard: APP_update each frame, wizard_close_requested for the
// close box and APP_handlemenu for the menus (APP_update_hook, APP_quit_hook,
// APP_handlemenu_hook). The program's entry, just before its main loop; tests that drive the pass
// leave them empty or put in their own.
void wiz_install_app_hooks();

// Draws one bottom-row button of label `kind` (0 Quit, 1 Go Back, 2 Continue, 3 Select All,
// 4 Select None, 6 Preferences) from the language's button sheet. align 1: x is the left edge,
// 0 the centre, -1 the right edge. style 2 is the disabled look. *width_out gets the frame's
// width. Returns 1 when the mouse went down on it this frame (whatever `enabled` says).
int interface_rect(float x, float y, int kind, int align, int* width_out, int enabled, int style);

// interface_rect with the label's sheet columns u0 to u1 given instead of taken from btn_cuts
// (a part of a label's span, say). report_label names the button in the interface report for
// tests (widgets/ui_report.h); null leaves it out.
int interface_rect_cols(float x, float y, float u0, float u1, int align, int* width_out,
                        int enabled, int style, const char* report_label = nullptr);

// Label edges of the button sheet: [edge][language].
extern const float btn_cuts[8][6];

// The sheet columns [*left, *right) in which label `kind` of language `lang` has ink, read from
// that language's button sheet once. false when the sheet cannot be read. Main thread.
bool btn_label_ink(int kind, int lang, float* left, float* right);

// A screen that ends the program; as a next_screen it turns Continue into Quit.
int wizard_quit(int first, wizard_screen& s);

// Hooks of the shell that the installer leaves empty.
void function_key(int key);
void APP_handlemenu(int item);

// ---------------------------------------------------------------- the web update
int net_start(int first, wizard_screen& s);        // Welcome
int net_pick_dest(int first, wizard_screen& s);    // Pick Destination
int net_get_updates(int first, wizard_screen& s);  // Search for Updates
int net_check_disk(int first, wizard_screen& s);   // Check Disk Space
int net_run_patch(int first, wizard_screen& s);    // Install Updates
int net_done(int first, wizard_screen& s);         // Finish
int dvd_do_run_sim(int first, wizard_screen& s);   // starts the simulator of the copy
bool net_run_quit_func();                          // the stop question of Install Updates

// The preferences window (sub-window 2); returns when the user closed it.
void handle_prefs();

// The proxy port number for the text the user typed: 0 for an empty text, the number for a port
// number, else `old` (logged once per text).
int prefs_port_from_text(const std::string& text, int old);

// Whether `exe` (the simulator's program in the copy at dest_dir_path) is the file the install
// set lists, by its MD5 signature; *why gets the reason (translated) when not.
bool sim_executable_is_genuine(const std::string& exe, std::string* why);

// The simulator's program for computers of platform `os` (plat_mac, plat_windows, plat_linux) in
// the copy at `copy` (ending in "/"): "Velorn.app"'s executable, "Velorn.exe" or "Velorn-i686",
// as a full path when the copy holds that file; "" when it does not (or for any other `os`).
std::string sim_program_in_copy(const std::string& copy, int os);

// Makes `steps` (English titles, translated here, and their screens) the current flow's step list.
void wiz_set_steps(const std::vector<std::pair<const char*, wizard_func>>& steps);

// The directory fetch of a Search for Updates or Check Servers screen: texts and progress while
// the server list and the directory file come in (`contacting`, `downloading` with
// %1:server name%, `processing`, all English); true once the directory is read.
bool wiz_directory_fetch_step(wizard_screen& s, const char* contacting, const char* downloading,
                              const char* processing);

// One frame of an install screen's progress: the overall share `*ratio` eased toward what is
// installed, and the caption of what the download loop does with the current file.
void wiz_install_progress(float* ratio, wizard_screen& s);

// Seconds of the wall clock, for the install screens' time budget of work per frame.
double wall_seconds();

// The first paragraph of the Install Updates screen: time left, rate and number of servers;
// before any data arrived (a rate of 0) a waiting text without a time.
std::string install_summary_text(float elapsed, float downloaded_kb, float download_kb, int servers_n);
