// Conditional sections of line-oriented text files, and the two-way data file.
#include "files/conditional.h"

#include <mutex>

#include "files/xmap_log.h"
#include "runtime/globals.h"

namespace {

// One message line, then the file's place and line.
void report(const xmap_class* file, const char* message) {
  {
    // The log lock covers only the message text; the file's place and line are written by
    // TXT_xer_line after the lock is released.
    std::lock_guard<std::mutex> lock(xmap_log_lock());
    xer << message;
  }
  file->TXT_xer_line();
}

}  // namespace

conditional_scanner::conditional_scanner(xmap_class* f, const conditional_t* c)
    : file(f), conditions(c), stack{1} {
  // The stack starts as {1}, so the file level counts as active and the cursor is already on the
  // first line to hand out when construction ends.
  scan_more();
}

int conditional_scanner::get_conditional(bool negate) {
  for (const conditional_t* row = conditions; row && row->name; ++row)
    if (file->TXT_str_scan_match(row->name, 1, 0)) return negate ? 1 - row->value : row->value;
  report(file, "ERROR: unknown variable for IF statement.\n");
  return 1;
}

int conditional_scanner::scan_more() {
  for (;;) {
    if (file->cursor == nullptr || file->cursor >= file->end) return 0;
    if (file->TXT_str_scan_match("IF", 0, 0)) {
      bool negate = file->TXT_str_scan_match("NOT", 0, 0) != 0;
      int v = get_conditional(negate);
      // Block states: 1 means this branch is active, -1 means no branch has been taken yet, and 0
      // means the enclosing block is inactive. For example, an IF met inside a 0 or -1 block
      // pushes 0, so none of its branches can become active.
      stack.push_back(stack.back() <= 0 ? 0 : (v ? 1 : -1));
      continue;
    }
    if (file->TXT_str_scan_match("ELSE", 1, 0)) {
      int& top = stack.back();
      if (stack.size() == 1) {
        report(file, "WARNING: ELSE statement is not inside an IF statement.\n");
      } else if (top == 2 || top == -2) {
        report(file, "WARNING: more than one ELSE statement for an IF statement.\n");
      } else if (file->TXT_str_scan_match("IF", 0, 0)) {
        bool negate = file->TXT_str_scan_match("NOT", 0, 0) != 0;
        int v = get_conditional(negate);
        if (top == -1)
          top = v ? 1 : -1;
        else
          top = 0;  // a branch was taken already, or the enclosing block is inactive
      } else {
        // A plain ELSE turns -1 (nothing taken) into 2 (active). It turns 1 or 0 into -2, which
        // stays inactive.
        top = (top == -1) ? 2 : -2;
      }
      continue;
    }
    if (file->TXT_str_scan_match("ENDIF", 1, 0)) {
      if (stack.size() == 1) {
        report(file, "WARNING: ENDIF in file is not matched by an IF statement.\n");
      } else {
        stack.pop_back();
        // Only ENDIF consumes the rest of its line. After IF or ELSE, the loop goes on at the
        // cursor, which returns the line's remainder.
        file->TXT_str_scan_eoln(nullptr);
      }
      continue;
    }
    // Positive states (1 or 2) hand the current line to the caller. Any other line is skipped
    // whole.
    if (stack.back() > 0) return stack.back();
    file->TXT_str_scan_eoln(nullptr);
  }
}

int io_file::xmap_io_open(int m, std::string path, int kind, const int* versions) {
  mode = m;
  // With a null versions, the written header carries version 0.
  if (m == 1) return ouf_open(&writer, path, kind, versions ? versions[0] : 0,
                              "no-copyright-string");
  if (m != 0) return 0;
  if (reader.retry(path, 0, 0) == nullptr) return 0;
  // Any nonzero answer from check_file counts as acceptance.
  return reader.check_file(kind, versions, nullptr, nullptr) != 0 ? 1 : 0;
}

void io_file::xmap_io_close() {
  if (mode == 1)
    writer.close();
  else if (mode == 0)
    reader.close();
}
