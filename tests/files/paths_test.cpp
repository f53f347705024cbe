#include <stdlib.h>
#include <sys/stat.h>

#include <dirent.h>
#include <string.h>
#include <strings.h>

#include "files/paths.h"
#include "files_fixture.h"
#include "support/scoped_env.h"

namespace {

// Restores the case-repair switch a test changes.
struct CaseSensitive {
  int saved = g_case_sensitive;
  explicit CaseSensitive(int v) { g_case_sensitive = v; }
  ~CaseSensitive() { g_case_sensitive = saved; }
};

std::string first_listed_of(const std::string& folder, const std::string& a,
                            const std::string& b) {
  DIR* d = opendir(folder.c_str());
  std::string found;
  while (struct dirent* e = readdir(d))
    if (e->d_name == a || e->d_name == b) {
      found = e->d_name;
      break;
    }
  closedir(d);
  return found;
}

}  // namespace

TEST(SetPathToFull, RelativeAndEmptyPathsWithEmptyAppPath) {
  CaseSensitive cs(1);
  std::string p = "Resources/x.txt";
  set_path_to_full(p);
  EXPECT_EQ(p, "Resources/x.txt");
  std::string e;
  set_path_to_full(e);
  EXPECT_EQ(e, "");
}

TEST(SetPathToFull, RepairsLetterCaseComponentByComponent) {
  TempDir t;
  make_dir(t / "Data");
  make_dir(t / "Data/Sub");
  write_bytes(t / "Data/Sub/File.txt", "x");
  CaseSensitive cs(1);

  std::string p = t.path + "/data/sub/file.TXT";
  set_path_to_full(p);
  EXPECT_EQ(p, t.path + "/Data/Sub/File.txt");

  std::string q = t.path + "/data/missing/file.txt";
  set_path_to_full(q);
  EXPECT_EQ(q, t.path + "/Data/missing/file.txt");

  std::string folder = t.path + "/DATA/sub/";  // a final "/" ends the walk
  set_path_to_full(folder);
  EXPECT_EQ(folder, t.path + "/Data/Sub/");

  CaseSensitive off(0);
  std::string r = t.path + "/data/sub/file.TXT";
  set_path_to_full(r);
  EXPECT_EQ(r, t.path + "/data/sub/file.TXT");
}

TEST(SetPathToFull, RepairsPathsLongerThanAnyFixedBuffer) {
  TempDir t;
  std::string real = t.path, asked = t.path;
  for (int i = 0; i < 12; ++i) {  // 12 levels of 60-byte names: far beyond 500 bytes
    std::string name = "Level" + std::to_string(i) + std::string(54, 'X');
    real += "/" + name;
    for (char& c : name) c = static_cast<char>(tolower(c));
    asked += "/" + name;
    make_dir(real);
  }
  write_bytes(real + "/Leaf.bin", "y");
  CaseSensitive cs(1);
  std::string p = asked + "/leaf.BIN";
  ASSERT_GT(p.size(), 700u);
  set_path_to_full(p);
  EXPECT_EQ(p, real + "/Leaf.bin");
}

TEST(FindPath, FirstListedMatchWinsAndBufferKeepsItsLength) {
  TempDir t;
  write_bytes(t / "readme", "a");
  write_bytes(t / "README", "b");
  std::string expect = first_listed_of(t.path, "readme", "README");
  std::string p = t.path + "/Readme";
  std::string buf = p;
  findPath(&buf[0]);
  EXPECT_EQ(buf, t.path + "/" + expect);

  // A path that exists as written is left alone even when an earlier entry matches ignoring
  // case.
  std::string exact = t.path + "/README";
  findPath(exact);
  EXPECT_EQ(exact, t.path + "/README");
}

TEST(FindPath, RelativePathsStartInTheWorkingFolder) {
  TempDir t;
  make_dir(t / "Sub");
  write_bytes(t / "Sub/Name.TXT", "z");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.path.c_str()), 0);
  std::string p = "sub/name.txt";
  findPath(p);
  EXPECT_EQ(chdir(old), 0);
  EXPECT_EQ(p, "Sub/Name.TXT");
}

// The repair as a plain walk that reads each folder afresh: what every answer must equal, however
// the folders are remembered between calls.
std::string repaired_by_scan(std::string path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  size_t pos = path[0] == '/' ? 1 : 0;
  std::string folder = pos ? "/" : ".";
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    if (slash == pos) break;
    std::string name = path.substr(pos, slash - pos);
    bool matched = false;
    if (DIR* d = opendir(folder.c_str())) {
      while (struct dirent* e = readdir(d))
        if (strcasecmp(e->d_name, name.c_str()) == 0 && strlen(e->d_name) == name.size()) {
          path.replace(pos, name.size(), e->d_name);
          matched = true;
          break;
        }
      closedir(d);
    }
    if (slash == path.size() || !matched) break;
    folder = path.substr(0, slash);
    pos = slash + 1;
  }
  return path;
}

