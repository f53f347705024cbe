// The shell's interface record: mouse state, click timing and the interface language.
#pragma once

struct mnw_class {
  int lang_index = 0;  // interface language, 0..5 once start-up has settled it
  float mouse_x = 0, mouse_y = 0;
  int click_now = 0, release_now = 0;
  int button_held = 0, held_quarter = 0, held_second = 0, double_click = 0, quick_click = 0;
  float mouse_active_time = 0, press_time = 0;
  float down_x = 0, down_y = 0;  // where the last press the menus took happened
  float down_time = 0;           // clock time of the last press
  int keylist_up = 1;  // "_keylist_up" in the preferences file
  int prefs_found = 0;  // "_prefs_found": 1 once display preferences were written
};
extern mnw_class mnw;
