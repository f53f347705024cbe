// The text scanner and the standard-header test: both read the mapped bytes in place and move
// the reader's cursor. No allocation except the text handed out.
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "files/xmap.h"
#include "files/xmap_log.h"
#include "runtime/alert.h"
#include "runtime/globals.h"

namespace {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
inline bool is_line_end(char c) { return c == '\r' || c == '\n' || c == '\0'; }
// NUL counts as a line end here, so a zero byte inside mapped data stops a word or line scan the
// same way CR or LF does.
inline bool is_separator(char c) { return is_blank(c) || is_line_end(c); }

// Keeps a running value inside a band wide enough that no step can overflow, so crafted digit
// runs saturate instead of wrapping.
inline int64_t accumulate(int64_t v, unsigned char c) {
  // The band is 2^40, so a value at the band times 10 plus at most 207 stays far inside int64, and
  // the next step cannot overflow before it is clamped again.
  const int64_t kBand = int64_t(1) << 40;
  v = v * 10 + (int64_t(c) - 48);
  if (v > kBand) v = kBand;
  if (v < -kBand) v = -kBand;
  return v;
}

// Narrows the saturated value. Anything beyond the int range becomes INT_MAX or INT_MIN; for
// example, the band value 2^40 becomes INT_MAX.
inline int clamp_to_int(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

void xmap_class::skip_blanks() {
  while (cursor < end && is_blank(*cursor)) ++cursor;
}

void xmap_class::skip_separators() {
  while (cursor < end && is_separator(*cursor)) ++cursor;
}

// Compares byte by byte, then checks which byte follows the word. For example, "STRING" against
// "STRINGS x" leaves 'S' next, which is no allowed terminator, so the cursor goes back to p, just
// after the blanks.
int xmap_class::TXT_str_scan_match(const char* word, int eol_ok, char delimiter) {
  skip_blanks();
  const char* p = cursor;
  const char* w = word;
  while (*w && cursor < end && *cursor == *w) {
    ++cursor;
    ++w;
  }
  if (*w == 0) {
    if (cursor >= end) {
      if (eol_ok) return 1;
    } else {
      char next = *cursor;
      if (is_blank(next)) return 1;
      if (eol_ok && is_line_end(next)) return 1;
      if (delimiter != 0 && next == delimiter) return 1;
    }
  }
  cursor = p;
  return 0;
}

void xmap_class::TXT_str_scan_space(std::string* out) {
  skip_blanks();
  const char* s = cursor;
  while (cursor < end && !is_separator(*cursor)) ++cursor;
  if (out) out->assign(s, cursor - s);
}

void xmap_class::TXT_str_scan_eoln(std::string* out) {
  skip_blanks();
  const char* s = cursor;
  while (cursor < end && !is_line_end(*cursor)) ++cursor;
  if (out) out->assign(s, cursor - s);
  // Skipping every following separator passes over CRLF pairs, blank lines and the next line's
  // leading blanks together.
  skip_separators();
}

// '-' and then '+' are each tested once, so "-+5" reads as 5 because the '+' resets the sign.
int xmap_class::TXT_int_scan() {
  int64_t sign = 1;
  skip_blanks();
  if (cursor < end && *cursor == '-') {
    ++cursor;
    sign = -1;
  }
  if (cursor < end && *cursor == '+') {
    ++cursor;
    sign = 1;
  }
  // A sign followed by a blank, or by the end of the data, gives 0 with the cursor left after the
  // sign.
  if (cursor >= end || is_blank(*cursor)) return 0;
  int64_t v = 0;
  while (cursor < end && !is_line_end(*cursor)) {
    v = accumulate(v, static_cast<unsigned char>(*cursor));
    ++cursor;
    // The word ends at the first blank or line end, and the cursor stops on that byte.
    if (cursor >= end || is_blank(*cursor)) break;
  }
  return clamp_to_int(sign * v);
}

int xmap_class::TXT_line_num() const {
  if (cursor == nullptr || cursor <= begin) return 1;
  int64_t lf = 0, cr = 0;
  for (const char* p = begin; p < cursor; ++p) {
    if (*p == '\n') ++lf;
    else if (*p == '\r') ++cr;
  }
  return clamp_to_int(1 + (lf > cr ? lf : cr));
}

// With a cursor, s and e widen to its whole line, bounded by CR or LF. On a closed reader both are
// null, so only the path line is written.
void xmap_class::TXT_xer_line() const {
  const char* s = begin;
  const char* e = end;
  if (cursor != nullptr) {
    s = cursor;
    while (s > begin && s[-1] != '\r' && s[-1] != '\n') --s;
    e = cursor;
    while (e < end && *e != '\r' && *e != '\n') ++e;
  }
  // The shared log lock keeps these writes together when readers on other threads log at the same
  // time.
  std::lock_guard<std::mutex> lock(xmap_log_lock());
  xer << path << ":" << TXT_line_num() << "\n";
  if (s) xer.write(s, e - s);
  xer << "\n";
  xer.flush();
}

// The test always restarts at begin, whatever the cursor was. An unopened or empty view gives 0.
int xmap_class::check_file(int kind, const int* versions, const char* keyword,
                           std::string* comment) {
  if (kind != xmap_kind_binary && kind != xmap_kind_text)
    RUVIDI_alert(0, "Bad check_file type!", path, "", "", t_crash, "GVutils/OOPS/xmap", 40);
  if (begin == nullptr || begin == end) return 0;
  cursor = begin;

  int version = 0;
  if (kind == xmap_kind_binary) {
    // 'a' marks swapped byte order. The four version bytes are reversed when swapped and then read
    // little-endian. A view shorter than five bytes leaves version 0, which no list accepts
    // because 0 ends the list.
    char letter = *cursor++;
    if (letter != 'a' && letter != 'i') return 0;
    swapped = (letter == 'a') ? 1 : 0;
    if (end - cursor >= 4) {
      unsigned char b[4];
      memcpy(b, cursor, 4);
      cursor += 4;
      if (swapped) {
        unsigned char t = b[0]; b[0] = b[3]; b[3] = t;
        t = b[1]; b[1] = b[2]; b[2] = t;
      }
      uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24;
      version = static_cast<int32_t>(u);
    }
  } else {
    // The UTF-8 byte-order mark is skipped only when at least one more byte follows it.
    if (end - cursor > 3 && (unsigned char)cursor[0] == 0xEF &&
        (unsigned char)cursor[1] == 0xBB && (unsigned char)cursor[2] == 0xBF)
      cursor += 3;
    // The first line holds only the letter, and the rest of that line is ignored. The version and
    // the comment come from the line after it.
    char letter = 0;
    if (cursor < end) letter = *cursor++;
    while (cursor < end && !is_line_end(*cursor)) ++cursor;
    skip_separators();
    if (letter != 'A' && letter != 'I') return 0;
    version = TXT_int_scan();
    skip_blanks();
    const char* s = cursor;
    while (cursor < end && !is_line_end(*cursor)) ++cursor;
    if (comment) comment->assign(s, cursor - s);
    skip_separators();
  }

  // A null list accepts no version, so the result is 0.
  bool listed = false;
  for (const int* v = versions; v && *v != 0; ++v)
    if (*v == version) {
      listed = true;
      break;
    }
  if (!listed) return 0;
  if (keyword == nullptr) return version;

  // The keyword must fill a whole word. On a mismatch the cursor returns to before it, and 0 is
  // returned even though the version was accepted.
  skip_blanks();
  const char* p = cursor;
  const char* k = keyword;
  while (*k && cursor < end && *cursor == *k) {
    ++cursor;
    ++k;
  }
  if (*k != 0 || (cursor < end && !is_separator(*cursor))) {
    cursor = p;
    return 0;
  }
  // Skipping the rest of the keyword line leaves the cursor on the first data byte.
  TXT_str_scan_eoln(nullptr);
  return version;
}
