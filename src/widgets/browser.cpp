// The open/save browser and the path pickers.
//
//   paths          BTN_path_leaf, BTN_path_folder, start folders, save suffixes, finish_name
//   staircase      BTN_opensave_staircase, BTN_opensave_level
//   the window     stand_io_dialog, BTN_fdr_comment
//   the browser    BTN_opensave_begin, BTN_opensave_pass, BTN_opensave
//   pickers        BTN_select_path_stl/_chr, BTN_select_file_chr/_stl
//
// Nothing is cached: every pass lists the folder from disk again and rebuilds the staircase, so
// a folder that changes while the browser is open shows the change in the next pass. The
// browser never writes to the file system; names read from it are only drawn and compared.
#include "widgets/browser.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "files/folder_list.h"
#include "files/paths.h"
#include "files/translate.h"
#include "files/xmap.h"
#include "runtime/alert.h"
#include "runtime/common.h"
#include "widgets/buttons.h"
#include "widgets/focus.h"
#include "widgets/host.h"
#include "widgets/list.h"
#include "widgets/mouse_help.h"
#include "widgets/skin.h"
#include "widgets/text_entry.h"

namespace {

enum { form_open = 998, form_save = 999, kEntries = 300 };
// Texts on the path and preview panels: the skin draws those panels as the dark card of the
// start-up screen, where only the light slot reads well.
const int kCardText = 61;

struct type_row {
  const char* start;   // start folder below the output folder; null: the root
  const char* suffix;  // added on save
  int previews;        // the Open form's preview panels
};
const type_row kTypes[24] = {
    {nullptr, "", 0},           {nullptr, "", 0},          {nullptr, ".BMP", 0},
    {nullptr, ".ACF", 1},       {nullptr, ".AFL", 0},      {nullptr, ".WPN", 0},
    {nullptr, ".WAV", 0},       {nullptr, ".OBJ", 0},      {nullptr, "", 1},
    {"situations/", ".SIT", 0}, {"replays/", ".REP", 0},   {"FMS plans/", ".FMS", 0},
    {nullptr, "", 0},           {"tracks/", ".TRA", 0},    {"cars/", ".CAR", 0},
    {"spaceships/", ".SPA", 0}, {"regions/", ".REG", 0},   {nullptr, "", 0},
    {nullptr, ".HGT", 0},       {nullptr, ".OZ", 0},       {nullptr, ".TXT", 0},
    {nullptr, ".PRO", 0},       {nullptr, "", 1},          {nullptr, "", 0},
};

bool bad_type(int file_type) { return file_type < 0 || file_type > 23; }
bool bad_form(int open_save) { return open_save != form_open && open_save != form_save; }

// The pop-up's level: which folder entry it shows.
int level = 0;
// The flight-data comment shown last and the path it was read from.
std::string old_path, comment;

void list_folder(BTN_opensave_state* s) {
  // The root is the current folder; the empty path opens nothing on its own.
  const bool on_disk = s->file_type != 22 && s->file_type != 23;
  opensave_getitems(s->folder.empty() && on_disk ? std::string("./") : s->folder, s->file_type,
                    s->names, s->types);
}

}  // namespace

// ------------------------------------------------------------------ paths

namespace {
// The "/" that ends the folder part: the last one before the final byte ("/" itself: 0).
size_t leaf_cut(const std::string& path) {
  if (path.empty()) return std::string::npos;
  if (path.size() == 1) return path[0] == '/' ? 0 : std::string::npos;
  return path.rfind('/', path.size() - 2);
}
}  // namespace

