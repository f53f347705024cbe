// The mouse-and-interface record: what the shell's event pass and the clock learn about the
// mouse, the keys and the interface language, read by the widgets, the menus and the wizard, and
// kept in the display preferences. Main thread only.
#pragma once

struct mnw_fields {
  // The interface language index: 0 English, 1 French, 2 German, 3 Russian, 4 Italian,
  // 5 Spanish once start-up has settled it (-1 while undecided). The preferences file knows it
  // as lang_index (a second name for the same int, below).
  int language = 0;

  // The mouse in view units relative to the current view's origin, y upwards.
  float mouse_x = 0, mouse_y = 0;

  // Per-pass flags, cleared at the start of every event pass.
  int click_now = 0;    // the button went down in this pass
  int release_now = 0;  // the button went up in this pass
  int key_now = 0;      // a key went down or repeated in this pass
  int cursor_kind = 0;  // cursor asked for in this pass; 0 the arrow

  // Where the last press the menus (or a choice list) took happened, in view units.
  float down_x = 0, down_y = 0;
  // When the button last went down, in seconds of the clock's elapsed real time. The clock
  // writes it on every press (as press_time, a second name below) and the menus when they
  // take a click.
  float down_time = 0;

  int button_held = 0;   // from a press to the next release; cleared by every view switch
  int held_quarter = 0;  // held, and more than 0.25 s since the press
  int held_second = 0;   // held, and more than 1 s since the press
  int double_click = 0;  // this pass's click came within the double-click time of the last
  int quick_click = 0;   // this pass's release came within 0.25 s of the press
  float mouse_active_time = 0;  // when the mouse last moved or was pressed

  int wheel_clicks = 0;  // wheel steps since a consumer last set it to 0; + is away from the user

  int keylist_up = 1;   // "_keylist_up" in the preferences file
  int prefs_found = 0;  // "_prefs_found": 1 once display preferences were written
};
// The record with the second names of its paired fields (references to the first names; a copy's
// references name the copy's own fields).
struct mnw_class : mnw_fields {
  int& lang_index = language;
  float& press_time = down_time;

  mnw_class() = default;
  mnw_class(const mnw_class& other) : mnw_fields(other) {}
  mnw_class& operator=(const mnw_class& other) {
    mnw_fields::operator=(other);
    return *this;
  }
};
extern mnw_class mnw;
