// Definitions of the globals the wizard shares with the install-set engine.
#include "wizard/install_globals.h"

#include "engine/download.h"
#include "engine/install_set.h"
#include "runtime/common.h"
#include "runtime/translate.h"

std::vector<server_t> servers;
std::string dest_dir_path;
std::string temp_path;
// Starts at no_install_name; the disc menu reads the set's name while it still has this value.
std::string install_name = no_install_name;
std::string crnt_file_name;

std::vector<file_history_struct> sim_info;
next_class next;

#include "wizard/wizard.h"

std::vector<std::string> step_names;
std::vector<wizard_func> step_funcs;
std::string cmd_line_path;
std::vector<std::string> all_vsystems;
// want_file_disk indexes sim_info; disc_switch checks its range before use.
int num_install_errors = 0, want_file_disk = 0, current_disk = 0, repair_is_running = 0;

// Clears and refills both lists together, so step_names[i] stays paired with step_funcs[i]. Names
// are translated once here.
void wiz_set_steps(const std::vector<std::pair<const char*, wizard_func>>& steps) {
  step_names.clear();
  step_funcs.clear();
  for (const auto& st : steps) {
    step_names.push_back(UTL_translate_string(st.first));
    step_funcs.push_back(st.second);
  }
}
