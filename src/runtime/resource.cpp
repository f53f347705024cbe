// Resource paths and UTF conversions.
#include "runtime/resource.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {
// Guards g_folder_override, which UTL_resource_set_folder writes and UTL_resource_folder reads.
std::mutex g_folder_lock;
std::string g_folder_override;

// An empty path is rejected without calling stat; stat follows symbolic links, so a link to a
// folder counts.
bool is_dir(const std::string& p) {
  struct stat st;
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string exe_folder() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length n; n <= 0 means
  // the link could not be read.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string p(buf, (size_t)n);
  const std::string::size_type slash = p.rfind('/');
  // Keeps the trailing slash: "/opt/bin/velorn" gives "/opt/bin/"; a path with no slash gives "".
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string default_folder() {
  const std::string exe = exe_folder();
  if (exe.empty()) return std::string();
  // <X>.app/Contents/MacOS/ -> <X>.app/Contents/Resources/
  static const std::string macos = "/Contents/MacOS/";
  // The size test ensures something precedes "/Contents/MacOS/", so the substr below cannot
  // underflow.
  if (exe.size() > macos.size() && exe.compare(exe.size() - macos.size(), macos.size(), macos) == 0) {
    // Example: "/A/X.app/Contents/MacOS/" loses its last 6 characters and becomes
    // "/A/X.app/Contents/Resources/".
    const std::string res = exe.substr(0, exe.size() - 6) + "Resources/";  // drop "MacOS/"
    if (is_dir(res)) return res;
  }
  const std::string beside = exe + "Velorn Installer.app/Contents/Resources/";
  if (is_dir(beside)) return beside;
  return std::string();
}
}  // namespace

bool UTL_path_is_resource(std::string& path) {
  static const char kPrefix[] = "RESOURCE:";
  // sizeof counts the terminator, so n is 9, the prefix length.
  const size_t n = sizeof kPrefix - 1;
  if (path.size() < n || path.compare(0, n, kPrefix) != 0) return false;
  path.erase(0, n);
  return true;
}

void UTL_resource_set_folder(const std::string& folder) {
  std::lock_guard<std::mutex> lk(g_folder_lock);
  g_folder_override = folder;
  // "/tmp/res" becomes "/tmp/res/", so UTL_resource_get_file can append a name directly.
  if (!g_folder_override.empty() && g_folder_override.back() != '/') g_folder_override += '/';
}

std::string UTL_resource_folder() {
  {
    std::lock_guard<std::mutex> lk(g_folder_lock);
    if (!g_folder_override.empty()) return g_folder_override;
  }
  return default_folder();
}

std::string UTL_resource_get_file(const std::string& name) {
  if (name.empty()) return std::string();
  const std::string folder = UTL_resource_folder();
  if (folder.empty()) return std::string();
  const std::string path = folder + name;
  struct stat st;
  // Any existing entry passes, a folder with that name included.
  if (::stat(path.c_str(), &st) != 0) return std::string();
  return path;
}

void string_utf_8_to_16(const std::string& in, std::u16string& out) {
  out.clear();
  const unsigned char* s = reinterpret_cast<const unsigned char*>(in.data());
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    unsigned long cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      cp = 0;  // 0xF8..0xFF, or a continuation byte where a character should start
      extra = 0;
    }
    // True when the last byte the lead asks for would lie at or past the end: "E2 82" at the end
    // has i 0, extra 2 and n 2.
    const bool cut_short = i + (size_t)extra >= n;
    // Continuation bytes are taken without testing their form; one that is not really a
    // continuation byte is read again below as a character of its own.
    if (!cut_short)
      for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    size_t next = i + 1;
    while (next < n && (s[next] & 0xC0) == 0x80) ++next;
    i = next;
    if (cut_short) {
      out.push_back(u'\uFFFD');  // the sequence runs past the end of the input
      continue;
    }
    if (cp <= 0xFFFF) {
      out.push_back((char16_t)cp);
    } else {
      // Example: U+1F600 gives v 0xF600, high unit 0xD800 + 0x3D = 0xD83D and low unit 0xDC00 +
      // 0x200 = 0xDE00.
      const unsigned long v = cp - 0x10000;
      out.push_back((char16_t)(0xD800 + ((v >> 10) & 0x3FF)));
      out.push_back((char16_t)(0xDC00 + (v & 0x3FF)));
    }
  }
}

void string_utf_16_to_8(const std::u16string& in, std::string& out) {
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned long cp = in[i];
    // The unit after a high surrogate is taken as its partner, using only its low 10 bits; D83D
    // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n) {
      const unsigned long lo = in[++i];
      cp = 0x10000 + ((cp - 0xD800) << 10) + (lo & 0x3FF);
    }
    // The byte count follows the range: below 0x80 one, below 0x800 two, up to 0xFFFF three (lone
    // surrogates included), else four; 0xE9 gives C3 A9.
    if (cp < 0x80) {
      out += (char)cp;
    } else if (cp < 0x800) {
      out += (char)(0xC0 | (cp >> 6));
      out += (char)(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
      out += (char)(0xE0 | (cp >> 12));
      out += (char)(0x80 | ((cp >> 6) & 0x3F));
      out += (char)(0x80 | (cp & 0x3F));
    } else {
      out += (char)(0xF0 | (cp >> 18));
      out += (char)(0x80 | ((cp >> 12) & 0x3F));
      out += (char)(0x80 | ((cp >> 6) & 0x3F));
      out += (char)(0x80 | (cp & 0x3F));
    }
  }
}
