// Installer-maker: settings and state, the recursive scan that selects what to pack and which
// folders to create, the file filter, the progress strip and the stop key.
//
// Index: 1 settings and state; 2 alerts and small helpers; 3 the file filter; 4 the scan;
// 5 progress and the stop key.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/maker.h"
#include "engine/maker_internal.h"
#include "files/file_ops.h"
#include "files/folder_list.h"
#include "files/xmap.h"
#include "runtime/alert.h"

// ================================================================ 1 settings and state

int build_type = 0;
// sub_install stops when any version read from the old directory is at or above this number, and
// writes it as the version of each GONE line; maker_restore_load_state sets it back to 100301.
int version_number = 100301;

// The build machine's folders; the build-time program and the tests point them elsewhere.
std::string src_folder = "/Volumes/Master/Velorn 10/";
// Read only when build_type is 0; sub_install clears it for other builds, so they start with no
// history.
std::string old_dir_path = "/Volumes/Master/previous/directory.txt";
// Root of all output. In build_type 1 each disc is a "disk_N/" folder under it, and
// add_dest_folders stops climbing before it gets shorter than this path.
std::string dst_fold_base = "/Volumes/Master/-NET uploads-/";
// Output folder in use. sub_install sets it, and set_dest_dvd moves it from disc to disc during
// the scan in build_type 1.
std::string dst_folder;
std::string build_name[3] = {"Velorn 10", "Ruzo", "Zudu"};
std::string sim_name = "-";
std::ofstream ouf;

// Relative to src_folder, each with its trailing slash, because found_flag_for compares them with
// pref_level's `rel` exactly.
std::string str_wpn_fold = "Weapons/";
std::string str_afl_fold = "Airfoils/";
std::string str_acf_fold = "Aircraft/";
std::string str_res_fold = "Resources/";
std::string str_cus_fold = "Custom Scenery/";
std::string str_ins_fold = "Instructions/";
std::string str_glo_fold = "Global Scenery/";
std::string str_orb_fold = "Resources/bitmaps/Earth Orbit Textures/";
// Stays 0 until pref_level lists at least one item in the matching folder; sub_install stops the
// build if any of the first seven is still 0 after its scan.
int found_wpn_fold = 0, found_afl_fold = 0, found_acf_fold = 0, found_res_fold = 0,
    found_cus_fold = 0, found_ins_fold = 0, found_glo_fold = 0, found_orb_fold = 0;

// Ends at nullptr, where every loop over it stops. Entries are relative to src_folder and must
// equal a scanned item exactly, so the folder entries carry no trailing slash.
const char* const required_paths[17] = {
    "Resources/plugins/Commands.txt",
    "Resources/plugins/DataRefs.txt",
    "Resources/plugins/AddonKeeper",
    "Resources/plugins/AddonKeeper/lin.vnl",
    "Resources/plugins/AddonKeeper/mac.vnl",
    "Resources/plugins/AddonKeeper/win.vnl",
    "Resources/plugins/VNLM.dll",
    "Resources/plugins/VNLM.framework",
    "Resources/plugins/VNLM.framework/VNLM",
    "Resources/plugins/VNLM.shlb",
    "Resources/plugins/VNLM.so",
    "Resources/plugins/VNWidgets.dll",
    "Resources/plugins/VNWidgets.framework",
    "Resources/plugins/VNWidgets.framework/VNWidgets",
    "Resources/plugins/VNWidgets.shlb",
    "Resources/plugins/VNWidgets.so",
    nullptr,
};
// sub_install adds one 0 per required path; pref_level sets an entry to 1 when it lists that path.
std::vector<int> required_found;
// Any other file listed directly here that passes is_good_file stops the build.
std::string required_folder = "Resources/plugins/";

// Relative paths to pack, in scan order, after the executables that sub_install puts first.
std::vector<std::string> comp_files;
// Absolute folders to create, without trailing slash. The set drops the many duplicates, and its
// ordering puts "/B/x" before "/B/x/y", so make_folder sees each parent before its children.
std::set<std::string> comp_paths;
// num_files_rec counts every file listed, filtered or not; num_files_use counts only those
// accepted into comp_files.
int num_files_rec = 0, num_files_use = 0, num_files_com = 0;
int reg = 0;
// Folder of the last DIR line written to the directory text.
std::string prev_dir;

// Compares lowercased bytes up to the shorter length, then by length. "ab" sorts before "ABC", and
// "Abc" and "abc" are equivalent, so sim_info_index holds paths that differ only in case under one
// key.
bool no_case_compare_string::operator()(const std::string& a, const std::string& b) const {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int ca = std::tolower((unsigned char)a[i]);
    const int cb = std::tolower((unsigned char)b[i]);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}
