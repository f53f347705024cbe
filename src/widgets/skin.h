// The interface skin: every piece of chrome is cut from the skin texture (1020, 512 x 512) or
// the button sheet of the language (1023, 1024 x 128). Bars, the vertical slider bar, nine-slice
// panels with a title, the window background, sub-panels, close boxes, tabs, the heading dial,
// the boxed string, and the label convention of the toolkit.
//
// Coordinates are window units, y upwards; every function adds the window origin itself.
// Main thread only; nothing is cached between frames. A style or type that does not exist is a
// caller's error and raises the crash alert.
#pragma once

#include <string>
#include <vector>

#include "widgets/font.h"

enum { TEX_SKIN = 1020, TEX_FONT_REGULAR = 1021, TEX_FONT_BOLD = 1022, TEX_BUTTONS = 1023 };

// One quad of the skin centred on (x, y), showing the skin rectangle centred on (u, v) with the
// same half sizes, in palette slot col.
void BTN_util_element(float x, float y, float u, float v, float half_w, float half_h, int col);
// A horizontal three-piece bar of `style` (0..13 but 6) centred on (x, y), `width` wide.
void BTN_frame1(int style, float x, float y, float width, int col);
// The vertical slider bar; style must be 6 and x, y whole numbers.
void BTN_frame0(int style, float x, float y, float height);
// A nine-slice panel of `type` (14..23) around the content rectangle from (x, y), with a title.
void BTN_frame2(int type, float x, float y, float width, float height, std::string title,
                float alpha);
// The whole window's frame (type 14 when active, else 15) titled with the window title, then by
// inner: 1 a bar across the top, 24 nothing, other values an inner panel of that type.
void BTN_fillwin(int active, int inner);
// A panel laid out in the window: negative x or y mean 10, a negative width or height the room
// left. Stores the place of a next panel to the right (x + width + 10) and above.
void BTN_subwin(float top, int type, float x, float y, float width, float height,
                std::string title, float* right, float* top_edge);
// The window's two close boxes (look 1 or 0); 1 when one was clicked in this frame.
int BTN_zap_boxes(int look);
// A side label: mode 0 right-aligned ending at x, 1 centred, 2 left-aligned from x. Labels over
// 12 bytes are broken in two lines near their middle unless they start with "-".
void BTN_util_draw_label(float x, float y, int mode, const std::string& label, int highlight);
// Splits a widget label "left | right { help": blanks directly before and after each "|" and
// then each "{" are dropped (one per occurrence and side); left is the text up to the last "|"
// (up to the last "{" without a "|"), right the text between the last "|" and the last "{",
// help the text after the last "{". Any thread.
void BTN_expand_label(std::string label, std::string* left, std::string* right,
                      std::string* help);
// A tab of the tab row; a click sets *current to value and returns 1.
int BTN_tab(int column, int row, int* current, int value, std::string label);
// The text centred in a text well with the label's two sides beside it.
void OGL_boxed_string(float x, float y, float w, const std::string& label,
                      const std::string& text, charset_t font, int col);
// The heading dial centred on (x, y); dragging within it sets *heading (degrees, clockwise from
// the top).
void plot_dir(float x, float y, float* heading, int flag);

// ---- geometry, exposed for tests: the quads a bar or panel is made of, in window units (the
// origin not added) with their skin coordinates in pixels.
struct BTN_piece {
  float x0, y0, x1, y1;  // quad corners
  float u0, v0, u1, v1;  // source rectangle in texture pixels
};
// The pieces of BTN_frame1; false for a style that does not exist.
bool BTN_frame1_pieces(int style, float x, float y, float width, std::vector<BTN_piece>* out);
// The pieces of BTN_frame2; false for a type that does not exist.
bool BTN_frame2_pieces(int type, float x, float y, float width, float height,
                       std::vector<BTN_piece>* out);
// The pieces of BTN_frame0 (style 6).
void BTN_frame0_pieces(float x, float y, float height, std::vector<BTN_piece>* out);

// How BTN_util_draw_label lays a label out: up to two lines and where they go.
struct BTN_label_layout {
  int lines = 0;           // 0 nothing drawn, 1 or 2
  std::string line[2];
  float x = 0, y[2] = {0, 0};
  just_t just = 0;
};
BTN_label_layout BTN_layout_label(float x, float y, int mode, const std::string& label);
