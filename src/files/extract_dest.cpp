// Confined writing of archive entries; see extract_dest.h for the rules.
//
// How confinement works: every folder that receives an entry is opened as a descriptor (the
// kernel follows any links on the way) and the descriptor's resolved location, read back from
// /proc/self/fd, must lie inside the resolved destination. Writes then go through that
// descriptor only (openat/renameat/symlinkat/mkdirat), so nothing that changes the tree later
// can redirect them. New files are created O_EXCL|O_NOFOLLOW under a temporary name, and the
// final rename replaces a link of the final name instead of following it.
#include "files/extract_dest.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum { kMaxCachedDirs = 64 };

std::atomic<unsigned> g_tmp_counter{0};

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

}  // namespace

extract_dest_class::~extract_dest_class() {
  abort();
  for (auto& d : dirs_) ::close(d.second.first);
  close_fd(root_fd_);
}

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

int extract_dest_class::open(const std::string& dest_folder, const std::string& confine_folder) {
  close_fd(root_fd_);
  std::string d = dest_folder.empty() ? std::string(".") : dest_folder;
  root_fd_ = ::open(d.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root_fd_ < 0) return errno;
  int err = real_path_of(root_fd_, &root_real_);
  confine_real_ = root_real_;
  if (!err && !confine_folder.empty()) {
    int cfd = ::open(confine_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (cfd < 0) {
      err = errno;
    } else {
      err = real_path_of(cfd, &confine_real_);
      ::close(cfd);
      if (!err && !inside(confine_real_, root_real_)) err = EINVAL;
    }
  }
  if (err) close_fd(root_fd_);
  return err;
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
                                  std::string* real_dir) {
  if (root_fd_ < 0) return EBADF;
  int err = check_name(rel_in);
  if (err) return err;
  std::string rel = rel_in;
  while (rel.size() > 1 && rel.back() == '/') rel.pop_back();
  size_t slash = rel.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : rel.substr(0, slash);
  *leaf = slash == std::string::npos ? rel : rel.substr(slash + 1);
  if (leaf->empty() || *leaf == ".") return EINVAL;
  if (folder.empty()) {
    *dir_fd = root_fd_;
    if (real_dir) *real_dir = root_real_;
    return 0;
  }
  auto it = dirs_.find(folder);
  if (it != dirs_.end()) {
    *dir_fd = it->second.first;
    if (real_dir) *real_dir = it->second.second;
    return 0;
  }
  int fd = ::openat(root_fd_, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  std::string real;
  err = real_path_of(fd, &real);
  if (!err && !inside(confine_real_, real)) err = EINVAL;  // the way there leads out
  if (err) {
    ::close(fd);
    return err;
  }
  if (dirs_.size() >= kMaxCachedDirs) {
    for (auto& d : dirs_) ::close(d.second.first);
    dirs_.clear();
  }
  dirs_.emplace(folder, std::make_pair(fd, real));
  *dir_fd = fd;
  if (real_dir) *real_dir = real;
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
  int dfd;
  std::string leaf, real_dir;
  int err = parent_of(rel, &dfd, &leaf, &real_dir);
  if (err) return err;

  // The components below the confining folder from which the target is resolved.
  std::vector<std::string> base;
  std::string rest = target;
  if (target[0] == '/') {
    // An absolute target is allowed only when it names a place inside the confining folder as
    // that folder is resolved; anything else leads out of the copy.
    if (!inside(confine_real_, target)) return EINVAL;
    rest = target.substr(confine_real_ == "/" ? 1 : confine_real_.size());
  } else if (real_dir.size() > confine_real_.size()) {
    std::string below = real_dir.substr(confine_real_ == "/" ? 1 : confine_real_.size() + 1);
    for (const std::string& c : split(below))
      if (!c.empty()) base.push_back(c);
  }
  // Only leading ".." components are accepted: a ".." after a name would be resolved against
  // whatever that name turns out to be (possibly a link made later), which cannot be checked
  // here. Leading ones climb from the link's own resolved folder, which is a real folder.
  bool seen_name = false;
  for (const std::string& c : split(rest)) {
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (seen_name || base.empty()) return EINVAL;
      base.pop_back();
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
    char tmp[64];
    std::snprintf(tmp, sizeof tmp, ".velorn-%d-%u.tmp", (int)getpid(), g_tmp_counter++);
    if (::symlinkat(target.c_str(), dfd, tmp) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (::renameat(dfd, tmp, dfd, leaf.c_str()) != 0) {
      err = errno;
      ::unlinkat(dfd, tmp, 0);
      return err;
    }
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
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tmp[64];
    std::snprintf(tmp, sizeof tmp, ".velorn-%d-%u.tmp", (int)getpid(), g_tmp_counter++);
    int fd = ::openat(dfd, tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    file_fd_ = fd;
    file_dir_fd_ = dfd;
    file_tmp_ = tmp;
    file_leaf_ = leaf;
    file_rel_ = rel;
    if (check_) MD5Init(&md5_);
    return 0;
  }
  return EEXIST;
}

int extract_dest_class::write(const void* data, size_t n) {
  if (file_fd_ < 0) return EBADF;
  const char* p = static_cast<const char*>(data);
  // Digested while it is at hand: checking the file after it is written would read it again.
  if (check_) MD5UpdateWide(&md5_, reinterpret_cast<const unsigned char*>(p), n);
  while (n > 0) {
    ssize_t w = ::write(file_fd_, p, n);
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
  if (file_fd_ < 0) return EBADF;
  if (check_ && !signature_passes(&md5_)) {
    abort();
    return EBADMSG;
  }
  if (mode == kKeepOldMode) {
    struct stat st;
    mode = ::fstatat(file_dir_fd_, file_leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(st.st_mode)
               ? (int)(st.st_mode & 0777)
               : -1;
  }
  if (mode >= 0) ::fchmod(file_fd_, (mode_t)(mode & 0777));  // as before: a failed chmod is no failure
  if (mtime != (time_t)-1) {
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = mtime;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    if (::futimens(file_fd_, ts) != 0 && time_err) *time_err = errno;
  }
  int fd = file_fd_;
  file_fd_ = -1;
  // A delayed write error (full disk on a network or quota-limited file system) shows at close.
  if (::close(fd) != 0) {
    int err = errno;
    file_fd_ = -1;
    ::unlinkat(file_dir_fd_, file_tmp_.c_str(), 0);
    file_tmp_.clear();
    return err;
  }
  if (::renameat(file_dir_fd_, file_tmp_.c_str(), file_dir_fd_, file_leaf_.c_str()) != 0) {
    int err = errno;
    ::unlinkat(file_dir_fd_, file_tmp_.c_str(), 0);
    file_tmp_.clear();
    return err;
  }
  file_tmp_.clear();
  if (check_) check_->placed = file_rel_;
  return 0;
}

void extract_dest_class::abort() {
  if (file_fd_ >= 0) close_fd(file_fd_);
  if (!file_tmp_.empty()) ::unlinkat(file_dir_fd_, file_tmp_.c_str(), 0);
  file_tmp_.clear();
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
