// Zip extraction and packing.
//
// Sections: failure place and log lines; reading one entry in chunks; forks; links; regular
// files; zip_to_file; file_to_zip.
//
// Memory rule: an entry is never held whole. Data moves through one buffer of kChunk bytes per
// call, however large the entry claims to be; only a fork's descriptor table and a link's text
// (both small and bounded) are kept.
#include "files/zip.h"

#include <fcntl.h>
#include <limits.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "files/extract_dest.h"
#include "files/file_errors.h"
#include "files/paths.h"
#include "runtime/alert.h"
#include "runtime/globals.h"

const unsigned char kAppleHeader[24] = {0x00, 0x05, 0x16, 0x07, 0x00, 0x02, 0x00, 0x00,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char kMagicCrap[46] = {
    0x00, 0x05, 0x16, 0x07, 0x00, 0x02, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x00, 0x02,                                                             // two entries
    0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0x20,  // Finder info
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x52};                          // fork id, offset

namespace {

enum {
  kChunk = 256 * 1024,
  kForkHeaderKeep = 26 + 12 * 32767,  // largest descriptor table a fork entry can announce
};

// Where the last failure of this thread happened, for the log lines. Per thread, because
// several extractions run at once on the disc install's threads.
thread_local const char* sErrFile = "";
thread_local int sErrLine = 0;
#define ZIP_FAIL_HERE() (sErrFile = __FILE__, sErrLine = __LINE__)

std::mutex g_log_mutex;  // keeps one extraction's lines together

void log_line(const std::string& s) {
  std::lock_guard<std::mutex> lock(g_log_mutex);
  xer << s;
  xer.flush();
}

std::string full_path(std::string p) {
  set_path_to_full(p);
  return p;
}

std::string err_place() {
  std::ostringstream o;
  o << ". file = " << sErrFile << " line = " << sErrLine;
  return o.str();
}

// Reads the current entry in chunks, handing each to `sink` (which returns 0 or an error).
// Result: 0; minizip's status from opening or closing (the CRC check); 20002 when the entry
// gives fewer bytes than its size or its data is damaged; or the sink's error.
int read_entry(unzFile zf, uint64_t size, const std::function<int(const char*, size_t)>& sink) {
  int err = unzOpenCurrentFile(zf);
  if (err != UNZ_OK) {
    ZIP_FAIL_HERE();
    return err;
  }
  size_t buf_size = size < (uint64_t)kChunk ? (size_t)size : (size_t)kChunk;
  std::unique_ptr<char[]> buf(new (std::nothrow) char[buf_size ? buf_size : 1]);
  if (!buf) {
    unzCloseCurrentFile(zf);
    ZIP_FAIL_HERE();
    return ENOMEM;
  }
  uint64_t done = 0;
  while (done < size) {
    uint64_t left = size - done;
    unsigned want = (unsigned)(left < buf_size ? left : buf_size);
    int got = unzReadCurrentFile(zf, buf.get(), want);
    if (got <= 0) {  // end of data before the stated size, or damaged data
      unzCloseCurrentFile(zf);
      ZIP_FAIL_HERE();
      return err_zip_short_read;
    }
    err = sink(buf.get(), (size_t)got);
    if (err) {
      unzCloseCurrentFile(zf);
      return err;
    }
    done += (unsigned)got;
  }
  err = unzCloseCurrentFile(zf);
  if (err != UNZ_OK) {
    ZIP_FAIL_HERE();
    return err;
  }
  return 0;
}

uint32_t be32(const unsigned char* p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

// The entry's date, read as local time, as the program has always done it.
time_t entry_time(const tm_unz& d) {
  // glibc guards its time-zone state with a lock the race checker cannot see; one lock of our
  // own keeps the checker quiet at no real cost.
  static std::mutex time_mutex;
  std::lock_guard<std::mutex> lock(time_mutex);
  time_t now = std::time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  t.tm_sec = (int)d.tm_sec;
  t.tm_min = (int)d.tm_min;
  t.tm_hour = (int)d.tm_hour;
  t.tm_mday = (int)d.tm_mday;
  t.tm_mon = (int)d.tm_mon;
  t.tm_year = (int)d.tm_year - 1900;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

int unzip_regular(unzFile zf, extract_dest_class& dest, const std::string& rel,
                  const std::string& shown, const unz_file_info64& info) {
  int err = dest.begin_file(rel);
  if (err) {
    ZIP_FAIL_HERE();
  } else {
    err = read_entry(zf, info.uncompressed_size, [&](const char* p, size_t n) {
      int e = dest.write(p, n);
      if (e) ZIP_FAIL_HERE();
      return e;
    });
    if (err) {
      dest.abort();
    } else if (info.external_fa != 0) {
      int time_err = 0;
      err = dest.commit((int)((info.external_fa >> 16) & 0777), entry_time(info.tmu_date),
                        &time_err);
      if (err) ZIP_FAIL_HERE();
      else if (time_err) {
        ZIP_FAIL_HERE();
        err = -1;
      }
    } else {
      err = dest.commit(-1, (time_t)-1);
      if (err) ZIP_FAIL_HERE();
    }
  }
  if (err) {
    std::ostringstream o;
    o << "Zip to file failed with error " << err << err_place() << ". inFile=" << shown << ".\n";
    log_line(o.str());
  }
  return err;
}

}  // namespace

int unzip_resource_fork(unzFile zf, extract_dest_class& dest, const std::string& rel,
                        const unz_file_info64& info) {
  (void)dest;
  // The file the fork belongs to: the last "._" of the path taken out.
  std::string owner = rel;
  size_t dot = owner.rfind("._");
  if (dot != std::string::npos) owner.erase(dot, 2);

  std::vector<unsigned char> head;
  uint64_t size = info.uncompressed_size;
  int err = read_entry(zf, size, [&](const char* p, size_t n) {
    size_t room = head.size() < (size_t)kForkHeaderKeep ? kForkHeaderKeep - head.size() : 0;
    head.insert(head.end(), p, p + (n < room ? n : room));
    return 0;
  });
  if (!err && (head.size() < 26 || std::memcmp(head.data(), kAppleHeader, 24) != 0)) {
    ZIP_FAIL_HERE();
    err = err_zip_fork_header;
  }
  if (!err) {
    int count = (int16_t)((head[24] << 8) | head[25]);
    if (count > 0 && 26 + 12 * (uint64_t)count > size) {
      ZIP_FAIL_HERE();
      err = err_zip_fork_header;
    }
    for (int i = 0; !err && i < count; ++i) {
      const unsigned char* d = head.data() + 26 + 12 * i;
      uint32_t id = be32(d), off = be32(d + 4), len = be32(d + 8);
      if ((id == 9 || id == 2) && (uint64_t)off + len > size) {
        ZIP_FAIL_HERE();
        err = err_zip_fork_header;
      }
    }
  }
  // A sound fork has nowhere to go on this system: its Finder information and resource fork
  // are dropped once checked, whether or not its file exists.
  if (err) {
    std::ostringstream o;
    o << "Unzip RF failed with error " << err << err_place() << ". inFile=" << owner << ".\n";
    log_line(o.str());
  }
  return err;
}

int unzip_symlink(unzFile zf, extract_dest_class& dest, const std::string& rel,
                  const unz_file_info64& info) {
  std::string text;
  int err = 0;
  if (info.uncompressed_size >= PATH_MAX) {
    ZIP_FAIL_HERE();
    err = ENAMETOOLONG;
  } else {
    err = read_entry(zf, info.uncompressed_size, [&](const char* p, size_t n) {
      text.append(p, n);
      return 0;
    });
  }
  if (!err) {
    err = dest.make_link(rel, text);
    if (err) {
      ZIP_FAIL_HERE();
      // A refused target keeps its own number; the system's refusal reads as before.
      if (err != EINVAL && err != ENAMETOOLONG && err != err_link_refused) err = -1;
    }
  }
  if (err) {
    std::ostringstream o;
    o << "Zip to symlink failed with error " << err << err_place() << ". inFile=" << rel << ".\n";
    log_line(o.str());
  }
  return err;
}

int zip_to_file(const std::string& zip_path, const std::string& dest_folder,
                std::string* name_io, int rename_first, const std::string& confine_folder,
                const std::function<bool(const std::string&)>& published,
                extract_check* check) {
  std::string full = full_path(zip_path);
  unzFile zf = unzOpen64(full.c_str());
  if (!zf) {
    ZIP_FAIL_HERE();
    std::ostringstream o;
    o << "OK I am about to report that I could not open a zip file for extraction!\n"
      << "That incoming file is " << full << "\n"
      << "In c-form, it is " << full << "\n"
      << "The size is " << full.size() << "\n";
    o << "Zip to file failed with error err = " << (int)err_zip_open << err_place()
      << ". zip_file=" << full << ", out_dir=" << dest_folder << ".\n";
    log_line(o.str());
    return err_zip_open;
  }

  extract_dest_class dest;
  int err = dest.open(dest_folder,
                      confine_folder.empty() ? confine_folder : full_path(confine_folder),
                      published);
  if (err) ZIP_FAIL_HERE();
  dest.check_with(check);
  std::string given = (rename_first && name_io) ? *name_io : std::string();
  bool first = true;
  if (!err) {
    err = unzGoToFirstFile(zf);
    if (err) ZIP_FAIL_HERE();
  }
  std::vector<char> name_buf(256);
  while (err == 0) {
    unz_file_info64 info;
    err = unzGetCurrentFileInfo64(zf, &info, name_buf.data(), (uLong)name_buf.size(), nullptr,
                                  0, nullptr, 0);
    if (err == UNZ_OK && info.size_filename >= name_buf.size()) {
      name_buf.resize(info.size_filename + 1);
      err = unzGetCurrentFileInfo64(zf, &info, name_buf.data(), (uLong)name_buf.size(), nullptr,
                                    0, nullptr, 0);
    }
    if (err != UNZ_OK) {
      ZIP_FAIL_HERE();
      std::ostringstream o;
      o << "unzGetCurrentFileInfo err != UNZ_OK! err=" << err << "\n";
      log_line(o.str());
      if (err == UNZ_END_OF_LIST_OF_FILE) err = 0;
      break;
    }
    std::string name(name_buf.data(), info.size_filename);
    if (name_io && first) *name_io = name;
    bool renamed = first && rename_first && name_io;
    first = false;

    bool is_folder = !name.empty() && name.back() == '/';
    bool is_fork = name.compare(0, 8, "__MACOSX") == 0;
    std::string rel = renamed && !is_folder && !is_fork ? given : name;
    // Unsafe names are refused before anything of the entry is touched.
    err = extract_dest_class::check_name(name);
    if (!err && rel != name) err = extract_dest_class::check_name(rel);
    if (!err && name.find('\0') != std::string::npos) err = EINVAL;
    if (err) {
      ZIP_FAIL_HERE();
    } else if (is_folder) {
      if (!is_fork) {
        err = dest.make_dir(name);
        if (!show_make_dir_err(err)) err = 0;  // an existing folder is what we wanted
        if (err) ZIP_FAIL_HERE();
      }
    } else if (is_fork) {
      err = unzip_resource_fork(zf, dest, name.size() > 9 ? name.substr(9) : std::string(), info);
    } else if ((((info.external_fa >> 16) & 0xA000) == 0xA000)) {
      err = unzip_symlink(zf, dest, rel, info);
    } else {
      err = unzip_regular(zf, dest, rel, dest_folder + rel, info);
    }
    if (err) {
      std::ostringstream o;
      o << "UNZIP zip_to_file failed with err=" << err << "\n";
      log_line(o.str());
      break;
    }
    err = unzGoToNextFile(zf);
    if (err == UNZ_END_OF_LIST_OF_FILE) {
      err = 0;
      break;
    }
    if (err) ZIP_FAIL_HERE();
  }
  unzClose(zf);
  if (err) {
    std::ostringstream o;
    o << "Zip to file failed with error err = " << err << err_place() << ". zip_file=" << full
      << ", out_dir=" << dest_folder << ".\n";
    log_line(o.str());
  }
  return err;
}

// ------------------------------------------------------------------------------- packing

namespace {

[[noreturn]] void pack_fail(const char* what, int err, const char* file, int line) {
  std::ostringstream o;
  o << "file_to_zip failed with error " << err << ".\n"
    << "file = " << file << " line = " << line << "\n";
  log_line(o.str());
  RUVIDI_alert(0, what, "", "", "", t_crash, file, line);
  std::abort();  // the crash alert does not come back
}
#define PACK_FAIL(what, err) pack_fail(what, err, __FILE__, __LINE__)

bool needs_utf8_flag(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

int open_entry(zipFile z, const std::string& name, const zip_fileinfo* fi, int method,
               bool big) {
  // Made by Unix (3) with zip format version 3.0, so that other tools honour the modes and links.
  const uLong made_by = (3 << 8) | 30;
  return zipOpenNewFileInZip4_64(z, name.c_str(), fi, nullptr, 0, nullptr, 0, nullptr, method,
                                 method ? Z_DEFAULT_COMPRESSION : 0, 0, -MAX_WBITS,
                                 DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, made_by,
                                 needs_utf8_flag(name) ? 0x800 : 0, big ? 1 : 0);
}

}  // namespace

int file_to_zip(const std::string& src_path, const std::string& zip_path) {
  size_t slash = src_path.rfind('/');
  std::string leaf = slash == std::string::npos ? src_path : src_path.substr(slash + 1);
  std::string src = full_path(src_path);

  struct stat st;
  if (::lstat(src.c_str(), &st) != 0) PACK_FAIL("err.", errno);

  if (S_ISLNK(st.st_mode)) {
    std::vector<char> text(PATH_MAX);
    ssize_t n = ::readlink(src.c_str(), text.data(), text.size());
    if (n < 0) PACK_FAIL("err.", errno);
    zipFile z = zipOpen64(zip_path.c_str(), APPEND_STATUS_CREATE);
    if (!z) PACK_FAIL("err.", errno);
    zip_fileinfo fi;
    std::memset(&fi, 0, sizeof fi);
    fi.external_fa = 0xA1ED0000u;
    int err = open_entry(z, leaf, &fi, 0, false);
    if (!err) err = zipWriteInFileInZip(z, text.data(), (unsigned)n);
    if (!err) err = zipCloseFileInZip(z);
    int cerr = zipClose(z, nullptr);
    if (!err) err = cerr;
    if (err) PACK_FAIL("err.", err);
    return 0;
  }

  int fd = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) PACK_FAIL("!srcFile.exists()", errno);
  zipFile z = zipOpen64(zip_path.c_str(), APPEND_STATUS_CREATE);
  if (!z) {
    ::close(fd);
    PACK_FAIL("archive == NULL", errno);
  }
  zip_fileinfo fi;
  std::memset(&fi, 0, sizeof fi);
  struct stat fst;
  std::memset(&fst, 0, sizeof fst);
  if (::fstat(fd, &fst) == 0) {
    struct tm t;
    localtime_r(&fst.st_mtime, &t);
    fi.tmz_date.tm_sec = t.tm_sec;
    fi.tmz_date.tm_min = t.tm_min;
    fi.tmz_date.tm_hour = t.tm_hour;
    fi.tmz_date.tm_mday = t.tm_mday;
    fi.tmz_date.tm_mon = t.tm_mon;
    fi.tmz_date.tm_year = t.tm_year + 1900;
    fi.external_fa = (uLong)fst.st_mode << 16;
  }
  int err = open_entry(z, leaf, &fi, Z_DEFLATED, fst.st_size >= 0xffffffffLL);
  std::vector<char> buf(kChunk);
  while (!err) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    err = zipWriteInFileInZip(z, buf.data(), (unsigned)n);
  }
  ::close(fd);
  if (!err) err = zipCloseFileInZip(z);
  // A file on this system has no resource fork, so no "__MACOSX" entry is made.
  int cerr = zipClose(z, nullptr);
  if (!err) err = cerr;
  if (err) PACK_FAIL("err.", err);
  return 0;
}
