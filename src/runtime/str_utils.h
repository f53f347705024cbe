// Number and string formatting helpers: padded integers, fixed-decimal floats with a short
// exponent form, printf into a std::string, a strict short-number parser, blank counts and the
// file name of a scenery tile. None keeps state; every function may run on any thread.
#pragma once

#include <string>

// Padding style of int_to_str and flt_to_str.
enum str_format_type {
  format_plain = 0,          // only the digits the number needs
  format_zero_pad = 1,       // zeros up to the digit count
  format_space_pad = 2,      // blanks up to the digit count, between the sign and the digits
  format_plus_zero_pad = 3,  // as format_zero_pad, with "+" on a number without a minus
};

// Replaces *out with v written in style f, padded to n digits (at most 8 digit places are
// padded). force_minus nonzero writes a minus even for v >= 0. Magnitudes of 100,000,000 and
// more are written whole; INT_MIN included. Never fails.
void int_to_str(int v, std::string* out, int n, str_format_type f, int force_minus);

// Replaces *out with x: with decimals > 0 as integer part (padded to width - decimals digits
// in style f) "." and the zero-padded fraction, rounded half away from zero; with decimals == 0
// truncated toward zero, or in the short exponent form "1.2x4" when it does not fit the width.
// More than 9 decimals are taken as 9; values beyond the int range are clamped to it; infinities
// are written "inf"/"-inf" and a NaN "nan". Never fails.
void flt_to_str(float x, std::string* out, int width, int decimals, str_format_type f);

// printf into a std::string of whatever length the output needs. A format that the C library
// refuses gives the empty string.
std::string stl_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Parses an optional sign and 1 to 9 characters of digits (a '+' or '-' after the first
// character counts as the digit value +1 or -1 at its place). Returns -1 for anything else:
// the empty text, other characters, no digits or ten and more.
int str_to_int(const std::string& t);

// Number of space characters (0x20 only) at the start / end of t; a text of blanks gives its
// length.
int UTL_count_leading(const std::string& t);
int UTL_count_trailing(const std::string& t);

// Writes the relative file name of the 10-degree scenery tile holding (lat, lon), for example
// "+40-130/+47-122.dsf".
void return_latlon_str_dsf(int lat, int lon, std::string* out);