// Calls that follow each other in one folder, with changes between them made by another process
// (a shell) and by this one: each answer must be the one a fresh read of the folders gives.
TEST(SetPathToFull, RepeatedCallsFollowEveryChangeToTheFolders) {
  TempDir t;
  make_dir(t / "Data");
  write_bytes(t / "Data/File.txt", "x");
  for (int i = 0; i < 50; ++i) write_bytes(t / ("Data/filler" + std::to_string(i)), "");
  CaseSensitive cs(1);

  struct Step {
    const char* change;  // shell command run in the temporary folder first; "" for none
    const char* asked;   // below the temporary folder
    const char* expect;
  } steps[] = {
      {"", "Data/File.txt", "Data/File.txt"},                  // exact name
      {"", "data/file.TXT", "Data/File.txt"},                  // other case
      {"", "DATA/new.txt", "Data/new.txt"},                    // missing file
      {"", "data/nothere/x.txt", "Data/nothere/x.txt"},        // missing folder
      {"touch Data/New.TXT", "data/new.txt", "Data/New.TXT"},  // made by another process
      {"mv Data/New.TXT Data/Renamed.txt", "data/new.txt", "Data/new.txt"},
      {"", "data/RENAMED.TXT", "Data/Renamed.txt"},
      {"rm Data/Renamed.txt", "data/renamed.txt", "Data/renamed.txt"},
      {"mkdir Data/Late && touch Data/Late/Leaf", "DATA/LATE/leaf", "Data/Late/Leaf"},
      {"touch Data/Late/Leaf2", "data/late/LEAF2", "Data/Late/Leaf2"},
      // The folder moves away and another of the same name takes its place.
      {"mv Data Info", "data/file.txt", "data/file.txt"},
      {"", "info/FILE.txt", "Info/File.txt"},
      {"mkdir Data && touch Data/FILE.txt", "data/file.txt", "Data/FILE.txt"},
      // A link reaches the same folder by another path and sees its changes.
      {"ln -s Info Link", "link/file.TXT", "Link/File.txt"},
      {"touch Info/Both.txt", "LINK/both.TXT", "Link/Both.txt"},
      {"", "info/both.txt", "Info/Both.txt"},
      {"rm Info/Both.txt", "link/both.txt", "Link/both.txt"},
  };
  for (const Step& s : steps) {
    if (*s.change) ASSERT_EQ(run_command("cd '" + t.path + "' && " + s.change), 0) << s.change;
    std::string p = t / s.asked;
    set_path_to_full(p);
    EXPECT_EQ(p, t / s.expect) << "after \"" << s.change << "\"";
  }

  // Made by this process, between calls.
  std::string before = t / "data/mine.TXT";
  set_path_to_full(before);
  EXPECT_EQ(before, t / "Data/mine.TXT");
  write_bytes(t / "Data/Mine.txt", "m");
  std::string after = t / "data/mine.TXT";
  set_path_to_full(after);
  EXPECT_EQ(after, t / "Data/Mine.txt");

  // Two spellings of one name appear: the first listed wins, as a fresh read finds it.
  ASSERT_EQ(run_command("cd '" + t.path + "' && touch Data/readme Data/README"), 0);
  std::string two = t / "data/Readme";
  set_path_to_full(two);
  EXPECT_EQ(two, t / ("Data/" + first_listed_of(t / "Data", "readme", "README")));
  EXPECT_EQ(two, repaired_by_scan(t / "data/Readme"));
  // One of them goes: the other is the only answer left.
  ASSERT_EQ(run_command("cd '" + t.path + "' && rm Data/readme"), 0);
  two = t / "data/Readme";
  set_path_to_full(two);
  EXPECT_EQ(two, t / "Data/README");
}

// Many names asked in turn, each created right after it is asked for, as a fresh install does,
// while another process adds and removes names of its own: every answer agrees with a scan.
TEST(SetPathToFull, AgreesWithAFreshScanThroughAnInstall) {
  TempDir t;
  make_dir(t / "Copy");
  make_dir(t / "Copy/Sub");
  CaseSensitive cs(1);
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    if (i % 20 == 5)
      ASSERT_EQ(run_command("cd '" + t.path + "' && touch Copy/Sub/Other" + n +
                            " && rm -f Copy/Sub/Other" + std::to_string(i - 20)),
                0);
    for (const std::string& asked :
         {"copy/sub/item" + n, "COPY/Sub/other" + n, "copy/SUB/OTHER" + std::to_string(i - 20)}) {
      std::string p = t / asked;
      const std::string want = repaired_by_scan(p);
      set_path_to_full(p);
      ASSERT_EQ(p, want) << "asked " << asked;
    }
    write_bytes(t / ("Copy/Sub/Item" + n), "");
  }
}

// The working folder changes between calls on a relative path: each call looks in the current
// one.
TEST(FindPath, RelativePathsFollowTheWorkingFolder) {
  TempDir a, b;
  make_dir(a / "Sub");
  write_bytes(a / "Sub/Name.TXT", "z");
  make_dir(b / "SUB");
  write_bytes(b / "SUB/NAME.txt", "z");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  std::string in_a = "sub/name.txt", in_b = "sub/name.txt", again = "sub/name.txt";
  ASSERT_EQ(chdir(a.path.c_str()), 0);
  findPath(in_a);
  ASSERT_EQ(chdir(b.path.c_str()), 0);
  findPath(in_b);
  ASSERT_EQ(chdir(a.path.c_str()), 0);
  findPath(again);
  EXPECT_EQ(chdir(old), 0);
  EXPECT_EQ(in_a, "Sub/Name.TXT");
  EXPECT_EQ(in_b, "SUB/NAME.txt");
  EXPECT_EQ(again, "Sub/Name.TXT");
}

