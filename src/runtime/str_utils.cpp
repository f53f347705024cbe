// Number and string formatting helpers.
#include "runtime/str_utils.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <vector>

void int_to_str(int v, std::string* out, int n, str_format_type f, int force_minus) {
  std::string& s = *out;
  s.clear();
  if (force_minus || v < 0)
    s += '-';
  else if (f == format_plus_zero_pad)
    s += '+';
  // The magnitude in 64 bits, so that INT_MIN has one.
  const long long a = v < 0 ? -(long long)v : (long long)v;
  const bool padded = (f == format_zero_pad || f == format_space_pad || f == format_plus_zero_pad);

  // Magnitudes beyond the eight digit places are written whole rather than cut.
  long long top = 10000000;  // 10^7, the 8th place from the right
  while (a / 10 >= top) top *= 10;
  int k = 1;
  for (long long t = top; t > 1; t /= 10) ++k;  // k: the place number of `top`
  for (long long place = top; place >= 10; place /= 10, --k) {
    if (a >= place || (padded && n >= k)) {
      if (f == format_space_pad && a < place)
        s += ' ';
      else
        s += char('0' + (a / place) % 10);
    }
  }
  s += char('0' + a % 10);
}

namespace {
// Rounds to the nearest integer, halves away from zero, clamped to the int range.
int round_clamped(double d) {
  if (d >= (double)INT_MAX) return INT_MAX;
  if (d <= (double)INT_MIN) return INT_MIN;
  return (int)std::lround(d);
}
int trunc_clamped(double d) {
  if (d >= (double)INT_MAX) return INT_MAX;
  if (d <= (double)INT_MIN) return INT_MIN;
  return (int)d;
}
}  // namespace

void flt_to_str(float x, std::string* out, int width, int decimals, str_format_type f) {
  if (std::isnan(x)) {
    *out = "nan";
    return;
  }
  if (std::isinf(x)) {
    *out = x < 0 ? "-inf" : "inf";
    return;
  }
  if (decimals > 9) decimals = 9;  // 10^10 no longer fits the 32-bit scale
  if (decimals > 0) {
    int s = 1;
    for (int i = 0; i < decimals; ++i) s *= 10;
    const float prod = x * (float)s;  // the single-precision product, as the digits depend on it
    const int r = round_clamped(prod);
    const int ip = r / s;
    const int fr = (int)std::llabs((long long)r - (long long)ip * s);
    std::string frac;
    int_to_str(ip, out, width - decimals, f, x < 0);
    int_to_str(fr, &frac, decimals, format_zero_pad, 0);
    *out += '.';
    *out += frac;
    return;
  }
  const float ax = std::fabs(x);
  // Too wide: more integer digits than the width holds (limits 9.5, 99.5 ... 99,999,999.5).
  bool too_wide = false;
  double limit = 9.5;
  for (int w = 1; w <= 8; ++w, limit = limit * 10 + 4.5) {
    if (ax > limit && width <= w) {
      too_wide = true;
      break;
    }
  }
  if (!too_wide) {
    int_to_str(trunc_clamped(x), out, width, f, 0);
    return;
  }
  float y = x;
  int e = 0;
  while (std::fabs(y) >= 10) {
    y /= 10;
    ++e;
  }
  int w2 = width - 2;
  if (w2 < 2) w2 = 2;
  flt_to_str(y, out, w2, w2 - 1, f);
  *out += 'x';
  *out += e > 9 ? '0' : char('0' + e);
}

std::string stl_printf(const char* fmt, ...) {
  char small[10];
  va_list ap;
  va_start(ap, fmt);
  const int len = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (len < 0) return std::string();
  if (len < (int)sizeof small) return std::string(small, (size_t)len);
  std::vector<char> big((size_t)len + 1);
  va_start(ap, fmt);
  const int len2 = std::vsnprintf(big.data(), big.size(), fmt, ap);
  va_end(ap);
  if (len2 < 0) return std::string();
  return std::string(big.data(), (size_t)std::min(len, len2));
}

int str_to_int(const std::string& t) {
  if (t.empty()) return -1;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return -1;
  size_t i = 0;
  int sign = 1;
  if (t[0] == '+' || t[0] == '-') {
    sign = t[0] == '-' ? -1 : 1;
    i = 1;
  }
  const size_t len = t.size() - i;
  if (len < 1 || len > 9) return -1;
  int v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    const int d = c == '+' ? 1 : c == '-' ? -1 : c - '0';
    v = v * 10 + d;
  }
  return v * sign;
}

int UTL_count_leading(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  return (int)i;
}

int UTL_count_trailing(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && t[t.size() - 1 - i] == ' ') ++i;
  return (int)i;
}

void return_latlon_str_dsf(int lat, int lon, std::string* out) {
  // 64-bit arithmetic, so that no input can overflow the block computation.
  const long long by = ((long long)lat + 90) / 10 * 10 - 90;
  const long long bx = ((long long)lon + 180) / 10 * 10 - 180;
  *out = stl_printf("%+03lld%+04lld/%+03d%+04d.dsf", by, bx, lat, lon);
}
