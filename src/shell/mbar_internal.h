// Shared between the menu bar's source files.
#pragma once

#include <string>

// Width of a menu text in the regular font.
float mbar_measure(const std::string& text);
