// The generated skin and button sheet drawn through the program's own widget code on a real
// (offscreen) GL context: every strip, panel square, control and wizard button style once. The
// frame is kept as skin-screenshot.png in the build folder for a person to look at, and a few
// pixels are checked: the pieces land where they are drawn and a stretched panel has no seams.
#include <gtest/gtest.h>
#include <png.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl/colr.h"
#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "gl/viewport.h"
#include "runtime/cmdline.h"
#include "runtime/globals.h"
#include "runtime/mnw.h"
#include "runtime/resource.h"
#include "shell/cons.h"
#include "shell/wins.h"
#include "textures/tex_bind.h"
#include "textures/tman.h"
#include "widgets/buttons.h"
#include "widgets/font.h"
#include "widgets/host.h"
#include "widgets/skin.h"
#include "wizard/wizard.h"

namespace {

const std::string kRes = std::string(VELORN_APP_DIR) + "/Contents/Resources/";
constexpr int W = 800, H = 600;

// The skin's own palette pixels, as start-up takes them.
void take_palette() {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&pi, (kRes + "interface.png").c_str()));
  pi.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> top_first(PNG_IMAGE_SIZE(pi));
  ASSERT_TRUE(png_image_finish_read(&pi, nullptr, top_first.data(), 0, nullptr));
  const struct {
    int slot, offset;
  } pal[] = {{43, 318716}, {44, 302332}, {45, 285948}, {46, 269564}, {47, 253180}, {49, 236796}, {50, 220412},
             {51, 204028}, {52, 187644}, {54, 171260}, {55, 154876}, {56, 138492}, {53, 237100}};
  for (const auto& p : pal) {
    int idx = p.offset / 4, u = idx % 512, v = idx / 512;
    const unsigned char* px = &top_first[(size_t(511 - v) * 512 + u) * 4];
    colr.col_assign(p.slot, px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f);
  }
  for (int c = 0; c < 3; ++c) colr.col[48][c] = (colr.col[44][c] + colr.col[47][c]) / 2;
}

struct Shot {
  std::vector<unsigned char> rgb;  // bottom row first, as GL reads
  const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * W + x) * 3]; }
};

Shot grab() {
  Shot s;
  s.rgb.resize(size_t(W) * H * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, s.rgb.data());
  return s;
}

void save(const Shot& s, const std::string& path) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = W;
  pi.height = H;
  pi.format = PNG_FORMAT_RGB;
  // Negative stride: the buffer's last row is the picture's top.
  png_image_write_to_file(&pi, path.c_str(), 0, s.rgb.data(), -W * 3, nullptr);
}

class SkinScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cmdline.opts["--qa_script"] = "";  // alerts are logged, never shown
    UTL_resource_set_folder(kRes);
    wins.x_res_wind = W;
    wins.y_res_wind = H;
    wins.is_full = 0;
    ready = cons.cons_make(0) != 0;
    if (!ready) return;
    OGL_pix_specs(0);
    glExt.init_extensions();
    reno.reno_init();
    scratch_array = scratch_array_storage + (16 - reinterpret_cast<uintptr_t>(scratch_array_storage) % 16) % 16;
    tman.TEX_init();
    tman.load_texture(tex_fail_quiet, 1020, 524866, 0, "RESOURCE:interface.png");
    tman.load_texture(tex_fail_quiet, 1023, 590402, 0, "RESOURCE:elements_English.png");
    wins.start_win(0);
  }
  static inline bool ready = false;
};

