// Writing a file through a temporary beside it: the target changes only by a complete rename,
// and every way that fails leaves the old file and no temporary.
#include "files/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "files_fixture.h"
#include "support/file_size_limit.h"

namespace {

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> out;
  DIR* d = opendir(folder.c_str());
  if (!d) return out;
  while (struct dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
  closedir(d);
  return out;
}

bool put(int fd, const std::string& bytes) {
  return ::write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size();
}

}  // namespace

// Written through the descriptor or the stream, under a name of the given shape in the target's
// folder (by path or by the folder's descriptor), with the mode asked for.
TEST(TempFile, CommitPutsTheBytesInPlaceWithTheMode) {
  TempDir t;
  const int dir = ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  const mode_t mask = ::umask(022);
  struct Case {
    const char* what;
    int dir_fd;
    std::string prefix, suffix, target;  // target relative to dir_fd
    mode_t mode;
    bool stream;
    mode_t want_mode;
  } cases[] = {
      {"path, descriptor", AT_FDCWD, t / "a.png.tmp", "", t / "a.png", 0666, false, 0644},
      {"path, stream", AT_FDCWD, t / ".b.velorn-", "", t / "b", 0600, true, 0600},
      {"folder, descriptor", dir, ".velorn-", ".tmp", "c", 0666, false, 0644},
  };
  for (const Case& c : cases) {
    write_bytes(t / "old", "old");
    temp_file_class f;
    ASSERT_EQ(f.create(c.dir_fd, c.prefix, c.suffix, c.mode), 0) << c.what;
    // The name: prefix, process number, "-", a count, suffix.
    const std::string head = c.prefix + std::to_string(getpid()) + "-";
    ASSERT_EQ(f.name().compare(0, head.size(), head), 0) << c.what << ": " << f.name();
    const std::string count = f.name().substr(head.size(), f.name().size() - head.size() -
                                                               c.suffix.size());
    EXPECT_EQ(count.find_first_not_of("0123456789"), std::string::npos) << c.what;
    EXPECT_EQ(f.name().substr(f.name().size() - c.suffix.size()), c.suffix) << c.what;
    if (c.stream) {
      FILE* s = f.stream();
      ASSERT_NE(s, nullptr) << c.what;
      EXPECT_GE(std::fputs("new bytes", s), 0) << c.what;
    } else {
      ASSERT_TRUE(put(f.fd(), "new bytes")) << c.what;
    }
    EXPECT_EQ(f.commit(c.target), 0) << c.what;
    EXPECT_EQ(f.fd(), -1) << c.what;
    EXPECT_EQ(f.name(), "") << c.what;
    const std::string at = c.dir_fd == AT_FDCWD ? c.target : t / c.target;
    EXPECT_EQ(read_text_file(at), "new bytes") << c.what;
    EXPECT_EQ(mode_of(at), c.want_mode) << c.what;
    EXPECT_EQ(unlink(at.c_str()), 0) << c.what;
    EXPECT_EQ(names_in(t.path), std::set<std::string>{"old"}) << c.what;  // no temporary left
  }
  ::umask(mask);
  ::close(dir);
}

// Every way a write ends short of the rename leaves the old target as it was and removes the
// temporary; the error says what failed.
TEST(TempFile, FailuresKeepTheOldFileAndLeaveNoTemporary) {
  TempDir t;
  struct Case {
    const char* what;
    std::function<int(temp_file_class&, const std::string& target)> finish;  // 0 or an errno
    int want;
  } cases[] = {
      {"abort", [](temp_file_class& f, const std::string&) { f.abort(); return 0; }, 0},
      {"dropped", [](temp_file_class&, const std::string&) { return 0; }, 0},
      {"rename onto a folder",
       [&](temp_file_class& f, const std::string&) {
         make_dir(t / "folder");
         write_bytes(t / "folder/inside", "x");
         const int err = f.commit(t / "folder");
         run_command("rm -rf '" + t / "folder" + "'");
         return err;
       },
       EISDIR},
      // Standing in for a full disk: the stream's buffered bytes fail at the flush.
      {"stream past the size limit",
       [](temp_file_class& f, const std::string& target) {
         return exit_status_under_file_size_limit(1024, [&] {
           FILE* s = f.stream();
           if (!s) return 1;
           std::fputs(std::string(2000, 's').c_str(), s);  // fits the buffer
           return f.commit(target);
         });
       },
       EFBIG},
  };
  for (const Case& c : cases) {
    write_bytes(t / "target", "old contents");
    {
      temp_file_class f;
      ASSERT_EQ(f.create(AT_FDCWD, t / "target.tmp", "", 0666), 0) << c.what;
      ASSERT_TRUE(put(f.fd(), "new")) << c.what;
      EXPECT_EQ(c.finish(f, t / "target"), c.want) << c.what;
    }
    EXPECT_EQ(read_text_file(t / "target"), "old contents") << c.what;
    EXPECT_EQ(names_in(t.path), std::set<std::string>{"target"}) << c.what;
  }
  temp_file_class none;
  EXPECT_EQ(none.commit(t / "target"), EBADF);
  EXPECT_EQ(none.create(AT_FDCWD, t / "no-folder/x.tmp", "", 0666), ENOENT);
  EXPECT_EQ(none.fd(), -1);
}

// Names somebody else holds are passed over; a temporary is never opened through a link.
TEST(TempFile, TakenNamesArePassedOver) {
  TempDir t;
  const std::string prefix = t / ".velorn-", suffix = ".tmp";
  const std::string seen = temp_file_name(prefix, suffix);
  const std::string head = prefix + std::to_string(getpid()) + "-";
  const unsigned long n = std::strtoul(seen.c_str() + head.size(), nullptr, 10);
  // The next two names: a file and a link to a file outside.
  const std::string next1 = head + std::to_string(n + 1) + suffix;
  const std::string next2 = head + std::to_string(n + 2) + suffix;
  write_bytes(next1, "someone else's");
  write_bytes(t / "outside", "outside");
  ASSERT_EQ(symlink((t / "outside").c_str(), next2.c_str()), 0);
  temp_file_class f;
  ASSERT_EQ(f.create(AT_FDCWD, prefix, suffix, 0666, O_NOFOLLOW), 0);
  EXPECT_EQ(f.name(), head + std::to_string(n + 3) + suffix);
  ASSERT_TRUE(put(f.fd(), "mine"));
  EXPECT_EQ(f.commit(t / "target"), 0);
  EXPECT_EQ(read_text_file(next1), "someone else's");
  EXPECT_EQ(read_text_file(t / "outside"), "outside");
  EXPECT_EQ(read_text_file(t / "target"), "mine");
}
