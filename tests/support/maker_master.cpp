/*
 * Builds the master folders the installer-maker tests publish, and reads folder trees back for
 * comparison. write_master_v1 lays out release one with deterministic noise content, and
 * change_master_to_v2 must run on that tree afterwards to alter a few entries. snapshot_tree uses
 * walk to turn any tree into a map from relative path to tree_entry. linux_view and copy_for_linux
 * filter that map or a real copy by the maker's platform rules. run_make_install_set runs the
 * maker tool and hands back its exit status and standard error.
 */
#include "support/maker_master.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/install_set.h"
#include "engine/maker.h"
#include "support/test_servers.h"

const char* const kWebSetName = "Velorn 10.03 Beta 1";

namespace {

// Recurses depth first and adds only files and links to out, keyed by slash-joined paths relative
// to root, so folders themselves never appear. A folder that cannot be opened is skipped silently,
// which leaves its contents out of the map.
void walk(const std::string& root, const std::string& rel, std::map<std::string, tree_entry>& out) {
  DIR* d = opendir((root + "/" + rel).c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string r = rel.empty() ? name : rel + "/" + name;
    const std::string full = root + "/" + r;
    struct stat st;
    // lstat rather than stat, so a link is recorded as a link and never followed; an entry that
    // vanished or cannot be read is left out.
    if (lstat(full.c_str(), &st) != 0) continue;
    tree_entry t;
    if (S_ISDIR(st.st_mode)) {
      walk(root, r, out);
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      char buf[4096];
      const ssize_t n = readlink(full.c_str(), buf, sizeof buf);
      t.link = true;
      // A failed readlink (-1) records empty link text. Link text longer than the 4096-byte buffer
      // is cut off. Links keep mode 0.
      t.bytes.assign(buf, n > 0 ? (size_t)n : 0);
    } else {
      // Only permission bits (with setuid, setgid and sticky) are kept, so the file type never
      // takes part in the comparison.
      t.mode = (int)(st.st_mode & 07777);
      t.bytes = read_text_file(full);
    }
    out[r] = t;
  }
  closedir(d);
}

}  // namespace

void make_parent_folders(const std::string& path) {
  // The search starts at index 1 so that a leading "/" of an absolute path is not turned into
  // mkdir(""). Errors from folders that already exist are ignored; for "a/b/c.txt" this makes "a"
  // and then "a/b".
  for (size_t s = path.find('/', 1); s != std::string::npos; s = path.find('/', s + 1))
    mkdir(path.substr(0, s).c_str(), 0755);
}

// A linear congruential generator: the seed is spread by a multiplier first, so that neighbouring
// seeds diverge. Each byte is bits 16 to 23 of the state. The same n and seed always give the same
// bytes.
std::string noise(size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 12345u;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    s[i] = (char)(x >> 16);
  }
  return s;
}

// 88 header bytes followed by filler bytes of noise from the fixed seed 77, so two images with the
// same filler are identical.
std::string pe_image(size_t filler) {
  std::string img(64 + 24, '\0');
  img[0] = 'M';
  img[1] = 'Z';
  img[60] = 64;  // the PE header follows the DOS header directly
  img[64] = 'P';
  img[65] = 'E';
  img[64 + 4] = (char)0x4c;  // i386
  img[64 + 5] = (char)0x01;
  img[64 + 22] = 0x02;  // executable image; the large-address-aware bit is still clear
  return img + noise(filler, 77);
}

void put_file(const std::string& path, const std::string& bytes, int mode) {
  make_parent_folders(path);
  // Unlinking first replaces a link or read-only file at path instead of writing through it. The
  // chmod after closing sets the exact mode regardless of umask.
  unlink(path.c_str());
  std::ofstream f(path, std::ios::binary);
  f << bytes;
  f.close();
  chmod(path.c_str(), (mode_t)mode);
}

void put_link(const std::string& path, const std::string& text) {
  make_parent_folders(path);
  unlink(path.c_str());
  // A failure is only printed; callers get no status.
  if (symlink(text.c_str(), path.c_str()) != 0) std::perror("symlink");
}