// Maps each path of the old directory to its index in sim_info.
std::map<std::string, int, no_case_compare_string> sim_info_index;

// ================================================================ 2 alerts and small helpers

void maker_alert(const std::string& l1, const std::string& l2, const std::string& l3,
                 const std::string& l4, int type, const char* file, int line) {
  RUVIDI_alert(0, l1, l2, l3, l4, type, file, line);
}

// Callers rely on this never returning: write_readme uses its file right after the null check, for
// example.
void maker_stop(const std::string& l1, const std::string& l2, const std::string& l3,
                const std::string& l4, const char* file, int line) {
  RUVIDI_alert(0, l1, l2, l3, l4, 3, file, line);
  // A crash alert does not come back; going on after a failed check would publish a broken set.
  std::abort();
}

// Two passes. vsnprintf with no buffer measures the text, then the copied va_list writes it into
// n+1 bytes, and the terminator is trimmed. The copy is needed because the first pass uses up ap.
// "disk_%d/" with 3 gives n = 7. An empty or failed format returns "".
std::string maker_format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string out;
  if (n > 0) {
    out.resize((size_t)n + 1);
    std::vsnprintf(&out[0], out.size(), fmt, ap2);
    out.resize((size_t)n);
  }
  va_end(ap2);
  return out;
}

// Keeps the trailing slash: "a/b/c.txt" gives "a/b/", and a path with no slash gives "".
std::string maker_folder_of(const std::string& p) {
  const size_t s = p.rfind('/');
  return s == std::string::npos ? std::string() : p.substr(0, s + 1);
}

