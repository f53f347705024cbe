// What the toolkit reads and writes of the shell (mouse record, window state, menu bar, clock)
// and the few drawing calls it makes, gathered in one place. Internal to src/widgets.
#pragma once

#include <string>
#include <vector>

// ---- shell state
float WID_mouse_x();
float WID_mouse_y();
int WID_click_now();
void WID_clear_click();
int WID_button_held();
int WID_held_quarter();  // held, and more than 0.25 s since the press
int WID_double_click();  // this pass's click came within the double-click time of the last
int& WID_wheel_clicks();  // wheel steps not yet taken; + is away from the user
int WID_tick5();          // the clock's five-per-second tick is set in this pass
int WID_language();
int& WID_cursor_kind();
float WID_last_move_time();
float WID_now();  // the clock's elapsed seconds
void WID_set_down(float x, float y, float t);  // the saved click position and time

int WID_win_now();
void WID_start_win(int id);  // the shell's view switch
void WID_event_proc();       // one pass of the shell's event procedure
int WID_app_done();          // the program is finishing
int WID_return_hit();        // Return, Escape, Delete went to no widget in this pass
int WID_escape_hit();
int WID_delete_hit();
void WID_clear_key_hits();  // a window that acted on them takes them for itself
float WID_org_x();
float WID_org_y();
float WID_win_dx();
float WID_win_dy();
int WID_screen_w();
int WID_screen_h();
const std::string& WID_win_title();

// ---- menu bar and its pop-up slot
int WID_menu_open();  // a menu or pop-up is open
int& WID_popup_owner();
int& WID_popup_done_owner();
int& WID_popup_choice();
void WID_fill_popup(float x, float y, float width, const std::vector<std::string>& entries,
                    int* choice);

// ---- clipboard of the shell
bool WID_set_clipboard(const std::string& text);
bool WID_get_clipboard(std::string& text);

// ---- drawing: one batch of textured quads with one binding and one colour. Positions are
// screen units (the window origin already added), texture coordinates normalised.
void WID_quads_begin(int tex_ref, int col, float alpha);
void WID_vertex(float s, float t, float x, float y);
void WID_quads_end();
// Uploads the glyph atlas (1024 x rows, one byte per pixel) to texture reference ref.
void WID_upload_alpha(int ref, const unsigned char* pixels, int rows);
void WID_plot_back_col();  // the window's background colour over the whole window
void WID_fillrect(int col, float alpha, float x, float y, float w, float h);  // window units
void WID_framerect(int col, float alpha, float x, float y, float w, float h);  // window units
void WID_grayrect(float x1, float y1, float x2, float y2, float alpha);       // window units
void WID_line(int col, float alpha, float x1, float y1, float x2, float y2);  // window units
void WID_scissors(float x, float y, float w, float h);                        // window units
void WID_scissors_end();
void WID_swap();
void WID_rotate_about(float x, float y, float degrees);  // screen units; push the matrix
void WID_pop_matrix();
float WID_pulse();  // the palette's pulse value
void WID_show_cursor(bool show);
void WID_arrow_cursor();

// ---- test hook: when set, every quad batch is recorded instead of drawn.
struct WID_recorded_quad {
  int tex_ref, col;
  float alpha;
  float s[4], t[4], x[4], y[4];
};
struct WID_recorder {
  std::vector<WID_recorded_quad> quads;
  std::vector<std::string> calls;  // other drawing calls, one line each
};
extern WID_recorder* WID_recording;
