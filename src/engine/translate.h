// The engine's texts pass through the interface translation just before they are shown.
#pragma once

#include <string>

// The translation of `text` in the interface language, or the text itself when there is none.
std::string engine_tr(const std::string& text);
