// A file written whole or not at all: the bytes go to a new temporary file beside the target
// (the same folder, so the final rename stays on one file system), which is renamed over the
// target only once every write and the close succeeded. On any failure the temporary is removed
// and the old file, if there is one, is left as it was.
//
// The temporary's name is prefix + this process's number + "-" + a number counted up in this
// process + suffix; a name somebody else holds is passed over (created O_EXCL), up to 100 names.
// One object per file; not shared between threads (distinct objects are).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// A fresh temporary name: prefix, this process's number, "-", the process's next count, suffix.
// For what is made under a temporary name other than by create (a link, say).
std::string temp_file_name(const std::string& prefix, const std::string& suffix);

class temp_file_class {
 public:
  temp_file_class() = default;
  ~temp_file_class() { abort(); }
  temp_file_class(const temp_file_class&) = delete;
  temp_file_class& operator=(const temp_file_class&) = delete;

  // Creates the temporary, named relative to the folder open as `dir_fd` (AT_FDCWD: relative to
  // the working folder, so the prefix carries the folder), write-only with `mode` (less the
  // umask) and the extra open flags `flags` (O_NOFOLLOW, say). A temporary still open is
  // removed first. 0, or the errno of the open (EEXIST once 100 names were taken).
  int create(int dir_fd, const std::string& prefix, const std::string& suffix, mode_t mode,
             int flags = 0);

  // The open descriptor (-1 when none), for writing, fchmod and futimens.
  int fd() const { return fd_; }
  // The folder given to create (-1 when none).
  int dir_fd() const { return dir_fd_; }
  // The temporary's name relative to its folder ("" when none).
  const std::string& name() const { return name_; }

  // The descriptor as a buffered stream (fdopen "wb"), which the object then owns; commit
  // flushes and closes it. nullptr when fdopen fails, and the temporary is gone then.
  FILE* stream();

  // Closes the temporary (after flushing a stream; a stream's earlier write error counts as
  // EIO) and renames it to `target` in the same folder. 0, or the errno of what failed, after
  // which the temporary is removed and the target untouched. EBADF without a temporary.
  int commit(const std::string& target);

  // Closes and removes the temporary, if there is one.
  void abort();

 private:
  void forget();

  int dir_fd_ = -1;
  int fd_ = -1;
  FILE* stream_ = nullptr;
  std::string name_;
};