void write_master_v1(const std::string& root) {
  const std::string m = root + "/";
  mkdir(root.c_str(), 0755);
  put_file(m + "Velorn.exe", pe_image(3000));
  put_file(m + "Craftsmith.exe", pe_image(1500));
  put_file(m + "Wingsmith.exe", pe_image(900));
  // The Linux simulator: the runnable stand-in, filled up to the size of a small program with a
  // comment that does not compress away.
  std::string sim = sim_stand_in_script() + "# ";
  // Pads with lowercase letters so that script, "# ", padding and the newline total 4004 bytes.
  // The count assumes the script is shorter than 4003 bytes.
  for (char c : noise(4004 - sim.size() - 1, 1)) sim += (char)('a' + (unsigned char)c % 26);
  put_file(m + "Velorn-i686", sim + "\n", 0755);
  put_file(m + "Craftsmith-i686", "\x7f" "ELF" + noise(2000, 2), 0755);
  put_file(m + "Wingsmith-i686", "\x7f" "ELF" + noise(1000, 3), 0755);
  // Loose files at the top are never packed.
  put_file(m + "Release Notes.txt", "not published\n");

  put_file(m + "Velorn.app/Contents/MacOS/Velorn", noise(5000, 4), 0755);
  put_file(m + "Velorn.app/Contents/Info.plist", "<plist>velorn</plist>\n");
  put_file(m + "Craftsmith.app/Contents/MacOS/Craftsmith", noise(700, 5), 0755);

  put_file(m + "Weapons/missile.wpn", noise(1499, 6));
  put_file(m + "Airfoils/naca 0012.afl", noise(999, 7));
  put_file(m + "Aircraft/General Aviation/Cirrus/c_vision.acf", noise(20000, 8));
  put_file(m + "Aircraft/General Aviation/Cirrus/liveries/blue.dds", noise(4096, 9));
  put_file(m + "Aircraft/General Aviation/Cirrus/liveries/blue.png", noise(2048, 10));
  put_file(m + "Aircraft/General Aviation/Cirrus/panel.png", noise(1024, 11));

  put_file(m + "Resources/big terrain.dat", noise(3 * 1024 * 1024 + 17, 12));
  put_file(m + "Resources/readme.txt", "Release one.\n");
  put_file(m + "Resources/empty.txt", "");
  put_file(m + "Resources/tools/run helper", "#!/bin/sh\necho helper\n", 0755);
  put_link(m + "Resources/latest notes", "readme.txt");
  put_file(m + "Resources/old settings.bak", "backup\n");
  put_file(m + "Resources/Thumbs.db", "thumbs\n");
  put_file(m + "Resources/build.sh", "#!/bin/sh\n", 0755);
  put_file(m + "Resources/scene.blend", "blend\n");
  put_file(m + "Resources/.DS_Store", "hidden\n");
  put_file(m + "Resources/CVS/Entries", "cvs\n");
  put_file(m + "Resources/bitmaps/Earth Orbit Textures/earth.png", noise(300, 13));
  put_file(m + "Resources/bitmaps/interface/copy.png", noise(200, 14));

  const std::string pl = m + "Resources/plugins/";
  put_file(pl + "Commands.txt", "sim/none\n");
  put_file(pl + "DataRefs.txt", "sim/time\n");
  put_file(pl + "AddonKeeper/lin.vnl", noise(600, 15));
  put_file(pl + "AddonKeeper/mac.vnl", noise(600, 16));
  put_file(pl + "AddonKeeper/win.vnl", noise(600, 17));
  put_file(pl + "VNLM.dll", noise(800, 18));
  put_file(pl + "VNLM.framework/VNLM", noise(800, 19));
  put_file(pl + "VNLM.shlb", noise(800, 20));
  put_file(pl + "VNLM.so", noise(800, 21), 0755);
  put_file(pl + "VNWidgets.dll", noise(800, 22));
  put_file(pl + "VNWidgets.framework/VNWidgets", noise(800, 23));
  put_file(pl + "VNWidgets.shlb", noise(800, 24));
  put_file(pl + "VNWidgets.so", noise(800, 25), 0755);

  put_file(m + "Custom Scenery/KSEA Demo Area/Earth nav data/+40-130/+47-123.dsf",
           noise(9000, 26));
  put_file(m + "Instructions/Manual.pdf", noise(12000, 27));

  const std::string gs = m + "Global Scenery/Velorn 10 Global Scenery/Earth nav data/";
  put_file(gs + "+10+020/+10+025.dsf", noise(7000, 28));
  put_file(gs + "+40-120/+40-120.dsf", noise(8000, 29));
  put_file(m + "Global Scenery/Bug Fixes/Earth nav data/+40-120/+42-118.dsf", noise(6000, 30));
}

