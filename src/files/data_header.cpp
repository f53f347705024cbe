// Writing the standard header of data files.
#include <cctype>
#include <cstdint>

#include "files/file_ops.h"
#include "files/paths.h"
#include "files/xmap.h"
#include "runtime/alert.h"

int ouf_open(std::ofstream* stream, std::string path, int kind, int version, std::string note) {
  const char* const kSource = "GVutils/Files/FILE_ops";
  // Any kind other than binary or text raises a crash alert naming the path.
  if (kind != xmap_kind_binary && kind != xmap_kind_text)
    RUVIDI_alert(0, "Bad ouf_open type!", path, "", "", t_crash, kSource, 1108);
  std::string full = path;
  set_path_to_full(full);
  // The last three characters of the full path are lowercased: "Data.TXT" becomes "Data.txt".
  // Paths of three characters or fewer are left as they are.
  if (full.size() > 3)
    for (size_t i = full.size() - 3; i < full.size(); ++i)
      full[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(full[i])));

  // There are at most two tries, and the second one comes after making the file's folder.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The stream is cleared before and after closing, so a failure state from earlier use cannot
    // spoil the is_open/good test below.
    stream->clear();
    if (stream->is_open()) stream->close();
    stream->clear();
    if (kind == xmap_kind_binary) {
      stream->open(full, std::ios::out | std::ios::binary | std::ios::trunc);
      const uint32_t v = static_cast<uint32_t>(version);
      // The binary header is 'i' followed by the version in four bytes, low byte first. Version
      // 258 gives 'i', 2, 1, 0, 0.
      const char bytes[5] = {'i', static_cast<char>(v), static_cast<char>(v >> 8),
                             static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
      if (stream->is_open()) stream->write(bytes, 5);
    } else {
      stream->open(full, std::ios::out | std::ios::trunc);
      if (stream->is_open()) {
        stream->setf(std::ios::fixed, std::ios::floatfield);
        *stream << "I\n" << version << " version";
        if (note != "no-copyright-string") *stream << note;
        *stream << "\n";
      }
    }
    if (stream->is_open() && stream->good()) return 1;
    if (attempt == 0) {
      // Make the one folder that should hold the file, then try again.
      std::string p = path;
      // The folder comes from the caller's path, not the lowercased full one: "a/b/c.dat" makes
      // "a/b/". Only that last folder is made, and a path with no "/" makes nothing.
      if (!p.empty() && p.back() == '/') p.pop_back();
      size_t slash = p.rfind('/');
      if (slash != std::string::npos) make_folder(p.substr(0, slash + 1));
    }
  }
  if (stream->is_open()) stream->close();
  // The fail bit stays set after close, so callers that test the stream also see the failure.
  stream->setstate(std::ios::failbit);
  RUVIDI_alert(0,
               "I could not save the file! Could the directory that the file sits in be missing? "
               "Or flagged as READ-ONLY by the operating system? (Windows machines typically do "
               "this).",
               full, "Could the file be flagged as read-only? This happens in Windows if you copy "
                     "it from a CD!",
               "Try putting this app in the background and then flag the file as NOT read-only, "
               "or creating the folder listed in the path above.",
               t_warning, kSource, 1160);
  return 0;
}
