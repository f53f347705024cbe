// The engine's two modal questions as the program draws them: the modified-file question
// (sub-window 996) and the abort question (sub-window 997), installed into the engine's answer
// sources by wiz_install_questions. Each opens its sub-window and runs its own loop over the shell's
// event pass until a button answers or another window takes over; no key answers them. Closing
// the program's window (the finish flag is set) also ends a question, as a cancel: the main loop
// could not end while a question keeps running its own.
#include <string>

#include "wizard/questions.h"

#include "engine/choose.h"
#include "engine/maker.h"
#include "engine/stops.h"
#include "files/translate.h"
#include "gl/draw.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/wins.h"
#include "widgets/widgets.h"

namespace {

enum { win_select = 996, win_abort = 997, text_colour = 52 };

// Leaves a question: back to the main view with its answer.
int answer(int a) {
  wins.start_win(0);
  return a;
}

}  // namespace

int wiz_select_question(const std::string& path, int gone) {
  wins.start_win(win_select);
  if (wins.win_now != win_select) return sel_cancel;
  for (;;) {
    // Translated on every pass, so a language change shows at once.
    const std::string line1 = UTL_translate_string(gone ? "I am about to DELETE:" : "I am about to install:");
    const std::string line2 = UTL_translate_string(
        gone ? "because we no longer use this file, but it appears you have modified it. What to do?"
             : "but it appears you have modified this file. What to do?");
    const std::string a1 = UTL_translate_string(gone ? "DELETE THE OLD FILE" : "OVERWRITE THE OLD FILE");
    const std::string a2 = UTL_translate_string("KEEP THE OLD FILE");
    const std::string a4 = UTL_translate_string(gone ? "DELETE EVERY OLD FILE IN THIS DIRECTORY"
                                          : "OVERWRITE EVERY OLD FILE IN THIS DIRECTORY");
    const std::string a5 = UTL_translate_string("KEEP EVERY OLD FILE IN THIS DIRECTORY");
    const std::string a3 = UTL_translate_string("CANCEL THE WHOLE INSTALLATION!");

    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    const float wrap = wins.win_dx - 40;
    float y = OGL_string(text_colour, 20, 110, line1, wrap, 0, 0);
    y = OGL_string(text_colour, 20, y - 10, path, wrap, 0, 0);
    OGL_string(text_colour, 20, y - 10, line2, wrap, 0, 0);

    if (BTN_action(90, 40, 160, 0, 1, a1, "-")) return answer(sel_replace);
    if (BTN_action(90, 20, 160, 0, 1, a2, "-")) return answer(sel_keep);
    if (BTN_action(310, 40, 280, 0, 1, a4, "-")) return answer(sel_replace_dir);
    if (BTN_action(310, 20, 280, 0, 1, a5, "-")) return answer(sel_keep_dir);
    if (BTN_action(590, 20, 220, 0, 1, a3, "-")) return answer(sel_cancel);

    RUVIDI_event_proc();
    if (wins.win_now != win_select) return sel_cancel;
    if (app_done) return answer(sel_cancel);
  }
}

int wiz_abort_question(const std::string& q, const std::string& a1, const std::string& n1,
                       const std::string& a2, const std::string& n2) {
  wins.start_win(win_abort);
  if (wins.win_now != win_abort) return 3;
  for (;;) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    OGL_string(text_colour, 20, 160, q, wins.win_dx - 40, 0, 0);
    if (!n1.empty()) OGL_string(text_colour, 150, 53, n1, wins.win_dx - 210, 0, 0);
    if (!n2.empty()) OGL_string(text_colour, 150, 28, n2, wins.win_dx - 210, 0, 0);
    if (BTN_action(96, 56, 100, 0, 1, a1, "-")) return answer(1);
    if (BTN_action(96, 31, 100, 0, 1, a2, "-")) return answer(0);
    RUVIDI_event_proc();
    if (wins.win_now != win_abort) return 3;
    if (app_done) return answer(3);
  }
}

void wiz_install_seams() {
  wiz_install_questions();
  // The maker's progress as a strip along the bottom of the window; "q" stops it.
  maker_progress_sink = [](const std::string& line1, const std::string& line2) {
    OGL_fillrect(0, 1.0f, 0, 0, 1024, 30);
    OGL_string(52, 10, 17, line1, 9999, charset_t(0), just_t(0));
    OGL_string(52, 10, 7, line2, 9999, charset_t(0), just_t(0));
    OGL_sbuff();
  };
  // The program has one window, so its events are the first window's.
  maker_key_source = RUVIDI_take_key_event;
}

void wiz_install_questions() {
  select_alert_source = wiz_select_question;
  abort_alert_source = wiz_abort_question;
}
