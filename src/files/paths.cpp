// Paths and OS folders: making paths full, repairing their letter case on case-sensitive
// volumes, normalising separators and encoding, and finding the folders the system assigns.
#include "files/paths.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "files/app_path.h"
#include "platform/os_folders.h"
#include "platform/text_encoding.h"
#include "runtime/globals.h"

int g_case_sensitive = 0;

namespace {

bool same_ignoring_ascii_case(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::string ascii_lower(const char* p, size_t n) {
  std::string s(p, n);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// The plain scan: the first entry of `folder` (listing order) equal to [name, name+len) ignoring
// ASCII case. False when the folder cannot be read or nothing matches.
bool scan_folder_for(const std::string& folder, char* name, size_t len) {
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  bool found = false;
  while (struct dirent* e = readdir(d)) {
    if (strlen(e->d_name) == len && same_ignoring_ascii_case(e->d_name, name, len)) {
      memcpy(name, e->d_name, len);
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// ------------------------------------------------------------------------------------------------
// The folder index. A fresh install asks for one missing name after another in the same folder;
// scanning the folder for each made installing N files cost N x N entries read. So each folder
// the repair looks into is read once per run into a table of its names by lower case, and the
// kernel's change notes (inotify, watched before the folder is read) keep the table current
// whoever changes the folder: this program, another process, a rename, a deletion. A table is
// trusted only while the folder path still names the watched folder (device and inode), and it
// is dropped when the folder itself is removed, moved or has its attributes changed, or when
// notes were lost. Where several entries fold to one name, only the listing can say which comes
// first, so those names are still answered by a scan. Folders on network file systems, where
// others' changes raise no note, are never indexed.
//
// Cost per look-up: one stat of the folder, one non-blocking read of the notes, one hash probe;
// nothing grows with the folder's size.
class folder_index_class {
 public:
  // 1 found (name overwritten), 0 no match, -1 not answerable here (the caller scans). The first
  // look-up of a walk takes in the notes that arrived since the last walk.
  int lookup(const std::string& folder, char* name, size_t len, bool first_of_walk) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!open_notes()) return -1;
    if (first_of_walk) drain_notes();
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
      forget_path(folder);
      return -1;
    }
    auto it = folders_.find(folder);
    if (it != folders_.end() && (it->second->dev != st.st_dev || it->second->ino != st.st_ino)) {
      forget_path(folder);
      it = folders_.end();
    }
    if (it == folders_.end()) {
      if (!S_ISDIR(st.st_mode)) return -1;
      folder_table* t = build(folder);
      if (!t) return -1;
      it = folders_.find(folder);
    }
    const folder_table& t = *it->second;
    auto hit = t.names.find(ascii_lower(name, len));
    if (hit == t.names.end()) return 0;
    if (hit->second.size() != 1) return -1;  // several spellings: listing order decides
    memcpy(name, hit->second.front().data(), len);
    return 1;
  }

 private:
  struct folder_table {
    dev_t dev = 0;
    ino_t ino = 0;
    int wd = -1;
    // lower-cased name -> the spellings present, each once
    std::unordered_map<std::string, std::vector<std::string>> names;
    std::vector<std::string> paths;  // the folder paths that lead here (links may add more)
  };

  // Enough for any install's folders; past it every table is dropped and rebuilt on demand.
  static constexpr size_t max_folders = 4096;

  bool open_notes() {
    if (notes_fd_ >= 0) return true;
    if (notes_failed_) return false;
    notes_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notes_fd_ < 0) notes_failed_ = true;
    return notes_fd_ >= 0;
  }

  void forget_all() {
    // Closing the descriptor removes every watch at once.
    folders_.clear();
    tables_.clear();
    if (notes_fd_ >= 0) close(notes_fd_);
    notes_fd_ = -1;
  }

  void forget_table(int wd) {
    auto t = tables_.find(wd);
    if (t == tables_.end()) return;
    for (const std::string& p : t->second->paths) folders_.erase(p);
    inotify_rm_watch(notes_fd_, wd);
    tables_.erase(t);
  }

  void forget_path(const std::string& folder) {
    auto it = folders_.find(folder);
    if (it != folders_.end()) forget_table(it->second->wd);
  }

  static bool remote_file_system(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
      case 0x6969:      // NFS
      case 0xFF534D42:  // CIFS
      case 0xFE534D42:  // SMB2
      case 0x517B:      // SMB
      case 0x65735546:  // FUSE: may be anything, remote included
      case 0x01021997:  // 9P
      case 0x564C:      // NCP
      case 0x73757245:  // Coda
      case 0x5346414F:  // AFS
      case 0x6B414653:  // kAFS
      case 0x47504653:  // GPFS
      case 0x0BD00BD0:  // Lustre
      case 0x00C36400:  // Ceph
        return true;
      default:
        return false;
    }
  }

  folder_table* build(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || remote_file_system(fd)) {
      close(fd);
      return nullptr;
    }
    if (folders_.size() >= max_folders) {
      forget_all();
      if (!open_notes()) {
        close(fd);
        return nullptr;
      }
    }
    // Watch the very folder we opened, before reading it: every change from here on arrives as
    // a note, and applying a note twice (once seen by the read, once as a note) changes nothing.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                          IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;
    int wd = inotify_add_watch(notes_fd_, self.c_str(), mask);
    if (wd < 0) {
      close(fd);
      return nullptr;
    }
    auto existing = tables_.find(wd);
    if (existing != tables_.end()) {
      // The same folder reached by another path (a link): share its table.
      folder_table* t = existing->second.get();
      close(fd);
      t->paths.push_back(folder);
      folders_[folder] = t;
      return t;
    }
    DIR* d = fdopendir(fd);
    if (!d) {
      close(fd);
      inotify_rm_watch(notes_fd_, wd);
      return nullptr;
    }
    std::unique_ptr<folder_table> t(new folder_table);
    t->dev = st.st_dev;
    t->ino = st.st_ino;
    t->wd = wd;
    t->paths.push_back(folder);
    while (struct dirent* e = readdir(d)) add_name(*t, e->d_name, strlen(e->d_name));
    closedir(d);
    folder_table* raw = t.get();
    tables_[wd] = std::move(t);
    folders_[folder] = raw;
    // Notes queued while we read apply now, against the finished table.
    drain_notes();
    return folders_.count(folder) ? raw : nullptr;
  }

