// The preferences window: proxy, operating system of the files to fetch, and the action log.
// A modal sub-window with its own loop; the settings are saved with the preferences at the end
// of the run.
#include "engine/stg.h"
#include "files/translate.h"
#include "gl/draw.h"
#include "net/http.h"
#include "runtime/globals.h"
#include "runtime/str_utils.h"
#include "shell/event_pass.h"
#include "shell/wins.h"
#include "widgets/buttons.h"
#include "widgets/skin.h"
#include "widgets/text_entry.h"
#include "wizard/wizard.h"

// The proxy port number for the text the user typed: 0 for none; `old` (with a log line) for a
// text that is not a port number.
int prefs_port_from_text(const std::string& text, int old) {
  if (text.empty()) return 0;
  int v = str_to_int(text);
  if (v < 0 || v > 65535) {
    static std::string logged;
    if (logged != text) {
      xer << "Proxy port \"" << text << "\" is not a port number; keeping " << old << ".\n";
      xer.flush();
      logged = text;
    }
    return old;
  }
  return v;
}

void handle_prefs() {
  wins.start_win(2);
  if (wins.win_now != 2) return;
  while (wins.win_now == 2) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    float right = 0, top = 0;
    BTN_subwin(0, 16, 10, 10, 680, 70,
               UTL_translate_string("Proxy (if you are behind a firewall with a Proxy)"), &right, &top);
    BTN_subwin(0, 16, 10, 90, 680, wins.win_dy - 28 - 90,
               UTL_translate_string("General Preferences"), &right, &top);
    // "All systems" (0) cannot be picked here, and only a pick changes the setting.
    int idx = stg.os >= 1 && stg.os <= 3 ? stg.os - 1 : 0;
    if (BTN_textlist(250, 300, &idx, UTL_translate_string("Macintosh-Windows-Linux"),
                     UTL_translate_string("Operating System to download Velorn for:|(Install and "
                                          "copy the entire Velorn folder to another computer if "
                                          "you like)"),
                     '-'))
      stg.os = idx + 1;
    BTN_bool(140, 250, &stg.log_actions,
             UTL_translate_string("|Log installer actions. Turn this on to output the installer "
                                  "file downloads and stuff to the file log.txt."),
             0);
    BTN_enterstring(85, 40, &http.proxy_host, 65, UTL_translate_string("-proxy host"), 455, 1);
    BTN_enterstring(85, 20, &http.proxy_port, 65, UTL_translate_string("-proxy port"), 455, 1);
    http.proxy_port_int = prefs_port_from_text(http.proxy_port, http.proxy_port_int);
    RUVIDI_event_proc();
  }
}
