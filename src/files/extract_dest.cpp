// Confined writing of archive entries; see extract_dest.h for the rules.
//
// How confinement works: the way from the copy to every folder that receives an entry is walked
// one name at a time with O_NOFOLLOW, so each symbolic link on it is seen and judged before it is
// followed: the user's links are followed, any other link ends the walk. Writes then go through
// the descriptor of the folder reached only (openat/renameat/symlinkat/mkdirat), so nothing that
// changes the tree later can redirect them. New files are created O_EXCL|O_NOFOLLOW under a
// temporary name, and the final rename replaces a link of the final name instead of following it.
// Every link this process makes is remembered (device and inode), so a link made by one archive
// is never taken for the user's by a later one.
#include "files/extract_dest.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <set>
#include <utility>
#include <vector>

#include "files/file_errors.h"
#include "files/paths.h"
#include "files/temp_file.h"

namespace {

enum { kMaxCachedDirs = 64 };

// Temporary names of this class: ".velorn-<pid>-<n>.tmp".
const char* const kTempPrefix = ".velorn-";
const char* const kTempSuffix = ".tmp";

// The process number in a temporary name this class makes (".velorn-<pid>-<n>.tmp"); 0 when
// the name is not one of them.
long temporary_owner(const char* name) {
  const char* p = name;
  if (std::strncmp(p, ".velorn-", 8) != 0) return 0;
  p += 8;
  char* end = nullptr;
  const long pid = std::strtol(p, &end, 10);
  if (end == p || *end != '-' || pid <= 0) return 0;
  p = end + 1;
  std::strtoul(p, &end, 10);
  if (end == p || std::strcmp(end, ".tmp") != 0 || !(*p >= '0' && *p <= '9')) return 0;
  return pid;
}

bool inside(const std::string& root, const std::string& p) {
  if (root == "/") return !p.empty() && p[0] == '/';
  return p == root || (p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
                       p[root.size()] == '/');
}

// Splits on "/", keeping empty components so that the caller sees "a//b" as written.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t slash = s.find('/', start);
    if (slash == std::string::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, slash - start));
    start = slash + 1;
  }
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The links this process made, by device and inode: they are never the user's.
std::mutex g_made_mutex;
std::set<std::pair<dev_t, ino_t>>& made_links() {
  static std::set<std::pair<dev_t, ino_t>>* s = new std::set<std::pair<dev_t, ino_t>>;
  return *s;
}

