// Sizes, rates and times as the wizard shows them, the disk-space panel, and the screens' `tr`.
//
// Sizes are kilobytes of 1,000 bytes held in floats, rates kilobytes per second, times seconds.
// Every text goes through the translation table. Main thread (the translation table).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "files/translate.h"

// The text in the interface language: the screens' shorthand for UTL_translate_string.
inline std::string tr(const char* s) { return UTL_translate_string(s); }

// "%.1f GB" of kb / 1048576 above 1024000 kb, "%.0f MB" of kb / 1024 above 1024 kb, else
// "%.0f KB".
std::string size_string(float kb);
// "%d" of the value.
std::string int_str(int v);
// The value through a printf format that takes one double.
std::string flt_str(const char* fmt, float v);
// "N kilobyte/second" or "N kilobytes/second", N the rate truncated.
std::string rate_str(float kb_per_sec);
// Seconds below 120, minutes below 7200, else hours, the count truncated. A time that is not a
// number or out of range is shown in hours, its count saturated (never undefined).
std::string get_time_str_one_unit(float seconds);

// The number nearest below v that an int holds: NaN gives 0, values beyond the int range its
// bounds.
int wiz_saturated_int(double v);

// The panel's text for a volume of `total_bytes` with `free_bytes` free and `need_kb` needed,
// with the status text that applies; returns whether the update fits (free >= needed).
bool disk_space_text(uint64_t total_bytes, uint64_t free_bytes, float need_kb,
                     const std::string& enough, const std::string& not_enough, std::string* text);

// Draws the disk-space panel for the volume of `dest_dir_path` and stg.disk_kb plus
// download_peak_kb at (220, 130).
// True when the update fits; a volume whose free space cannot be read draws nothing and counts
// as enough room. Texts arrive translated.
bool UTIL_disk_space(const std::string& enough, const std::string& not_enough);

// Where the panel learns the volume's size: get_free_space by default. The environment variable
// VELORN_TEST_FREE_BYTES, when set to digits, replaces the free figure (the end-to-end tests
// use it to stand for a full disk).
extern std::function<int(const std::string& path, uint64_t* total, uint64_t* free_bytes)>
    disk_space_source;
