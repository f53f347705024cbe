// Helpers shared by the maker's source files only.
#pragma once

#include <string>

#include "engine/maker.h"

// Raises a maker alert through RUVIDI_alert (and so the alert sink). Types 1 (warning) return; type 3 stops the
// maker and never returns.
void maker_alert(const std::string& l1, const std::string& l2, const std::string& l3,
                 const std::string& l4, int type, const char* file, int line);
[[noreturn]] void maker_stop(const std::string& l1, const std::string& l2, const std::string& l3,
                             const std::string& l4, const char* file, int line);

// printf into a std::string of whatever length it needs.
std::string maker_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Folder part of a path (up to and including its last "/", empty without one) and name part.
std::string maker_folder_of(const std::string& p);
std::string maker_name_of(const std::string& p);
