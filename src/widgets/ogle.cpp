// The text-editing engine: layout (line starts), selection, keys and mouse over a host's text.
//
//   record          OGLE_Create, OGLE_Destroy, selection access, normalisation
//   layout          OGLE_CharPosToLine, OGLE_RepaginateInternal
//   positions       OGLE_CoordToCharPos, OGLE_CharPosVerticalAdjust, OGLE_RevealSelection
//   editing         OGLE_ReplaceText, OGLE_Key, OGLE_Key_MBCS
//   drawing, mouse  OGLE_Draw, OGLE_Click, OGLE_Drag
//   class OGLE      the same through virtual methods
#include "widgets/ogle.h"

#include <algorithm>
#include <cmath>

namespace {

// A byte range [b, e) of the host's text, read fresh from the GetText callback by each operation.
struct text_view {
  const char* b;
  const char* e;
  int len() const { return int(e - b); }
};

// A null start from the host gives an empty view of length 0.
text_view get_text(OGLE_Rec* r) {
  text_view t{nullptr, nullptr};
  r->cb.GetText(r, &t.b, &t.e);
  if (!t.b) t.e = t.b;
  return t;
}

int line_count(OGLE_Rec* r) { return int(r->line_starts.size()); }

// Start of line i. A negative i gives 0, and an i past the last line gives the text length, so
// ls(i + 1) is the end of line i, the last line included.
int ls(OGLE_Rec* r, int i, int len) {
  if (i < 0) return 0;
  if (i < line_count(r)) return r->line_starts[size_t(i)];
  return len;
}

// Both rectangles are used as left, bottom, right, top, with lines counted downward from the top.
void bounds(OGLE_Rec* r, float vis[4], float log[4]) {
  r->cb.GetVisibleBounds(r, vis);
  r->cb.GetLogicalBounds(r, log);
}

// Blanks of a blank run; a line end stops the run so that it ends its line.
bool is_run_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Length in bytes of the line that starts at p.
int measure_line(OGLE_Rec* r, const char* p, const char* end, float W) {
  // Each step takes a blank run, then a word, adding both widths. When the total passes W, the
  // line ends before that word, so trailing blanks stay on it. Example with W = 100, where "ab" is
  // 60 wide, " " is 5 and "cd" is 40, and WordBreak returns a word's end: the first step gives 60;
  // the second gives 105 > 100 with L1 = 3, so the line is "ab " and "cd" starts the next one.
  if (p >= end) return 0;
  float acc = 0;
  int so_far = 0;
  const char* seg = p;
  while (true) {
    const char* q = seg;
    // A segment that starts on a line end skips the blank scan, so the check below sees the line
    // end and returns with it included.
    if (*seg != '\n' && *seg != '\r')
      while (q < end && is_run_blank(*q)) q = r->cb.MBCS_Next(r, q);
    if (q > end) q = end;
    const float w1 = q > seg ? r->cb.MeasureString(r, seg, q) : 0.0f;
    const int L1 = so_far + int(q - seg);
    if (q >= end) return L1;
    if (*q == '\n' || *q == '\r') return L1 + 1;
    const char* next = r->cb.WordBreak(r, q, end);
    // A WordBreak result that is not past q would loop forever, so the walk moves on by one
    // character instead.
    if (next <= q) next = r->cb.MBCS_Next(r, q);
    if (next > end) next = end;
    const float w2 = r->cb.MeasureString(r, q, next);
    acc += w1 + w2;
    if (acc > W) {
      if (L1 > 0) return L1;
      // A word wider than the line on its own: cut after its first character, never inside it.
      const char* one = r->cb.MBCS_Next(r, p);
      if (one > end) one = end;
      // The fallback of 1 makes each line at least one byte long, so repagination always advances.
      return one > p ? int(one - p) : 1;
    }
    so_far = L1 + int(next - q);
    seg = next;
    if (seg >= end) return so_far;
  }
}

// The end of line i for placing the caret: its line-end byte excluded, so that a point right of
// a short line stays on that line instead of landing at the start of the next one.
int fit_end(OGLE_Rec* r, const text_view& t, int i) {
  const int s = ls(r, i, t.len());
  int e = ls(r, i + 1, t.len());
  if (e > s && (t.b[e - 1] == '\n' || t.b[e - 1] == '\r')) --e;
  return e;
}

void set_caret(OGLE_Rec* r, int pos) {
  r->sel_start = r->sel_end = pos;
}

}  // namespace

