// 7z extraction over libarchive.
//
// Traps handled here: libarchive converts 7z's UTF-16 names through the current locale, and in
// the "C" locale any non-ASCII name comes back null, so each call runs under a thread-local
// UTF-8 locale (the process locale is left alone). A damaged block shows as ARCHIVE_WARN from a
// data read, which is a failure here, not a warning. A cut-off archive opens fine and fails at
// its first header with no error text.
//
// Memory rule: file data moves through one buffer of kChunk bytes per call; only p7z_to_mem
// holds a whole file, by its definition.
//
// libarchive takes the start block's header place and size as written, even when the block's
// own CRC says it is damaged, and asks for the whole header in one read: one changed byte in a
// download made it grow buffers to gigabytes before failing. The block is checked here first.
#include "files/p7z.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "files/extract_dest.h"
#include "files/file_errors.h"
#include "files/paths.h"
#include "runtime/globals.h"

namespace {

enum { kChunk = 256 * 1024 };

std::string full_path(std::string p) {
  set_path_to_full(p);
  return p;
}

// ---------------------------------------------------------------- the start block

// A 7z file opens with a 32-byte block: the signature, a version, the CRC of the next 20 bytes,
// then where the header lies (its offset after the block and its size, 64 bits each) and the
// header's CRC. The 7z tool always writes both CRCs and puts the header inside the file, so a
// file that breaks any of that is damaged: err_zip_open, before libarchive reads a byte of it.
// A file that does not open with the signature goes to libarchive as it is (it refuses it, or
// finds an archive behind a program stub by its own checked search).
int check_start_block(int fd) {
  static const unsigned char kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
  unsigned char b[32];
  ssize_t got = ::pread(fd, b, sizeof b, 0);
  if (got < 0) return errno;
  if (got < (ssize_t)sizeof kSignature || std::memcmp(b, kSignature, sizeof kSignature) != 0)
    return 0;
  if (got < (ssize_t)sizeof b) return err_zip_open;
  auto le = [&](int at, int n) {
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
  };
  if (crc32(0, b + 12, 20) != le(8, 4)) return err_zip_open;
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  const uint64_t after = (uint64_t)st.st_size - sizeof b;  // bytes behind the block
  const uint64_t offset = le(12, 8), size = le(20, 8);
  if (offset > after || size > after - offset) return err_zip_open;
  // The header's CRC, read in pieces: the header is small next to the files, but it is the
  // file's size that bounds it here.
  std::vector<unsigned char> piece((size_t)std::min<uint64_t>(size, 64 * 1024));
  uLong crc = crc32(0, nullptr, 0);
  for (uint64_t done = 0; done < size;) {
    size_t want = (size_t)std::min<uint64_t>(size - done, piece.size());
    ssize_t n = ::pread(fd, piece.data(), want, (off_t)(sizeof b + offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return err_zip_open;  // the file shrank under us
    crc = crc32(crc, piece.data(), (uInt)n);
    done += (uint64_t)n;
  }
  return size == 0 || crc == le(28, 4) ? 0 : err_zip_open;
}

// ---------------------------------------------------------------- libarchive's side of the stream

la_ssize_t stream_read(struct archive*, void* client, const void** buffer) {
  auto* s = static_cast<p7z_file_stream*>(client);
  uint32_t got = 0;
  SzFileReadImp(s, s->buf, sizeof s->buf, &got);
  *buffer = s->buf;
  return (la_ssize_t)got;
}

la_int64_t stream_seek(struct archive*, void* client, la_int64_t offset, int whence) {
  auto* s = static_cast<p7z_file_stream*>(client);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    off_t cur = ::lseek(s->fd, 0, SEEK_CUR);
    if (cur < 0) return ARCHIVE_FATAL;
    base = cur;
  } else if (whence == SEEK_END) {
    struct stat st;
    if (::fstat(s->fd, &st) != 0) return ARCHIVE_FATAL;
    base = st.st_size;
  }
  int64_t pos = base + offset;
  if (pos < 0 || SzFileSeekImp(s, (uint64_t)pos) != 0) return ARCHIVE_FATAL;
  return pos;
}

la_int64_t stream_skip(struct archive* a, void* client, la_int64_t request) {
  la_int64_t before = stream_seek(a, client, 0, SEEK_CUR);
  if (before < 0) return 0;
  la_int64_t after = stream_seek(a, client, request, SEEK_CUR);
  return after < 0 ? 0 : after - before;
}

// One open archive: descriptor, stream, reader and the UTF-8 locale of this thread.
class reader {
 public:
  ~reader() {
    if (a_) archive_read_free(a_);
    if (stream_.fd >= 0) ::close(stream_.fd);
    if (loc_) {
      uselocale(old_loc_);
      freelocale(loc_);
    }
  }

  // 0, the system's error number when the file cannot be opened, or 20001.
  int open(const std::string& path) {
    loc_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
    if (loc_) old_loc_ = uselocale(loc_);
    stream_.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (stream_.fd < 0) return errno;
    if (int bad = check_start_block(stream_.fd)) return bad;
    a_ = archive_read_new();
    if (!a_) return ENOMEM;
    archive_read_support_format_7zip(a_);
    archive_read_set_read_callback(a_, stream_read);
    archive_read_set_seek_callback(a_, stream_seek);
    archive_read_set_skip_callback(a_, stream_skip);
    archive_read_set_callback_data(a_, &stream_);
    if (archive_read_open1(a_) != ARCHIVE_OK) return err_zip_open;
    return 0;
  }

  // 1 with an entry, 0 at the end, or a negative archive status.
  int next(archive_entry** e) {
    int r = archive_read_next_header(a_, e);
    if (r == ARCHIVE_EOF) return 0;
    if (r != ARCHIVE_OK) return r < 0 ? r : ARCHIVE_FATAL;  // a warning on a header is no header
    ++entries_;
    return 1;
  }

  // The status that a failed decode passes on.
  int decode_status() const {
    if (archive_errno(a_) == ENOMEM) return SZ_ERROR_MEM;
    const char* s = archive_error_string(a_);
    if (!s) return SZ_ERROR_DATA;  // libarchive's word for a cut-off stream
    if (std::strstr(s, "CRC")) return SZ_ERROR_CRC;
    if (std::strstr(s, "codec") || std::strstr(s, "ncrypted") || std::strstr(s, "upported"))
      return SZ_ERROR_UNSUPPORTED;
    return SZ_ERROR_DATA;
  }

  // Reads the entry's data into `sink`; 0, the sink's result, or a decoder status.
  template <class Sink>
  int read_data(Sink&& sink) {
    std::vector<char> buf(kChunk);
    while (true) {
      la_ssize_t n = archive_read_data(a_, buf.data(), buf.size());
      if (n == 0) return 0;
      if (n < 0) return decode_status();  // ARCHIVE_WARN included: a bad CRC is no success
      int err = sink(buf.data(), (size_t)n);
      if (err) return err;
    }
  }

  // The header status after the entries were read: the first header failing means the
  // archive could not be opened at all.
  int header_failure() const { return entries_ == 0 ? err_zip_open : decode_status(); }

 private:
  p7z_file_stream stream_;
  struct archive* a_ = nullptr;
  locale_t loc_ = (locale_t)0, old_loc_ = (locale_t)0;
  int entries_ = 0;
};

}  // namespace

int SzFileReadImp(p7z_file_stream* s, void* dest, uint32_t size, uint32_t* processed) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(s->fd, static_cast<char*>(dest) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += (size_t)n;
  }
  if (processed) *processed = (uint32_t)done;
  return 0;
}

