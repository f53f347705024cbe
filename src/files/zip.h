// Zip archives of the install sets: one file (or one symbolic link) per archive, plus an
// optional AppleDouble entry "__MACOSX/._<leaf>" that carries a Mac resource fork and Finder
// information. Linux files have no fork, so the packer never writes that entry and the
// extractor checks it and drops its data; the layout stays readable both ways.
#pragma once

#include <minizip/unzip.h>

#include <cstdint>
#include <functional>
#include <string>

class extract_dest_class;
struct extract_check;

// The first 24 bytes of an AppleDouble version 2 file: magic, version, 16 zero bytes.
extern const unsigned char kAppleHeader[24];
// The first 46 bytes the packer writes for a fork entry: header, two descriptors (Finder
// information at 50, 32 bytes; resource fork at 82, length written after these bytes).
extern const unsigned char kMagicCrap[46];

// Unpacks every entry of `zip_path` into `dest_folder` (which ends in "/"): folders, files with
// their permission bits and dates, symbolic links; fork entries are checked and dropped.
// `name_io` (may be null) receives the stored name of the first entry; with `rename_first`
// set it must be given, and the first file or link is written under the name it held before.
// Nothing is written outside `dest_folder`: absolute names, ".." components and links leading
// out give EINVAL; a folder reached through a link gives err_link_refused. A file is replaced only
// when its new contents were completely written. With `confine_folder` given (the copy, whose
// path begins `dest_folder`), links and writes may reach anywhere inside it instead, and the
// user's links in it are followed: those this program did not make and that `published` does not
// name (a path below the copy); see extract_dest.h. Names are case-repaired against the disk.
// With `check` given, no file or link is put in place unless its bytes have the check's
// signature (extract_dest.h): a copy that differs gives EBADMSG and leaves the old file.
// Result: 0, or the first failure: 20001 archive not readable, 20002 short entry, 20012 bad fork
// header, a negative minizip status (-105 CRC), a system error number, -1 link or date failure.
// Entries before the failure stay in place. Any thread; each call owns its handles.
int zip_to_file(const std::string& zip_path, const std::string& dest_folder,
                std::string* name_io, int rename_first,
                const std::string& confine_folder = std::string(),
                const std::function<bool(const std::string&)>& published = nullptr,
                extract_check* check = nullptr);

// Creates the archive `zip_path` (replacing any file there) holding `src_path`: a regular file
// deflated with its mode and modification time, or a symbolic link stored with its text.
// Returns 0; every failure raises the crash alert (the program ends). Any thread.
int file_to_zip(const std::string& src_path, const std::string& zip_path);

// Steps of zip_to_file for the current entry of an open archive, with `rel` the entry's place
// below the destination. Return 0 or an error number as zip_to_file does.
int unzip_resource_fork(unzFile zf, extract_dest_class& dest, const std::string& rel,
                        const unz_file_info64& info);
int unzip_symlink(unzFile zf, extract_dest_class& dest, const std::string& rel,
                  const unz_file_info64& info);
