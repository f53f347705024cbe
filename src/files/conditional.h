// Two small services of the file layer: the conditional scanner, which hands a line reader only
// the lines of a text file whose IF / ELSE / ELSE IF / ENDIF sections are active under a table of
// named values, and io_file, one object that is either a data-file reader (header checked) or a
// data-file writer (header written). Each belongs to the thread that uses its reader.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "files/xmap.h"

// One named condition; a row with a null name ends the table. Nonzero values count as true.
struct conditional_t {
  const char* name;
  int value;
};

class conditional_scanner {
 public:
  xmap_class* file;               // not owned; its cursor is moved
  const conditional_t* conditions;  // not owned; must outlive the scanner
  std::vector<int> stack;         // block states, the file level (1) first

  // Starts at the file's cursor and moves it to the first line to hand out (or the end).
  conditional_scanner(xmap_class* file, const conditional_t* conditions);

  // Moves the cursor over directive lines and inactive lines to the next line the caller should
  // read (on its first non-blank byte) and returns the innermost block state (1 or 2), or 0 at
  // the end of the data. The caller reads that line (normally finishing with TXT_str_scan_eoln)
  // and calls again. The rest of an IF/ELSE line comes back as a line of its own. Unknown
  // condition names and misplaced ELSE/ENDIF are logged with the file's line and never stop it.
  int scan_more();

  // Reads a condition name at the cursor: its value (1 - value when negate). An unknown name is
  // logged and counts as 1.
  int get_conditional(bool negate);
};

class io_file {
 public:
  xmap_class reader;
  std::ofstream writer;
  int mode = 0;  // 0 reading, 1 writing

  // mode 1: ouf_open(writer, path, kind, versions[0], no note); mode 0: maps the file and
  // returns 1 when check_file(kind, versions) accepts its header (the reader stays open for
  // xmap_io_close either way); other modes open nothing and return 0.
  int xmap_io_open(int mode, std::string path, int kind, const int* versions);
  // Closes whichever side was opened (a failed writer close sets its fail flag).
  void xmap_io_close();
};