// active 1 means sel_end is the moving end of the selection, 0 means sel_start; a column of -1
// means no remembered x for Up and Down.
OGLE_Rec* OGLE_Create(const OGLE_Callbacks* callbacks, void* ref) {
  OGLE_Rec* r = new OGLE_Rec;
  r->cb = *callbacks;
  r->ref = ref;
  r->sel_start = r->sel_end = 0;
  r->active = 1;
  r->column = -1;
  return r;
}

void OGLE_Destroy(OGLE_Rec* r) { delete r; }

void* OGLE_GetRef(OGLE_Rec* r) { return r->ref; }

void OGLE_GetSelection(OGLE_Rec* r, int* start, int* end) {
  if (start) *start = r->sel_start;
  if (end) *end = r->sel_end;
}

void OGLE_SetSelection(OGLE_Rec* r, int start, int end) {
  r->sel_start = start;
  r->sel_end = end;
  OGLE_NormalizeSelectionInternal(r);
}

// The swap flips active, so the end that was moving is still the moving one after the two offsets
// trade places.
void OGLE_NormalizeSelectionInternal(OGLE_Rec* r) {
  if (r->sel_end < r->sel_start) {
    std::swap(r->sel_start, r->sel_end);
    r->active = 1 - r->active;
  }
  const int len = get_text(r).len();
  r->sel_end = std::clamp(r->sel_end, 0, len);
  r->sel_start = std::clamp(r->sel_start, 0, len);
}

int OGLE_CharPosToLine(OGLE_Rec* r, int offset) {
  if (r->line_starts.empty()) return -1;
  auto it = std::lower_bound(r->line_starts.begin(), r->line_starts.end(), offset);
  if (it == r->line_starts.end()) return line_count(r) - 1;
  int line = int(it - r->line_starts.begin());
  if (*it > offset) --line;
  return line;
}

// Rewrites line_starts in place, reusing its slots, and trims the surplus at the end. An empty
// text leaves the single start 0.
void OGLE_RepaginateInternal(OGLE_Rec* r) {
  float vis[4], log[4];
  bounds(r, vis, log);
  const float W = log[2] - log[0];
  const text_view t = get_text(r);
  const float h = r->cb.GetLineHeight(r);
  if (r->line_starts.empty())
    r->line_starts.push_back(0);
  else
    r->line_starts[0] = 0;
  const char* p = t.b;
  size_t k = 0;
  while (true) {
    p += measure_line(r, p, t.e, W);
    ++k;
    const int off = int(p - t.b);
    if (p >= t.e) {
      // An entry equal to the text length is kept only when the previous layout already had it at
      // this index; otherwise exactly k starts remain.
      if (k < r->line_starts.size() && r->line_starts[k] == off)
        r->line_starts.resize(k + 1);
      else
        r->line_starts.resize(std::min(k, r->line_starts.size()));
      break;
    }
    if (k < r->line_starts.size())
      r->line_starts[k] = off;
    else
      r->line_starts.push_back(off);
  }
  // The logical height is the line count times the line height, for example 7 lines of 12 units
  // give 84.
  r->cb.SetLogicalHeight(r, float(line_count(r)) * h);
}

void OGLE_Repaginate(OGLE_Rec* r) { OGLE_RepaginateInternal(r); }

