// Definitions of the wizard's own globals: its steps and the state its flows share.
#include "files/translate.h"
#include "wizard/wizard.h"

std::vector<std::string> step_names;
std::vector<wizard_func> step_funcs;
std::string cmd_line_path;
std::vector<std::string> all_vsystems;
int num_install_errors = 0, want_file_disk = 0, current_disk = 0, repair_is_running = 0;

void wiz_set_steps(const std::vector<std::pair<const char*, wizard_func>>& steps) {
  step_names.clear();
  step_funcs.clear();
  for (const auto& st : steps) {
    step_names.push_back(UTL_translate_string(st.first));
    step_funcs.push_back(st.second);
  }
}
