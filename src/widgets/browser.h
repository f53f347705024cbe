// The toolkit's own open/save browser and the path pickers that open it.
//
// The browser is a modal sub-window ("Open" 998, 561 x 474; "Save" 999, 330 x 474) that shows
// one folder at a time in the list with search, offers the folder's ancestors in a pop-up, and
// hands back the chosen path. It only reads the file system: it lists folders and reads the
// comment line of a flight-data file; it never creates, overwrites or deletes a file (Delete and
// Backspace go to the parent folder). Names from disk are only ever drawn and compared.
//
// open_save: 998 Open, 999 Save. file_type 0..23 picks the items listed, the start folder when
// no path is given, the suffix a saved name gets and the Open form's preview panels. Bad values
// of either raise the crash alert.
// Main thread only.
#pragma once

#include <string>
#include <vector>

// Runs the browser until the user picks a file or leaves. *path is the start (empty, a folder or
// a file) and, on a pick, gets the chosen file's path (folder followed by name); 1 then. Cancel
// or Escape return 0 with *path untouched; so does a switch of the sub-window by anything else
// (then without switching back).
int BTN_opensave(int open_save, int file_type, std::string* path);
// One pass's window: background, frame and panels and, in the Open form for type 8, the comment
// of the flight-data file `path` ("-" for none).
void stand_io_dialog(int open_save, int file_type, std::string path);

// Path pickers: a text field at (x, y) with a folder button left of it; a click on the button
// runs the browser. They return 1 in that frame, whatever the browser returned, else 0.
// The field shows the path's leaf (the whole path for types 22 and 23; nothing for a folder).
int BTN_select_path_stl(float x, float y, int open_save, int file_type, std::string* path,
                        int maxlen, std::string label, float width, int grab);
// The same on a char buffer of `size` bytes (the text is cut to size - 1 bytes).
int BTN_select_path_chr(float x, float y, int open_save, int file_type, char* path, int size,
                        std::string label, float width, int grab);
// A file picker on a folder string and a name buffer of maxlen bytes: after a pick *folder holds
// the whole file path and name its leaf. Its field takes the focus when nothing holds it.
int BTN_select_file_chr(float x, float y, int open_save, int file_type, char* name,
                        std::string* folder, int maxlen, std::string label, float width);
int BTN_select_file_stl(float x, float y, int open_save, int file_type, std::string* name,
                        std::string* folder, int maxlen, std::string label, float width);

// ---- the browser's parts, exposed for tests

// A path's leaf (the text after its last "/" that is not its final byte, keeping its own
// trailing "/"; the whole path without one) and its folder part (the rest). "/" gives an empty
// leaf and the folder "/".
std::string BTN_path_leaf(const std::string& path);
std::string BTN_path_folder(const std::string& path);
// Where the browser starts for a type when it is given no path.
std::string BTN_opensave_start_folder(int file_type);
// The suffix a saved name of the type gets ("" for none).
const char* BTN_opensave_save_suffix(int file_type);
// A typed save name made whole: a three-letter extension dropped, the type's suffix added.
// Names over 499 bytes raise the crash alert "String too long!".
std::string BTN_opensave_finish_name(const std::string& name, int file_type);

// The folder staircase of a path: the pop-up's entries and choices, and each component's text.
struct BTN_staircase {
  std::vector<std::string> entries;     // 300 paths: [0] the root, [i] up to the i-th component
  std::vector<std::string> components;  // the texts drawn, one per component ("-" as blanks)
  std::string choices;                  // "V System folder" and the components, "-" between
  int written = 1;                      // entries written in this pass (entry 0 included)
};
BTN_staircase BTN_opensave_staircase(const std::string& folder);
// The entry the pop-up shows for folder: the highest written entry equal to it, else `level`.
int BTN_opensave_level(const BTN_staircase& s, const std::string& folder, int level);
// The comment of a flight-data file ("" when it has none or is refused).
std::string BTN_fdr_comment(const std::string& path);

// One browser call, pass by pass (what BTN_opensave runs between passes of the shell).
struct BTN_opensave_state {
  int open_save = 998;
  int file_type = 0;
  std::string folder;
  std::vector<std::string> names;
  std::vector<int> types;
  int centre = 0, selection = 0;
  std::string name;  // the Save form's typed name
  int return_window = 0;
};
// Checks the arguments, lists the start folder and opens the sub-window.
void BTN_opensave_begin(BTN_opensave_state* s, int open_save, int file_type,
                        const std::string& path);
// One pass without the shell's event procedure: -1 to go on, 0 left (Cancel, Escape or another
// sub-window), 1 picked (*path written).
int BTN_opensave_pass(BTN_opensave_state* s, std::string* path);
// The browser's pop-up level (kept from call to call).
int& BTN_opensave_level_ref();