int OGLE_CoordToCharPos(OGLE_Rec* r, float x, float y) {
  float vis[4], log[4];
  bounds(r, vis, log);
  const text_view t = get_text(r);
  x = std::clamp(x, log[0], std::max(log[0], log[2]));
  const float h = r->cb.GetLineHeight(r);
  const int line = int(std::floor((log[3] - y) / h));
  if (line < 0) return 0;
  if (line >= line_count(r)) return t.len();
  const int s = ls(r, line, t.len()), e = fit_end(r, t, line);
  return s + r->cb.FitStringFwd(r, t.b + s, t.b + e, x - log[0]);
}

// The column is measured once from the starting offset and then reused across repeated Up and Down
// steps, because OGLE_Key resets it for every other key. Moving through a short line therefore
// returns to the first x. A target above the first line gives 0, and one past the last gives the
// text length.
int OGLE_CharPosVerticalAdjust(OGLE_Rec* r, int offset, int delta, float* column) {
  const text_view t = get_text(r);
  const int line = OGLE_CharPosToLine(r, offset);
  if (*column == -1) {
    const int s = ls(r, line, t.len());
    *column = offset > s ? r->cb.MeasureString(r, t.b + s, t.b + offset) : 0.0f;
  }
  const int target = line + delta;
  if (target < 0) return 0;
  if (target >= line_count(r)) return t.len();
  const int s = ls(r, target, t.len()), e = fit_end(r, t, target);
  return s + r->cb.FitStringFwd(r, t.b + s, t.b + e, *column);
}

// With active 1 the target y is the top of the moving end's line, (line) * h below log[3]; with
// active 0 it is that line's bottom, (line + 1) * h. Each axis scrolls only as far as needed, and
// ScrollTo is called only when an offset changes.
void OGLE_RevealSelection(OGLE_Rec* r) {
  float vis[4], log[4];
  bounds(r, vis, log);
  const text_view t = get_text(r);
  const int p = r->active == 1 ? r->sel_end : r->sel_start;
  const int line = OGLE_CharPosToLine(r, p);
  const float h = r->cb.GetLineHeight(r);
  const float y = log[3] - float(line - r->active + 1) * h;
  const int s = ls(r, line, t.len());
  const float x = log[0] + (p > s ? r->cb.MeasureString(r, t.b + s, t.b + p) : 0.0f);
  const float cur_dx = vis[0] - log[0], cur_dy = vis[1] - log[1];
  float dx = cur_dx, dy = cur_dy;
  if (x < vis[0]) dx = x - log[0];
  if (x > vis[2]) dx = x - log[0] - (vis[2] - vis[0]);
  if (y < vis[1]) dy = y - log[1];
  if (y > vis[3]) dy = y - log[1] - (vis[3] - vis[1]);
  if (dx != cur_dx || dy != cur_dy) {
    float off[2] = {dx, dy};
    r->cb.ScrollTo(r, off);
  }
}

// The selection is shifted before the host changes its text, and the layout is rebuilt after it.
// Example: selection 5..8, and bytes 4..10 replaced by 2 bytes, so d = -4. The end becomes 4,
// which is before 5, so both ends collapse to max(1, 4) = 4.
void OGLE_ReplaceText(OGLE_Rec* r, int a, int b, const char* p, const char* q) {
  const int d = int(q - p) - (b - a);
  if (r->sel_start < a) {
    // before the change: nothing moves
  } else if (r->sel_start < b) {
    r->sel_end += d;
    if (r->sel_end < r->sel_start) r->sel_start = r->sel_end = std::max(r->sel_start + d, a);
  } else {
    r->sel_start += d;
    r->sel_end += d;
  }
  r->cb.ReplaceText(r, a, b, p, q);
  OGLE_RepaginateInternal(r);
  const int len = get_text(r).len();
  r->sel_start = std::clamp(r->sel_start, 0, len);
  r->sel_end = std::clamp(r->sel_end, 0, len);
}

