// The download loop: one polled HTTP stream per server, fed with the files of the install set in
// order, failed files first; each arrived file is checked as it is unpacked, and only a good
// copy is put in place.
//
// A step is bounded by the number of servers: no stream waits for data. Unpacking runs inside the
// step on the main thread, so one large archive delays that frame.
#include "engine/download.h"

#include <minizip/unzip.h>

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/stg.h"
#include "files/extract_dest.h"
#include "files/file_errors.h"
#include "files/file_ops.h"
#include "files/md5.h"
#include "files/p7z.h"
#include "files/paths.h"
#include "files/translate.h"
#include "files/zip.h"
#include "net/http.h"
#include "net/net_clock.h"
#include "files/translate.h"
#include "platform/os_folders.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/xtim.h"

// By default the loop downloads with the program's HTTP client.
std::function<int(int stream, const std::string& host, const std::string& path,
                  const std::string& local_file)>
    engine_transport = [](int stream, const std::string& host, const std::string& path,
                          const std::string& local_file) {
      return http.net_check(stream, host, path, local_file);
    };
std::function<bool(int stream, int64_t* length, int64_t* received)> engine_transport_progress =
    [](int stream, int64_t* length, int64_t* received) {
      http.make_stream_if_needed(stream);
      const down_class* c = http.streams[stream].get();
      if (!c) return false;
      *length = c->expected_len;
      *received = c->received;
      return true;
    };
std::function<int(int stream)> engine_transport_local_error = [](int stream) {
  return http.local_file_error(stream);
};
std::function<void(int stream)> engine_transport_drop = [](int stream) {
  if (stream >= 0 && stream < int(http.streams.size())) http.streams[stream].reset();
};
// The HTTP client's clock: the program clock, run faster only when a test asks for it.
std::function<float()> engine_clock = [] { return net_clock_now(); };

