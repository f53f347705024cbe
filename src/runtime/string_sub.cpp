// Placeholder substitution. Hot path of every translated text: one copy of the text and one
// in-place replace per placeholder, no other allocation.
#include "runtime/string_sub.h"

namespace {
const int kNumberLimit = 1000000;

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int UTL_placeholder_number(const char* p, const char* end) {
  while (p < end && is_c_space(*p)) ++p;
  bool neg = false;
  if (p < end && (*p == '+' || *p == '-')) {
    neg = (*p == '-');
    ++p;
  }
  // Digits beyond the limit are read but no longer change the value, so a long run of digits
  // can neither overflow nor wrap round into a valid argument number.
  int v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    if (v < kNumberLimit) v = v * 10 + (*p - '0');
    if (v > kNumberLimit) v = kNumberLimit;
    ++p;
  }
  return neg ? -v : v;
}

std::string UTL_string_sub_x(const std::string& text, int count, const std::string* const* args) {
  std::string r(text);
  std::string::size_type s = 0;
  for (;;) {
    const std::string::size_type p = r.find('%', s);
    if (p == std::string::npos) return r;
    s = p + 1;
    const std::string::size_type colon = r.find(':', p);
    if (colon == std::string::npos) continue;
    const std::string::size_type q = r.find('%', colon);
    if (q == std::string::npos) continue;
    const int n = UTL_placeholder_number(r.data() + p + 1, r.data() + r.size());
    if (n >= 1 && n <= count && args[n - 1] != nullptr) {
      const std::string& a = *args[n - 1];
      r.replace(p, q - p + 1, a);
      s = p + a.size();
    }
  }
}

std::string UTL_string_sub(const std::string& t, const std::string& a1) {
  const std::string* a[] = {&a1};
  return UTL_string_sub_x(t, 1, a);
}
std::string UTL_string_sub(const std::string& t, const std::string& a1, const std::string& a2) {
  const std::string* a[] = {&a1, &a2};
  return UTL_string_sub_x(t, 2, a);
}
std::string UTL_string_sub(const std::string& t, const std::string& a1, const std::string& a2,
                           const std::string& a3) {
  const std::string* a[] = {&a1, &a2, &a3};
  return UTL_string_sub_x(t, 3, a);
}
std::string UTL_string_sub(const std::string& t, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4) {
  const std::string* a[] = {&a1, &a2, &a3, &a4};
  return UTL_string_sub_x(t, 4, a);
}
std::string UTL_string_sub(const std::string& t, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5) {
  const std::string* a[] = {&a1, &a2, &a3, &a4, &a5};
  return UTL_string_sub_x(t, 5, a);
}
std::string UTL_string_sub(const std::string& t, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5,
                           const std::string& a6) {
  const std::string* a[] = {&a1, &a2, &a3, &a4, &a5, &a6};
  return UTL_string_sub_x(t, 6, a);
}