void OGLE_Draw(OGLE_Rec* r, int caret) {
  if (r->line_starts.empty()) return;
  float vis[4], log[4];
  bounds(r, vis, log);
  const float h = r->cb.GetLineHeight(r);
  const text_view t = get_text(r);
  const int len = t.len();
  const int n = line_count(r);
  const int first = std::max(0, int(std::floor((log[3] - vis[3]) / h)));
  const int last = std::min(n, int(std::ceil((log[3] - vis[1]) / h)));
  auto width = [&](int a, int b) { return b > a ? r->cb.MeasureString(r, t.b + a, t.b + b) : 0.0f; };

  // One band per line. The line holding sel_start runs from it to sel_end or to the right edge;
  // lines wholly inside run full width; the line holding sel_end runs from the left edge to it.
  // The loop stops at the first line that starts at or after sel_end.
  if (r->sel_start < r->sel_end) {
    for (int i = first; i < last; ++i) {
      const int s = ls(r, i, len), e = ls(r, i + 1, len);
      if (e <= r->sel_start) continue;
      float left, right;
      if (s < r->sel_start) {
        left = log[0] + width(s, r->sel_start);
        right = r->sel_end < e ? log[0] + width(s, r->sel_end) : log[2];
      } else if (r->sel_end > e) {
        left = log[0];
        right = log[2];
      } else if (s < r->sel_end) {
        left = log[0];
        right = log[0] + width(s, r->sel_end);
      } else {
        break;
      }
      float band[4] = {left, log[3] - float(i + 1) * h, right, log[3] - float(i) * h};
      r->cb.DrawSelection(r, band);
    }
  }
  for (int i = first; i < last; ++i) {
    const int s = ls(r, i, len), e = ls(r, i + 1, len);
    // Each line is drawn at its bottom edge, (i + 1) * h below the logical top.
    r->cb.DrawString(r, t.b + s, t.b + e, log[0], log[3] - float(i + 1) * h);
  }
  // The caret is a zero-width rectangle. An offset equal to a line's end is drawn at the start of
  // the next line, except after the last line.
  if (caret && r->sel_start == r->sel_end) {
    for (int i = 0; i < n; ++i) {
      const int s = ls(r, i, len), e = ls(r, i + 1, len);
      if (r->sel_start < s) break;
      if (r->sel_start < e || (r->sel_start == e && i == n - 1)) {
        const float x = log[0] + width(s, r->sel_start);
        float bar[4] = {x, log[3] - float(i + 1) * h, x, log[3] - float(i) * h};
        r->cb.DrawSelection(r, bar);
        break;
      }
    }
  }
}

// Without extend the click places the caret. With extend, a point before sel_start moves that end,
// and any other point moves sel_end; active records which end moved.
void OGLE_Click(OGLE_Rec* r, float x, float y, int extend) {
  r->column = -1;
  const int pos = OGLE_CoordToCharPos(r, x, y);
  if (!extend) {
    set_caret(r, pos);
    r->active = 1;
  } else if (pos < r->sel_start) {
    r->sel_start = pos;
    r->active = 0;
  } else {
    r->sel_end = pos;
    r->active = 1;
  }
  OGLE_NormalizeSelectionInternal(r);
  OGLE_RevealSelection(r);
}

// Moves the active end; if it crosses the other end, normalisation swaps them and flips active.
void OGLE_Drag(OGLE_Rec* r, float x, float y) {
  r->column = -1;
  const int pos = OGLE_CoordToCharPos(r, x, y);
  (r->active == 1 ? r->sel_end : r->sel_start) = pos;
  OGLE_NormalizeSelectionInternal(r);
  OGLE_RevealSelection(r);
}