namespace {

enum { first_download_stream = 3 };
const float retry_rest_seconds = 30.0f;

bool ends_with(const std::string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// Received share of the stream's current reply: 0 without a connection, -0.01 while the reply
// gave no length. 64-bit arithmetic: a reply may exceed 21 MB, where bytes x 100 overflows int.
float stream_fraction(int stream) {
  int64_t length = -1, received = 0;
  if (!engine_transport_progress || !engine_transport_progress(stream, &length, &received))
    return 0.0f;
  if (length == -1) return -0.01f;
  if (length <= 0) return 0.0f;
  return float(received * 100 / length) * 0.01f;
}

// The copy that holds `dst` (dest_dir_path), or "" for a path outside it.
std::string copy_of(const std::string& dst) {
  return !dest_dir_path.empty() && dst.compare(0, dest_dir_path.size(), dest_dir_path) == 0
             ? dest_dir_path
             : std::string();
}

// Puts the downloaded file at `dst`. The source is deleted right after, so on one file system a
// rename gives the very result of copying (a new file at dst with the source's bytes and
// permissions, put there by a rename) without writing every byte a second time; for a large file
// that second write cost as much as the download. The download folder sits at the top of the
// copy, so the rename mostly stays on one file system; what a rename cannot do (a folder in the
// way, a folder the user moved to another disk behind a link) is done by copying. Inside the copy
// the way to `dst` follows the links rule that unpacking follows (set_publishes_path), and a copy
// replaces the old file only once complete. *moved tells whether the source is gone already.
int move_into_place(const std::string& src, const std::string& dst, bool* moved) {
  std::string from = src, to = dst;
  set_path_to_full(from);
  const std::string copy = copy_of(dst);
  if (!copy.empty()) {
    extract_dest_class place;
    int e = place.open(copy, copy, set_publishes_path);
    if (e == 0) e = place.place_file(from, dst.substr(copy.size()), moved);
    return e;
  }
  set_path_to_full(to);
  *moved = std::rename(from.c_str(), to.c_str()) == 0;
  return *moved ? 0 : copy_file(src, dst);
}

// A download that failed because our own disk refused its bytes (full, or a file-size limit):
// the server did its part, and trying again in 30 seconds would only fill the disk again, for
// ever. So it ends the loop the way a failed extraction does: a warning alert naming the disk's
// error, `install_error` set (the finish screen reports the problem), and the part that was
// written removed to give its space back (another stream failing the same way in the same step
// is only logged). The copy's files are untouched: downloads go to the download folder. Returns
// false when the failure was not the local file's.
bool local_download_failed(int stream, const std::string& temp, const std::string& dest) {
  const int e = engine_transport_local_error ? engine_transport_local_error(stream) : 0;
  if (e == 0) return false;
  delete_file(temp);
  // Logged before the alert, which waits for the user.
  xer << "Download failed: " << temp << " for " << dest << " could not be written ("
      << error_str(e) << ").\n";
  xer.flush();
  // Several streams may meet the full disk in one step; one alert says it.
  if (stg.install_error) return true;
  stg.install_error = 1;
  RUVIDI_alert(0, UTL_translate_string("The installer cannot save a downloaded file."),
               UTL_translate_string("Error: ") + error_str(e),
               UTL_translate_string("Downloaded File: ") + temp,
               UTL_translate_string("Destination: ") + dest, t_warning, __FILE__, __LINE__);
  return true;
}

// A transfer that brought nothing usable from server i: the file goes to the front of the retry
// queue, where the first free stream takes it, and the server rests before it takes another.
void rest_after_failure(next_class::stream_info& s, int h, float now) {
  next.retry_files.push_front(h);
  s.wants_file = 1;
  s.retry_time = now + retry_rest_seconds;
  s.status = UTL_translate_string("Server is not responding normally.");
}

// Whether a server other than i may still give a good copy of file h: none has given a wrong
// one yet.
bool another_server_may_have(int h, int i) {
  const auto w = next.wrong_copies.find(h);
  size_t wrong_elsewhere = 0;
  if (w != next.wrong_copies.end())
    for (int j : w->second)
      if (j != i && j < int(servers.size())) ++wrong_elsewhere;
  return wrong_elsewhere + 1 < servers.size();
}

}  // namespace

bool set_publishes_path(const std::string& rel) {
  // Links are rare on the way to a file, so a plain scan is cheap, and nothing can go stale.
  for (const file_history_struct& h : sim_info)
    for (const file_version_struct& v : h)
      if (v.path.size() == rel.size() && strncasecmp(v.path.c_str(), rel.c_str(), rel.size()) == 0)
        return true;
  return false;
}

std::string link_refused_text(const std::string& path) {
  return UTL_string_sub(UTL_translate_string("%1:path% leads out of the copy through the link "
                                             "%2:link%, which the update does not write "
                                             "through. The update stopped."),
                        path, extract_dest_class::refused_link());
}

int delete_copy_file(const std::string& path) {
  const std::string copy = copy_of(path);
  if (copy.empty()) return delete_file(path);
  extract_dest_class place;
  int e = place.open(copy, copy, set_publishes_path);
  if (e == 0) e = place.remove(path.substr(copy.size()));
  return e;
}

int zip_holds_only(const std::string& zip_path, const std::string& leaf, std::string* stray) {
  unzFile zf = unzOpen64(zip_path.c_str());
  if (!zf) return 0;
  int result = 0;
  std::vector<char> name(4096);
  for (int err = unzGoToFirstFile(zf); err == UNZ_OK; err = unzGoToNextFile(zf)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zf, &info, name.data(), (uLong)name.size(), nullptr, 0, nullptr,
                                0) != UNZ_OK)
      break;
    const std::string entry(name.data(), std::min<size_t>(info.size_filename, name.size()));
    if (entry == leaf || entry == "__MACOSX/" || entry == "__MACOSX/._" + leaf) continue;
    if (stray) *stray = entry;
    result = EINVAL;
    break;
  }
  unzClose(zf);
  return result;
}

std::string download_temp_file(int i, const std::string& x) {
  const std::string& folder = download_folder();
  return folder.empty() ? std::string() : folder + std::to_string(i) + x;
}

// ---------------------------------------------------------------- the download folder

namespace {

const char kFolderPrefix[] = ".velorn-download-";
const char kCannotWrite[] =
    "The installer cannot write into this copy of Velorn, so it cannot download anything into it.";

std::string g_folder;       // the open download folder, ending in "/"
std::string g_folder_copy;  // the copy that holds it
int g_last_open_error = 0;  // logged once, not on every frame that asks again

void close_at_exit() { download_folder_close(); }

// The process id in the name of a download folder; 0 for any other name.
long folder_owner(const char* name) {
  const size_t n = sizeof kFolderPrefix - 1;
  if (std::strncmp(name, kFolderPrefix, n) != 0) return 0;
  const char* p = name + n;
  const char* digits = p;
  long pid = 0;
  while (*p >= '0' && *p <= '9' && pid < 100000000) pid = pid * 10 + (*p++ - '0');
  if (p == digits || *p != '\\' || std::strlen(p + 1) != 6) return 0;
  return pid;
}

}  // namespace

