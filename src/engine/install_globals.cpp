// Definitions of the engine's state that the wizard's screens read and write.
#include "engine/install_globals.h"

#include "engine/download.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/prefs.h"
#include "net/http.h"
#include "runtime/common.h"

stg_class stg;

std::vector<server_t> servers;
std::string dest_dir_path;
std::string temp_path;
std::string install_name = no_install_name;
std::string crnt_file_name;

std::vector<file_history_struct> sim_info;
next_class next;

// Each lambda hands the scanner a field's address together with the key that field carries in the
// preferences file, so these keys are the names the settings go by on disc.
void engine_install_seams() {
  pref_site_fields = [](scan_class& s) {
    s.str_io(&engine_download_page, "_download_page");
    s.str_io(&engine_site_name, "_site_name");
    s.str_io(&http.auth_server, "_auth_server");
    s.str_io(&http.auth_path_part, "_auth_path_part");
  };
  pref_installer_fields = [](scan_class& s) {
    s.int_io(&stg.stream_count, "_stream_count");
    s.int_io(&stg.log_actions, "_log_actions");
    s.str_io(&http.proxy_host, "_proxy_host");
    s.str_io(&http.proxy_port, "_proxy_port");
    s.int_io(&http.proxy_port_int, "_proxy_port_int");
    s.int_io(&stg.get_beta, "_get_beta");
    s.str_io(&http.auth_user, "_auth_user");
    s.str_io(&http.auth_password, "_auth_password");
  };
  // True as soon as either the user name or the password is non-empty; only both empty gives
  // false.
  pref_installer_secret = [] { return !http.auth_user.empty() || !http.auth_password.empty(); };
}
