// Numbered placeholders in user-visible texts: "%1:file%", "%2:free disk space%".
// The number picks the argument, the name after the colon is a note for translators and is
// ignored. Translations may move, repeat or drop placeholders freely.
#pragma once

#include <string>

// Replaces every placeholder whose number is 1..count by that argument (args[n-1]) and returns
// the result. Scanning resumes after an inserted argument, so an argument is never substituted
// again. A placeholder with a number outside 1..count (or no number) stays as written.
// Never fails; any thread.
std::string UTL_string_sub_x(const std::string& text, int count, const std::string* const* args);

// The one- to six-argument forms; they only pack their arguments for UTL_string_sub_x.
std::string UTL_string_sub(const std::string& text, const std::string& a1);
std::string UTL_string_sub(const std::string& text, const std::string& a1, const std::string& a2);
std::string UTL_string_sub(const std::string& text, const std::string& a1, const std::string& a2,
                           const std::string& a3);
std::string UTL_string_sub(const std::string& text, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4);
std::string UTL_string_sub(const std::string& text, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5);
std::string UTL_string_sub(const std::string& text, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5,
                           const std::string& a6);

// Reads a placeholder's number the way the C library's atoi reads its text (leading white
// space, an optional sign, decimal digits), but saturates instead of overflowing: any value
// beyond 1,000,000 (or below -1,000,000) is returned as that bound. The translation loader's
// placeholder check uses the same reading. Any thread.
int UTL_placeholder_number(const char* p, const char* end);