TEST_F(SkinScreenshot, EveryPieceDrawnThroughTheWidgets) {
  ASSERT_TRUE(ready) << "no GL context";
  take_palette();
  mnw.mouse_x = mnw.mouse_y = -1000;
  mnw.click_now = mnw.button_held = 0;
  mnw.language = 0;
  TEX_reset_bind();  // the loads above bound textures of their own

  const float* bg = colr.col[43];
  glClearColor(bg[0], bg[1], bg[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);

  // Panels: the wizard's, a window frame, group panel, help box, start-up card, list box, menu
  // box, well and small card.
  BTN_frame1(0, 400, 590, 800, 61);
  OGL_string(47, 12, 583, "File    Edit    Help", 9999, 0, 0);
  BTN_frame2(23, 10, 330, 240, 235, "Wizard panel", 1);
  BTN_frame2(14, 270, 370, 250, 195, "Window", 1);
  BTN_zap_boxes(0);
  BTN_frame2(16, 550, 455, 230, 110, "Group", 1);
  BTN_frame2(17, 550, 355, 230, 60, "", 1);
  OGL_string(56, 553, 400, "Help text in the mouse-help box.", 220, 0, 0);
  BTN_frame2(18, 550, 240, 230, 80, "", 1);
  OGL_string(61, 562, 300, "https://www.velorn.example/", 220, 0, 0);
  OGL_string(73, 562, 258, "Starting application.", 220, 0, 0);
  BTN_frame2(19, 20, 210, 110, 90, "", 1);
  OGL_string(54, 30, 280, "A list row", 9999, 0, 0);
  BTN_frame0(6, 150, 255, 90);
  BTN_frame2(20, 190, 220, 80, 80, "", 1);
  OGL_string(47, 200, 280, "Menu item", 9999, 0, 0);
  BTN_frame2(21, 305, 230, 90, 70, "Well", 1);
  BTN_frame2(22, 425, 230, 90, 70, "Card", 1);

  // Bars inside the wizard panel: buttons, progress, slider, text well, pop-up button.
  BTN_action(130, 530, 200, 0, 0, "Button", "-");
  BTN_action(130, 500, 200, 1, 0, "Pressed", "-");
  BTN_frame1(4, 130, 460, 200, 61);
  BTN_frame1(5, 80, 460, 100, 61);
  BTN_frame1(7, 130, 425, 200, 61);
  BTN_frame1(8, 80, 429, 100, 61);
  OGL_boxed_string(130, 385, 160, "Host|", "proxy.example.org", 0, 54);
  BTN_frame1(10, 140, 350, 130, 61);
  OGL_string(47, 130, 345, "4 streams", 9999, 0, 1);
  int tab = 0;
  BTN_tab(3, 1, &tab, 0, "Network");
  BTN_tab(4, 1, &tab, 1, "Updates");
  float heading = 45;
  plot_dir(395, 450, &heading, 0);
  BTN_frame1(1, 400, 165, 760, 61);

  // Controls.
  int on = 1, off = 0;
  BTN_bool(300, 120, &on, "Ticked", 0);
  BTN_bool(300, 100, &off, "Empty", 0);
  BTN_bool(420, 120, &on, "Chosen", 1);
  BTN_bool(420, 100, &off, "Not chosen", 1);

  // The wizard's bottom-row buttons in their looks: idle, disabled, hovered, held.
  int w = 0;
  interface_rect(30, 12, 0, 1, &w, 1, 0);
  interface_rect(w + 40, 12, 6, 1, nullptr, 0, 2);
  mnw.mouse_x = 700;
  mnw.mouse_y = 20;
  interface_rect(770, 12, 2, -1, &w, 1, 0);
  mnw.button_held = 1;
  mnw.mouse_x = 700 - w;
  interface_rect(760 - w, 12, 1, -1, nullptr, 1, 0);
  mnw.button_held = 0;
  glFinish();

  Shot s = grab();
  save(s, std::string(VELORN_BINARY_DIR) + "/skin-screenshot.png");
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // The wizard panel's inside is white and the same across its stretched middle.
  const unsigned char* a = s.at(240, 400);
  const unsigned char* b = s.at(240, 520);
  EXPECT_GE(a[0], 250);
  EXPECT_GE(a[2], 250);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], b[c]);
  // The start-up card is dark, with the light address legible on it.
  EXPECT_LT(s.at(700, 250)[0], 40);
  // The pressed button's face and the progress fill carry the accent: more blue than red.
  EXPECT_GT(int(s.at(60, 500)[2]) - int(s.at(60, 500)[0]), 15);
  EXPECT_GT(int(s.at(60, 460)[2]) - int(s.at(60, 460)[0]), 100);
  // The active window's title band is darker than its body.
  EXPECT_LT(s.at(290, 555)[0], s.at(290, 400)[0]);
  // Where nothing is drawn the plain window background shows.
  const unsigned char* clear = s.at(795, 60);
  EXPECT_NEAR(clear[0], int(std::lround(bg[0] * 255)), 1);
}

}  // namespace
