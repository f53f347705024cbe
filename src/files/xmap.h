// The mapped file reader: the one way the program reads a file. A file is mapped read-only and
// private, and scanned in place through a cursor; nothing copies it (no allocation except where
// a scanner hands out text).
//
// Sections: the reader (xmap_class); the standard header of data files (check_file, ouf_open);
// the text scanner (TXT_*); kinds and version lists.
//
// A reader belongs to the thread that made it; readers on different threads share nothing but
// the main log. Every user calls close() when done (also after a failed open or header test);
// the destructor closes as well, so a forgotten close leaks nothing.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Header kinds of check_file and ouf_open.
enum { xmap_kind_binary = 10000, xmap_kind_text = 10001 };

class xmap_class {
 public:
  int swapped = 0;              // 1 after a binary header with byte-order letter 'a'
  std::string path;             // the path as the caller gave it (kept by close)
  const char* begin = nullptr;  // first byte of the view; null while closed
  const char* cursor = nullptr; // scan position, begin <= cursor <= end while open
  const char* end = nullptr;    // one past the last byte
  int descriptor = -1;          // the open file, -1 when none; lives as long as the view
  int borrowed = 0;             // nonzero: the view's memory is someone else's

  // Opens `path` with retry(path, offset, length) when it is not empty; an empty path gives a
  // closed reader. offset 0 and length 0 map the whole file. Sizes and offsets are 64-bit, so
  // files of 2 GiB and more map whole. Thread: any (the reader then belongs to it).
  explicit xmap_class(const std::string& path = std::string(), int64_t offset = 0,
                      int64_t length = 0);
  ~xmap_class();
  xmap_class(const xmap_class&) = delete;
  xmap_class& operator=(const xmap_class&) = delete;

  // Closes any previous view and maps the file: "RESOURCE:name" names a file of the
  // application's resources, a relative path is taken from the working folder. Returns begin,
  // or null (the reader closed) when the file cannot be opened or mapped (logged as
  // "Mem file error." to the main log). An empty file, or an offset at or past its end, gives an
  // open, empty view and a warning line in the log. A relative path holding "\" or ":" raises
  // the crash alert (a caller's error).
  const char* retry(const std::string& path, int64_t offset, int64_t length);

  // Unmaps the view and closes the descriptor; safe on a closed reader. `path` and `swapped`
  // keep their values.
  void close();

  // Copies count bytes from the cursor and advances it; with `swapped` set, each whole 32-bit
  // word copied is byte-reversed. Reading past the end raises the crash alert.
  void read_n_rev(void* destination, long count);

  // Standard header test at the start of the view. kind: xmap_kind_text or xmap_kind_binary
  // (anything else raises the crash alert). versions: accepted versions ended by 0. keyword:
  // the whole word expected on the line after the version (text kind), or null. comment: gets
  // the rest of the version line (text kind), or null. Returns the version when accepted, else
  // 0. On success the cursor is on the first data byte.
  int check_file(int kind, const int* versions, const char* keyword, std::string* comment);

  // Text scanner. Blanks are space and tab; line ends CR, LF and NUL. Every step tests the end.
  // 1 when, after blanks, `word` follows as a whole word (then a blank, or with eol_ok a line end
  // or the end of data, or the delimiter when it is not NUL); the cursor then stays right after
  // it. Otherwise 0 and the cursor is back after the skipped blanks.
  int TXT_str_scan_match(const char* word, int eol_ok, char delimiter);
  // One word after blanks, up to a separator (the cursor stops on it); *out gets it when given.
  void TXT_str_scan_space(std::string* out);
  // The rest of the line after blanks (inner and trailing blanks kept) into *out when given;
  // then the cursor steps over every following line end and blank.
  void TXT_str_scan_eoln(std::string* out);
  // One signed decimal number (optional '-' then optional '+'); each byte of the word counts as
  // a digit as written. The value saturates at the int range instead of overflowing.
  int TXT_int_scan();
  // Line number of the cursor: 1 + the larger of the LF and CR counts before it.
  int TXT_line_num() const;
  // Writes "<path>:<line>\n<text of the cursor's line>\n" to the main log and flushes it.
  void TXT_xer_line() const;

  // Alignment of mapping offsets (0: offsets used as given). Nothing in the program sets it.
  static void set_granularity(int g);

 private:
  static int granularity;
  void skip_blanks();
  void skip_separators();
};

// Creates (or empties) the file and writes the standard header: kind text writes "I\n", the
// version, " version", the note (none for "no-copyright-string") and "\n", and switches the
// stream to fixed notation; kind binary writes 'i' and the version's four bytes little-endian.
// When the file cannot be created, its folder (one level) is made and the open tried once more;
// a second failure raises a warning alert and returns 0 with the stream closed and failed.
// Returns 1 with the stream open for the caller's data. A bad kind raises the crash alert.
// Thread: any (the alert goes the way of the calling thread).
int ouf_open(std::ofstream* stream, std::string path, int kind, int version, std::string note);
