// The engine's questions as the program draws them, and the wizard's other registrations into
// the engine. The engine asks through its answer sources (select_alert_source,
// abort_alert_source); the program's start-up installs these.
#pragma once

#include <string>

// The modified-file question in sub-window 996 with its own loop over the shell's event pass:
// one of the sel_ answers (engine/choose.h); sel_cancel when the window cannot open, goes away
// or the program is closing. No key answers it. Main thread.
int wiz_select_question(const std::string& path, int gone);

// The two-button question in sub-window 997: 1 for the first answer, 0 for the second, 3 when
// the window cannot open, goes away or the program is closing. Main thread.
int wiz_abort_question(const std::string& question, const std::string& answer1,
                       const std::string& note1, const std::string& answer2,
                       const std::string& note2);

// Makes the engine ask its questions with the two above. Start-up, and tests that put back the
// program's own questions after scripting them.
void wiz_install_questions();

// The wizard's registrations at start-up: the two questions above, and the installer-maker's
// progress strip and stop key. Main thread.
void wiz_install_seams();