int SzFileSeekImp(p7z_file_stream* s, uint64_t position) {
  if (position > (uint64_t)INT64_MAX) return (int)0x80004005;
  return ::lseek(s->fd, (off_t)position, SEEK_SET) == (off_t)position ? 0 : (int)0x80004005;
}

int p7z_to_file(const std::string& archive_path, const std::string& dest_folder,
                std::string* name_io, int rename_first, const std::string& confine_folder,
                const std::function<bool(const std::string&)>& published,
                extract_check* check) {
  std::string path = full_path(archive_path);
  std::string folder = full_path(dest_folder);
  reader r;
  int err = r.open(path);
  if (err) return err;
  extract_dest_class dest;
  err = dest.open(folder, confine_folder.empty() ? confine_folder : full_path(confine_folder),
                  published);
  if (err) return err;
  dest.check_with(check);
  std::string given = (rename_first && name_io) ? *name_io : std::string();
  bool first = true;
  while (true) {
    archive_entry* e = nullptr;
    int got = r.next(&e);
    if (got == 0) return 0;
    if (got < 0) return r.header_failure();
    if (archive_entry_filetype(e) == AE_IFDIR) continue;  // folders are not made
    const char* stored = archive_entry_pathname(e);
    if (!stored) return err_zip_open;  // a name that cannot be read as UTF-8
    std::string name = (first && rename_first && name_io) ? given : std::string(stored);
    first = false;
    if (name_io) *name_io = folder + name;
    err = extract_dest_class::check_name(name);
    if (err) return err;
    err = dest.begin_file(name);
    if (err) return err;
    if (archive_entry_filetype(e) == AE_IFLNK) {
      // The decoder has no links: the item's data is its link text, and so is the file.
      const char* text = archive_entry_symlink(e);
      if (text && dest.write(text, std::strlen(text)) != 0) err = err_zip_write;
    } else {
      err = r.read_data([&](const char* p, size_t n) { return dest.write(p, n) ? err_zip_write : 0; });
    }
    // The item brings no mode: an updated file keeps the one it had (a program stays runnable).
    if (!err) err = dest.commit(extract_dest_class::kKeepOldMode, (time_t)-1);
    if (err) {
      dest.abort();
      return err;
    }
  }
}

int p7z_to_mem(const std::string& archive_path, unsigned char*& begin, unsigned char*& end) {
  begin = end = nullptr;
  reader r;
  int err = r.open(full_path(archive_path));
  if (err) return err;
  archive_entry* e = nullptr;
  int got = r.next(&e);
  if (got <= 0) return got == 0 ? err_zip_open : r.header_failure();
  // The size the header gives is only a first guess for the block: a damaged header may say
  // terabytes over a few bytes of data, so at most kFirstBlock is taken ahead of the data.
  enum : la_int64_t { kFirstBlock = 64 << 20 };
  la_int64_t size = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
  size_t cap = size > 0 ? (size_t)std::min<la_int64_t>(size, kFirstBlock) : 1;
  size_t used = 0;
  unsigned char* block = static_cast<unsigned char*>(std::malloc(cap));
  if (!block) return SZ_ERROR_MEM;
  err = r.read_data([&](const char* p, size_t n) {
    if (used + n > cap) {
      size_t ncap = (used + n) * 2;
      auto* nb = static_cast<unsigned char*>(std::realloc(block, ncap));
      if (!nb) return (int)SZ_ERROR_MEM;
      block = nb;
      cap = ncap;
    }
    std::memcpy(block + used, p, n);
    used += n;
    return 0;
  });
  if (!err) {
    got = r.next(&e);
    if (got != 0) err = got > 0 ? err_zip_open : r.header_failure();
  }
  if (err) {
    std::free(block);
    return err;
  }
  begin = block;
  end = block + used;
  return 0;
}
