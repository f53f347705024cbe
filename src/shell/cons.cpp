// The console module: windows, their GL contexts and the default GL state.
#include "shell/cons.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

#include "gl/background.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "runtime/alert.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "shell/app.h"
#include "shell/mbar.h"
#include "shell/wins.h"
#include "shell/wins_modes.h"
#include "textures/tex_bind.h"

cons_class cons;
cons_placement cons_last_placement;

namespace {
int num_contexts = 1;

// The pixel format every window and context is made with once the first one succeeded.
struct pixel_format {
  int depth_bits = 24;
  int samples = 0;
};
pixel_format s_format;

// Sample counts of the anti-aliasing levels 0..4.
const int k_samples[5] = {0, 2, 4, 8, 16};

// Whether the display is in the picked full-screen mode (set by the monitor code's switch).
int display_switched() {
  return wins.is_full && (wins.x_res_full != 0 || wins.y_res_full != 0);
}

void default_gl_state() {
  const GLfloat black[4] = {0, 0, 0, 0};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glAlphaFunc(GL_GREATER, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  glDisable(GL_INDEX_LOGIC_OP);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_NORMALIZE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  if (reno.alias_got > 0)
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
  glDepthMask(GL_FALSE);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glEnableClientState(GL_VERTEX_ARRAY);
}

// Makes window i and its context with the given format; 1 on success (both kept), 0 on failure
// (nothing kept).
int try_window(int i, int x, int y, int width, int height, int framed, int samples) {
  PLAT_gl_request(s_format.depth_bits, samples);
  void* w = APL_make_window(x, y, width, height, framed);
  if (!w) return 0;
  if (i == 1 && cons.ctx[0]) PLAT_gl_make_current(cons.win[0], cons.ctx[0]);
  void* c = PLAT_gl_context_create(w, i == 1 ? 1 : 0);
  if (!c) {
    PLAT_window_destroy(w);
    return 0;
  }
  if (cons.win[i]) PLAT_window_destroy(cons.win[i]);
  cons.win[i] = w;
  cons.ctx[i] = c;
  return 1;
}
}  // namespace

int cons_choose_format(int requested, int (*attempt)(int level, int samples, void* data),
                       void* data) {
  int top = requested > 4 ? 4 : requested;
  if (top < 0) top = 0;
  for (int level = top; level >= 0; --level) {
    reno.alias_got = level;
    if (attempt(level, k_samples[level], data)) return 1;
  }
  reno.alias_got = 0;
  return 0;
}

int cons_class::cons_make(int i) {
  // 1. to 3. Where the window goes.
  int x = cmdline.has_option("--monitor_offset_x")
              ? std::atoi(cmdline.get_option("--monitor_offset_x").c_str())
              : 0;
  const int y = cmdline.has_option("--monitor_offset_y")
                    ? std::atoi(cmdline.get_option("--monitor_offset_y").c_str())
                    : 0;
  int dw = 0, dh = 0;
  UTL_get_monitor_res(0, nullptr, nullptr, &dw, &dh, nullptr, nullptr);
  if (i == 1) x = wins.is_full ? dw : wins.x_res_wind;
  // 4. A remembered window larger than the display is brought down to a size that fits.
  if (wins.x_res_wind > dw || wins.y_res_wind > dh) {
    xer << "The window was last: " << wins.x_res_wind << "," << wins.y_res_wind
        << " and my monitor is " << dw << "," << dh
        << ".  Setting window to 1024x768 it fits on screen.\n";
    wins.x_res_wind = 1024;
    wins.y_res_wind = 768;
  }
  // 5. and 6. Size and frame.
  int width = wins.x_res_wind, height = wins.y_res_wind;
  if (wins.is_full) {
    width = wins.x_res_full ? wins.x_res_full : dw;
    height = wins.y_res_full ? wins.y_res_full : dh;
  }
  wins.x_res_now = width;
  wins.y_res_now = height;
  const int framed = (!wins.is_full && wins.y_res_wind < dh) ? 1 : 0;
  // 7. The second window starts from a known state.
  if (i == 1) OGL_setstate(1, 0, 1, 0, 1, 1);

  // 8. to 10., 13. and 14. The window, its pixel format and its context. The drawable's format
  // is fixed when the window is made, so each rung of the anti-aliasing ladder makes its own.
  if (!pix_format) {
    struct args {
      int i, x, y, w, h, framed;
    } a{i, x, y, width, height, framed};
    auto attempt = [](int, int samples, void* data) {
      const args* p = static_cast<const args*>(data);
      return try_window(p->i, p->x, p->y, p->w, p->h, p->framed, samples);
    };
    if (!cons_choose_format(reno.alias_req, attempt, &a)) return 0;
    s_format.samples = k_samples[reno.alias_got];
    pix_format = &s_format;
  } else if (!try_window(i, x, y, width, height, framed, s_format.samples)) {
    return 0;
  }
  if (PLAT_gl_make_current(win[i], ctx[i]) != 0) return 0;
  if (i == 0) PLAT_display_set_mode_window(win[0]);
  if (wins.is_full && display_switched() && i == 0) {
    PLAT_window_set_mode(win[0], wins.x_res_full, wins.y_res_full, wins.bpp_full, wins.hz_full);
    PLAT_window_set_fullscreen(win[0], 1);
  }

  // 11. The pixel format's attributes.
  const PLAT_pixel_format f = PLAT_gl_describe();
  xer << "AGL_RGBA         : " << f.rgba << "\n";
  xer << "AGL_DOUBLEBUFFER : " << f.double_buffer << "\n";
  xer << "AGL_RED_SIZE     : " << f.red << "\n";
  xer << "AGL_GREEN_SIZE   : " << f.green << "\n";
  xer << "AGL_BLUE_SIZE    : " << f.blue << "\n";
  xer << "AGL_ALPHA_SIZE   : " << f.alpha << "\n";
  xer << "AGL_DEPTH_SIZE   : " << f.depth << "\n";
  xer.flush();

  // 15. A clean drawable.
  glClear(GL_COLOR_BUFFER_BIT);

  // 16. The GL library's entry points.
  const int status = glExt.init_entry_points();
  if (status != 0) {
    char err[64];
    std::snprintf(err, sizeof err, "Error=%f", double(status));
    RUVIDI_alert(0, "Could not open OpenGL framework", "", err, "", t_crash, __FILE__, __LINE__);
  }

  // 18. to 20. Acceleration and the swap interval.
  const int accelerated = f.accelerated == 1;
  const int interval = reno.use_vsync2 ? 2 : reno.use_vsync1 ? 1 : 0;
  const int err = PLAT_gl_set_swap_interval(interval);
  if (err != 0)
    xer << "WARNING: I could not set vertical sync to " << interval
        << "; the driver returned error " << (unsigned)err << ".\n";
  if (!accelerated) return 0;

  // 21. The GL state every drawing routine assumes.
  default_gl_state();
  OGL_setstate_forget();
  // 22. A new context is current: cached texture bindings no longer hold.
  if (i == 1) TEX_reset_bind();
  return 1;
}

void* cons_class::cons_make_loader() {
  if (!pix_format) return nullptr;
  void* c = PLAT_gl_context_create(win[0], 1);
  if (!c) {
    xer << "We could not create a context for our worker threads.\n";
    xer.flush();
  }
  return c;
}

void cons_class::cons_nuke(int i) {
  if (!win[i]) return;
  PLAT_window_destroy(win[i]);
  win[i] = nullptr;
}

int cons_class::num_cons(int n) {
  if (n < 0) return num_contexts;
  if (n == 2 && num_contexts == 1) {
    cons_make(1);
    PLAT_gl_make_current(win[0], ctx[0]);
    GOL_set_back_tex_lighting();
    OGL_make_back_tex();
  } else if (n == 1 && num_contexts == 2) {
    cons_nuke(1);
  }
  num_contexts = n;
  return 0;
}

int RUVIDI_set_context_loader(void* context) {
  return context && PLAT_gl_make_current(cons.win[0], context) == 0 ? 1 : 0;
}

void* APL_make_window(int x, int y, int width, int height, int framed) {
  // A framed window's title bar must clear the top of the screen.
  if (framed && y == 0) y = 40;
  void* w = PLAT_window_create(x, y, width, height, framed, 0);
  if (w) PLAT_window_set_title(w, "Velorn Installer");
  return w;
}

void RUVIDI_make_window_draggable(int i, int framed) {
  if (!cons.win[i]) return;
  glFlush();
  int x = 0, y = 0, w = 0, h = 0;
  PLAT_window_get_content(cons.win[i], &x, &y, &w, &h);
  if (PLAT_window_is_fullscreen(cons.win[i])) PLAT_window_set_fullscreen(cons.win[i], 0);
  PLAT_gl_request(s_format.depth_bits, s_format.samples);
  void* nw = PLAT_window_create(x, y, w, h, framed, 0);
  if (!nw) return;
  PLAT_window_set_title(nw, "Velorn Installer");
  PLAT_gl_make_current(nw, cons.ctx[i]);
  PLAT_window_destroy(cons.win[i]);
  cons.win[i] = nw;
  if (i == 0) PLAT_display_set_mode_window(nw);
}

void RUVIDI_live_resize(int width, int height) {
  if (width == 0 || height == 0) return;
  mbar.mbar_shift_menu_bar(float(height - wins.y_res_now));
  wins.x_res_now = width;
  wins.y_res_now = height;
  if (!wins.is_full) {
    wins.x_res_wind = width;
    wins.y_res_wind = height;
  }
  OGL_pix_specs(0);
  wins.start_win(wins.win_now);
}

void cons_full_screen_content(int width, int height) {
  cons_last_placement = {0, 0, width, height, 0, 0};
  if (cons.win[0]) {
    PLAT_window_set_content(cons.win[0], 0, 0, width, height);
    if (display_switched()) {
      PLAT_window_set_mode(cons.win[0], wins.x_res_full, wins.y_res_full, wins.bpp_full,
                           wins.hz_full);
      cons_last_placement.full = PLAT_window_set_fullscreen(cons.win[0], 1) == 0 ? 1 : 0;
    }
  }
  if (cons.win[1]) PLAT_window_set_content(cons.win[1], width, 0, width, height);
}

void cons_windowed_content(int left, int top, int width, int height) {
  int dw = 0, dh = 0;
  UTL_get_monitor_res(0, nullptr, nullptr, &dw, &dh, nullptr, nullptr);
  cons_last_placement = {left, top, width, height, dh > height ? 1 : 0, 0};
  if (cons.win[0]) PLAT_window_set_content(cons.win[0], left, top, width, height);
  if (cons.win[1]) PLAT_window_set_content(cons.win[1], left + width, top, width, height);
}
