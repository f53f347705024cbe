// Writing a file through a temporary beside it; see temp_file.h.
#include "files/temp_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
// Shared by every temporary of the process, so two writers never race for one name.
std::atomic<unsigned> g_temp_counter{0};
}  // namespace

std::string temp_file_name(const std::string& prefix, const std::string& suffix) {
  return prefix + std::to_string((int)getpid()) + "-" + std::to_string(g_temp_counter.fetch_add(1)) +
         suffix;
}

int temp_file_class::create(int dir_fd, const std::string& prefix, const std::string& suffix,
                            mode_t mode, int flags) {
  abort();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temp_file_name(prefix, suffix);
    const int fd = ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | flags,
                            mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    dir_fd_ = dir_fd;
    fd_ = fd;
    name_ = std::move(name);
    return 0;
  }
  return EEXIST;
}

FILE* temp_file_class::stream() {
  if (stream_) return stream_;
  if (fd_ < 0) return nullptr;
  stream_ = ::fdopen(fd_, "wb");
  if (!stream_) abort();
  return stream_;
}

int temp_file_class::commit(const std::string& target) {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (stream_) {
    if (std::fflush(stream_) != 0) err = errno;
    if (!err && std::ferror(stream_)) err = EIO;
    // The close still runs after a failed flush: the descriptor goes either way.
    if (std::fclose(stream_) != 0 && !err) err = errno;
  } else if (::close(fd_) != 0) {
    // A delayed write error (full disk on a network or quota-limited file system) shows here.
    err = errno;
  }
  stream_ = nullptr;
  fd_ = -1;
  if (!err && ::renameat(dir_fd_, name_.c_str(), dir_fd_, target.c_str()) != 0) err = errno;
  if (err) ::unlinkat(dir_fd_, name_.c_str(), 0);
  forget();
  return err;
}

void temp_file_class::abort() {
  if (stream_)
    std::fclose(stream_);
  else if (fd_ >= 0)
    ::close(fd_);
  if (!name_.empty()) ::unlinkat(dir_fd_, name_.c_str(), 0);
  stream_ = nullptr;
  fd_ = -1;
  forget();
}

void temp_file_class::forget() {
  name_.clear();
  dir_fd_ = -1;
}
