// 7z extraction. Decoding is libarchive's; this file supplies the archive stream it reads
// through and writes the archive's files. No folders, permission bits, dates or links are
// restored: a link item arrives as a file holding its link text, as the archive stores it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct extract_check;

// Decoder statuses that extraction failures pass through (the 7z decoder's own numbering).
enum { SZ_ERROR_DATA = 1, SZ_ERROR_MEM = 2, SZ_ERROR_CRC = 3, SZ_ERROR_UNSUPPORTED = 4 };

// The archive stream the decoder reads through: an open descriptor and a read buffer.
struct p7z_file_stream {
  int fd = -1;
  unsigned char buf[64 * 1024];
};

// Reads up to `size` bytes at the current place; stores the count (0 at the end) through
// `processed` when given. Always 0: a short read shows only in the count.
int SzFileReadImp(p7z_file_stream* s, void* dest, uint32_t size, uint32_t* processed);
// Places the stream at `position` bytes from the start (full 64 bits). 0, or 0x80004005.
int SzFileSeekImp(p7z_file_stream* s, uint64_t position);

// Writes every file of `archive_path` into `dest_folder` (ending in "/"); folder items are
// skipped and each file's folder must exist already. `name_io` (may be null) receives the full
// destination path of each file as it is written; with `rename_first` set the first file is
// written under dest_folder + the name `name_io` held on entry. Names that are absolute or have a
// ".." component give EINVAL, names leading through a link err_link_refused; an existing file
// is replaced only when its new contents were completely written, and keeps its permission bits.
// With `confine_folder` given (the copy, whose path begins `dest_folder`), writes may reach
// anywhere inside it instead of only inside the destination, and the user's links in it are
// followed (as zip_to_file does, with `published` naming the set's paths).
// With `check` given, no file is put in place unless its bytes have the check's signature
// (extract_dest.h): a copy that differs gives EBADMSG and leaves the old file.
// Result: 0; a system error number (archive not readable, file not creatable); 20001 not a
// readable 7z archive; 20004 a short write; SZ_ERROR_DATA/MEM/CRC/UNSUPPORTED when decoding
// fails. Files written before a failure stay. Any thread; no state between calls.
int p7z_to_file(const std::string& archive_path, const std::string& dest_folder,
                std::string* name_io, int rename_first,
                const std::string& confine_folder = std::string(),
                const std::function<bool(const std::string&)>& published = nullptr,
                extract_check* check = nullptr);

// Unpacks the only file of a one-file archive into a malloc'd block [begin, end), which the
// caller releases with free(begin). begin and end are null unless the result is 0.
// Result: 0; the system's error number; 20001 when the archive is unreadable or does not hold
// exactly one item; a decoder status. Any thread.
int p7z_to_mem(const std::string& archive_path, unsigned char*& begin, unsigned char*& end);
