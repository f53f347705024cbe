// The system's own modal alert, for messages that must reach the user when the program's drawn
// interface cannot show them. Every such alert goes through PLAT_system_alert, which tests (and
// unattended runs) answer through PLAT_alert_hook.
#pragma once

#include <functional>
#include <string>

// Shows a stop alert (the message, then the explanation when not empty) with one button and
// returns when the user dismissed it. When no alert can be shown (the window system was never
// started, or no display), the texts go to standard error. Main thread.
void PLAT_system_alert(const std::string& message, const std::string& explanation);

// Shows the alert in place of the system's box: asked for the two texts of each
// PLAT_system_alert. Empty: the system's box (or standard error, as above). The program leaves it
// empty; test programs fill it so that no box blocks them, and tests that look at the alert set
// their own and put the old one back. Set before other threads use alerts.
extern std::function<void(const std::string& message, const std::string& explanation)>
    PLAT_alert_hook;
