// The widget toolkit and text drawing, as far as the engine's questions use them.
// All of these draw into the current window and run on the main thread.
#pragma once

#include <string>

typedef int charset_t;  // 0 regular, 1 bold, 2..4 bold with a fixed advance
typedef int just_t;     // 0 left, 1 centred, 2 right

// Draws `text` with its first line at (x, y) in palette colour `col`, wrapping at blanks when the
// wrap width lies between 0 and 9999. Returns the y of the line that would follow.
float OGL_string(int col, float x, float y, const std::string& text, float wrap, charset_t font,
                 just_t just);

// Draws a push button centred at (x, y); returns nonzero on the pass the user clicks it.
int BTN_action(float x, float y, float w, int pressed, int label_mode, const std::string& label,
               const std::string& side_note);

// Draws the current window's frame with its title (active nonzero) and an inner panel by kind
// (24: none).
void BTN_fillwin(int active, int inner);

// Clears the keyboard focus so that no widget holds it; the widget clicked on the same pass may
// then take it. The clock calls it on every pass that brings a mouse press.
void BTN_unfocus_any();

// Splits a widget label into its parts: first one blank right before each "|", then right before
// each "{", is dropped; then left is the label up to its last "|" (up to its last "{" without a
// "|", all of it without either), right the text between the last "|" and the last "{" (to the
// end without a "{"; empty without a "|"), help the text after the last "{". Any thread.
void BTN_expand_label(std::string label, std::string* left, std::string* right,
                      std::string* help);