std::string BTN_path_leaf(const std::string& path) {
  const size_t cut = leaf_cut(path);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string BTN_path_folder(const std::string& path) {
  const size_t cut = leaf_cut(path);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string BTN_opensave_start_folder(int file_type) {
  if (file_type == 22 || file_type == 23) return "sim/";
  if (bad_type(file_type) || !kTypes[file_type].start) return std::string();
  return out_path + kTypes[file_type].start;
}

const char* BTN_opensave_save_suffix(int file_type) {
  return bad_type(file_type) ? "" : kTypes[file_type].suffix;
}

std::string BTN_opensave_finish_name(const std::string& typed, int file_type) {
  std::string name = typed;
  if (name.size() > 499) {
    RUVIDI_alert(0, "String too long!", name, "", "", t_crash, __FILE__, __LINE__);
    return name;
  }
  if (name.size() > 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  return name + BTN_opensave_save_suffix(file_type);
}

// ------------------------------------------------------------------ staircase

BTN_staircase BTN_opensave_staircase(const std::string& folder) {
  BTN_staircase s;
  s.entries.assign(kEntries, std::string());
  s.choices = "V System folder-";
  // A component starts at the first byte and after every "/" but a final one; an absolute
  // path's first component is the empty one before its first "/".
  std::vector<size_t> starts;
  for (size_t p = 0; p + 1 < folder.size(); ++p) {
    if (p == 0) starts.push_back(0);
    if (folder[p] == '/') starts.push_back(p + 1);
  }
  int depth = 0;
  for (size_t start : starts) {
    const size_t slash = folder.find('/', start);
    std::string text =
        folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::replace(text.begin(), text.end(), '-', ' ');  // "-" separates the pop-up's entries
    // Here most folders are absolute: their empty first component is the file system's root,
    // which a blank row in the pop-up and the staircase would not tell.
    if (start == 0 && text.empty()) text = "/";
    s.components.push_back(text);
    // The choice list refuses "|" (it would end the program): a broken bar stands in for it.
    for (char c : text) s.choices += c == '|' ? std::string("\xC2\xA6") : std::string(1, c);
    s.choices += '-';
    ++depth;
    const int at = std::min(depth, kEntries - 1);
    s.entries[size_t(at)] = slash == std::string::npos ? folder : folder.substr(0, slash + 1);
    s.written = std::max(s.written, at + 1);
  }
  s.choices.pop_back();
  return s;
}

int BTN_opensave_level(const BTN_staircase& s, const std::string& folder, int lvl) {
  for (int i = s.written - 1; i >= 0; --i)
    if (s.entries[size_t(i)] == folder) return i;
  return lvl;
}

int& BTN_opensave_level_ref() { return level; }

// ------------------------------------------------------------------ the window

std::string BTN_fdr_comment(const std::string& file) {
  // A full path: a relative one holding ":" would be refused by the reader as a caller's error,
  // and one starting "RESOURCE:" would name a resource instead of the file.
  std::string path = file;
  set_path_to_full(path);
  xmap_class map(path);
  std::string out;
  static const int versions[] = {1, 0};
  if (!map.begin || !map.check_file(xmap_kind_text, versions, nullptr, nullptr)) {
    map.close();
    return out;
  }
  const char* p = map.cursor;
  const char* end = map.end;
  auto line_end = [](char c) { return c == 0 || c == '\r' || c == '\n'; };
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    const char* k = p;
    while (p < end && *p != ',' && !line_end(*p)) ++p;
    const std::string keyword(k, size_t(p - k));
    if (p < end && !line_end(*p)) ++p;
    if (strcasecmp(keyword.c_str(), "COMM") == 0) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      const char* c = p;
      while (p < end && !line_end(*p)) ++p;
      out.assign(c, size_t(p - c));
      break;
    }
    while (p < end && !line_end(*p)) ++p;
    while (p < end && (line_end(*p) || *p == ' ' || *p == '\t')) ++p;
  }
  map.close();
  return out;
}

void stand_io_dialog(int open_save, int file_type, std::string path) {
  WID_plot_back_col();
  BTN_fillwin(1, 24);
  BTN_frame2(18, 10, 300, io_dx, 120, "", 1.0f);
  if (open_save == form_save) return;
  if (!bad_type(file_type) && kTypes[file_type].previews) {
    BTN_frame2(18, 331, 70, 220, 220, "", 1.0f);
    BTN_frame2(18, 331, 300, 220, 120, "", 1.0f);
  }
  if (file_type == 8 && path.find(".fdr") != std::string::npos) {
    if (path != old_path) comment = BTN_fdr_comment(path);
    if (!comment.empty()) OGL_string(kCardText, 341, 270, comment, 200, 0, 0);
  }
  old_path = path;
}

// ------------------------------------------------------------------ the browser

void BTN_opensave_begin(BTN_opensave_state* s, int open_save, int file_type,
                        const std::string& path) {
  if (bad_form(open_save))
    RUVIDI_alert(0, "Bad open_save arg to BTN_opensave!", "", "", "", t_crash, __FILE__, __LINE__);
  if (bad_type(file_type))
    RUVIDI_alert(0, "Bad file_type arg to BTN_opensave!", "", "", "", t_crash, __FILE__, __LINE__);
  s->open_save = open_save;
  s->file_type = file_type;
  s->return_window = WID_win_now();
  s->folder = path.empty() ? BTN_opensave_start_folder(file_type) : BTN_path_folder(path);
  list_folder(s);
  s->centre = s->selection = int(s->names.size()) / 2;
  s->name.clear();
  WID_start_win(open_save);
}

namespace {
// Leaves the browser: back to the window it was called from. The Return, Escape or Delete that
// ended it is taken here, so the caller does not act on it again in the same frame.
void leave(const BTN_opensave_state* s) {
  WID_clear_key_hits();
  WID_start_win(s->return_window);
}
}  // namespace

int BTN_opensave_pass(BTN_opensave_state* s, std::string* path) {
  if (WID_win_now() != s->open_save) return 0;
  // A program that is finishing (its window closed) leaves the browser as Cancel does.
  if (WID_app_done()) {
    leave(s);
    return 0;
  }
  const bool save = s->open_save == form_save;
  const int n_before = int(s->names.size());
  const int shown = std::clamp(s->selection, 0, std::max(n_before - 1, 0));
  stand_io_dialog(s->open_save, s->file_type,
                  n_before ? s->folder + s->names[size_t(shown)] : std::string("-"));
  list_folder(s);
  int n = int(s->names.size());
  const int dbl = BTN_list_and_search(0, 10, 180, 0, 0, &s->centre, &s->selection, 0, n - 1,
                                      save ? &s->name : nullptr, "File:", BTN_name_from_vector,
                                      &s->names, nullptr, nullptr, BTN_type_from_vector,
                                      &s->types);

  const BTN_staircase stairs = BTN_opensave_staircase(s->folder);
  for (size_t d = 0; d < stairs.components.size(); ++d)
    OGL_string(kCardText, 20 + 10 * float(d + 1), 415 - 10 * float(d + 1), stairs.components[d], 9999,
               0, 0);
  level = BTN_opensave_level(stairs, s->folder, level);

  int act = 0;
  if (save)
    act = BTN_action(282, 18, 0, 0, 1, UTL_translate_string("Save"), "-");
  else
    act = BTN_action(280, 18, 0, 0, 1, UTL_translate_string("Open"), "-");
  if (BTN_action(33, 18, 0, 0, 1, UTL_translate_string("Cancel"), "-") || WID_escape_hit()) {
    leave(s);
    return 0;
  }

  if (BTN_textlist(150, 434, &level, stairs.choices, "", '-')) {
    // Components deeper than the table all lead to its last entry.
    s->folder = stairs.entries[size_t(std::clamp(level, 0, kEntries - 1))];
    return -1;
  }

  if (save && (act || WID_return_hit()) && !s->name.empty()) {
    *path = s->folder + BTN_opensave_finish_name(s->name, s->file_type);
    leave(s);
    return 1;
  }
  if (dbl || (!save && WID_return_hit()) || (!save && act)) {
    if (s->selection >= 0 && s->selection < n) {
      if (s->types[size_t(s->selection)] == 1) {
        s->folder += s->names[size_t(s->selection)] + "/";
        list_folder(s);
        s->selection = int(s->names.size()) / 2;
      } else if (!save) {
        *path = s->folder + s->names[size_t(s->selection)];
        leave(s);
        return 1;
      }
    }
  } else if (WID_delete_hit() && !s->folder.empty()) {
    s->folder = BTN_path_folder(s->folder);
    list_folder(s);
    s->selection = int(s->names.size()) / 2;
  }
  return -1;
}

int BTN_opensave(int open_save, int file_type, std::string* path) {
  BTN_opensave_state s;
  BTN_opensave_begin(&s, open_save, file_type, *path);
  for (;;) {
    const int r = BTN_opensave_pass(&s, path);
    if (r >= 0) return r;
    WID_event_proc();
  }
}

// ------------------------------------------------------------------ pickers

int BTN_select_path_stl(float x, float y, int open_save, int file_type, std::string* path,
                        int maxlen, std::string label, float width, int grab) {
  if (bad_form(open_save))
    RUVIDI_alert(0, "Bad open_save arg to BTN_select_path_stl!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  if (bad_type(file_type))
    RUVIDI_alert(0, "Bad file_type arg to BTN_select_path_stl!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  std::string left, right, tip;
  BTN_expand_label(label, &left, &right, &tip);
  BTN_util_draw_label(x - 32, y, 0, left, 0);
  BTN_util_draw_label(x + width + 6, y, 2, right, 0);
  BTN_util_element(x - 17, y + 3, 221, 146, 13, 13, 61);  // folder button, s 208..234, t 133..159

  // Command paths show whole, even when they end in "/"; a folder's leaf shows nothing.
  std::string shown;
  if (file_type == 22 || file_type == 23) {
    shown = *path;
  } else {
    shown = BTN_path_leaf(*path);
    if (shown.size() > 1 && shown.back() == '/') shown.clear();
  }
  if (BTN_enterstring(x, y, &shown, maxlen, "", width, grab)) *path = shown;

  const float mx = WID_mouse_x(), my = WID_mouse_y();
  if (mx >= x - 28 && mx <= x - 6 && my >= y - 8 && my <= y + 12) {
    help = tip;
    if (WID_click_now()) {
      BTN_opensave(open_save, file_type, path);
      return 1;
    }
  }
  return 0;
}

int BTN_select_path_chr(float x, float y, int open_save, int file_type, char* path, int size,
                        std::string label, float width, int grab) {
  if (bad_form(open_save))
    RUVIDI_alert(0, "Bad open_save arg to BTN_select_path_chr!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  if (bad_type(file_type))
    RUVIDI_alert(0, "Bad file_type arg to BTN_select_path_chr!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  std::string text(path);
  const int r = BTN_select_path_stl(x, y, open_save, file_type, &text, size, label, width, grab);
  if (size > 0 && text.size() >= size_t(size)) text.resize(size_t(size - 1));
  if (text.size() > 499) {
    RUVIDI_alert(0, "String too long!", text, "", "", t_crash, __FILE__, __LINE__);
    return r;
  }
  std::memcpy(path, text.c_str(), text.size() + 1);
  return r;
}

int BTN_select_file_chr(float x, float y, int open_save, int file_type, char* name,
                        std::string* folder, int maxlen, std::string label, float width) {
  if (bad_form(open_save))
    RUVIDI_alert(0, "Bad open_save arg to BTN_select_file_chr!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  if (bad_type(file_type))
    RUVIDI_alert(0, "Bad file_type arg to BTN_select_file_chr!", "", "", "", t_crash, __FILE__,
                 __LINE__);
  const std::string before = (folder->empty() ? std::string() : BTN_path_folder(*folder)) + name;
  std::string path = before;
  const int r = BTN_select_path_stl(x, y, open_save, file_type, &path, maxlen, label, width, 1);
  // A pick writes the folder and the name; typing in the field changes the name only.
  if (!r && path == before) return r;
  if (r) *folder = path;
  std::string leaf = r ? BTN_path_leaf(path) : path;
  if (maxlen > 0 && leaf.size() >= size_t(maxlen)) leaf.resize(size_t(maxlen - 1));
  if (leaf.size() > 499) {
    RUVIDI_alert(0, "String too long!", leaf, "", "", t_crash, __FILE__, __LINE__);
    return r;
  }
  std::memcpy(name, leaf.c_str(), leaf.size() + 1);
  return r;
}

int BTN_select_file_stl(float x, float y, int open_save, int file_type, std::string* name,
                        std::string* folder, int maxlen, std::string label, float width) {
  if (name->size() > 499) {
    RUVIDI_alert(0, "String too long!", *name, "", "", t_crash, __FILE__, __LINE__);
    return 0;
  }
  // Room for what the name field may hold, however long the caller allows it to be.
  std::vector<char> buffer(size_t(std::max(500, maxlen + 1)), 0);
  std::memcpy(buffer.data(), name->c_str(), name->size() + 1);
  const int r =
      BTN_select_file_chr(x, y, open_save, file_type, buffer.data(), folder, maxlen, label, width);
  *name = buffer.data();
  return r;
}
