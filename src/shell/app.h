// The shell's start-up and finish-up, and the small services that live beside them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/globals.h"  // app_done

// 0 until start-up has opened its start-up view (the drawn interface is up), then 1. Alerts use
// the system's own alert while it is 0.
extern int ogl_inited;

// Set to 1 by the view switch once a view is open; RUVIDI_show_init draws nothing before.
extern int plot_init_lights;

// The shell's start-up: working folder, log and its header, command line, threads, window and
// GL context, driver probe, textures, tables, start-up images and palette, start-up view (-1),
// interface language, statistics, key bindings and translations. A failure that stops start-up
// is a fatal alert, which ends the program. Main thread, once, before the main loop.
void RUVIDI_init(int argc, char** argv);

// Orderly shutdown that does not end the process. full=1 also writes the preferences (outside
// the test modes) and stops the thread layer; then the display is restored, the windows and
// their contexts disposed of and the log closed. Main thread.
void RUVIDI_finishup(int full);

// Draws one frame of the start-up progress panel with `message` and swaps the buffers. A null
// `fraction` advances the bar by one hundredth per call; the bar is kept within 0.02..1. Draws
// nothing until a view has been opened. Main thread.
void RUVIDI_show_init(const std::string& message, float* fraction);

// Loads the translations of mnw.language (clears them for English). Main thread.
void RUVIDI_setupforlang();

// The display-size switch: 1 at start-up (a display below 1024x768 goes full screen), 0 at
// finish-up (leaves full screen). Main thread.
void RUVIDI_setres(int entering);

// Makes a loader context (from cons_class::cons_make_loader) current on the calling thread;
// nonzero on success. Called by each new thread that asked for a GL context.
int RUVIDI_set_context_loader(void* context);

// Installs what the shell and the layers below it in the drawn half show or do for the core:
// the alert sink, the clock's and the thread layer's hooks, the translator's label check, the
// preferences' bindings and the launcher's finish-up. Start-up calls it first; calling it again
// changes nothing. Main thread.
void APP_install_seams();

// A platform hook with nothing to do here.
void IBM_turnoff();

// ---- pieces of start-up and finish-up, each usable alone (tests drive them one by one)

struct PLAT_sys_info;

// 1 when "--fps_test" or "--qa_script" was given: nothing is shown and nothing is saved.
int app_in_test_mode();

// Writes the log header: title with the build date, the notice, "Linux " + the kernel release,
// the CPU line and the application folder line. Any stream.
void app_write_log_header(std::ostream& out, const PLAT_sys_info& info);

// Opens the log "Velorn Installer Log.txt" (truncated, fixed-point) in `app_folder` (ending in
// "/"), the folder that holds the application, when it can be written there; else in
// $XDG_STATE_HOME/velorn/ (~/.local/state/velorn/ when unset), made as needed (0700), and then
// says that path once on standard error. Result: the log's path; "" when neither could be
// opened (the log stays failed and its lines are lost). Main thread, at start-up.
std::string app_open_log(const std::string& app_folder);

// When "--log_path" was given: closes the log, says so on standard output and reopens the log
// at that path (truncated, fixed-point). Main thread, after the command line was parsed.
void app_apply_log_path();

// Fills randrat (the same values in every run: the generator is seeded with 1), then reseeds
// the generator from `reseed` and draws and discards reseed % 1000 values.
void app_fill_random_tables(unsigned reseed);
// Fills lookup_sin and lookup_cos for the whole degrees 0..360.
void app_fill_trig_tables();

// Takes palette slots 43..56 from the interface image lying bottom row first, RGBA, in `rgba`
// of `bytes` bytes. Slots whose pixel lies outside the image are left alone.
void app_take_palette_from_skin(const unsigned char* rgba, long bytes);

// The language settle rule: a language not among `available` becomes the only one when there
// is exactly one, else -1; a negative result becomes 0 and *ask is set to 1 (the user must
// choose), else 0.
int app_settle_language(int language, const std::vector<int>& available, int* ask);