void note_made_link(int dir_fd, const std::string& leaf) {
  struct stat st;
  if (::fstatat(dir_fd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  std::lock_guard<std::mutex> hold(g_made_mutex);
  made_links().insert(std::make_pair(st.st_dev, st.st_ino));
}

bool made_here(const struct stat& st) {
  std::lock_guard<std::mutex> hold(g_made_mutex);
  return made_links().count(std::make_pair(st.st_dev, st.st_ino)) != 0;
}

thread_local std::string t_refused_link;

// The case repair of the file operations, on a path whose length it keeps.
void repair_case(std::string& p) {
  if (g_case_sensitive && !p.empty()) findPath(p);
}

std::string as_folder(std::string p) {
  if (p.empty()) p = ".";
  if (p.back() != '/') p += '/';
  return p;
}

}  // namespace

extract_dest_class::~extract_dest_class() {
  abort();
  close_all();
}

void extract_dest_class::close_all() {
  for (auto& d : dirs_) ::close(d.second.first);
  dirs_.clear();
  close_fd(root_fd_);
}

std::string extract_dest_class::refused_link() { return t_refused_link; }

int extract_dest_class::real_path_of(int fd, std::string* out) const {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink(link, buf, PATH_MAX);
  if (n < 0) return errno ? errno : EIO;
  if (n >= PATH_MAX) return ENAMETOOLONG;
  out->assign(buf, (size_t)n);
  if (out->empty() || (*out)[0] != '/') return ENOENT;  // a deleted or foreign object
  return 0;
}

int extract_dest_class::open(const std::string& dest_folder, const std::string& confine_folder,
                             published_fn published) {
  close_all();
  std::string d = as_folder(dest_folder);
  follow_user_links_ = !confine_folder.empty();
  published_ = follow_user_links_ ? std::move(published) : nullptr;
  prefix_ = follow_user_links_ ? as_folder(confine_folder) : d;
  repair_case(prefix_);
  repair_case(d);
  // Not inside the copy (a copy named in other case than the disk's still holds it).
  if (d.size() < prefix_.size() || strncasecmp(d.c_str(), prefix_.c_str(), prefix_.size()) != 0)
    return EINVAL;
  dest_rel_ = d.substr(prefix_.size());
  if (!dest_rel_.empty()) {
    int err = check_name(dest_rel_);
    if (err) return err;
  }
  // The copy itself may lie behind links of any kind: where it is, is the user's choice.
  int base = ::open(prefix_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return errno;
  int err = real_path_of(base, &confine_real_);
  if (!err) {
    err = walk(base, std::string(), dest_rel_, 0, &root_fd_, &root_depth_);
  }
  ::close(base);
  return err;
}

int extract_dest_class::walk(int from, const std::string& below, const std::string& path,
                             int depth, int* fd_out, int* depth_out) {
  int cur = ::fcntl(from, F_DUPFD_CLOEXEC, 0);
  if (cur < 0) return errno;
  std::string at = below;
  for (const std::string& c : split(path)) {
    if (c.empty() || c == ".") continue;
    int fd = ::openat(cur, c.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      int err = errno;
      close_fd(fd);
      ::close(cur);
      return err;
    }
    at += c;
    if (S_ISLNK(st.st_mode)) {
      ::close(fd);
      const bool users = follow_user_links_ && !made_here(st) && !(published_ && published_(at));
      if (!users) {
        t_refused_link = prefix_ + at;
        ::close(cur);
        return err_link_refused;
      }
      fd = ::openat(cur, c.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        int err = errno;
        ::close(cur);
        return err;
      }
      depth = 0;  // the other side of the user's link is not the copy
    } else if (!S_ISDIR(st.st_mode)) {
      ::close(fd);
      ::close(cur);
      return ENOTDIR;
    } else {
      ++depth;
    }
    ::close(cur);
    cur = fd;
    at += '/';
  }
  *fd_out = cur;
  *depth_out = depth;
  return 0;
}

int extract_dest_class::check_name(const std::string& name) {
  if (name.empty() || name[0] == '/') return EINVAL;
  if (name.size() >= PATH_MAX) return ENAMETOOLONG;
  if (name.find('\0') != std::string::npos) return EINVAL;
  for (const std::string& c : split(name)) {
    if (c == "..") return EINVAL;
    if (c.size() > NAME_MAX) return ENAMETOOLONG;
  }
  return 0;
}

int extract_dest_class::parent_of(const std::string& rel_in, int* dir_fd, std::string* leaf,
                                  int* depth) {
  if (root_fd_ < 0) return EBADF;
  int err = check_name(rel_in);
  if (err) return err;
  std::string rel = rel_in;
  while (rel.size() > 1 && rel.back() == '/') rel.pop_back();
  {
    // The names as they are on disk: the repair keeps every length.
    std::string full = prefix_ + dest_rel_ + rel;
    repair_case(full);
    rel = full.substr(prefix_.size() + dest_rel_.size());
  }
  size_t slash = rel.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : rel.substr(0, slash);
  *leaf = slash == std::string::npos ? rel : rel.substr(slash + 1);
  if (leaf->empty() || *leaf == ".") return EINVAL;
  if (folder.empty()) {
    *dir_fd = root_fd_;
    if (depth) *depth = root_depth_;
    return 0;
  }
  auto it = dirs_.find(folder);
  if (it != dirs_.end()) {
    *dir_fd = it->second.first;
    if (depth) *depth = it->second.second;
    return 0;
  }
  int fd = -1, d = 0;
  err = walk(root_fd_, dest_rel_, folder, root_depth_, &fd, &d);
  if (err) return err;
  if (dirs_.size() >= kMaxCachedDirs) {
    for (auto& e : dirs_) ::close(e.second.first);
    dirs_.clear();
  }
  dirs_.emplace(folder, std::make_pair(fd, d));
  *dir_fd = fd;
  if (depth) *depth = d;
  return 0;
}

int extract_dest_class::make_dir(const std::string& rel) {
  std::string r = rel;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  if (r == "." || (r.size() > 1 && r.compare(r.size() - 2, 2, "/.") == 0)) {
    int err = check_name(rel);
    return err ? err : EEXIST;  // names a folder that is already there
  }
  int dfd;
  std::string leaf;
  int err = parent_of(rel, &dfd, &leaf, nullptr);
  if (err) return err;
  if (::mkdirat(dfd, leaf.c_str(), 0755) != 0) return errno;
  return 0;
}

int extract_dest_class::check_link_target(const std::string& rel, const std::string& target) {
  if (target.empty() || target.size() >= PATH_MAX || target.find('\0') != std::string::npos)
    return EINVAL;
  int dfd, climb = 0;
  std::string leaf;
  int err = parent_of(rel, &dfd, &leaf, &climb);
  if (err) return err;

  std::string rest = target;
  if (target[0] == '/') {
    // An absolute target is allowed only when it names a place inside the copy as the copy is
    // resolved; anything else leads out of it.
    if (!inside(confine_real_, target)) return EINVAL;
    rest = target.substr(confine_real_ == "/" ? 1 : confine_real_.size());
    climb = 0;
  }
  // Only leading ".." components are accepted: a ".." after a name would be resolved against
  // whatever that name turns out to be (possibly a link made later), which cannot be checked
  // here. Leading ones climb from the link's own folder through the real folders above it, up
  // to the copy or to the user's link that leads there, never further.
  bool seen_name = false;
  for (const std::string& c : split(rest)) {
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (seen_name || climb == 0) return EINVAL;
      --climb;
      continue;
    }
    if (c.size() > NAME_MAX) return ENAMETOOLONG;
    seen_name = true;
  }
  return 0;
}

bool extract_dest_class::signature_passes(MD5Context* md5) {
  MD5Final(md5);
  const std::string got = md5_digest_text(md5->digest);
  if (got == check_->sig_want) return true;
  if (check_->sig_got.empty()) check_->sig_got = got;
  return false;
}

int extract_dest_class::make_link(const std::string& rel, const std::string& target) {
  int err = check_link_target(rel, target);
  if (err) return err;
  int dfd;
  std::string leaf;
  err = parent_of(rel, &dfd, &leaf, nullptr);
  if (err) return err;
  if (check_) {
    MD5Context md5;
    MD5Init(&md5);
    MD5UpdateWide(&md5, reinterpret_cast<const unsigned char*>(target.data()), target.size());
    if (!signature_passes(&md5)) return EBADMSG;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tmp = temp_file_name(kTempPrefix, kTempSuffix);
    if (::symlinkat(target.c_str(), dfd, tmp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (::renameat(dfd, tmp.c_str(), dfd, leaf.c_str()) != 0) {
      err = errno;
      ::unlinkat(dfd, tmp.c_str(), 0);
      return err;
    }
    note_made_link(dfd, leaf);
    if (check_) check_->placed = rel;
    return 0;
  }
  return EEXIST;
}

int extract_dest_class::begin_file(const std::string& rel) {
  abort();
  int dfd;
  std::string leaf;
  int err = parent_of(rel, &dfd, &leaf, nullptr);
  if (err) return err;
  err = file_.create(dfd, kTempPrefix, kTempSuffix, 0666, O_NOFOLLOW);
  if (err) return err;
  file_leaf_ = leaf;
  file_rel_ = rel;
  if (check_) MD5Init(&md5_);
  return 0;
}

int extract_dest_class::write(const void* data, size_t n) {
  if (file_.fd() < 0) return EBADF;
  const char* p = static_cast<const char*>(data);
  // Digested while it is at hand: checking the file after it is written would read it again.
  if (check_) MD5UpdateWide(&md5_, reinterpret_cast<const unsigned char*>(p), n);
  while (n > 0) {
    ssize_t w = ::write(file_.fd(), p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return EIO;
    p += w;
    n -= (size_t)w;
  }
  return 0;
}

int extract_dest_class::commit(int mode, time_t mtime, int* time_err) {
  if (time_err) *time_err = 0;
  if (file_.fd() < 0) return EBADF;
  if (check_ && !signature_passes(&md5_)) {
    abort();
    return EBADMSG;
  }
  if (mode == kKeepOldMode) {
    struct stat st;
    mode = ::fstatat(file_.dir_fd(), file_leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(st.st_mode)
               ? (int)(st.st_mode & 0777)
               : -1;
  }
  if (mode >= 0) ::fchmod(file_.fd(), (mode_t)(mode & 0777));  // as before: a failed chmod is no failure
  if (mtime != (time_t)-1) {
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = mtime;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    if (::futimens(file_.fd(), ts) != 0 && time_err) *time_err = errno;
  }
  // The final rename replaces a link of the final name instead of following it.
  const int err = file_.commit(file_leaf_);
  if (err) return err;
  if (check_) check_->placed = file_rel_;
  return 0;
}

void extract_dest_class::abort() { file_.abort(); }

int extract_dest_class::place_file(const std::string& src, const std::string& rel, bool* moved) {
  *moved = false;
  int dfd;
  std::string leaf;
  int err = parent_of(rel, &dfd, &leaf, nullptr);
  if (err) return err;
  if (::renameat(AT_FDCWD, src.c_str(), dfd, leaf.c_str()) == 0) {
    *moved = true;
    return 0;
  }
  // Another file system (a folder the user moved to another disk), or something in the way:
  // the bytes are copied, and the copy's commit says what is wrong, if anything.
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  err = ::fstat(in, &st) == 0 ? begin_file(rel) : errno;
  std::vector<char> buf(err ? 0 : 256 * 1024);
  while (!err) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    err = write(buf.data(), (size_t)n);
  }
  ::close(in);
  if (!err) return commit((int)(st.st_mode & 0777), (time_t)-1);
  abort();
  return err;
}

int extract_dest_class::remove(const std::string& rel) {
  int dfd;
  std::string leaf;
  int err = parent_of(rel, &dfd, &leaf, nullptr);
  if (err) return err;
  const bool folder = !rel.empty() && rel.back() == '/';
  if (::unlinkat(dfd, leaf.c_str(), folder ? AT_REMOVEDIR : 0) != 0) return errno;
  if (folder) {
    // The folder's descriptor may be cached; a new folder of that name would be another one.
    for (auto& e : dirs_) ::close(e.second.first);
    dirs_.clear();
  }
  return 0;
}

int extract_dest_class::remove_leftovers(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  int removed = 0;
  const long self = (long)getpid();
  while (dirent* e = ::readdir(d)) {
    const long pid = temporary_owner(e->d_name);
    // A file of this process, or of one that still runs, may be in the middle of its write.
    if (pid == 0 || pid == self || ::kill((pid_t)pid, 0) == 0 || errno == EPERM) continue;
    if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}
