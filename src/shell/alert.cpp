// The alert and the save-changes question.
//
//   shell_alert_sink    route (test mode, system alert, drawn alert), log, end
//   alert_draw          the drawn alert window (view 994) with its own loop
//   RUVIDI_nuke_alert   Save / Don't Save / Cancel (view 995)
#include "shell/alert.h"

#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "files/translate.h"
#include "gl/draw.h"
#include "gl/ogl_ext.h"
#include "platform/gl_context.h"
#include "platform/sys_alert.h"
#include "platform/window_events.h"
#include "runtime/debug.h"
#include "runtime/globals.h"
#include "runtime/memory.h"
#include "runtime/mnw.h"
#include "shell/app.h"
#include "shell/event_pass.h"
#include "shell/keys.h"
#include "shell/wins.h"
#include "widgets/widgets.h"

namespace {

int in_alert = 0;

void log_lines(const std::string* lines[4], const std::string& location) {
  for (int i = 0; i < 4; ++i) xer << *lines[i] << "\n";
  xer << location << "\n";
  xer.flush();
}

// Puts the GL state the interface drawing expects, whatever the interrupted code left: no open
// primitive or display list, no pending errors, no shader, the window's own framebuffer, plain
// alpha blending, no scissor and filled polygons.
void alert_reset_gl() {
  if (!PLAT_gl_current_context()) return;
  glEnd();
  glEndList();
  for (int i = 0; i < 30; ++i) glGetError();
  if (glExt.glsl_avail && glExt.glUseProgramObjectARB) glExt.glUseProgramObjectARB(0);
  if (glExt.framebuf_avail && glExt.glBindFramebufferEXT)
    glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The alert drawn in view 994 with its own loop; returns when answered (types 2 and 3 leave
// view 994 current).
void alert_draw(int return_win, const std::string* lines[4], const std::string& location,
                int type) {
  // The log is complete up to here while the alert waits, however long that is and however the
  // program ends meanwhile.
  xer.flush();
  alert_reset_gl();
  const float mx = mnw.mouse_x, my = mnw.mouse_y;
  wins.start_win(994);
  const std::string label = type == t_language ? std::string("Accept")
                                               : UTL_translate_string("Understood");
  while (wins.win_now == 994) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    BTN_subwin(0, 16, -1, 35, -1, -1, "", nullptr, nullptr);
    const float cx = wins.win_dx / 2;
    if (type != t_language) {
      static const float ys[4] = {215, 175, 135, 95};
      for (int i = 0; i < 4; ++i) OGL_string(52, cx, ys[i], *lines[i], 0.9f * wins.win_dx, 0, 1);
      if (type == t_fatal || type == t_crash)
        OGL_string(52, cx, 55, location, 0.9f * wins.win_dx, 0, 1);
    } else {
      std::vector<int> langs;
      UTL_lang_get_languages(langs);
      float y = 180;
      for (int lang : langs) {
        BTN_is_int(wins.win_dx * 0.5f - 25, y, &mnw.language, lang, UTL_lang_get_button(lang));
        y -= 20;
      }
      stls.win_title = "Language/";
    }
    const bool clicked = BTN_action(cx, 18, 0, 0, 1, label, "-") != 0;
    if (clicked || return_hit || (type != t_language && escape_hit)) {
      escape_hit = 0;
      return_hit = 0;
      if (type == t_fatal || type == t_crash) return;
      wins.start_win(return_win);
      mnw.mouse_x = mx;
      mnw.mouse_y = my;
      return;
    }
    if (wins.win_now == 994) RUVIDI_event_proc();
  }
}

}  // namespace

void shell_alert_sink(int return_win, const std::string& l1, const std::string& l2,
                      const std::string& l3, const std::string& l4, int type, const char* file,
                      int line) {
  const std::string* lines[4] = {&l1, &l2, &l3, &l4};
  const std::string location = alert_location_line(file, line);

  if (app_in_test_mode()) {
    log_lines(lines, location);
    // Unattended runs show nothing; their standard error keeps the lines for whoever reads it.
    for (const std::string* l : lines) std::fprintf(stderr, "%s\n", l->c_str());
    std::fprintf(stderr, "%s\n", location.c_str());
    if (type == t_fatal || type == t_crash) {
      std::fflush(stdout);
      std::exit(1);
    }
    return;
  }

  const int old_in_alert = in_alert;
  in_alert = 1;
  const bool nested = old_in_alert == 1;

  if (nested || !ogl_inited) {
    PLAT_system_alert(alert_fit_text(l1 + " " + l2), alert_fit_text(l3 + " " + l4));
  } else if (!l1.empty() || !l2.empty() || !l3.empty() || !l4.empty()) {
    alert_draw(return_win, lines, location, type);
  }

  if ((type >= t_warning && type <= t_crash) || nested) {
    if (type == t_crash || old_in_alert == type)
      dump_mem_stats("RUVIDI_alert (with code t_crash)");
    xer << "\n";
    log_lines(lines, location);
    if (type == t_crash) {
      if (FILE* f = std::fopen("stack_crawl.txt", "a")) {
        UTL_dump_stack(f, nullptr, nullptr);
        std::fclose(f);
      }
    }
  }

  if (type == t_fatal || type == t_crash || nested) {
    RUVIDI_finishup(0);
    app_done = 1;
    if (type == t_crash || nested) std::abort();
    // A fatal error is a failure: the exit status says so, and says too when a termination
    // signal ended the alert (or came before it).
    const int sig = PLAT_stop_signal();
    std::exit(sig ? 128 + sig : 1);
  }
  in_alert = 0;
}

int RUVIDI_nuke_alert(const std::string& doc_name, int can_cancel) {
  wins.start_win(995);
  if (wins.win_now != 995) return 3;
  while (wins.win_now == 995) {
    OGL_plot_back_col();
    BTN_fillwin(1, 24);
    OGL_string(52, 20, wins.win_dy - 40,
               UTL_translate_string("Save changes to ") + doc_name + " " +
                   UTL_translate_string("first?"),
               wins.win_dx - 40, 0, 0);
    const std::string save = UTL_translate_string("Save");
    const std::string dont = UTL_translate_string("Don't Save");
    const std::string cancel = UTL_translate_string("Cancel");
    if (BTN_action(OGL_measure_string(save) / 2 + 20, 60, 0, 0, 1, save, "-")) {
      wins.start_win(0);
      return 1;
    }
    if (BTN_action(OGL_measure_string(dont) / 2 + 20, 25, 0, 0, 1, dont, "-")) {
      wins.start_win(0);
      return 2;
    }
    if (can_cancel &&
        (BTN_action(wins.win_dx - OGL_measure_string(cancel) / 2 - 20, 25, 0, 0, 1, cancel,
                    "-") ||
         escape_hit)) {
      wins.start_win(0);
      return 3;
    }
    RUVIDI_event_proc();
    if (wins.win_now != 995) return 3;
  }
  return 3;
}