// Expects the tree written by write_master_v1. Unlinking the old weapon needs no check, because a
// missing file simply stays missing.
void change_master_to_v2(const std::string& root) {
  const std::string m = root + "/";
  put_file(m + "Resources/readme.txt", "Release two, with more words.\n");
  unlink((m + "Weapons/missile.wpn").c_str());
  put_file(m + "Weapons/rocket.wpn", noise(2500, 31));
  put_file(m + "Resources/new file.txt", "added in release two\n");
  put_link(m + "Resources/latest notes", "new file.txt");
  put_file(m + "Global Scenery/Bug Fixes/Earth nav data/+40-120/+42-118.dsf", noise(6100, 32));
}

std::string sim_stand_in_script() {
  return "#!/bin/sh\n"
         "# Stands in for the simulator: records that it was started, where and how.\n"
         "if [ -n \"${VELORN_SIM_MARKER:-}\" ]; then\n"
         "  streams=$(for fd in 0 1 2; do echo \"stream $fd $(readlink /proc/$$/fd/$fd)\"; done)\n"
         "  {\n"
         "    echo \"started $*\"\n"
         "    echo \"folder $(pwd)\"\n"
         "    echo \"arguments $#\"\n"
         "    for a in \"$@\"; do echo \"argument $a\"; done\n"
         "    sid=$(cut -d\" \" -f6 /proc/$$/stat)\n"
         "    if [ \"$sid\" = \"$$\" ]; then echo \"own session\"; else echo \"session of $sid\"; fi\n"
         "    echo \"$streams\"\n"
         "  } >\"$VELORN_SIM_MARKER.tmp\"\n"
         "  mv \"$VELORN_SIM_MARKER.tmp\" \"$VELORN_SIM_MARKER\"\n"
         "fi\n";
}

// Files the maker assigns to no platform count as present on Linux, as do the Linux-only ones.
bool on_linux_copy(const std::string& rel) {
  const int platform = maker_platform_for(rel);
  return platform != plat_mac && platform != plat_windows;
}

std::map<std::string, tree_entry> linux_view(std::map<std::string, tree_entry> tree) {
  for (auto it = tree.begin(); it != tree.end();)
    it = on_linux_copy(it->first) ? std::next(it) : tree.erase(it);
  return tree;
}

bool copy_for_linux(const std::string& master, const std::string& copy) {
  // Copying "master/." with cp -a brings hidden entries too and keeps modes and links as they are.
  if (run_command("mkdir -p " + shell_quote(copy) + " && cp -a " + shell_quote(master + "/.") + " " +
                  shell_quote(copy)) != 0)
    return false;
  std::string root = copy;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  for (const auto& f : snapshot_tree(root)) {
    if (on_linux_copy(f.first)) continue;
    if (unlink((root + "/" + f.first).c_str()) != 0) return false;
    // The folders that only this file filled go with it.
    for (std::string d = f.first; d.rfind('/') != std::string::npos;) {
      d.erase(d.rfind('/'));
      if (rmdir((root + "/" + d).c_str()) != 0) break;
    }
  }
  return true;
}

std::map<std::string, tree_entry> snapshot_tree(const std::string& root) {
  std::map<std::string, tree_entry> out;
  walk(root, "", out);
  return out;
}

int run_make_install_set(const std::vector<std::string>& args, std::string* err) {
  // Each run gets its own temporary folder for the log; the folder is removed again after the log
  // is read.
  const std::string log = make_temp_dir("maker-tool") + "/stderr.txt";
  std::string cmd = shell_quote(std::string(VELORN_BINARY_DIR) + "/make-install-set");
  for (const std::string& a : args) cmd += " " + shell_quote(a);
  cmd += " >/dev/null 2>" + shell_quote(log);
  const int rc = run_command(cmd);
  // *err is filled whatever the exit status, so callers can read warnings after a success too.
  if (err) *err = read_text_file(log);
  unlink(log.c_str());
  rmdir(log.substr(0, log.rfind('/')).c_str());
  return rc;
}
