#include "support/sample_master.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/maker_master.h"

namespace {

// The stand-in for the simulator's programs (the Linux one and the Mac one): the tests' stand-in,
// which leaves a mark that it was started, where and with which arguments, and then says so.
std::string sample_sim() {
  return sim_stand_in_script() + "echo \"Velorn (sample) would start flying here.\"\n";
}

const char* const kTerrain = "Resources/terrain/";

std::string terrain_file(int i) { return "terrain part " + std::to_string(i) + ".dat"; }

// Writes a file and reads back its size: put_file reports no failure of its own.
bool put(const std::string& path, const std::string& bytes, int mode = 0644) {
  put_file(path, bytes, mode);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && size_t(st.st_size) == bytes.size();
}

}  // namespace

bool write_sample_master_v1(const std::string& master, int size_mb) {
  const std::string m = master + "/";
  make_parent_folders(m);
  bool ok = true;
  ok &= put(m + "Velorn-i686", sample_sim(), 0755);
  ok &= put(m + "Velorn.app/Contents/MacOS/Velorn", sample_sim(), 0755);
  ok &= put(m + "Velorn.app/Contents/Info.plist", "<plist>velorn sample</plist>\n");
  ok &= put(m + "Weapons/missile.wpn", "missile, release one\n");
  ok &= put(m + "Airfoils/naca 0012.afl", "naca 0012 airfoil\n");
  ok &= put(m + "Aircraft/General Aviation/Cirrus/c_vision.acf", "cirrus vision, release one\n");
  ok &= put(m + "Aircraft/General Aviation/Cirrus/panel.png", "panel bitmap\n");
  ok &= put(m + "Resources/readme.txt", "Release one.\n");
  ok &= put(m + "Resources/settings.txt", "volume 5\njoystick on\n");
  ok &= put(m + "Resources/plugins/Commands.txt", "sim/none\n");
  ok &= put(m + "Resources/plugins/DataRefs.txt", "sim/time\n");
  for (const char* f : {"AddonKeeper/lin.vnl", "AddonKeeper/mac.vnl", "AddonKeeper/win.vnl",
                        "VNLM.dll", "VNLM.framework/VNLM", "VNLM.shlb", "VNWidgets.dll",
                        "VNWidgets.framework/VNWidgets", "VNWidgets.shlb"})
    ok &= put(m + "Resources/plugins/" + f, std::string("plugin part ") + f + "\n");
  ok &= put(m + "Resources/plugins/VNLM.so", "plugin library\n", 0755);
  ok &= put(m + "Resources/plugins/VNWidgets.so", "widget library\n", 0755);
  ok &= put(m + "Custom Scenery/KSEA Demo Area/Earth nav data/+40-130/+47-123.dsf", "demo area\n");
  ok &= put(m + "Instructions/Manual.txt", "How to fly Velorn.\n");
  ok &= put(m + "Output/preferences/placeholder.txt", "output\n");
  ok &= put(m + "Global Scenery/Velorn 10 Global Scenery/Earth nav data/+40-120/+40-120.dsf",
            "tile\n");
  // The other programs: a minimal Windows header, an ELF mark.
  std::string filler;
  for (int i = 0; i < 20; ++i) filler += "sample program";
  for (const char* exe : {"Velorn", "Craftsmith", "Wingsmith"}) {
    ok &= put(m + exe + ".exe", pe_image(0) + filler);
    if (std::string(exe) != "Velorn")
      ok &= put(m + exe + "-i686", "\x7f" "ELF sample program", 0755);
  }
  // The terrain data: several files so that both servers have work; bytes that do not
  // compress away.
  const int n = 8;
  const size_t per = size_t(size_mb) * 1000 / n * 1000;
  for (int i = 1; i <= n; ++i) ok &= put(m + kTerrain + terrain_file(i), noise(per, unsigned(i)));
  return ok;
}

bool change_sample_master_to_v2(const std::string& master) {
  const std::string m = master + "/";
  bool ok = true;
  ok &= put(m + "Resources/readme.txt", "Release two, with more words.\n");
  ok &= put(m + "Resources/settings.txt", "volume 7\njoystick on\ntrim auto\n");
  ok &= put(m + "Aircraft/General Aviation/Cirrus/c_vision.acf", "cirrus vision, release two\n");
  unlink((m + "Weapons/missile.wpn").c_str());
  ok &= put(m + "Weapons/rocket.wpn", "rocket, new in release two\n");
  // Half of the terrain data changes.
  int n = 0;
  if (DIR* d = opendir((m + kTerrain).c_str())) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  for (int i = 1; i <= n; i += 2) {
    const std::string f = m + kTerrain + terrain_file(i);
    struct stat st;
    if (stat(f.c_str(), &st) != 0) return false;
    ok &= put(f, noise(size_t(st.st_size) / 1000 * 1000, unsigned(i + 100)));
  }
  return ok;
}
