// Confined writing of archive entries into one destination folder.
//
// Archives arrive from the network, so every name in them is outside input. Everything the zip
// and 7z extractors put on disk goes through this class, which holds these rules:
//   - a name that is absolute, empty or has a ".." component is refused (EINVAL);
//   - a name whose component or whole length exceeds the file system's limits is refused
//     (ENAMETOOLONG), never cut;
//   - every name is case-repaired against the disk first (as every file operation of the
//     program does), so an entry lands in the folder or file that is there whatever its letter
//     case, and no second one differing only in case is made;
//   - the way to an entry's folder is walked one name at a time and a symbolic link on it is
//     followed only when it is the user's: inside the copy (the confining folder given to open),
//     a link that this program did not make and that the install set does not publish. Links
//     the set publishes and links an archive makes are never written through, wherever they
//     point (err_link_refused, the link named by refused_link()). Without a confining folder no
//     link is followed at all;
//   - a symbolic link is made only when its target stays inside the copy: an absolute target
//     must lie inside it, and a relative one may climb only the real folders that hold the link
//     (not above a link of the user, whose other side is not the copy);
//   - a file is written to a temporary name beside its final name and renamed over it only once
//     it is complete and closed, so a failed entry leaves the old file as it was;
//   - with a check given, a file or link is put in place only when its bytes have the expected
//     MD5 signature, so a copy that differs leaves the old file as it was too.
// One object serves one extraction on one thread; several objects may work at once.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>

#include "files/md5.h"
#include "files/temp_file.h"

// What an extraction must write when its caller knows the one file it expects: every file and
// link it would put in place must have the MD5 signature `sig_want` (of its bytes; of its text
// for a link). The digest is taken from the bytes as they are written, so the check reads
// nothing a second time; a copy that differs is removed under its temporary name before it
// replaces anything, and its writer returns EBADMSG.
struct extract_check {
  std::string sig_want;  // 32 lowercase hex digits
  std::string sig_got;   // out: the signature of the first copy refused ("" while none was)
  std::string placed;    // out: the name, below the destination, of the last one put in place
};

class extract_dest_class {
 public:
  extract_dest_class() = default;
  ~extract_dest_class();
  extract_dest_class(const extract_dest_class&) = delete;
  extract_dest_class& operator=(const extract_dest_class&) = delete;

  // True when the install set publishes an entry at `rel` (a path below the copy, "/" between
  // names, in the letter case found on disk): such a link is the set's, not the user's.
  typedef std::function<bool(const std::string& rel)> published_fn;

  // Opens the destination folder (the caller's, not the archive's).
  // `confine_folder`, when not empty, is the copy: a folder whose path begins the destination's
  // (EINVAL otherwise). Writes and link targets may then reach anywhere inside it rather than
  // only inside the destination, and the user's links inside it are followed, also on the way
  // from it to the destination; `published` says which paths are the set's.
  // Returns 0, err_link_refused, or the system's error number.
  int open(const std::string& dest_folder, const std::string& confine_folder = std::string(),
           published_fn published = nullptr);

  // The full path of the link that the last err_link_refused of this thread met.
  static std::string refused_link();

  // Checks every file and link made from now on against `check` (null: no check). The caller
  // keeps `check` alive while this object writes.
  void check_with(extract_check* check) { check_ = check; }

  // 0 when an archive name may be used inside the destination, else EINVAL or ENAMETOOLONG.
  static int check_name(const std::string& name);

  // Removes from `folder` the temporary files that an extraction of a process that no longer
  // runs left behind (killed before its rename): only names this class makes, only of processes
  // that are gone, never anything else. Returns how many it removed.
  static int remove_leftovers(const std::string& folder);

  // Creates the one folder `rel` (a final "/" is allowed) with bits 0755 under the umask.
  // Returns 0, EEXIST when something of that name is there, or another error number.
  int make_dir(const std::string& rel);

  // Creates (or replaces) the symbolic link `rel` with the text `target`. A target that is
  // absolute outside the destination, or that climbs above it, gives EINVAL; a checked text
  // without the expected signature gives EBADMSG, and nothing is made.
  int make_link(const std::string& rel, const std::string& target);

  // 0 when the symbolic link text `target`, stored at `rel`, stays inside the destination.
  int check_link_target(const std::string& rel, const std::string& target);

  // Writing one file: begin, any number of writes, then commit or abort.
  // begin: creates the temporary file in the folder of `rel`; 0 or an error number.
  int begin_file(const std::string& rel);
  // Writes all n bytes; 0 or the system's error number (ENOSPC on a full disk, EIO when the
  // system takes fewer bytes without saying why).
  int write(const void* data, size_t n);
  // Sets the permission bits (when mode >= 0) and both times (when mtime != (time_t)-1), closes
  // the file and renames it over `rel`. A failure removes the temporary file; the old file stays.
  // Checked bytes without the expected signature are such a failure: EBADMSG.
  // With mode kKeepOldMode the new file takes the permission bits of the regular file it
  // replaces (a link or nothing there: the bits creation gave it), as rewriting in place would.
  // `time_err` receives the result of setting the times (0 when not asked).
  static const int kKeepOldMode = -2;
  int commit(int mode, time_t mtime, int* time_err = nullptr);
  // Drops the temporary file, if any.
  void abort();

  // Puts the file `src` (a full path outside the destination) at `rel`: renamed there when it
  // can be (*moved is then true), else copied by begin_file/write/commit with its permission
  // bits. 0 or an error number; a failed copy leaves the old file as it was.
  int place_file(const std::string& src, const std::string& rel, bool* moved);

  // Removes the file (or, with a final "/", the empty folder) `rel`; a link is removed, not
  // followed. 0 or an error number.
  int remove(const std::string& rel);

 private:
  // Opens (through the cache) the folder that holds `rel`, walking to it by the link rule.
  // Stores the folder's descriptor, the last component (case-repaired) and how many real
  // folders lie between it and the copy or the user's link above it. 0 or an error number.
  int parent_of(const std::string& rel, int* dir_fd, std::string* leaf, int* depth);
  // Walks the names of `path` from the folder `from` (at `below` in the copy, `depth` real
  // folders under its anchor). Gives an own descriptor of the folder reached.
  int walk(int from, const std::string& below, const std::string& path, int depth, int* fd_out,
           int* depth_out);
  int real_path_of(int fd, std::string* out) const;
  void close_all();

  int root_fd_ = -1;
  int root_depth_ = 0;        // real folders between the copy and the destination
  std::string prefix_;        // the copy's (or destination's) path as given, ending in "/"
  std::string dest_rel_;      // the destination below the copy: "" or ending in "/"
  std::string confine_real_;  // resolved copy (or destination): absolute link targets stay in it
  bool follow_user_links_ = false;
  published_fn published_;
  // rel folder -> descriptor, real folders under its anchor
  std::unordered_map<std::string, std::pair<int, int>> dirs_;

  // True when the check allows what was digested into `md5`; records a refusal in the check.
  bool signature_passes(MD5Context* md5);

  temp_file_class file_;  // the entry being written, under its temporary name
  std::string file_leaf_, file_rel_;

  extract_check* check_ = nullptr;
  MD5Context md5_;  // digest of the file being written, while a check is set
};
