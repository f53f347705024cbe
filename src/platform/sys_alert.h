// The system's own modal alert, for messages that must reach the user when the program's drawn
// interface cannot show them. Every such alert goes through PLAT_system_alert, which tests (and
// unattended runs) replace with PLAT_set_alert_hook.
#pragma once

#include <string>

using PLAT_alert_hook = void (*)(const std::string& message, const std::string& explanation);

// Shows a stop alert (the message, then the explanation when not empty) with one button and
// returns when the user dismissed it. When no alert can be shown (the window system was never
// started, or no display), the texts go to standard error. Main thread.
void PLAT_system_alert(const std::string& message, const std::string& explanation);

// Replaces the function that shows the alert (null restores the system's); returns the old one.
// Call before other threads use alerts.
PLAT_alert_hook PLAT_set_alert_hook(PLAT_alert_hook hook);
