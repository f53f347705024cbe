// Byte-level text helpers shared by the path code and the translation loader: the UTF-8 form
// test and the re-reading of old Mac OS Roman bytes as UTF-8.
#pragma once

#include <cstddef>
#include <string>

// True when every byte below 0x80 stands alone and every lead byte 110xxxxx, 1110xxxx, 11110xxx
// is followed, inside the text, by one, two or three bytes 10xxxxxx. Overlong forms and
// surrogates are not judged: file names written by old tools only need the shape checked.
// Any thread; cannot fail.
bool utf8_well_formed(const char* text, std::size_t len);
inline bool utf8_well_formed(const std::string& s) { return utf8_well_formed(s.data(), s.size()); }

// Each byte read as Mac OS Roman, written out as UTF-8 (ASCII passes through unchanged).
// Any thread; cannot fail.
std::string mac_roman_to_utf8(const std::string& bytes);

// Appends the UTF-8 form of one code point (up to 0x10FFFF). Any thread.
void utf8_append(std::string& out, unsigned code_point);
