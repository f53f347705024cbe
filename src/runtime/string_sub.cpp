// Placeholder substitution. Hot path of every translated text: one allocation for the result,
// one pass over the text.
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
  // The result is built by appending, and the text is scanned once: scanning resumes after
  // each inserted argument, so what lies ahead of the scan is always the original text and the
  // search can run on it directly. Colon and closing percent sign are remembered while the scan
  // has not passed them, which keeps texts with many lone percent signs linear.
  std::string r;
  r.reserve(text.size() + 32);
  const std::string::size_type npos = std::string::npos;
  std::string::size_type copied = 0, s = 0, colon = npos, q = npos;
  for (;;) {
    const std::string::size_type p = text.find('%', s);
    if (p == npos) break;
    s = p + 1;
    if (colon == npos || colon < p) {
      colon = text.find(':', p);
      if (colon == npos) break;  // no later percent sign has a colon after it either
      q = text.find('%', colon);
    }
    if (q == npos) break;  // nor a closing percent sign
    const int n = UTL_placeholder_number(text.data() + p + 1, text.data() + text.size());
    if (n >= 1 && n <= count && args[n - 1] != nullptr) {
      r.append(text, copied, p - copied);
      r += *args[n - 1];
      copied = q + 1;
      s = q + 1;
    }
  }
  r.append(text, copied, npos);
  return r;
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