void OGLE_Key(OGLE_Rec* r, char key, int shift) {
  const unsigned char k = static_cast<unsigned char>(key);
  // Only 30 and 31, the vertical moves, keep the remembered column.
  if (k != 30 && k != 31) r->column = -1;
  // Bound before the switch to whichever end is active, so shifted moves change only that end.
  int& end_ref = r->active == 1 ? r->sel_end : r->sel_start;
  switch (k) {
    // With a selection, 8 deletes it. Otherwise it deletes the character before the caret, found
    // by MBCS_PrevPos and kept at 0 or above. At offset 0 it changes nothing.
    case 8: {
      if (r->sel_start < r->sel_end) {
        const int a = r->sel_start;
        OGLE_ReplaceText(r, a, r->sel_end, nullptr, nullptr);
        set_caret(r, a);
        OGLE_RevealSelection(r);
      } else if (r->sel_start > 0) {
        const int a = std::max(0, r->cb.MBCS_PrevPos(r, r->sel_start));
        OGLE_ReplaceText(r, a, r->sel_start, nullptr, nullptr);
        set_caret(r, a);
        OGLE_RevealSelection(r);
      }
      r->active = 1;
      return;
    }
    // Without shift, a selection collapses to its start (28) or its end (29) rather than moving a
    // character.
    case 28:
      if (shift)
        end_ref = std::max(0, r->cb.MBCS_PrevPos(r, end_ref));
      else if (r->sel_start < r->sel_end)
        set_caret(r, r->sel_start);
      else
        set_caret(r, std::max(0, r->cb.MBCS_PrevPos(r, r->sel_start)));
      break;
    case 29:
      if (shift)
        end_ref = r->cb.MBCS_NextPos(r, end_ref);
      else if (r->sel_start < r->sel_end)
        set_caret(r, r->sel_end);
      else
        set_caret(r, r->cb.MBCS_NextPos(r, r->sel_start));
      break;
    case 30:
    case 31: {
      const int delta = k == 30 ? -1 : 1;
      if (shift)
        end_ref = OGLE_CharPosVerticalAdjust(r, end_ref, delta, &r->column);
      else if (r->sel_start < r->sel_end)
        set_caret(r, k == 30 ? r->sel_start : r->sel_end);
      else
        set_caret(r, OGLE_CharPosVerticalAdjust(r, r->sel_start, delta, &r->column));
      break;
    }
    // Any other byte replaces the selection, and the caret lands just after it.
    default: {
      const int a = r->sel_start;
      OGLE_ReplaceText(r, a, r->sel_end, &key, &key + 1);
      set_caret(r, a + 1);
      r->active = 1;
      OGLE_NormalizeSelectionInternal(r);
      OGLE_RevealSelection(r);
      return;
    }
  }
  OGLE_NormalizeSelectionInternal(r);
  OGLE_RevealSelection(r);
}

// Sequences of one byte or less go through OGLE_Key so that control codes still act; longer ones
// are inserted as a unit, with the caret after their last byte.
void OGLE_Key_MBCS(OGLE_Rec* r, int length, char* bytes, int shift) {
  if (length <= 1) {
    OGLE_Key(r, bytes[0], shift);
    return;
  }
  r->column = -1;
  const int a = r->sel_start;
  OGLE_ReplaceText(r, a, r->sel_end, bytes, bytes + length);
  set_caret(r, a + length);
  r->active = 1;
  OGLE_NormalizeSelectionInternal(r);
  OGLE_RevealSelection(r);
}

// ------------------------------------------------------------------ class form

#define OGLE_SELF(r) static_cast<OGLE*>((r)->ref)

