// The one colour scheme of the interface: calm slate neutrals, white surfaces and one blue
// accent. Every image the generator writes takes its colours from here, and so do the palette
// pixels that the program reads back from the skin at start-up.
#pragma once

#include "raster.h"

namespace res {
namespace theme {

inline const Colour ink = hex("#1F2937");          // body text: dark slate
inline const Colour ink_widget = hex("#243244");   // widget text
inline const Colour ink_muted = hex("#566275");    // secondary text
inline const Colour accent = hex("#3B5BDB");       // selection, progress, ticks
inline const Colour accent_dark = hex("#2F4AC0");  // accent text and accent borders
inline const Colour accent_deep = hex("#22378F");  // pressed-label text
inline const Colour accent_soft = hex("#DCE4FA");  // pressed fills
inline const Colour surface = hex("#FFFFFF");
inline const Colour surface_alt = hex("#F6F8FA");
inline const Colour band = hex("#E7ECF2");          // title bands
inline const Colour window_bg = hex("#EDF1F5");     // plain window background
inline const Colour border = hex("#C8D0DA");
inline const Colour border_field = hex("#A7B2C0");
inline const Colour border_control = hex("#8E9AAA");
inline const Colour track = hex("#D9E0E8");
inline const Colour tab_idle = hex("#E3E8EE");
inline const Colour shadow = hex("#0F172A");
inline const Colour night = hex("#0C1626");         // the dark start-up card
inline const Colour night_border = hex("#23344D");
inline const Colour danger = hex("#E0524A");
inline const Colour cursor_ink = hex("#111827");

// Palette slots the program samples from the skin.
struct Slot {
  int slot;
  Colour colour;
};
inline const Slot palette[] = {
    {43, window_bg},          // plain window background
    {44, hex("#CBD3DD")},     // light lines of menus
    {45, surface},            // menu fill
    {46, hex("#97A3B3")},     // dark lines of menus
    {47, ink},                // menu, menu-bar and pop-up text
    {49, ink},                // title of the active window frame
    {50, accent_dark},        // label of the selected tab
    {51, hex("#475467")},     // label of the other tabs
    {52, ink},                // body text
    {53, accent},             // accent
    {54, ink_widget},         // widget text, caret, list frames
    {55, ink_muted},          // secondary text
    {56, ink},                // mouse help and dialog text
};

}  // namespace theme
}  // namespace res
