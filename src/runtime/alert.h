// The alert: the one way an operation that cannot go on tells the user.
//
// The core raises alerts; how one is shown is the business of whoever runs the program. The
// runtime routes an alert by thread and hands the rest to the alert sink: the shell installs its
// sink at start-up (the system's alert before the window, then the drawn window 994, and the
// finish-up); tools and the test programs install their own. Without a sink the alert is logged
// and written to standard error, a warning returns, and a fatal or crash alert ends the program
// with status 1.
//
// On any thread but the main one nothing is shown or torn down: the alert becomes an exception
// record for the main thread, and a fatal or crash alert ends the calling thread.
#pragma once

#include <functional>
#include <string>

enum { t_language = 0, t_warning = 1, t_fatal = 2, t_crash = 3 };

// Types: 0 the language choice, 1 warning (returns in the view the caller named), 2 fatal (ends
// the program with status 1), 3 crash (a caller's error: ends the program). Any thread.
void RUVIDI_alert(int return_win, const std::string& line1, const std::string& line2,
                  const std::string& line3, const std::string& line4, int type, const char* file,
                  int line);

// How an alert raised on the main thread (or before threading starts) is shown and ended. The
// sink receives RUVIDI_alert's arguments unchanged; a sink that returns from a fatal or crash
// alert lets the caller go on (the fuzz programs do). Empty: alert_default_sink.
extern std::function<void(int return_win, const std::string& line1, const std::string& line2,
                          const std::string& line3, const std::string& line4, int type,
                          const char* file, int line)>
    alert_sink;

// Logs the lines and the place to the log and standard error; a fatal or crash alert ends the
// program with status 1.
void alert_default_sink(int return_win, const std::string& line1, const std::string& line2,
                        const std::string& line3, const std::string& line4, int type,
                        const char* file, int line);

// "(" + the file's name after its last "/" + ":" + line + ")".
std::string alert_location_line(const char* file, int line);

// A text for the system alert: whole up to 499 bytes, else cut at a character boundary to at
// most 499 bytes ending in "...".
std::string alert_fit_text(const std::string& text);
