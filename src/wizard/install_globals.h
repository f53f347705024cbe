// Globals that the wizard's screens and the install-set engine share (besides `stg`).
// Defined with the wizard's entry; the engine reads and writes them on the main thread.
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
