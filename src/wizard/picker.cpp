// The copy picker of the destination screens: the registered copies as radio buttons and a
// Find It button that lets the user browse to a copy's folder (or any folder inside it).
#include "engine/install_globals.h"
#include "files/file_dialogs.h"
#include "files/translate.h"
#include "runtime/alert.h"
#include "runtime/string_sub.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "wizard/registry.h"
#include "wizard/wizard.h"

// Drawn every frame. It shows one radio button per registered copy and a Find It button under
// them. A browse result is accepted only if it or one of its parents is a simulator folder.
void UTIL_pick_install() {
  // A single registered copy is selected automatically when nothing is chosen yet.
  if (all_vsystems.size() == 1 && dest_dir_path.empty()) dest_dir_path = all_vsystems[0];
  const int n = (int)all_vsystems.size();
  for (int i = 0; i < n; ++i) {
    // Rows step down 25 units from y 400. With three copies the rows sit at 400, 375 and 350, and
    // the question line at 325.
    int on = dest_dir_path == all_vsystems[i] ? 1 : 0;
    if (BTN_bool(250, 400.0f - 25 * i, &on, "|-" + all_vsystems[i], 1))
      dest_dir_path = all_vsystems[i];
  }
  const std::string question =
      UTL_translate_string("Is the copy of Velorn 10 you're looking for missing from this list?");
  OGL_string(54, 230, 400.0f - 25 * n, question, 400, 0, 0);
  const float qw = OGL_measure_string(question);
  // The button follows the question text, except that a question wider than 400 (wrapped) puts it
  // at a fixed x of 685.
  const float x = qw > 400 ? 685.0f : qw + 285.0f;
  if (!BTN_action(x, 403.0f - 25 * n, 100, 0, 1, UTL_translate_string("Find It"), "-")) return;

  // Kept so a browse that ends outside any copy leaves the earlier choice unchanged.
  const std::string remembered = dest_dir_path;
  std::string chosen = dest_dir_path;
  if (!GetFilePathFromUser(2, UTL_translate_string("Please select your Velorn 10 folder."),
                           UTL_translate_string("Select"), 0, dest_dir_path, chosen))
    return;
  // path_is_to_a_sim and parent_folder both need the trailing "/".
  if (chosen != "/") chosen += "/";
  dest_dir_path = chosen;
  // Climbs toward the root until a simulator folder is found. For example, "/a/Velorn/Resources/"
  // becomes "/a/Velorn/". When parent_folder returns the same path or "", no parent is left, so
  // the user is told and the choice is restored.
  while (!path_is_to_a_sim()) {
    const std::string up = parent_folder(dest_dir_path);
    if (up == dest_dir_path || up.empty()) {
      RUVIDI_alert(0, UTL_translate_string("You selected the folder path:"), chosen,
                   UTL_translate_string("But it does not appear to be an installed copy of Velorn 10."),
                   UTL_translate_string("Please be sure to select the folder that contains the Velorn "
                                        "application."),
                   1, __FILE__, __LINE__);
      dest_dir_path = remembered;
      return;
    }
    dest_dir_path = up;
  }
  // The registry is reloaded so the new copy appears among the radio buttons on the next frame.
  register_new_velorn();
  locate_all_velorns();
}
