// The one-line text entry and the toolkit's clipboard helpers. All entries share one editing
// engine record, which serves the entry that holds the keyboard focus.
// Main thread only.
#pragma once

#include <string>

#include "widgets/ogle.h"

// One frame of a text field whose text row starts at (x, y), `width` units wide, editing *text
// (UTF-8, at most maxlen bytes; a longer result is cut at a character boundary). grab asks for
// the focus when nothing holds it. Takes Backspace/Delete, navigation, printable characters and
// Command-X/C/V; not Tab, Return or Escape. Returns 1 when the text changed in this call.
int BTN_enterstring(float x, float y, std::string* text, int maxlen, std::string label,
                    float width, int grab);
// The same on a buffer of maxlen + 1 bytes; maxlen must stay below 500 (a longer result raises
// the crash alert "String too long!").
int BTN_enterstring(float x, float y, char* buffer, int maxlen, std::string label, float width,
                    int grab);
// 1 when the system clipboard holds text.
int BTN_is_text_on_clipboard();
// Puts the string on the clipboard; failures are silent.
void BTN_text_to_clipboard(const std::string& text);
// Reads the clipboard's text; false (string untouched) when there is none.
bool BTN_text_from_clipboard(std::string& text);

// The engine callbacks of the text entry, exposed for tests.
extern const OGLE_Callbacks OGLE_cbs;
extern OGLE_Rec* ogle;
extern int focused_field_id;
extern int OGLE_x, OGLE_y, OGLE_entry_dx;
extern std::string* OGLE_input;
extern float OGLE_dx, OGLE_dy;
extern int OGLE_edit;
// Encodes a code point as UTF-8 into out (up to 4 bytes); returns the length, 0 above U+10FFFF.
int BTN_utf8_encode(unsigned cp, char out[4]);
