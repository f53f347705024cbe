// The system's own chooser for a file, a save place or a folder, and the system stop alert.
// The chooser is an outside program (zenity, or the one named by $VELORN_FOLDER_CHOOSER) run
// with its arguments as separate words, so no text of ours is ever read by a shell.
#pragma once

#include <cstdint>
#include <string>

enum { nav_choose_file = 0, nav_save_file = 1, nav_choose_folder = 2 };

// Lets the user pick a path. mode 0: an existing file; 1: a place to save, offering the text
// of `result` as the file name; 2: a folder; any other mode shows nothing. `message` titles
// the dialog; `button` is the confirming button's label where the chooser can show one;
// `pref_key` keeps the last place per key for this run, used when `start_folder` is empty or
// missing. Returns 1 with `result` set to the absolute chosen path (no final "/"), 0 when the
// user cancelled or no chooser could run (`result` unchanged). Blocks; main thread.
int GetFilePathFromUser(int mode, const std::string& message, const std::string& button,
                        int pref_key, const std::string& start_folder, std::string& result);

// The dialog's event callback: the dialog handles every event itself.
void event_proc(int selector, void* params, void* user_data);

// Shows the system stop alert with `text` (cut to 255 bytes); returns when dismissed.
void DoUserAlert(const char* text);

void EndianFlipShort(uint16_t* v);  // swaps the two bytes in place
void EndianFlipLong(uint32_t* v);   // reverses the four bytes in place
