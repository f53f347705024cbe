// The alert: the one way an operation that cannot go on tells the user.
// Main thread (or before threading starts): shows the lines, logs them with the source place,
// then by type: 1 warning returns, 2 fatal finishes up without saving and exits, 3 crash writes
// diagnostics, finishes up and aborts. Type 0 is the language choice.
// Under "--fps_test" or "--qa_script" nothing is shown; fatal and crash exit with status 1.
#pragma once

#include <string>

enum { t_language = 0, t_warning = 1, t_fatal = 2, t_crash = 3 };

void RUVIDI_alert(int return_win, const std::string& line1, const std::string& line2,
                  const std::string& line3, const std::string& line4, int type, const char* file,
                  int line);
