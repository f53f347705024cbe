// Choosing what to transfer, and the question about files the user changed.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

// Answers of the modified-file question.
enum {
  sel_replace = 1,      // overwrite or delete this file
  sel_keep = 2,         // leave this file untouched
  sel_cancel = 3,       // cancel the whole installation (also: the window could not open)
  sel_replace_dir = 4,  // overwrite or delete every such file in this folder
  sel_keep_dir = 5,     // keep every such file in this folder
};

// Marks `transfer` and `delete_it` on the current version of every wanted history and gives each
// its `progress`. A local file whose signature matches no version of its history is never
// replaced or deleted without asking (`select_alert`). Returns 0 when the user cancelled, else 1.
int choose_files();

// Asks about the changed file at `path` (its full path); `gone` nonzero when it would be deleted,
// 0 when it would be overwritten. Returns one of the sel_ answers from `select_alert_source`
// (the program installs its drawn question there, tests a script); sel_cancel without one.
int select_alert(std::string path, int gone);

// The answer source of select_alert: the drawn question (wizard), or a test's script.
extern std::function<int(const std::string& path, int gone)> select_alert_source;
