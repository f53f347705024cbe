// The label convention of the widget toolkit, needed by the translation loader before the
// toolkit itself lands.
#include "widgets/widgets.h"

namespace {
// Drops one blank right before each occurrence of `mark`.
void drop_blank_before(std::string& s, char mark) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ' && i + 1 < s.size() && s[i + 1] == mark) continue;
    out += s[i];
  }
  s.swap(out);
}
}  // namespace

void BTN_expand_label(std::string label, std::string* left, std::string* right,
                      std::string* help) {
  drop_blank_before(label, '|');
  drop_blank_before(label, '{');
  size_t bar = label.rfind('|');
  size_t brace = label.rfind('{');
  std::string l, r, h;
  if (bar != std::string::npos)
    l = label.substr(0, bar);
  else if (brace != std::string::npos)
    l = label.substr(0, brace);
  else
    l = label;
  if (bar != std::string::npos) {
    if (brace != std::string::npos && brace > bar)
      r = label.substr(bar + 1, brace - bar - 1);
    else
      r = label.substr(bar + 1);
  }
  if (brace != std::string::npos) h = label.substr(brace + 1);
  if (left) *left = l;
  if (right) *right = r;
  if (help) *help = h;
}