  static void add_name(folder_table& t, const char* name, size_t n) {
    std::vector<std::string>& v = t.names[ascii_lower(name, n)];
    for (const std::string& s : v)
      if (s.size() == n && memcmp(s.data(), name, n) == 0) return;
    v.emplace_back(name, n);
  }

  static void remove_name(folder_table& t, const char* name, size_t n) {
    auto it = t.names.find(ascii_lower(name, n));
    if (it == t.names.end()) return;
    std::vector<std::string>& v = it->second;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].size() == n && memcmp(v[i].data(), name, n) == 0) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    if (v.empty()) t.names.erase(it);
  }

  void drain_notes() {
    alignas(struct inotify_event) char buf[8 * 1024];  // any thread may drain: keep stacks small
    for (;;) {
      ssize_t n = read(notes_fd_, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // EAGAIN: nothing more waits
      for (ssize_t off = 0; off < n;) {
        const struct inotify_event* ev = reinterpret_cast<const struct inotify_event*>(buf + off);
        off += static_cast<ssize_t>(sizeof(struct inotify_event) + ev->len);
        if (ev->mask & IN_Q_OVERFLOW) {
          forget_all();
          open_notes();
          return;
        }
        auto t = tables_.find(ev->wd);
        if (t == tables_.end()) continue;
        const size_t name_len = ev->len ? strnlen(ev->name, ev->len) : 0;
        if (ev->mask & (IN_CREATE | IN_MOVED_TO)) {
          add_name(*t->second, ev->name, name_len);
        } else if (ev->mask & (IN_DELETE | IN_MOVED_FROM)) {
          remove_name(*t->second, ev->name, name_len);
        } else if (ev->mask & IN_ATTRIB) {
          // A child's attributes do not matter; the folder's own (its permissions) may decide
          // whether it can be read at all.
          if (name_len == 0) forget_table(ev->wd);
        } else if (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
          forget_table(ev->wd);
        }
      }
    }
  }

  std::mutex lock_;
  int notes_fd_ = -1;
  bool notes_failed_ = false;
  std::unordered_map<std::string, folder_table*> folders_;             // folder path -> table
  std::unordered_map<int, std::unique_ptr<folder_table>> tables_;      // watch -> table
};