// Each trampoline recovers the object from ref, which the constructor sets to this, and forwards
// to its virtual method.
void OGLE::GetVisibleBoundsCB(OGLE_Rec* r, float b[4]) { OGLE_SELF(r)->GetVisibleBounds(b); }
void OGLE::GetLogicalBoundsCB(OGLE_Rec* r, float b[4]) { OGLE_SELF(r)->GetLogicalBounds(b); }
void OGLE::SetLogicalHeightCB(OGLE_Rec* r, float h) { OGLE_SELF(r)->SetLogicalHeight(h); }
void OGLE::ScrollToCB(OGLE_Rec* r, float o[2]) { OGLE_SELF(r)->ScrollTo(o); }
void OGLE::GetTextCB(OGLE_Rec* r, const char** b, const char** e) { OGLE_SELF(r)->GetText(b, e); }
void OGLE::ReplaceTextCB(OGLE_Rec* r, int a, int b, const char* p, const char* q) {
  OGLE_SELF(r)->ReplaceText(a, b, p, q);
}
float OGLE::GetLineHeightCB(OGLE_Rec* r) { return OGLE_SELF(r)->GetLineHeight(); }
float OGLE::MeasureStringCB(OGLE_Rec* r, const char* a, const char* b) {
  return OGLE_SELF(r)->MeasureString(a, b);
}
int OGLE::FitStringFwdCB(OGLE_Rec* r, const char* a, const char* b, float w) {
  return OGLE_SELF(r)->FitStringFwd(a, b, w);
}
int OGLE::FitStringRevCB(OGLE_Rec* r, const char* a, const char* b, float w) {
  return OGLE_SELF(r)->FitStringRev(a, b, w);
}
void OGLE::DrawStringCB(OGLE_Rec* r, const char* a, const char* b, float x, float y) {
  OGLE_SELF(r)->DrawString(a, b, x, y);
}
void OGLE::DrawSelectionCB(OGLE_Rec* r, float rect[4]) { OGLE_SELF(r)->DrawSelection(rect); }
const char* OGLE::WordBreakCB(OGLE_Rec* r, const char* p, const char* e) {
  return OGLE_SELF(r)->WordBreak(p, e);
}
const char* OGLE::MBCS_NextCB(OGLE_Rec* r, const char* p) { return OGLE_SELF(r)->MBCS_Next(p); }
int OGLE::MBCS_NextPosCB(OGLE_Rec* r, int o) { return OGLE_SELF(r)->MBCS_NextPos(o); }
int OGLE::MBCS_PrevPosCB(OGLE_Rec* r, int o) { return OGLE_SELF(r)->MBCS_PrevPos(o); }

// A positional initialiser, so the order must follow the field order of OGLE_Callbacks.
const OGLE_Callbacks OGLE::table_ = {
    GetVisibleBoundsCB, GetLogicalBoundsCB, SetLogicalHeightCB, ScrollToCB,
    GetTextCB,          ReplaceTextCB,      GetLineHeightCB,    MeasureStringCB,
    FitStringFwdCB,     FitStringRevCB,     DrawStringCB,       DrawSelectionCB,
    WordBreakCB,        MBCS_NextCB,        MBCS_NextPosCB,     MBCS_PrevPosCB,
};

OGLE::OGLE() : rec_(OGLE_Create(&table_, this)) {}
OGLE::~OGLE() { OGLE_Destroy(rec_); }
void OGLE::Draw(int caret) { OGLE_Draw(rec_, caret); }
void OGLE::Click(float x, float y, int extend) { OGLE_Click(rec_, x, y, extend); }
void OGLE::Drag(float x, float y) { OGLE_Drag(rec_, x, y); }
void OGLE::Key(char key, int shift) { OGLE_Key(rec_, key, shift); }
void OGLE::Key_MBCS(int length, char* bytes, int shift) { OGLE_Key_MBCS(rec_, length, bytes, shift); }
void OGLE::Repaginate() { OGLE_Repaginate(rec_); }
void OGLE::RevealSelection() { OGLE_RevealSelection(rec_); }
void OGLE::GetSelection(int* start, int* end) { OGLE_GetSelection(rec_, start, end); }
void OGLE::SetSelection(int start, int end) { OGLE_SetSelection(rec_, start, end); }
// Goes through OGLE_ReplaceText so the selection and line starts follow the change; the virtual
// ReplaceText only alters the host's text.
void OGLE::DoReplaceText(int a, int b, const char* p, const char* q) {
  OGLE_ReplaceText(rec_, a, b, p, q);
}