// "a/b/c.txt" gives "c.txt"; a path with no slash comes back whole.
std::string maker_name_of(const std::string& p) {
  const size_t s = p.rfind('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

namespace {

bool contains(const std::string& s, const char* pat) { return s.find(pat) != std::string::npos; }

bool ends_with(const std::string& s, const char* pat) {
  const size_t n = std::char_traits<char>::length(pat);
  return s.size() >= n && s.compare(s.size() - n, n, pat) == 0;
}

const char* const kRelAssert =
    "rel_assert Error! Possibly an out of range vector! Attach the debugger and see who called "
    "this!";

// Paths that never go into a set: version-control and editor leftovers, backups, build
// products, user output and test material.
struct pattern_t {
  const char* text;
  // True matches only at the end of the path, so "x.ac" is refused while "x.acf" is kept. False
  // matches anywhere, so ".7z" also refuses "a.7z.part".
  bool at_end;
};
const pattern_t kRefused[] = {
    {"MacCVS.", false},       {".7z", false},
    {"Thumbs.db", false},     {"work.", false},
    {"._", false},            {".DS_Store", false},
    {".sandboxinfo", false},  {".xSYM", false},
    {".ovw", true},           {".ac", true},
    {"server_list_10.txt", false}, {"Velorn Pilot.txt", false},
    {".prf", true},           {".fms", true},
    {".sit", true},           {".rep", true},
    {".bak", true},           {".dsf.txt", false},
    {"/Output/preferences/", false}, {"iphone", false},
    {"IPHONE", false},        {".blend", false},
    {".blend1", false},       {".xcf", true},
    {".sh", true},            {"ATC KBOS Test", false},
    {"IPHONE APTS", false},   {"LOWI Demo", false},
    {"Ruzo Demo", false},     {"900 world terrain", false},
    {"900 red terrain", false},
};

}  // namespace

// Only build_type 1 moves the output: n = 3 gives dst_fold_base + "disk_3/". Other builds leave
// dst_folder as it is.
void set_dest_dvd(int n) {
  if (build_type == 1) dst_folder = dst_fold_base + maker_format("disk_%d/", n);
}

// ================================================================ 3 the file filter

int is_good_file(std::string path, int a, int b) {
  // The mapping probe runs only for the (0, non-zero) form that pref_level uses and never on
  // links. The (0, 0) form decides by name alone.
  if (b != 0 && a == 0 && !is_sim_link(path)) {
    xmap_class probe(path, 0, 0);
    const bool readable = probe.begin != nullptr;  // an empty file maps as an empty view
    probe.close();
    if (!readable) return 0;
  }
  // Refused patterns are checked before anything else, so a refused name never reaches the "Bug
  // Fixes" exception.
  for (const pattern_t& p : kRefused) {
    if (p.at_end ? ends_with(path, p.text) : contains(path, p.text)) return 0;
  }
  // Build_type 0 leaves out orbit textures and global scenery. A "Bug Fixes" path is kept even
  // under "Global Scenery", but not under "Earth Orbit Textures", because that check comes first.
  if (build_type == 0 && contains(path, "Earth Orbit Textures")) return 0;
  if (contains(path, "Bug Fixes")) return 1;
  if (build_type == 0 && contains(path, "Global Scenery")) return 0;
  return 1;
}

// ================================================================ 4 the scan

namespace {

// Exact match only, so a nested folder such as "Aircraft/x/" sets no flag.
int* found_flag_for(const std::string& rel) {
  if (rel == str_wpn_fold) return &found_wpn_fold;
  if (rel == str_afl_fold) return &found_afl_fold;
  if (rel == str_acf_fold) return &found_acf_fold;
  if (rel == str_res_fold) return &found_res_fold;
  if (rel == str_cus_fold) return &found_cus_fold;
  if (rel == str_ins_fold) return &found_ins_fold;
  if (rel == str_glo_fold) return &found_glo_fold;
  if (rel == str_orb_fold) return &found_orb_fold;
  return nullptr;
}

int required_index(const std::string& item) {
  for (int i = 0; required_paths[i]; ++i)
    if (item == required_paths[i]) return i;
  return -1;
}

// Drops a four-character extension with its dot: "a.png" gives "a", and "a.jpeg" is left
// unchanged.
std::string strip_ext4(const std::string& n) {
  if (n.size() >= 4 && n[n.size() - 4] == '.') return n.substr(0, n.size() - 4);
  return n;
}

// A PNG beside a DDS of the same base name is the DDS's source image and stays out.
bool has_dds_twin(const std::string& name, const std::vector<std::string>& names) {
  // "sky.png" is skipped when "sky.dds" is in the same listing. The names compare
  // case-sensitively, so "Sky.dds" does not count.
  if (!ends_with(name, ".png")) return false;
  for (const std::string& other : names) {
    // Identity, not equality: `name` refers into `names`, so this skips only the element itself.
    if (&other == &name || !ends_with(other, ".dds")) continue;
    if (name.size() > 499 || other.size() > 499)
      maker_stop("String too long!", name.size() > 499 ? name : other, "", "", __FILE__,
                 __LINE__);
    if (strip_ext4(name) == strip_ext4(other)) return true;
  }
  return false;
}

// Writes into the current dst_folder. pref_level calls it for disc index k = 1..7 with m = k + 1,
// and rewrites the same text for every accepted file.
void write_readme(int m) {
  const std::string path = maker_format("%sREADME DVD %d .txt", dst_folder.c_str(), m);
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) maker_stop(kRelAssert, "readme", "pref_level", "Please report this to Quorrel.", __FILE__,
                     __LINE__);
  std::fprintf(f,
               "This is Velorn 10 DVD %d of %d.  To install Velorn or add and remove scenery from "
               "your Velorn installation, eject this DVD and insert DVD 1.  Then run the installer "
               "program for your operating system.\n",
               m, 8);
  std::fclose(f);
}

// Every folder above the packed file, from the nearest up, down to (not including) the base.
void add_dest_folders(const std::string& item) {
  // Example: base "/B/", dst_folder "/B/disk_2/", sim_name "S", item "R/x.png". This inserts
  // "/B/disk_2/S/R", "/B/disk_2/S" and "/B/disk_2", then stops at "/B", which is shorter than the
  // base.
  std::string f = dst_folder + sim_name + "/" + item;
  for (;;) {
    const size_t s = f.rfind('/');
    if (s == std::string::npos) break;
    f.erase(s);
    if (f.empty() || f.size() < dst_fold_base.size()) break;
    comp_paths.insert(f);
  }
}

}  // namespace

// Recursive. `rel` is relative to src_folder and ends in '/'. A folder whose path contains "CVS",
// or whose listing is empty, adds nothing and leaves its found flag at 0.
void pref_level(const std::string& rel) {
  const std::string full = src_folder + rel;
  if (contains(rel, "CVS")) return;

  std::vector<std::string> names;
  std::vector<int> types;
  opensave_getitems(full, 0, names, types);
  if (names.empty()) return;

  if (int* flag = found_flag_for(rel)) *flag = 1;

  // Moves "Global Scenery" to the end of the listing so it is scanned after its siblings. It must
  // be listed as a folder (type 1), or the build stops.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != "Global Scenery") continue;
    const std::string n = names[i];
    const int t = types[i];
    names.erase(names.begin() + (long)i);
    types.erase(types.begin() + (long)i);
    names.push_back(n);
    types.push_back(t);
    if (t != 1) maker_stop(kRelAssert, "dir_file_types[n] == tFOL", "pref_level",
                           "Please report this to Quorrel.", __FILE__, __LINE__);
    break;
  }

  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string item = rel + name;
    if (!name.empty() && name.back() == ' ')
      maker_stop("YOU IDIOT!", "You tried to include a file or directory with a space at the end!",
                 "One desktop system refuses such names while another accepts them.", item,
                 __FILE__, __LINE__);
    // These two checks look at `rel` only, so a ':' or '\\' in the item's own name is not caught
    // here.
    if (contains(rel, ":")) maker_stop("YOU IDIOT!", "found a  : in the path!", item, "", __FILE__,
                                       __LINE__);
    if (contains(rel, "\\")) maker_stop("YOU IDIOT!", "found a \\ in the path!", item, "",
                                        __FILE__, __LINE__);

    // A listed required path counts as found whether or not it is a file or passes the filter.
    const int req = required_index(item);
    if (req >= 0 && (size_t)req < required_found.size()) required_found[(size_t)req] = 1;

    // Checks only direct children of required_folder. Deeper items such as
    // ".../AddonKeeper/lin.vnl" have a different `rel`.
    if (rel == required_folder && req < 0 && is_good_file(full + name, 0, 1) == 1)
      maker_stop("ERROR: I found a file in a restricted folder, and it should not be there.", item,
                 "",
                 "Either this is a NEW file and the installer maker must be modified, OR perhaps "
                 "this file should be nuked!",
                 __FILE__, __LINE__);

    // The listing types a folder by its suffix ("x.obj" is 7), so a real folder is also asked
    // of the file system; a link to a folder stays a file and is packed as a link.
    const bool folder =
        types[i] == 1 || (!is_sim_link(full + name) && dir_exists(full + name));
    // Folders are never packed themselves. They get created only as parents of accepted files, so
    // a folder with no accepted file inside is left out.
    if (folder) {
      pref_level(item + "/");
      continue;
    }

    if (contains(item, "copy") && !contains(item, "bitmaps/interface/copy.png"))
      maker_stop("YOU IDIOT!", "found a copy file!", item, "", __FILE__, __LINE__);
    if (contains(item, ".cpp"))
      maker_stop("YOU IDIOT!", "found a .cpp file!", item, "", __FILE__, __LINE__);
    if (contains(item, ".CPP"))
      maker_stop("YOU IDIOT!", "found a .CPP file!", item, "", __FILE__, __LINE__);

    // Counted before filtering, so the progress line's total includes refused files.
    ++num_files_rec;

    if (!has_dds_twin(name, names) && is_good_file(full + name, 0, 1) == 1) {
      if (contains(rel, "/All/Output/preferences/"))
        maker_stop("YOU IGNORANT SLUT!", "I found this preferences file!", name,
                   "And is_good_file says I should keep it!!!!", __FILE__, __LINE__);
      ++num_files_use;
      comp_files.push_back(item);
      // In build_type 1 each of discs 0..7 gets the folder chain, and discs 1..7 get a README. In
      // other builds set_dest_dvd changes nothing, and the eight identical insertions collapse in
      // the set.
      for (int k = 0; k < 8; ++k) {
        set_dest_dvd(k);
        add_dest_folders(item);
        if (build_type == 1 && k >= 1) write_readme(k + 1);
      }
    }

    // Progress and the stop key are checked only when the count of listed files is a multiple of
    // 500, so a 'q' waits until the next such file.
    if (num_files_rec % 500 == 0) {
      maker_show_progress("reg: " + std::to_string(reg) + ": total files recursed: " +
                              std::to_string(num_files_rec) + ". will compress: " +
                              std::to_string(num_files_use) + ".",
                          item);
      quit();
    }
  }
}

// ================================================================ 5 progress and the stop key

std::function<void(const std::string& line1, const std::string& line2)> maker_progress_sink;
std::function<int()> maker_key_source;

void maker_show_progress(const std::string& line1, const std::string& line2) {
  if (maker_progress_sink) maker_progress_sink(line1, line2);
}

// Only a lowercase 'q' stops the build; with no key source set, this returns at once.
void quit() {
  if (maker_key_source && maker_key_source() == 'q')
    maker_stop("You hit Q dumbass!", "", "", "", __FILE__, __LINE__);
}
