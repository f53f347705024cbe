// File and folder operations over POSIX calls.
#include "files/file_ops.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "files/file_errors.h"
#include "files/folder_list.h"
#include "files/paths.h"
#include "files/temp_file.h"

namespace {

// Where the last failing system call of delete_file, rename_file or make_folder was (for a
// debugger; nothing reads it). Per thread, as the operations run on worker threads too.
thread_local const char* sErrFile = nullptr;
thread_local int sErrLine = 0;

int note_failure(int line) {
  int err = errno;
  sErrFile = __FILE__;
  sErrLine = line;
  return err;
}

std::string full(const std::string& p) {
  std::string c = p;
  set_path_to_full(c);
  return c;
}

std::string without_final_slash(std::string p) {
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// Writes all of buf; false with errno set on failure.
bool write_all(int fd, const char* buf, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, buf, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (w == 0) {
      errno = EIO;
      return false;
    }
    buf += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

ssize_t read_some(int fd, char* buf, size_t n) {
  for (;;) {
    ssize_t r = read(fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

bool is_real_dir(const std::string& full_path) {
  struct stat st;
  return lstat(full_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int copy_tree(const std::string& s, const std::string& d) {
  std::string fs = full(s), fd = full(d);
  std::string text;
  if (is_sim_link(fs, &text)) {
    struct stat st;
    if (lstat(fd.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return EISDIR;
      if (unlink(fd.c_str()) != 0) return errno;
    }
    return symlink(text.c_str(), fd.c_str()) == 0 ? 0 : errno;
  }
  if (is_real_dir(fs)) {
    std::string fs_slash = without_final_slash(fs) + "/";
    if (fd == without_final_slash(fs) || fd.compare(0, fs_slash.size(), fs_slash) == 0)
      return EINVAL;  // copying a folder into itself would never end
    // An existing folder is merged into; any other failure to make it is the copy's failure,
    // which an empty source would otherwise report as success.
    int made = make_folder(d + "/");
    if (made != 0 && !(made == EEXIST && dir_exists(d))) return made;
    std::vector<std::string> names;
    std::vector<int> types;
    opensave_getitems(s + "/", 0, names, types);
    for (const std::string& name : names) {
      int r = copy_tree(s + "/" + name, d + "/" + name);
      if (r) return r;
    }
    return 0;
  }
  return copy_file(s, d);
}

}  // namespace

bool is_sim_link(const std::string& path, std::string* text) {
  std::string p = full(path);
  struct stat st;
  if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  if (text) {
    // st_size is the text's length on Linux, but /proc and some file systems report 0: grow
    // until the whole text fits.
    size_t cap = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 256;
    std::vector<char> buf(cap);
    for (;;) {
      ssize_t n = readlink(p.c_str(), buf.data(), buf.size());
      if (n < 0) {
        text->clear();
        break;
      }
      if (static_cast<size_t>(n) < buf.size()) {
        text->assign(buf.data(), static_cast<size_t>(n));
        break;
      }
      buf.resize(buf.size() * 2);
    }
  }
  return true;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return stat(full(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool dir_exists(const std::string& path) {
  struct stat st;
  return stat(without_final_slash(full(path)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t APL_file_size(const std::string& path) {
  struct stat st;
  if (stat(full(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

int get_free_space(const std::string& path, uint64_t* total_bytes, uint64_t* free_bytes) {
  FSRef folder;
  std::string name;
  int r = FilePathToFSRefAndName(full(path).c_str(), folder, &name);
  if (r) return r;
  struct statvfs vs;
  if (statvfs(folder.path.c_str(), &vs) != 0) return errno;
  if (total_bytes) *total_bytes = static_cast<uint64_t>(vs.f_blocks) * vs.f_frsize;
  if (free_bytes) *free_bytes = static_cast<uint64_t>(vs.f_bavail) * vs.f_frsize;
  return 0;
}

int delete_file(const std::string& path) {
  if (path.empty()) return 2;
  std::string p = full(path);
  if (p.size() > 1 && p.back() == '/') {
    p.pop_back();
    if (rmdir(p.c_str()) != 0) return note_failure(__LINE__);
    return 0;
  }
  if (unlink(p.c_str()) != 0) return note_failure(__LINE__);
  return 0;
}

int copy_file(const std::string& source, const std::string& destination) {
  std::string src = full(source), dst = full(destination);
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return 2;

  std::string folder;
  get_path_with_path(folder, dst);
  std::string leaf = dst.substr(folder.size());
  // The leaf is cut in the temporary name so that a destination name at the file system's
  // 255-byte limit still leaves room for the dot and the suffix.
  const size_t kLeafInTempName = 200;
  temp_file_class temp;
  if (temp.create(AT_FDCWD, folder + "." + leaf.substr(0, kLeafInTempName) + ".velorn-", "",
                  0600) != 0) {
    close(in);
    return 2;
  }
  const int out = temp.fd();

  const size_t kBlock = 1048576;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  int result = 0;
  for (;;) {
    ssize_t r = read_some(in, buf.get(), kBlock);
    if (r == 0) break;
    if (r < 0) {
      result = errno;
      break;
    }
    if (!write_all(out, buf.get(), static_cast<size_t>(r))) {
      result = errno;
      break;
    }
  }
  struct stat st;
  if (fstat(in, &st) == 0) fchmod(out, st.st_mode & 0777);
  close(in);
  if (result != 0) {
    temp.abort();
    return result;
  }
  return temp.commit(dst);
}

int rename_file(const std::string& folder, const std::string& old_name,
                const std::string& new_name) {
  std::string from = full(folder + old_name), to = full(folder + new_name);
  if (rename(from.c_str(), to.c_str()) != 0) return note_failure(__LINE__);
  return 0;
}

int make_folder(const std::string& path) {
  std::string p = without_final_slash(full(path));
  if (mkdir(p.c_str(), 0755) != 0) return note_failure(__LINE__);
  return 0;
}

int make_file_executable(const std::string& path) {
  return chmod(full(path).c_str(), 0755) == 0 ? 0 : errno;
}

int make_file_large_address_aware(const std::string& path) {
  int fd = open(full(path).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  auto fail = [fd](int r) {
    close(fd);
    return r;
  };
  unsigned char dos[64];
  if (read_some(fd, reinterpret_cast<char*>(dos), sizeof dos) != static_cast<ssize_t>(sizeof dos))
    return fail(5);
  if (dos[0] != 0x4D || dos[1] != 0x5A) return fail(err_exe_no_mz);
  int32_t pe_offset = static_cast<int32_t>(uint32_t(dos[60]) | uint32_t(dos[61]) << 8 |
                                           uint32_t(dos[62]) << 16 | uint32_t(dos[63]) << 24);
  if (lseek(fd, pe_offset, SEEK_SET) < 0) return fail(errno);
  unsigned char pe[24];
  if (read_some(fd, reinterpret_cast<char*>(pe), sizeof pe) != static_cast<ssize_t>(sizeof pe))
    return fail(5);
  if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return fail(err_exe_no_pe);
  pe[22] |= 0x20;
  if (lseek(fd, pe_offset, SEEK_SET) < 0) return fail(errno);
  if (!write_all(fd, reinterpret_cast<char*>(pe), sizeof pe)) return fail(5);
  return close(fd) == 0 ? 0 : errno;
}

int eject_dvd(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  // The mount point: climb while the parent is on the same device.
  std::string mount = without_final_slash(path);
  for (;;) {
    std::string parent;
    get_path_with_path(parent, mount);
    parent = without_final_slash(parent);
    struct stat pst;
    if (parent.empty() || parent == mount || stat(parent.c_str(), &pst) != 0 ||
        pst.st_dev != st.st_dev)
      break;
    mount = parent;
  }
  pid_t pid = fork();
  if (pid < 0) return errno;
  if (pid == 0) {
    execlp("eject", "eject", mount.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return errno;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return ENOENT;
  return EIO;
}

int copy_file_recursive(const std::string& source, const std::string& destination) {
  return copy_tree(source, destination);
}

int recursive_delete_folder(const std::string& folder) {
  // A folder path that is itself a link would have us empty the link's target, which lies
  // outside the tree we were asked to delete. rmdir would refuse the link with ENOTDIR anyway.
  struct stat st;
  if (lstat(without_final_slash(full(folder)).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return ENOTDIR;
  std::vector<std::string> names;
  std::vector<int> types;
  opensave_getitems(folder, 0, names, types);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string item = folder + names[i];
    int r;
    // Recurse into every real folder, also one whose name carries a file suffix (the listing
    // types those by suffix); a link to a folder is removed as a link.
    if (types[i] == 1 || is_real_dir(full(item)))
      r = recursive_delete_folder(item + "/");
    else
      r = delete_file(item);
    if (r) return r;
  }
  return delete_file(folder);
}