folder_index_class& folder_index() {
  static folder_index_class* index = new folder_index_class;  // lives to the end of the process
  return *index;
}

// Finds, in `folder`, the first entry (listing order) equal to [name, name+len) ignoring ASCII
// case and copies its spelling over the name. False when the folder cannot be read or nothing
// matches.
bool repair_component(const std::string& folder, char* name, size_t len, bool first_of_walk) {
  int r = folder_index().lookup(folder, name, len, first_of_walk);
  if (r >= 0) return r == 1;
  return scan_folder_for(folder, name, len);
}

// The case repair on [path, path+len); the bytes are changed in place, never the length.
void repair_case(char* path, size_t len) {
  if (len == 0) return;
  struct stat st;
  if (lstat(std::string(path, len).c_str(), &st) == 0) return;  // already right: one query
  size_t pos = 0;
  bool first = true;
  std::string folder;
  if (path[0] == '/') {
    folder = "/";
    pos = 1;
  } else {
    folder = ".";
  }
  while (pos < len) {
    size_t slash = pos;
    while (slash < len && path[slash] != '/') ++slash;
    size_t n = slash - pos;
    if (n == 0) return;  // "//" or a final "/": nothing more to repair
    bool matched = repair_component(folder, path + pos, n, first);
    first = false;
    if (slash >= len || !matched) return;
    folder.assign(path, slash);  // the folder named by the components so far
    if (folder.empty()) folder = "/";
    pos = slash + 1;
  }
}

}  // namespace

bool is_path_full(const std::string& path) { return !path.empty() && path[0] == '/'; }

void set_path_to_full(std::string& path) {
  if (path.empty() || path[0] != '/') path = app_path + path;
  if (g_case_sensitive == 0 || path.empty()) return;
  findPath(path);
}

void findPath(std::string& path) { repair_case(&path[0], path.size()); }

void findPath(char* path) {
  if (path) repair_case(path, strlen(path));
}

void set_path_to_right_dirchars(std::string& path) {
  if (!path.empty() && !utf8_well_formed(path)) path = mac_roman_to_utf8(path);
  for (char& c : path)
    if (c == '\\' || c == ':') c = '/';
}

void get_path_with_path(std::string& folder, const std::string& path) {
  size_t n = path.size();
  if (n == 0) {
    folder.clear();
    return;
  }
  size_t start = n - 1;
  if (n > 2 && path[start] == '/') --start;
  size_t slash = path.rfind('/', start);
  folder = (slash == std::string::npos) ? std::string() : path.substr(0, slash + 1);
}

void get_OS_abs_path(int kind, std::string& path) {
  std::string dir;
  int made = -1;
  switch (kind) {
    case os_dir_this_app:
      RUVIDI_set_app_path(&path, 0);
      return;
    case os_dir_app_bundle:
      RUVIDI_set_app_path(&path, 1);
      return;
    case os_dir_desktop:
    case os_dir_default_apps:
      dir = platform_desktop_dir();
      if (!dir.empty()) made = platform_make_dirs(dir, 0755);
      break;
    case os_dir_temp:
      dir = platform_run_temp_dir();
      if (!dir.empty()) made = 0;
      break;
    case os_dir_prefs:
      dir = platform_config_dir();
      if (!dir.empty()) made = platform_make_dirs(dir, 0700);
      break;
    default:
      return;
  }
  if (made != 0) return;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir != "/") dir += "/";
  set_path_to_right_dirchars(dir);
  path = dir;
}

int FSRefToFilePath(const FSRef& ref, std::string& path) {
  if (ref.path.empty()) return -1;
  path = ref.path;
  return 0;
}

int FilePathToFSRefAndName(const char* path, FSRef& ref, std::string* name) {
  std::string p = path ? path : "";
  std::string item = p;
  if (name) {
    std::string folder;
    get_path_with_path(folder, p);
    *name = p.substr(folder.size());
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    item = folder;
  }
  if (item.empty()) return ENOENT;
  struct stat st;
  if (stat(item.c_str(), &st) != 0) return errno;
  ref.path = item;
  return 0;
}