int download_folder_remove_leftovers(const std::string& copy) {
  DIR* d = ::opendir(copy.c_str());
  if (!d) return 0;
  std::vector<std::string> gone;
  const long self = (long)getpid();
  while (dirent* e = ::readdir(d)) {
    const long pid = folder_owner(e->d_name);
    // A folder of this process, or of one that still runs, may be in use right now.
    if (pid == 0 || pid == self || ::kill((pid_t)pid, 0) == 0 || errno == EPERM) continue;
    gone.push_back(e->d_name);
  }
  ::closedir(d);
  int removed = 0;
  for (const std::string& name : gone) {
    struct stat st;
    const std::string path = copy + name;
    // Only a real folder: a link of that name is not followed into somewhere else.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (platform_remove_tree(path) == 0) ++removed;
  }
  return removed;
}

int download_folder_open() {
  if (!g_folder.empty() && g_folder_copy == dest_dir_path) return 0;
  download_folder_close();
  if (dest_dir_path.empty()) return ENOENT;
  const int swept = download_folder_remove_leftovers(dest_dir_path);
  if (swept) xer << "Removed " << swept << " download folder(s) of an earlier run.\n";
  const std::string templ =
      dest_dir_path + kFolderPrefix + std::to_string((long)getpid()) + "\\XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {  // mkdtemp makes it 0700
    const int e = errno;
    if (e != g_last_open_error)
      xer << "Cannot make the download folder in " << dest_dir_path << " (" << error_str(e)
          << ").\n";
    g_last_open_error = e;
    return e;
  }
  g_last_open_error = 0;
  g_folder = std::string(buf.data()) + "/";
  g_folder_copy = dest_dir_path;
  static const bool hooked = std::atexit(close_at_exit) == 0;
  (void)hooked;
  return 0;
}

const std::string& download_folder() { return g_folder; }

void download_folder_close() {
  if (g_folder.empty()) return;
  platform_remove_tree(g_folder.substr(0, g_folder.size() - 1));
  g_folder.clear();
  g_folder_copy.clear();
}

std::string download_fetch_folder(int* err) {
  if (err) *err = 0;
  if (dest_dir_path.empty() || !dir_exists(dest_dir_path)) return temp_path;
  const int e = download_folder_open();
  if (e != 0) {
    if (err) *err = e;
    return std::string();
  }
  return g_folder;
}

std::string download_folder_problem(int e) {
  return UTL_translate_string(kCannotWrite) + "\n\n" + UTL_translate_string("Error: ") +
         error_str(e) + "\n" + UTL_translate_string("Install Location: ") + dest_dir_path;
}

void next_class::reset_all_streams() {
  // A transfer still in flight is abandoned with its stream: the client would otherwise go on
  // with it when the stream is next asked for a file (after Go Back and Continue, say), and
  // hand in the old file's bytes under the new file's name.
  if (engine_transport_drop)
    for (int i = 0; i < int(streams.size()); ++i) engine_transport_drop(i + first_download_stream);
  // Only the streams' own temporary files go: the copy itself is never touched here.
  const int n = int(sim_info.size());
  if (!download_folder().empty())
    for (int i = 0; i < int(streams.size()); ++i)
      if (streams[i].file < n) delete_file(download_temp_file(i, suffix_for_file(streams[i].file)));
  next_file = 0;
  retry_files.clear();
  wrong_copies.clear();
  streams.clear();
  reset_time = engine_clock();
  kb_in_flight = 0;
  kb_downloaded = 0;
  kb_installed = 0;
}

