// Program entry of the web updater: start-up, then the main loop until the wizard (or a stop of
// the engine, or a fatal alert) ends the program.
#include <string>

#include "engine/install_globals.h"
#include "files/dvd_finder.h"
#include "files/paths.h"
#include "files/prefs.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "textures/tman.h"
#include "wizard/questions.h"
#include "wizard/registry.h"
#include "wizard/startup.h"
#include "wizard/wizard.h"

int main(int argc, char** argv) {
  // A relative "-path" means the folder the user was in; start-up moves into the application's.
  const std::string start_folder = wiz_working_folder();
  // What the drawn half shows or does for the core (alerts, questions, progress), before
  // anything can raise an alert.
  APP_install_seams();
  engine_install_seams();
  wiz_install_seams();

  // 1.-3. Started from the install disc: run a copy from the temporary folder instead.
  std::string temp, bundle;
  get_OS_abs_path(4, temp);
  get_OS_abs_path(1, bundle);
  demo.check_any(0, 0);
  if (!dvd_path.empty() && wiz_runs_from_disc(bundle, dvd_path)) wiz_relaunch_from_temp(bundle, temp);

  // 4. The shell: log, command line, window and GL context, textures, language.
  RUVIDI_init(argc, argv);

  // 5. The bottom row's labels in the interface language.
  static const char* const sheets[6] = {
      "RESOURCE:elements_English.png", "RESOURCE:elements_French.png",
      "RESOURCE:elements_German.png",  "RESOURCE:elements_Russian.png",
      "RESOURCE:elements_Italian.png", "RESOURCE:elements_Spanish.png"};
  const int lang = (mnw.language >= 0 && mnw.language <= 5) ? mnw.language : 0;
  tman.load_texture(4, 1023, 590402, 2, sheets[lang]);

  // 6. The operating-system folders, for the record.
  const char* const labels[] = {"os_dir_this_app\t\t=", "os_dir_desktop\t\t=",
                                "os_dir_default_apps\t=", "os_dir_temp\t\t\t=",
                                "os_dir_prefs\t\t\t="};
  const int kinds[] = {0, 2, 3, 4, 5};
  for (int i = 0; i < 5; ++i) {
    std::string p;
    get_OS_abs_path(kinds[i], p);
    xer << labels[i] << p << "\n";
  }
  xer << "\n";
  xer.flush();

  // 7.-10. The installer's state, the operating system asked for and the preferences.
  get_OS_abs_path(4, temp_path);
  install_name = "Not Yet Scanned";
  wiz_reset_install_state();
  pref.IO_set(11, 0);

  // 11. "-path <folder>": the copy to update, chosen on the command line.
  cmd_line_path = wiz_path_argument(argc, argv, start_folder);

  // 12. The copies this user has installed.
  locate_all_velorns();

  // 13.-14. The main loop, then the finish-up.
  wiz_install_app_hooks();
  while (!app_done) RUVIDI_event_proc();
  RUVIDI_finishup(1);
  return 0;
}
