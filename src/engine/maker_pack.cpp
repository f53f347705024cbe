// Installer-maker: packing one selected file into the set and writing its directory lines.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/install_set.h"
#include "engine/maker.h"
#include "engine/maker_internal.h"
#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/md5.h"
#include "files/zip.h"

// Index into dvd_splits; it advances only when a split file is packed, and the sentinel entry
// keeps it at the last disc.
int dvd_now = 0;
float zip_size_dvd = 0;

// When the named file in the named folder has been packed, its disc is closed and the next disc
// starts.
const dvd_split_t dvd_splits[8] = {
    {"+10+025.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+10+020/"},
    {"+26-008.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+20-010/"},
    {"+31-094.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+30-100/"},
    {"+42-075.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-080/"},
    {"+58+115.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+50+110/"},
    {"+66+156.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+60+150/"},
    {"-11+025.dsf", "Global Scenery/Velorn 10 Global Scenery/Earth nav data/-20+020/"},
    {"\n\n\n\n\n\n", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n"},  // matches nothing: the last disc takes the rest
};

namespace {

struct platform_rule_t {
  const char* text;
  int platform;
};
// The last matching rule wins: a path that contains the texts of two rules takes the later one's
// platform. Rules match anywhere in the path as substrings.
const platform_rule_t kPlatformRules[] = {
    {"Velorn.exe", 2},
    {"Craftsmith.exe", 2},
    {"Wingsmith.exe", 2},
    {"Velorn-i686", 3},
    {"Craftsmith-i686", 3},
    {"Wingsmith-i686", 3},
    {"Velorn.app/", 1},
    {"Craftsmith.app/", 1},
    {"Wingsmith.app/", 1},
    {"Resources/plugins/VNLM.shlb", 1},
    {"Resources/plugins/VNWidgets.shlb", 1},
    {"Resources/plugins/VNLM.framework/VNLM", 1},
    {"Resources/plugins/VNWidgets.framework/VNWidgets", 1},
    {"Resources/plugins/VNLM.dll", 2},
    {"Resources/plugins/VNWidgets.dll", 2},
    {"Resources/plugins/VNLM.so", 6},
    {"Resources/plugins/VNWidgets.so", 6},
    {"Resources/plugins/AddonKeeperMac.vnl", 1},
    {"Resources/plugins/AddonKeeperWin.vnl", 2},
    {"Resources/plugins/AddonKeeperLin.vnl", 6},
};

// The checksum of the file in hand; a failed checksum stops the maker, so it never carries over.
std::string g_checksum;

// The first field is written as 0, which read_body reads and discards.
void write_file_line(int platform, int version, long zip_kb, long raw_kb, const std::string& sig,
                     const std::string& name) {
  ouf << "FILE " << 0 << " " << platform << " " << version << " " << zip_kb << " " << raw_kb
      << " " << sig << " " << name << "\n";
}

}  // namespace

int maker_platform_for(const std::string& rel_path) {
  int platform = 0;
  for (const platform_rule_t& r : kPlatformRules)
    if (rel_path.find(r.text) != std::string::npos) platform = r.platform;
  return platform;
}

void comp_file(std::string p) {
  const std::string full = src_folder + p;
  const std::string d = maker_folder_of(p);
  const std::string n = maker_name_of(p);

  // Any path that contains ".exe" anywhere is treated, not only one that ends with it.
  if (p.find(".exe") != std::string::npos) {
    const int e = make_file_large_address_aware(full);
    if (e != 0)
      maker_stop("Oops! We could not make a windows exe file large-address-aware!",
                 maker_format("error# %f", (double)e), p, "", __FILE__, __LINE__);
  }

  std::string dest = dst_folder + sim_name + "/" + p;
  // link() fails when the destination lies on another file system, and that stops the maker.
  if (p.compare(0, 15, "Global Scenery/") == 0) {
    // Scenery travels unpacked; a hard link costs no space on the build machine.
    if (link(full.c_str(), dest.c_str()) != 0)
      maker_stop("ERROR: could not make hard link!", "", "", "", __FILE__, __LINE__);
  } else {
    dest += ".zip";
    const int e = file_to_zip(full, dest);
    if (e != 0) maker_stop("I could not zip a file!", error_str(e), p, dest, __FILE__, __LINE__);
  }

  // For a hard-linked scenery file this is the source size, so its packed and raw sizes agree.
  const int64_t packed_bytes = APL_file_size(dest);
  if (packed_bytes < 0) maker_stop("ERROR: could not get file size!", "", "", "", __FILE__, __LINE__);
  const int64_t raw_bytes = APL_file_size(full);
  if (raw_bytes < 0)
    maker_stop("ERROR: could not get src file size!", "", "", "", __FILE__, __LINE__);
  // Bytes become kilobytes of 1000 by truncation: 1999 bytes are written as 1.
  const long z = (long)((double)packed_bytes * 0.001);
  const long r = (long)((double)raw_bytes * 0.001);
  zip_size_dvd += (float)z;

  // Publishing another file's checksum would make every copy of this file look modified.
  if (calc_file_md5(full, g_checksum) != 0)
    maker_stop("Could not MD5 file!", p, "", "", __FILE__, __LINE__);

  // A DIR line is written only when the folder changes, so files of one folder must be packed one
  // after another to share it.
  if (d != prev_dir) {
    prev_dir = d;
    ouf << "\nDIR " << d << "\n";
  }

  const int platform = maker_platform_for(p);

  // The lookup ignores case, so a file renamed only in case finds its earlier history.
  auto it = sim_info_index.find(p);
  if (it != sim_info_index.end()) {
    file_history_struct& h = sim_info[(size_t)it->second];
    for (const file_version_struct& v : h) {
      // An old version with the new checksum is left out, so a file that went back to an earlier
      // content is listed once, as the new release.
      if (v.sig_want == g_checksum || v.sig_want == "GONE") continue;
      write_file_line(v.platform, v.version, (long)v.zip_kb, (long)v.raw_kb, v.sig_want, n);
      if (n.empty())
        maker_stop("0-size filename!", "Now how am I supposed to deal with this?",
                   "This is in the OLD file list.", n, __FILE__, __LINE__);
    }
    h.front().transfer = 0;
  }

  // The new version is written after the kept ones, so read_directory takes it as the history's
  // back(), the current version.
  write_file_line(platform, version_number, z, r, g_checksum, n);
  if (n.empty())
    maker_stop("0-size filename!", "Now how am I supposed to deal with this?",
               "This is in the NEW file loop", n, __FILE__, __LINE__);

  // The split is checked after the file's line, so the split file stays on the disc it closes.
  if (n == dvd_splits[dvd_now].file_name && d == dvd_splits[dvd_now].folder) {
    std::printf("Going to next disk - we found the file %s in dir %s\n", n.c_str(), d.c_str());
    std::printf("DVD %d size was: %f\n", dvd_now, (double)zip_size_dvd);
    zip_size_dvd = 0;
    ++dvd_now;
    // This DISK line numbers every FILE line written after it, as read_body reads them.
    ouf << "DISK " << dvd_now << "\n";
    set_dest_dvd(dvd_now);
  }

  ++num_files_com;
  // Every 20th file both reports progress and polls the stop key; quit never waits, so a key press
  // is seen only at these points.
  if (num_files_com % 20 == 0) {
    maker_show_progress("reg: " + std::to_string(reg) + ": total files to compress: " +
                            std::to_string(num_files_use) + ". now doing: " +
                            std::to_string(num_files_com) + ".",
                        dest);
    quit();
  }
}
