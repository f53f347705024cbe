// The download loop of the web update.
//
// One HTTP stream per server (stream i + 3 for server i), all polled from the main thread.
// `grab_files` is one step: every stream that is free takes the next file (the retry queue
// first), deletes it, downloads and unpacks it into place, or skips it. A failed download, and
// a download whose bytes differ from the file's signature while another server may still hold
// a good copy, go to the front of the retry queue, and their server rests 30 seconds. A stream
// that has run past the last file still serves the retry queue. When every stream has run past
// the last file, the folders the deletions emptied are removed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class next_class {
 public:
  struct stream_info {
    int file = 0;            // history index in hand; the number of histories once past the end
    int wants_file = 1;      // 1 while free to take a file
    float kb_current = 0;    // packed kilobytes received of the current file (this step)
    float kb_done = 0;       // packed kilobytes of the files this stream completed
    float retry_time = 0;    // clock time before which the stream rests
    std::string status;      // last error message, translated
  };

  int next_file = 0;                 // next history index to hand out
  std::vector<stream_info> streams;  // stream i serves server i
  float reset_time = 0;              // clock time of the last reset
  float kb_in_flight = 0;            // packed kilobytes received of the downloads in progress
  float kb_downloaded = 0;           // packed kilobytes of the files completed since the reset
  float kb_installed = 0;            // installed kilobytes of the files completed since the reset
  std::deque<int> retry_files;       // history indices waiting for another try, front first
  std::map<int, std::set<int>> wrong_copies;  // history index -> servers whose copy differed

  // Deletes the temporary file of each stream that holds a file (never a file of the copy), then
  // starts the state afresh: no streams, empty queue, no wrong copies, totals 0, reset time =
  // now.
  void reset_all_streams();
};

// The download-stream state; defined with the wizard's globals.
extern next_class next;

// One step of the loop. Returns 1 when every stream has run past the last file (the emptied
// folders are then removed), else `stg.install_error` (1 after a failed extraction, after every
// server gave a copy of one file that differs from its signature, or after a download that the
// local disk could not hold: a warning alert names the disk's error, and the loop stops instead
// of trying again every 30 seconds). A stream that rests with nothing left to take has run past
// the end: the loop does not wait for its rest.
int grab_files();

// Unpacks (".zip", ".7z") or moves `src` into place at `dst`, makes files in "Contents/MacOS/"
// executable, and deletes `src`. With `sig_want` given (32 hex digits), only bytes with that MD5
// signature replace `dst` (digested as they are unpacked; a file published unpacked is checked
// before it moves): a copy that differs, or an archive without the file, leaves `dst` as it was
// (or absent) and removes everything it wrote. Returns 0 or the error number of the failure,
// after a warning alert that also sets `stg.install_error`, except that a differing copy, when
// `wrong_copy` is given, is only logged and sets *wrong_copy (the caller asks another server).
int extract_and_delete_file(std::string src, std::string dst, const std::string& sig_want = "",
                            bool* wrong_copy = nullptr);

// The links rule of the copy: a symbolic link in the copy is the user's (and so followed on the
// way to a file) unless this program made it or the install set publishes an entry at its path.
// `set_publishes_path` says the latter for a path below the copy, ignoring letter case. Any
// thread that may read `sim_info`.
bool set_publishes_path(const std::string& rel);

// The translated sentence for err_link_refused on the way to `path`: which path, which link, that
// the link leads out of the copy and is not written through, and that the update stopped.
std::string link_refused_text(const std::string& path);

// Deletes `path` (a file; a folder with a final "/"). Below the copy the way there follows the
// links rule, as unpacking does: err_link_refused when it would pass a link of the set or of an
// archive. Outside the copy it is delete_file. 0 or an error number.
int delete_copy_file(const std::string& path);

// 0 when the zip archive `zip_path` carries nothing but the one file `leaf` (and the fork entries
// a Mac packer adds for it, "__MACOSX/" and "__MACOSX/._<leaf>"); EINVAL when it names anything
// else, with that name in `*stray` when given. An archive that cannot be read gives 0: unpacking
// it reports its own error. A published archive holds its file under the file's own name, so
// any other name would write a file of the copy that the set never listed. Any thread.
int zip_holds_only(const std::string& zip_path, const std::string& leaf, std::string* stray);

// The temporary file of stream `i` for a file published with suffix `x`: the download folder +
// i + x (empty while no download folder is open).
std::string download_temp_file(int i, const std::string& x);

// ---------------------------------------------------------------- the download folder
// What the loop downloads (and what the web update fetches before it) lands in a private folder
// at the top of the copy, on the copy's own file system: a small RAM-backed /tmp never stops an
// update, and a file published unpacked is renamed into place instead of copied across file
// systems. The folder is made with mkdtemp (mode 0700); its name is ".velorn-download-", the
// process id, a backslash and six random characters: hidden, so no listing of the copy shows
// it, and holding a backslash, which the install directory's reader refuses in any path, so no
// release can publish a file there. It goes when the loop ends, when another copy is chosen and
// when the program exits; a run that was killed leaves it behind for the next run to remove.

// Opens the download folder of the copy `dest_dir_path`: nothing when it is open there already;
// else the folder of another copy is closed, the folders that killed runs left at the top of
// the copy are removed, and a new one is made. 0, or the error number of mkdtemp (a read-only
// copy gives EROFS or EACCES).
int download_folder_open();

// The open download folder, ending in "/"; empty when none is open.
const std::string& download_folder();

// Removes the open download folder with everything in it. Nothing when none is open.
void download_folder_close();

// Removes from the copy `copy` (ending in "/") the download folders of processes that no longer
// run; nothing else, never one of a running process. Returns how many it removed.
int download_folder_remove_leftovers(const std::string& copy);

// Where the wizard fetches the server list and the set's directory: the copy's download folder
// when the copy `dest_dir_path` exists (opened here), else `temp_path` (a new copy is not made
// before its install starts). Empty when the copy exists but the folder cannot be made in it;
// `*err` (when given) then holds the error number, else 0.
std::string download_fetch_folder(int* err);

// The text that says a copy cannot take downloads (error number `e`): translated, for a
// screen or an alert.
std::string download_folder_problem(int e);

// ---------------------------------------------------------------- transport
// The HTTP client as the loop sees it: `http` (net/http.h) by default; tests may put a stand-in
// here.

// Advances the request (host, path) on `stream` into `local_file`: 0 while it runs, 1 when the body
// arrived complete, 2 when it failed (the next call starts a new request). Empty counts as 2.
extern std::function<int(int stream, const std::string& host, const std::string& path,
                         const std::string& local_file)>
    engine_transport;

// Progress of the stream's current reply: false when the stream has no connection; else the
// content length (-1 when the reply gave none) and the body bytes received so far.
extern std::function<bool(int stream, int64_t* length, int64_t* received)> engine_transport_progress;

// The local file's error number when the stream's last request failed because its local file
// could not be opened or written (a full disk, a file-size limit), else 0. Empty counts as 0.
extern std::function<int(int stream)> engine_transport_local_error;

// Abandons the stream's request in flight, if any, and its local file: the next request on the
// stream starts afresh. Empty does nothing.
extern std::function<void(int stream)> engine_transport_drop;

// The clock the loop reads (seconds): the HTTP client's (net_clock_now, the program clock unless
// a test scales it) by default; tests may replace it.
extern std::function<float()> engine_clock;