int extract_and_delete_file(std::string src, std::string dst, const std::string& sig_want,
                            bool* wrong_copy) {
  if (wrong_copy) *wrong_copy = false;
  std::string folder;
  get_path_with_path(folder, dst);
  const std::string leaf = dst.substr(folder.size());
  // The archive lands in the file's own folder, but a link it carries may point anywhere inside
  // the copy (a library shared between folders), so the copy is what confines it; the user's
  // links in the copy are followed on the way.
  const std::string confine = copy_of(dst);
  // What was unpacked must be what the set published: the bytes are checked before they
  // replace the old file, which a mirror's wrong copy must never cost the user.
  extract_check check;
  check.sig_want = sig_want;
  extract_check* const checking = sig_want.size() == 32 ? &check : nullptr;
  int e;
  bool moved = false;
  if (ends_with(src, ".7z"))
    e = p7z_to_file(src, folder, nullptr, 0, confine, set_publishes_path, checking);
  else if (ends_with(src, ".zip")) {
    std::string stray;
    e = zip_holds_only(src, leaf, &stray);
    if (e != 0)
      xer << "The archive for " << dst << " also holds \"" << stray << "\"; nothing unpacked.\n";
    else
      e = zip_to_file(src, folder, nullptr, 0, confine, set_publishes_path, checking);
  } else {
    // Published unpacked: checked where it landed, before the move.
    if (checking) {
      std::string got = sig_none;
      calc_file_md5(src, got);
      if (got != sig_want) check.sig_got = got;
      else check.placed = leaf;
    }
    e = check.sig_got.empty() ? move_into_place(src, dst, &moved) : EBADMSG;
  }

  // A refused copy, or an archive that put nothing in place under the file's name, leaves the
  // old file: either way this source holds no good copy of it.
  const bool wrong =
      checking && (!check.sig_got.empty() || (e == 0 && check.placed != leaf));
  std::string why = e == err_link_refused ? link_refused_text(dst) : error_str(e);
  if (wrong) {
    e = EIO;
    why = UTL_translate_string("The installed file does not match its published checksum.");
    xer << "EXTRACTED file " << dst << " has signature "
        << (check.sig_got.empty() ? std::string(sig_none) : check.sig_got) << ", wanted "
        << sig_want << "; the file in place was left as it was.\n";
  }
  if (e != 0 && !(wrong && wrong_copy)) {
    // Logged before the alert, which waits for the user: the log tells what stopped the update
    // even while the alert is still up.
    xer << "Unpacking failed: " << src << " into " << dst << " (" << why << ").\n";
    xer.flush();
    stg.install_error = 1;
    RUVIDI_alert(0, UTL_translate_string("The installer cannot extract a file."), UTL_translate_string("Error: ") + why,
                 UTL_translate_string("Compressed File: ") + src, UTL_translate_string("Destination: ") + dst, t_warning,
                 __FILE__, __LINE__);
  }
  if (wrong && wrong_copy) *wrong_copy = true;
  int x = 0;
  // A refused copy changes nothing of the copy, its old file's bits included.
  if (!wrong && dst.find("Contents/MacOS/") != std::string::npos) x = make_file_executable(dst);
  if (stg.log_actions) {
    xer << "EXPANDING file " << dst << ", with result=" << e << ".\n";
    xer << "CHMODING  file " << dst << ", with result=" << x << ".\n";
  }
  if (!moved) delete_file(src);  // a moved source has no name left to delete
  return e;
}