TEST(GetPathWithPath, FolderPartTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/b/c", "/a/b/"}, {"/a/b/c/", "/a/b/"}, {"a/", "a/"}, {"ab/", ""},
      {"abc", ""},         {"/", "/"},           {"", ""},     {"/x", "/"},
  };
  for (const Case& c : cases) {
    std::string folder = "unchanged?";
    get_path_with_path(folder, c.in);
    EXPECT_EQ(folder, c.out) << "path " << c.in;
  }
}

TEST(SetPathToRightDirchars, SeparatorsAndMacRomanBytes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\\b:c", "a/b/c"},
      {"\x8E", "\xC3\xA9"},                          // e acute
      {"caf\xC3\xA9/x", "caf\xC3\xA9/x"},            // valid UTF-8 is kept
      {"Disk:\xA5:x", "Disk/\xE2\x80\xA2/x"},        // bullet, then colons to slashes
      {"\xC3", "\xE2\x88\x9A"},                      // a lead byte cut short: square root
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string p = c.in;
    set_path_to_right_dirchars(p);
    EXPECT_EQ(p, c.out);
  }
}

TEST(IsPathFull, Table) {
  EXPECT_TRUE(is_path_full("/"));
  EXPECT_TRUE(is_path_full("/a"));
  EXPECT_FALSE(is_path_full(""));
  EXPECT_FALSE(is_path_full("a/b"));
  EXPECT_FALSE(is_path_full("RESOURCE:x"));
}

TEST(GetOSAbsPath, UserFoldersFromTheEnvironmentAreMade) {
  TempDir t;
  std::string prefs, desk, apps;
  {
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", t / "cfg/deep").set("XDG_DESKTOP_DIR", t / "Desk");
    get_OS_abs_path(os_dir_prefs, prefs);
    get_OS_abs_path(os_dir_desktop, desk);
    get_OS_abs_path(os_dir_default_apps, apps);
  }
  EXPECT_EQ(prefs, t / "cfg/deep/");
  EXPECT_EQ(desk, t / "Desk/");
  EXPECT_EQ(apps, desk);
  struct stat st;
  ASSERT_EQ(stat((t / "cfg/deep").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(stat((t / "Desk").c_str(), &st), 0);
}

TEST(GetOSAbsPath, HomeFallbacks) {
  TempDir t;
  std::string prefs, desk;
  {
    ScopedEnv env;
    env.set("HOME", t.path).unset("XDG_CONFIG_HOME").unset("XDG_DESKTOP_DIR");
    get_OS_abs_path(os_dir_prefs, prefs);
    get_OS_abs_path(os_dir_desktop, desk);
  }
  EXPECT_EQ(prefs, t / ".config/");
  EXPECT_EQ(desk, t / "Desktop/");
}

TEST(GetOSAbsPath, PrivateTemporaryFolderOncePerRun) {
  std::string a, b;
  get_OS_abs_path(os_dir_temp, a);
  get_OS_abs_path(os_dir_temp, b);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.back(), '/');
  struct stat st;
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(GetOSAbsPath, ApplicationBundleAndItsFolder) {
  std::string bundle, folder;
  get_OS_abs_path(os_dir_app_bundle, bundle);
  get_OS_abs_path(os_dir_this_app, folder);
  EXPECT_EQ(bundle, VELORN_APP_DIR);
  EXPECT_NE(bundle.back(), '/');
  std::string parent = bundle.substr(0, bundle.rfind('/') + 1);
  EXPECT_EQ(folder, parent);
  EXPECT_EQ(g_case_sensitive, 1);
}

TEST(GetOSAbsPath, UnknownKindLeavesTheString) {
  std::string s = "as passed";
  get_OS_abs_path(6, s);
  get_OS_abs_path(-1, s);
  EXPECT_EQ(s, "as passed");
}

TEST(FilePathToFSRef, ItemOrItsFolder) {
  TempDir t;
  FSRef ref;
  std::string name;
  EXPECT_EQ(FilePathToFSRefAndName((t / "not-yet").c_str(), ref, &name), 0);
  EXPECT_EQ(ref.path, t.path);
  EXPECT_EQ(name, "not-yet");
  EXPECT_NE(FilePathToFSRefAndName((t / "not-yet").c_str(), ref), 0);
  EXPECT_NE(FilePathToFSRefAndName("name-only", ref, &name), 0);  // no folder part
  std::string back;
  EXPECT_EQ(FilePathToFSRefAndName(t.path.c_str(), ref), 0);
  EXPECT_EQ(FSRefToFilePath(ref, back), 0);
  EXPECT_EQ(back, t.path);
  EXPECT_EQ(FSRefToFilePath(FSRef{}, back), -1);
}
