// The engine's state besides `stg` (engine/stg.h): the servers, the copy being updated and the
// file in hand. The wizard's screens read and write it too; main thread.
#pragma once

#include <string>
#include <vector>

// One download server of the server list.
struct server_t {
  std::string host;    // host name
  std::string folder;  // folder on the host: ends with the install set's name and "/"
  std::string label;   // shown name
};

extern std::vector<server_t> servers;  // download servers, in the order of the server list
extern std::string dest_dir_path;      // folder of the copy being updated, ending in "/"
extern std::string temp_path;          // the program's private temporary folder, ending in "/"
extern std::string install_name;       // name of the install set; "Not Yet Scanned" until read
extern std::string crnt_file_name;     // name of the file the download loop works on

// Binds the engine's and the network's settings into the preferences files (the site settings
// and the installer's preferences, files/prefs.h). Start-up, before the preferences are read.
void engine_install_seams();