int grab_files() {
  const int n = int(sim_info.size());
  // Nothing is downloaded into a copy that cannot take the download folder (a read-only one):
  // the loop stops before its first request and says why.
  if (const int e = download_folder_open()) {
    if (!stg.install_error) {
      stg.install_error = 1;
      RUVIDI_alert(0, UTL_translate_string(kCannotWrite),
                   UTL_translate_string("Error: ") + error_str(e),
                   UTL_translate_string("Install Location: ") + dest_dir_path, "", t_warning,
                   __FILE__, __LINE__);
    }
    return 1;
  }
  const float now = engine_clock();
  next.kb_in_flight = 0;
  for (next_class::stream_info& s : next.streams) s.kb_current = 0;

  for (int i = 0; i < int(servers.size()); ++i) {
    if (i < int(next.streams.size()) && now < next.streams[i].retry_time) {
      // Resting. With nothing left to hand out, the rest would only hold up the end of the
      // update: the stream has run past the end, and still serves any file that fails later.
      next_class::stream_info& r = next.streams[i];
      if (r.wants_file && next.retry_files.empty() && next.next_file >= n) {
        r.file = n;
        r.wants_file = 0;
      }
      continue;
    }
    if (i >= int(next.streams.size())) {
      next_class::stream_info fresh;
      fresh.retry_time = now;
      next.streams.resize(i + 1, fresh);
    }
    next_class::stream_info& s = next.streams[i];
    // A stream past the end takes no new file, but a file that failed elsewhere is still its to
    // take: otherwise the file would wait for its failing server alone.
    if (s.wants_file || (s.file >= n && !next.retry_files.empty())) {
      if (!next.retry_files.empty()) {
        s.file = next.retry_files.front();
        next.retry_files.pop_front();
      } else {
        s.file = next.next_file;
        next.next_file = std::min(next.next_file + 1, n);
      }
      s.wants_file = 0;
    }
    if (s.file >= n) continue;  // this stream has run past the end

    const int h = s.file;
    file_version_struct& v = sim_info[h].back();
    const std::string x = suffix_for_file(h);
    const std::string request = servers[i].folder + v.path + x;
    const std::string temp = download_temp_file(i, x);
    const std::string dest = dest_dir_path + v.path;
    crnt_file_name = request.substr(request.rfind('/') + 1);
    if (path_has_no_file(v.path))
      RUVIDI_alert(0, "I am working through the list and found a path that has no file!",
                   "This is impossible to download or delete!", "It is:", v.path, t_fatal,
                   __FILE__, __LINE__);

    bool finished = false;
    if (!install_path_is_safe(v.path, 0)) {
      // The reader refuses such paths; a model built elsewhere must not reach outside the copy.
      xer << "grab_files: skipping a path outside the copy: " << v.path << "\n";
      finished = true;
    } else if (v.delete_it) {
      stg.file_action = 0;
      const int e = delete_copy_file(dest);
      if (stg.log_actions)
        xer << "now we want to nuke a file: DELETING  file " << dest << ", with result=" << e
            << ".\n";
      note_deleted_folders(dest, deleted_files);
      if (e == err_link_refused) {
        // Nothing below a link of the set is the copy's to delete; the update stops as for a
        // file that cannot be put in place.
        const std::string why = link_refused_text(dest);
        xer << "Deleting refused: " << dest << " (" << why << ").\n";
        xer.flush();
        stg.install_error = 1;
        RUVIDI_alert(0, UTL_translate_string("Could not delete a file that I no longer want to have!"),
                     UTL_translate_string("Error: ") + why, dest, "", t_warning, __FILE__, __LINE__);
      } else if (show_del_err(e))
        RUVIDI_alert(0, UTL_translate_string("Could not delete a file that I no longer want to have!"),
                     error_str(e), dest, "", t_fatal, __FILE__, __LINE__);
      finished = true;
    } else if (v.transfer) {
      stg.file_action = 1;
      const int stream = i + first_download_stream;
      const int r = engine_transport ? engine_transport(stream, servers[i].host, request, temp) : 2;
      if (r == 0) {
        const float f = stream_fraction(stream);
        stg.file_fraction = f;
        next.kb_in_flight += f * v.zip_kb;
        s.kb_current += f * v.zip_kb;
      } else if (r == 2 && local_download_failed(stream, temp, dest)) {
        finished = true;
      } else if (r == 2) {
        rest_after_failure(s, h, now);
      } else if (r == 1) {
        // A copy that differs from the signature is this server's failure while another
        // server may still hold a good one; the last server's is reported.
        bool wrong = false;
        const int e = extract_and_delete_file(temp, dest, v.sig_want,
                                              another_server_may_have(h, i) ? &wrong : nullptr);
        if (wrong) {
          next.wrong_copies[h].insert(i);
          xer << "The copy of " << v.path << " from " << servers[i].host
              << " does not match its published checksum; another server will be asked.\n";
          rest_after_failure(s, h, now);
        } else {
          next.kb_downloaded += v.zip_kb;
          s.kb_done += v.zip_kb;
          if (e == 0) {
            v.have_it = 1;
            next.kb_installed += v.raw_kb;
          }
          finished = true;
        }
      }
    } else {
      stg.file_action = v.have_it ? 2 : 3;
      finished = true;
    }
    if (finished) s.wants_file = 1;
  }

  for (const next_class::stream_info& s : next.streams)
    if (s.file < n) {
      if (stg.install_error) download_folder_close();
      return stg.install_error;
    }
  remove_emptied_folders(deleted_files);
  download_folder_close();
  return 1;
}
