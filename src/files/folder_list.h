// Folder listing as the open and save windows show it: visible entries typed by their name's
// suffix, filtered by the wanted type and sorted by name without regard to ASCII case. The tree
// operations and the engine's folder scans walk folders through it too.
#pragma once

#include <string>
#include <vector>

// Entry types (and wanted types): 0 a file without a known suffix (wanted: everything), 1 a
// folder without one, 2..21 by suffix (".BMP"/".PNG" 2, ".ACF" 3, ".AFL" 4, ".WPN" 5, ".WAV" 6,
// ".OBJ" 7, ".FDR" 8, ".SIT" 9, ".REP" 10, ".FMS" 11, ".TRA" 13, ".CAR" 14, ".SPA" 15, ".REG"
// 16, ".DSF" 17, ".HGT" 18, ".OZ" 19, ".TXT" 20, ".PRO" 21); wanted 12 panel images, 22 nothing,
// 23 the registered command paths below the given prefix.
enum {
  ftype_any = 0,
  ftype_folder = 1,
  ftype_panel_image = 12,
  ftype_none = 22,
  ftype_commands = 23,
};

// Empties both vectors, then fills them with the names (no path, no final "/") and types of the
// entries of `folder` (which must end in "/"; one that does not, longer than one byte, raises
// the crash alert) and returns their count. A folder that cannot be read gives 0. A link to a
// folder is typed 0 (a file); names beginning with "." are never listed. Main thread in the
// windows; the tree operations call it on any thread.
int opensave_getitems(const std::string& folder, int wanted, std::vector<std::string>& names,
                      std::vector<int>& types);

// Types one entry by its suffix (folders too) and says whether the listing shows it for the
// wanted type. Any thread.
bool opensave_takeit(const std::string& folder, const std::string& name, int wanted, int& type);

// The listing's order: ascending by bytes read as signed chars with ASCII letters lower-cased,
// a prefix before its longer names. Names that compare equal end in the order of the listing's
// historical pairwise exchange sort, reproduced here in O(n log n). Any thread.
void opensave_sort(std::vector<std::string>& names, std::vector<int>& types);

// The byte comparison of opensave_sort: negative, 0 or positive.
int no_case_compare(const std::string& a, const std::string& b);
