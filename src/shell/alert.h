// The alert: the one way an operation that cannot go on tells the user.
//
// On the main thread (or before threading starts): shows the lines (the program's own drawn
// window 994 once the interface is up, the system's alert before that or while another alert
// is open), logs them with the source place, then by type: 1 warning returns in the view the
// caller named, 2 fatal finishes up without saving and exits with status 1 (128 + the signal
// once a termination signal was recorded, which also ends the drawn alert), 3 crash writes the
// memory report and a stack listing, finishes up and aborts. Type 0 is the language choice.
// An alert raised while another is open is shown with the system's alert, logged, and aborts.
// Under "--fps_test" or "--qa_script" nothing is shown: the lines are logged, and fatal and
// crash alerts exit with status 1.
// On any other thread nothing is shown or torn down: the alert becomes an exception record for
// the main thread, and a fatal or crash alert ends the calling thread.
#pragma once

#include <string>

enum { t_language = 0, t_warning = 1, t_fatal = 2, t_crash = 3 };

void RUVIDI_alert(int return_win, const std::string& line1, const std::string& line2,
                  const std::string& line3, const std::string& line4, int type, const char* file,
                  int line);

// The modal save-changes question (view 995): 1 Save, 2 Don't Save, 3 Cancel (also when the
// view did not open or was closed another way). Main thread.
int RUVIDI_nuke_alert(const std::string& doc_name, int can_cancel);

// "(" + the file's name after its last "/" + ":" + line + ")".
std::string alert_location_line(const char* file, int line);

// A text for the system alert: whole up to 499 bytes, else cut at a character boundary to at
// most 499 bytes ending in "...".
std::string alert_fit_text(const std::string& text);
