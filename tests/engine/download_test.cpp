// The download loop with a scripted transport and an injected clock.
#include <dirent.h>
#include <minizip/zip.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/download.h"
#include "engine/folders.h"
#include "engine/sizes.h"
#include "engine_fixture.h"
#include "support/file_checks.h"
#include "files/folder_list.h"
#include "files/md5.h"
#include "files/zip.h"
#include "runtime/globals.h"
#include "support/log_capture.h"
#include "support/scripted_transport.h"

namespace {

// The entries at the top of `folder` whose names begin with ".velorn-download-".
std::vector<std::string> download_folders_in(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind(".velorn-download-", 0) == 0) out.push_back(e->d_name);
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string md5_of_text(const std::string& folder, const std::string& text) {
  std::string p = folder + "md5-probe";
  write_text_file(p, text);
  std::string s;
  calc_file_md5(p, s);
  std::remove(p.c_str());
  return s;
}

// Writes a zip archive with the given entries (name, bytes) as any packer could.
void write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  for (const auto& e : entries) {
    zip_fileinfo fi = {};
    fi.external_fa = 0100644u << 16;
    ASSERT_EQ(zipOpenNewFileInZip64(z, e.first.c_str(), &fi, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, 6, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(z, e.second.data(), (unsigned)e.second.size()), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
  }
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

}  // namespace

class DownloadTest : public EngineTest {
 protected:
  ScriptedTransport net;
  decltype(engine_clock) saved_clock = engine_clock;
  float now = 100.0f;
  LogCapture log_;

  void SetUp() override {
    EngineTest::SetUp();
    sim_info.reserve(64);
    net.root = dir + "www";
    net.install();
    engine_clock = [this] { return now; };
    run_command("mkdir -p '" + dest_dir_path + "' '" + temp_path + "' '" + net.root + "'");
    servers.clear();
    stg.file_action = 3;
  }
  void TearDown() override {
    net.uninstall();
    engine_clock = saved_clock;
    servers.clear();
    next = next_class();
    EngineTest::TearDown();
  }

  void add_server(const std::string& host) {
    servers.push_back({host, "/sets/v2/", host});
    run_command("mkdir -p '" + net.root + "/" + host + "/sets/v2'");
  }
  // Publishes `text` as the file `path` of the set on `host`: zipped unless under
  // "Global Scenery". Returns the history's current version with transfer set.
  file_version_struct& publish(const std::string& host, const std::string& path,
                               const std::string& text) {
    std::string staging = dir + "staging/" + path;
    run_command("mkdir -p \"$(dirname '" + staging + "')\"");
    write_text_file(staging, text);
    std::string served = net.root + "/" + host + "/sets/v2/" + path;
    run_command("mkdir -p \"$(dirname '" + served + "')\"");
    if (path.find("Global Scenery") != std::string::npos)
      run_command("cp '" + staging + "' '" + served + "'");
    else
      EXPECT_EQ(file_to_zip(staging, served + ".zip"), 0);
    return add_version(path, text, 1);
  }
  file_version_struct& add_version(const std::string& path, const std::string& text, int transfer) {
    file_version_struct v;
    v.path = path;
    v.sig_want = md5_of_text(dir, text);
    v.zip_kb = 10;
    v.raw_kb = 20;
    v.transfer = transfer;
    sim_info.push_back({v});
    return sim_info.back().back();
  }
  // Runs steps until grab_files returns nonzero; returns the number of steps.
  int run_loop(int limit = 1000) {
    for (int step = 1; step <= limit; ++step)
      if (grab_files()) return step;
    return -1;
  }
  std::string log() { return log_.text(); }
};

TEST_F(DownloadTest, NoServersFinishesAtOnce) {
  add_version("a", "a", 1);
  add_version("b", "b", 0).delete_it = 1;
  write_text_file(dest_dir_path + "b", "b");
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 1);
  EXPECT_TRUE(net.calls.empty());
  EXPECT_TRUE(path_exists(dest_dir_path + "b"));
}

TEST_F(DownloadTest, StreamsTakeFilesInOrderAndRunPastTheEnd) {
  for (const char* h : {"s0", "s1", "s2"}) add_server(h);
  for (int i = 0; i < 10; ++i) add_version("f" + std::to_string(i), "x", 0).have_it = i % 2;
  next.reset_all_streams();
  for (int step = 1; step <= 3; ++step) {
    EXPECT_EQ(grab_files(), 0);
    EXPECT_EQ(next.next_file, 3 * step);
  }
  EXPECT_EQ(grab_files(), 0);  // stream 0 takes file 9, the others run past the end
  EXPECT_EQ(next.streams[0].file, 9);
  EXPECT_EQ(next.streams[1].file, 10);
  EXPECT_EQ(next.streams[2].file, 10);
  EXPECT_EQ(stg.file_action, 2);  // file 9 is installed already: skipped
  EXPECT_EQ(grab_files(), 1);
  EXPECT_TRUE(net.calls.empty());
}

TEST_F(DownloadTest, FailedFileGoesToTheRetryQueueAndItsServerRests) {
  add_server("s0");
  add_server("s1");
  for (int i = 0; i < 6; ++i) publish("s0", "d/f" + std::to_string(i), "content " + std::to_string(i));
  run_command("cp -r '" + net.root + "/s0/sets' '" + net.root + "/s1/'");
  run_command("mkdir -p '" + dest_dir_path + "d'");
  // Step 1: s0 gets f0, s1 gets f1 (done). Step 2: f2 on s0 done, f3 on s1 fails.
  net.script[4] = {ScriptedTransport::done, ScriptedTransport::failed};
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);
  EXPECT_EQ(grab_files(), 0);
  ASSERT_EQ(next.retry_files.size(), 1u);
  EXPECT_EQ(next.retry_files.front(), 3);
  EXPECT_EQ(next.streams[1].retry_time, now + 30);
  EXPECT_EQ(next.streams[1].status, "Server is not responding normally.");
  // Step 3: the free stream of the other server takes file 3 before any new file.
  EXPECT_EQ(grab_files(), 0);
  EXPECT_EQ(net.calls.back().stream, 3);
  EXPECT_EQ(net.calls.back().path, "/sets/v2/d/f3.zip");
  EXPECT_TRUE(next.retry_files.empty());
  size_t calls_before = net.calls.size();
  // While s1 rests, only s0 works.
  now += 29.9f;
  EXPECT_EQ(grab_files(), 0);
  EXPECT_EQ(net.calls.size(), calls_before + 1);
  EXPECT_EQ(net.calls.back().stream, 3);
  now += 0.2f;
  EXPECT_EQ(run_loop(), 2);
  for (int i = 0; i < 6; ++i) {
    std::string p = dest_dir_path + "d/f" + std::to_string(i);
    EXPECT_EQ(read_text_file(p), "content " + std::to_string(i)) << p;
    EXPECT_EQ(sim_info[i].back().have_it, 1);
  }
  EXPECT_FLOAT_EQ(next.kb_downloaded, 60);
  EXPECT_FLOAT_EQ(next.kb_installed, 120);
  EXPECT_FLOAT_EQ(next.streams[0].kb_done + next.streams[1].kb_done, 60);
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
}

TEST_F(DownloadTest, ProgressOfARunningDownload) {
  add_server("s0");
  file_version_struct& v = publish("s0", "big", "payload");
  v.zip_kb = 50000;
  net.script[3] = {ScriptedTransport::running, ScriptedTransport::running,
                   ScriptedTransport::running};
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);  // no length given yet
  EXPECT_FLOAT_EQ(stg.file_fraction, -0.01f);
  EXPECT_EQ(stg.file_action, 1);
  EXPECT_EQ(crnt_file_name, "big.zip");
  // A 3 GB reply: bytes x 100 needs 64 bits.
  net.length = 3000000000LL;
  net.received = 1500000000LL;
  EXPECT_EQ(grab_files(), 0);
  EXPECT_FLOAT_EQ(stg.file_fraction, 0.5f);
  EXPECT_FLOAT_EQ(next.kb_in_flight, 25000);
  EXPECT_FLOAT_EQ(next.streams[0].kb_current, 25000);
  net.length = 0;  // a zero length never divides
  EXPECT_EQ(grab_files(), 0);
  EXPECT_FLOAT_EQ(stg.file_fraction, 0.0f);
  EXPECT_EQ(run_loop(), 2);
  EXPECT_EQ(read_text_file(dest_dir_path + "big"), "payload");
}

TEST_F(DownloadTest, GlobalSceneryIsFetchedUnpackedAndCopied) {
  add_server("s0");
  add_server("s1");
  add_version("first", "x", 0);
  publish("s1", "Global Scenery/P/+40-120.dsf", "tile bytes");
  run_command("mkdir -p '" + dest_dir_path + "Global Scenery/P'");
  next.reset_all_streams();
  EXPECT_EQ(run_loop(), 2);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].stream, 4);
  EXPECT_EQ(net.calls[0].host, "s1");
  EXPECT_EQ(net.calls[0].path, "/sets/v2/Global Scenery/P/+40-120.dsf");
  const std::string& local = net.calls[0].local;
  EXPECT_EQ(local.rfind(dest_dir_path + ".velorn-download-", 0), 0u) << local;
  EXPECT_EQ(local.substr(local.size() - 2), "/1");
  EXPECT_EQ(read_text_file(dest_dir_path + "Global Scenery/P/+40-120.dsf"), "tile bytes");
  EXPECT_FALSE(path_exists(local));
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
}

TEST_F(DownloadTest, FailedExtractionEndsTheLoopAndIsNotInstalled) {
  add_server("s0");
  add_version("broken", "wanted", 1);
  add_version("later", "later", 1);
  write_text_file(net.root + "/s0/sets/v2/broken.zip", "this is no zip archive");
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 1);  // ends the caller's loop although a file remains
  EXPECT_EQ(stg.install_error, 1);
  EXPECT_EQ(sim_info[0].back().have_it, 0);
  EXPECT_FLOAT_EQ(next.kb_installed, 0);
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
  EXPECT_FALSE(path_exists(dest_dir_path + "later"));
  EXPECT_NE(log().find("The installer cannot extract a file."), std::string::npos);
}

TEST_F(DownloadTest, UnpackedFileMustMatchItsSignature) {
  add_server("s0");
  file_version_struct& v = publish("s0", "checked", "what the server really holds");
  v.sig_want = sig('0');  // the directory promised something else
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 1);
  EXPECT_EQ(stg.install_error, 1);
  EXPECT_EQ(v.have_it, 0);
  EXPECT_FLOAT_EQ(next.kb_installed, 0);
  EXPECT_NE(log().find("does not match its published checksum"), std::string::npos);
}

TEST_F(DownloadTest, DeletionsAndTheCleanUpOrder) {
  stg.log_actions = 1;
  add_server("s0");
  run_command("mkdir -p '" + dest_dir_path + "a/b' '" + dest_dir_path + "a/c'");
  write_text_file(dest_dir_path + "a/b/x", "x");
  write_text_file(dest_dir_path + "a/c/y", "y");
  add_version("a/b/x", "x", 0).delete_it = 1;
  add_version("a/c/y", "y", 0).delete_it = 1;
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);
  EXPECT_EQ(stg.file_action, 0);
  EXPECT_EQ(grab_files(), 0);
  std::set<std::string> want = {dest_dir_path + "a/", dest_dir_path + "a/b/", dest_dir_path + "a/c/"};
  EXPECT_EQ(deleted_files, want);
  EXPECT_EQ(grab_files(), 1);
  EXPECT_FALSE(path_exists(dest_dir_path + "a"));
  std::string text = log();
  EXPECT_NE(text.find("now we want to nuke a file: DELETING  file " + dest_dir_path +
                      "a/b/x, with result=0.\n"),
            std::string::npos);
  size_t c = text.find("cleanup: DELETING  file " + dest_dir_path + "a/c/, with result=0.\n");
  size_t b = text.find("cleanup: DELETING  file " + dest_dir_path + "a/b/, with result=0.\n");
  size_t a = text.find("cleanup: DELETING  file " + dest_dir_path + "a/, with result=0.\n");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(c, b);
  EXPECT_LT(b, a);
}

TEST_F(DownloadTest, FilesInContentsMacOSBecomeExecutable) {
  stg.log_actions = 1;
  add_server("s0");
  publish("s0", "Velorn.app/Contents/MacOS/Velorn", "#!/bin/sh\n");
  run_command("mkdir -p '" + dest_dir_path + "Velorn.app/Contents/MacOS'");
  next.reset_all_streams();
  EXPECT_EQ(run_loop(), 2);
  struct stat st;
  ASSERT_EQ(stat((dest_dir_path + "Velorn.app/Contents/MacOS/Velorn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  std::string dst = dest_dir_path + "Velorn.app/Contents/MacOS/Velorn";
  EXPECT_NE(log().find("EXPANDING file " + dst + ", with result=0.\nCHMODING  file " + dst +
                       ", with result=0.\n"),
            std::string::npos);
}

TEST_F(DownloadTest, ResetRemovesOnlyTheStreamsOwnTemporaryFiles) {
  add_server("s0");
  file_version_struct& v = publish("s0", "f", "f");
  (void)v;
  write_text_file(dest_dir_path + "f.zip", "a file of the user's copy");
  net.script[3] = {ScriptedTransport::running};
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);
  const std::string partial = download_temp_file(0, ".zip");
  ASSERT_NE(partial, "");
  write_text_file(partial, "partial");
  next.kb_downloaded = 5;
  now = 200;
  EXPECT_TRUE(net.dropped.empty());
  next.reset_all_streams();
  // The transfer in flight goes with its stream: a later request on it starts afresh.
  EXPECT_EQ(net.dropped, std::vector<int>{3});
  EXPECT_FALSE(path_exists(partial));
  EXPECT_TRUE(path_exists(dest_dir_path + "f.zip"));
  EXPECT_TRUE(next.streams.empty());
  EXPECT_EQ(next.next_file, 0);
  EXPECT_FLOAT_EQ(next.reset_time, 200);
  EXPECT_FLOAT_EQ(next.kb_downloaded, 0);
}

// A published archive carries its one file under the file's own name. One that carries other
// names must not write them: they would replace files of the copy (the user's own among them)
// that the set never listed and the chooser never asked about.
TEST_F(DownloadTest, ArchiveWithOtherEntriesWritesNothingElse) {
  struct Case {
    const char* path;  // the file the directory lists
    std::vector<std::pair<std::string, std::string>> entries;
    const char* victim;  // a file of the copy the archive names, relative to the copy
  };
  const Case cases[] = {
      {"d/f", {{"f", "new f"}, {"g", "evil"}}, "d/g"},
      {"d/f", {{"g", "evil"}}, "d/g"},
      {"f", {{"f", "new f"}, {"Output/preferences/prefs.txt", "evil"}},
       "Output/preferences/prefs.txt"},
      {"d/f", {{"sub/h", "evil"}, {"f", "new f"}}, "d/sub/h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " / " + c.victim);
    run_command("rm -rf '" + dest_dir_path + "' '" + net.root + "'");
    run_command("mkdir -p '" + dest_dir_path + "d' '" + net.root + "/s0/sets/v2/d'");
    sim_info.clear();
    servers.clear();
    stg.install_error = 0;
    add_server("s0");
    const std::string victim = dest_dir_path + c.victim;
    const bool victim_present = std::string(c.victim).find("sub/") == std::string::npos;
    if (victim_present) {
      run_command("mkdir -p \"$(dirname '" + victim + "')\"");
      write_text_file(victim, "the user's own");
    }
    write_zip(net.root + "/s0/sets/v2/" + c.path + ".zip", c.entries);
    file_version_struct& v = add_version(c.path, "new f", 1);
    next.reset_all_streams();
    EXPECT_EQ(run_loop(), 1);
    EXPECT_EQ(stg.install_error, 1);
    EXPECT_EQ(v.have_it, 0);
    if (victim_present)
      EXPECT_EQ(read_text_file(victim), "the user's own");
    else
      EXPECT_FALSE(path_exists(victim));
    EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
  }
}

// An unpacked file is put into place whatever lies between the temporary folder and the copy:
// the same file system (moved), another one (copied), an older file with other permissions and a
// second name (replaced by a new file, the other name keeps the old bytes), or a folder in the
// way (a failure that still removes the temporary file).
TEST_F(DownloadTest, UnpackedFilesReachTheirPlaceFromAnyTemporaryFolder) {
  struct stat shm;
  const bool have_shm = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode);
  std::string shm_dir;
  if (have_shm) {
    char templ[] = "/dev/shm/velorn-extract-XXXXXX";
    if (mkdtemp(templ)) shm_dir = std::string(templ) + "/";
  }
  struct Case {
    std::string name;
    std::string temp_folder;
    bool older_file;
    bool folder_in_way;
  } cases[] = {
      {"same file system", temp_path, false, false},
      {"over an older file", temp_path, true, false},
      {"a folder in the way", temp_path, false, true},
      {"another file system", shm_dir, false, false},
  };
  for (const Case& c : cases) {
    if (c.temp_folder.empty()) continue;  // no second file system on this machine
    SCOPED_TRACE(c.name);
    stg.install_error = 0;
    const std::string src = c.temp_folder + "0";
    const std::string dst = dest_dir_path + "Global Scenery/T/" + c.name;
    run_command("mkdir -p '" + dest_dir_path + "Global Scenery/T'");
    write_text_file(src, "new bytes");
    chmod(src.c_str(), 0640);
    if (c.older_file) {
      write_text_file(dst, "old bytes");
      chmod(dst.c_str(), 0600);
      ASSERT_EQ(link(dst.c_str(), (dst + ".other-name").c_str()), 0);
    }
    if (c.folder_in_way) run_command("mkdir -p '" + dst + "/inside'");

    const int e = extract_and_delete_file(src, dst);
    EXPECT_FALSE(path_exists(src));
    if (c.folder_in_way) {
      EXPECT_NE(e, 0);
      EXPECT_EQ(stg.install_error, 1);
      EXPECT_TRUE(path_exists(dst + "/inside"));
      continue;
    }
    EXPECT_EQ(e, 0);
    EXPECT_EQ(read_text_file(dst), "new bytes");
    struct stat st;
    ASSERT_EQ(stat(dst.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    if (c.older_file) EXPECT_EQ(read_text_file(dst + ".other-name"), "old bytes");
  }
  if (!shm_dir.empty()) run_command("rm -rf '" + shm_dir + "'");
}

// Bytes that differ from the published signature never replace the file: whatever brought
// them (a zip, a zip's link, a 7z, a file published unpacked), the old file stays byte for byte
// (or stays absent), nothing of the attempt is left in the folder, and the caller hears of it.
// The right bytes, through the same ways, are installed.
TEST_F(DownloadTest, OnlyBytesWithThePublishedSignatureReplaceTheFile) {
  enum Kind { zip_file, zip_link, p7z_file, unpacked };
  const char* const kind_names[] = {"zip", "zip link", "7z", "unpacked"};
  const std::string right = "release two\n", wrong = "a mirror's other bytes\n";
  const std::string folder = dest_dir_path + "Global Scenery/d/";
  run_command("mkdir -p '" + folder + "' '" + dir + "pack'");
  for (Kind kind : {zip_file, zip_link, p7z_file, unpacked})
    for (bool present : {true, false})
      for (bool good : {true, false}) {
        SCOPED_TRACE(std::string(kind_names[kind]) + (present ? ", file present" : ", absent") +
                     (good ? ", right bytes" : ", wrong bytes"));
        run_command("rm -rf '" + folder + "' '" + dir + "pack' && mkdir -p '" + folder + "' '" +
                    dir + "pack'");
        stg.install_error = 0;
        const std::string dst = folder + "f";
        if (present) {
          write_text_file(dst, "release one\n");
          chmod(dst.c_str(), 0640);
        }
        // The packed item: the file itself, or a link whose text is the file's bytes.
        const std::string item = dir + "pack/f", bytes = good ? right : wrong;
        if (kind == zip_link)
          ASSERT_EQ(symlink(bytes.c_str(), item.c_str()), 0);
        else
          write_text_file(item, bytes);
        std::string src = temp_path + "0";
        if (kind == zip_file || kind == zip_link) {
          src += ".zip";
          ASSERT_EQ(file_to_zip(item, src), 0);
        } else if (kind == p7z_file) {
          src += ".7z";
          ASSERT_EQ(run_command("cd '" + dir + "pack' && 7zz a -bd -y '" + src + "' f >/dev/null"), 0);
        } else {
          ASSERT_EQ(run_command("cp '" + item + "' '" + src + "'"), 0);
        }

        bool wrong_copy = true;
        const int e = extract_and_delete_file(src, dst, md5_of_text(dir, right), &wrong_copy);
        EXPECT_FALSE(path_exists(src));
        std::string listing;
        run_command("ls -A '" + folder + "'", &listing);
        if (good) {
          EXPECT_EQ(e, 0);
          EXPECT_FALSE(wrong_copy);
          std::string got;
          calc_file_md5(dst, got);
          EXPECT_EQ(got, md5_of_text(dir, right));
          EXPECT_EQ(listing, "f\n");
        } else {
          EXPECT_NE(e, 0);
          EXPECT_TRUE(wrong_copy);
          EXPECT_EQ(stg.install_error, 0);  // the caller decides: another server may have it
          if (present) {
            EXPECT_EQ(read_text_file(dst), "release one\n");
            struct stat st;
            ASSERT_EQ(lstat(dst.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 0777, 0640u);
            EXPECT_EQ(listing, "f\n");
          } else {
            EXPECT_FALSE(path_exists(dst));
            EXPECT_EQ(listing, "");
          }
        }
      }
  EXPECT_NE(log().find("EXTRACTED file " + folder + "f has signature " + md5_of_text(dir, wrong) +
                       ", wanted " + md5_of_text(dir, right)),
            std::string::npos);
}

// Without a caller that can ask elsewhere, a wrong copy is reported: the alert and the install
// error, the old file kept.
TEST_F(DownloadTest, AWrongCopyWithNoOtherSourceIsReported) {
  write_text_file(dest_dir_path + "f", "release one\n");
  write_text_file(dir + "f", "other bytes\n");
  ASSERT_EQ(file_to_zip(dir + "f", temp_path + "0.zip"), 0);
  EXPECT_NE(extract_and_delete_file(temp_path + "0.zip", dest_dir_path + "f",
                                    md5_of_text(dir, "release two\n")),
            0);
  EXPECT_EQ(stg.install_error, 1);
  EXPECT_EQ(read_text_file(dest_dir_path + "f"), "release one\n");
  EXPECT_NE(log().find("The installer cannot extract a file."), std::string::npos);
}

// A mirror whose copy of a file differs from the set fails that file as a broken transfer would:
// its server rests and another serves the file. Only when every server gave a wrong copy is the
// install failed, with the old file still in place.
TEST_F(DownloadTest, AWrongCopyIsFetchedFromAnotherServer) {
  for (bool both_wrong : {false, true}) {
    SCOPED_TRACE(both_wrong ? "both servers wrong" : "first server wrong");
    run_command("rm -rf '" + dest_dir_path + "' '" + net.root + "' && mkdir -p '" +
                dest_dir_path + "'");
    sim_info.clear();
    servers.clear();
    net.calls.clear();
    stg.install_error = 0;
    add_server("s0");
    add_server("s1");
    write_text_file(dest_dir_path + "f", "release one\n");
    file_version_struct& v = publish("s1", "f", "release two\n");
    write_text_file(dir + "f", "a mirror's other bytes\n");
    ASSERT_EQ(file_to_zip(dir + "f", net.root + "/s0/sets/v2/f.zip"), 0);
    if (both_wrong) run_command("cp '" + net.root + "/s0/sets/v2/f.zip' '" + net.root + "/s1/sets/v2/'");
    next.reset_all_streams();
    // Step 1: s0 brings its copy of f, which is refused; s1, free after it, takes f at once.
    EXPECT_EQ(grab_files(), both_wrong ? 1 : 0);
    ASSERT_EQ(net.calls.size(), 2u);
    EXPECT_EQ(net.calls[0].host, "s0");
    EXPECT_EQ(net.calls[1].host, "s1");
    EXPECT_EQ(net.calls[1].path, "/sets/v2/f.zip");
    EXPECT_EQ(next.streams[0].retry_time, now + 30);
    EXPECT_EQ(next.streams[0].status, "Server is not responding normally.");
    std::string text = log();
    EXPECT_NE(text.find("The copy of f from s0 does not match its published checksum"),
              std::string::npos);
    if (both_wrong) {
      EXPECT_EQ(stg.install_error, 1);
      EXPECT_EQ(v.have_it, 0);
      EXPECT_EQ(read_text_file(dest_dir_path + "f"), "release one\n");
      EXPECT_NE(text.find("The installer cannot extract a file."), std::string::npos);
      EXPECT_FLOAT_EQ(next.kb_installed, 0);
    } else {
      // The loop ends without waiting out the rest of s0, which has nothing left to take.
      EXPECT_EQ(run_loop(), 1);
      EXPECT_EQ(net.calls.size(), 2u);
      EXPECT_EQ(stg.install_error, 0);
      EXPECT_EQ(v.have_it, 1);
      EXPECT_EQ(read_text_file(dest_dir_path + "f"), "release two\n");
      EXPECT_FLOAT_EQ(next.kb_downloaded, 10);  // the refused copy counts for nothing
      EXPECT_FLOAT_EQ(next.streams[0].kb_done, 0);
    }
  }
}

// A stream that has run past the last file still takes a file that failed on another server:
// one file, the first server failing it, the second already finished.
TEST_F(DownloadTest, AStreamPastTheEndServesTheRetryQueue) {
  add_server("s0");
  add_server("s1");
  publish("s0", "f", "release two\n");
  run_command("cp -r '" + net.root + "/s0/sets' '" + net.root + "/s1/'");
  net.script[3] = {ScriptedTransport::running, ScriptedTransport::failed};
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);  // s0 starts f; s1 runs past the end
  EXPECT_EQ(next.streams[1].file, 1);
  EXPECT_EQ(grab_files(), 0);  // s0 fails f, and s1 takes it in the same step
  ASSERT_EQ(net.calls.size(), 3u);
  EXPECT_EQ(net.calls[2].host, "s1");
  EXPECT_EQ(net.calls[2].path, "/sets/v2/f.zip");
  EXPECT_TRUE(next.retry_files.empty());
  EXPECT_EQ(read_text_file(dest_dir_path + "f"), "release two\n");
  // s0 rests with nothing left to take: the loop ends without waiting for it.
  EXPECT_EQ(grab_files(), 1);
  EXPECT_EQ(net.calls.size(), 3u);
  EXPECT_EQ(stg.install_error, 0);
}

// A resting server still waits, and a retried file goes to the first free stream: a stream past
// the end takes it only once its own rest is over.
TEST_F(DownloadTest, ARestingStreamPastTheEndWaitsForItsRest) {
  add_server("s0");
  add_server("s1");
  publish("s0", "f", "f bytes");
  publish("s0", "g", "g bytes");
  run_command("cp -r '" + net.root + "/s0/sets' '" + net.root + "/s1/'");
  // s0 starts f while s1 fails g and rests; s0 finishes f, takes g and fails it 5 seconds
  // later, so that s1's rest ends first.
  net.script[3] = {ScriptedTransport::running, ScriptedTransport::done,
                   ScriptedTransport::running, ScriptedTransport::failed};
  net.script[4] = {ScriptedTransport::failed};
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 0);
  EXPECT_EQ(next.retry_files, std::deque<int>{1});
  now += 5;
  EXPECT_EQ(grab_files(), 0);  // s0 finishes f
  EXPECT_EQ(grab_files(), 0);  // s0 takes g from the queue; s1, resting, holds nothing
  EXPECT_EQ(net.calls.back().host, "s0");
  EXPECT_EQ(next.streams[1].file, 2);  // past the end while it rests
  EXPECT_EQ(grab_files(), 0);  // s0 fails g: both rest
  EXPECT_EQ(next.retry_files, std::deque<int>{1});
  const size_t calls = net.calls.size();
  now += 10;
  EXPECT_EQ(grab_files(), 0);  // still resting, both
  EXPECT_EQ(net.calls.size(), calls);
  now += 15.5f;  // s1's rest is over, s0's is not
  EXPECT_EQ(grab_files(), 0);
  ASSERT_EQ(net.calls.size(), calls + 1);
  EXPECT_EQ(net.calls.back().host, "s1");
  EXPECT_EQ(read_text_file(dest_dir_path + "g"), "g bytes");
  EXPECT_EQ(run_loop(), 1);
  EXPECT_EQ(read_text_file(dest_dir_path + "f"), "f bytes");
}

// ---------------------------------------------------------------- the download folder


// The folder is private, at the top of the copy (its own file system), hidden from every listing
// of the copy, and named so that no install directory can publish a file in it.
TEST_F(DownloadTest, FolderIsPrivateHiddenAtTheTopOfTheCopyAndCannotBePublished) {
  ASSERT_EQ(download_folder_open(), 0);
  const std::string f = download_folder();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.back(), '/');
  EXPECT_EQ(f.compare(0, dest_dir_path.size(), dest_dir_path), 0) << f;
  const std::string name = f.substr(dest_dir_path.size(), f.size() - dest_dir_path.size() - 1);
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_EQ(name[0], '.');
  struct stat st, copy_st;
  ASSERT_EQ(lstat(f.c_str(), &st), 0);
  ASSERT_EQ(stat(dest_dir_path.c_str(), &copy_st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_dev, copy_st.st_dev);
  EXPECT_EQ(download_temp_file(1, ".zip"), f + "1.zip");

  // Asking again for the same copy keeps the folder and what it holds.
  write_text_file(f + "0.zip", "partial");
  EXPECT_EQ(download_folder_open(), 0);
  EXPECT_EQ(download_folder(), f);
  EXPECT_TRUE(path_exists(f + "0.zip"));

  // No listing of the copy shows it.
  run_command("mkdir -p '" + dest_dir_path + "Resources'");
  std::vector<std::string> names;
  std::vector<int> types;
  opensave_getitems(dest_dir_path, ftype_any, names, types);
  EXPECT_EQ(names, std::vector<std::string>{"Resources"});

  // A directory that lists a file inside it, as a folder line or in the file's name, is refused.
  for (const std::string& body :
       {"DIR " + name + "/\n" + file_line(0, 1, 1, 1, sig('a'), "0.zip"),
        file_line(0, 1, 1, 1, sig('a'), name + "/0.zip")}) {
    sim_info.clear();
    EXPECT_NE(read_directory(write_dir(body), ""), 3) << body;
  }

  // Another copy: the folder moves there, and nothing of it stays in the first copy.
  const std::string first = dest_dir_path;
  dest_dir_path = dir + "other/";
  run_command("mkdir -p '" + dest_dir_path + "'");
  ASSERT_EQ(download_folder_open(), 0);
  EXPECT_EQ(download_folder().compare(0, dest_dir_path.size(), dest_dir_path), 0);
  EXPECT_TRUE(download_folders_in(first).empty());
  download_folder_close();
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
  EXPECT_EQ(download_folder(), "");
  EXPECT_EQ(download_temp_file(0, ".zip"), "");
}

// A run removes its folder when it exits; a run that is killed leaves it, and the next run
// removes it, along with nothing else: not the folder of a run that still goes on, not a name
// that only looks like one.
TEST_F(DownloadTest, FolderGoesAtExitAndAKilledRunsFolderGoesWithTheNextRun) {
  auto child_folder = [this](bool killed) {
    const std::string out = dir + "child-folder.txt";
    std::remove(out.c_str());
    const pid_t pid = fork();
    if (pid == 0) {
      if (download_folder_open() != 0) _exit(3);
      write_text_file(download_folder() + "0.zip", "partial");
      write_text_file(out, download_folder());
      if (killed) raise(SIGKILL);
      std::exit(0);  // the way the program ends: exit handlers run
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(killed, WIFSIGNALED(status)) << status;
    return std::make_pair(pid, read_text_file(out));
  };
  const auto ended = child_folder(false);
  ASSERT_FALSE(ended.second.empty());
  EXPECT_FALSE(path_exists(ended.second));
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());

  const auto killed = child_folder(true);
  ASSERT_FALSE(killed.second.empty());
  EXPECT_TRUE(path_exists(killed.second + "0.zip"));

  const std::string dead = std::to_string(killed.first);
  const std::string self = std::to_string(getpid());
  const std::vector<std::string> kept = {
      ".velorn-download-1\\abcdef",          // a process that runs
      ".velorn-download-" + self + "\\abcdef",  // this one
      ".velorn-download-" + dead + "-abcdef",
      ".velorn-download-" + dead + "\\abcde",
      ".velorn-download-\\abcdef",
      "velorn-download-" + dead + "\\abcdef",
  };
  for (const std::string& k : kept) run_command("mkdir -p '" + dest_dir_path + k + "'");
  // A link of a gone run's name: removed or not, what it points at stays.
  run_command("mkdir -p '" + dir + "elsewhere' && touch '" + dir + "elsewhere/keep' && ln -s '" +
              dir + "elsewhere' '" + dest_dir_path + ".velorn-download-" + dead + "\\linked'");

  ASSERT_EQ(download_folder_open(), 0);
  EXPECT_FALSE(path_exists(killed.second));
  EXPECT_TRUE(path_exists(dir + "elsewhere/keep"));
  std::vector<std::string> want;
  for (const std::string& k : kept)
    if (k[0] == '.') want.push_back(k);
  want.push_back(".velorn-download-" + dead + "\\linked");
  want.push_back(download_folder().substr(dest_dir_path.size(),
                                          download_folder().size() - dest_dir_path.size() - 1));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(download_folders_in(dest_dir_path), want);
  EXPECT_NE(log().find("Removed 1 download folder(s) of an earlier run."), std::string::npos)
      << log();
  download_folder_close();
}

// The loop downloads into the folder and removes it when it ends, whether it finished or failed;
// a copy that cannot take the folder stops the loop before any request.
TEST_F(DownloadTest, LoopUsesTheFolderAndRemovesItAtItsEnd) {
  add_server("s0");
  publish("s0", "a", "a text");
  publish("s0", "Global Scenery/T/b", "b bytes");
  run_command("mkdir -p '" + dest_dir_path + "Global Scenery/T'");
  next.reset_all_streams();
  EXPECT_GT(run_loop(), 0);
  EXPECT_EQ(stg.install_error, 0);
  EXPECT_EQ(read_text_file(dest_dir_path + "a"), "a text");
  EXPECT_EQ(read_text_file(dest_dir_path + "Global Scenery/T/b"), "b bytes");
  ASSERT_EQ(net.calls.size(), 2u);
  for (const auto& c : net.calls)
    EXPECT_EQ(c.local.rfind(dest_dir_path + ".velorn-download-", 0), 0u) << c.local;
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());
  EXPECT_EQ(download_folder(), "");

  // A failed extraction ends the loop: the folder goes too.
  sim_info.clear();
  publish("s0", "c", "c text").sig_want = sig('0');
  next.reset_all_streams();
  EXPECT_GT(run_loop(), 0);
  EXPECT_EQ(stg.install_error, 1);
  EXPECT_TRUE(download_folders_in(dest_dir_path).empty());

  // A copy that cannot take the folder: nothing is asked of the server.
  if (geteuid() != 0) {
    sim_info.clear();
    stg.install_error = 0;
    net.calls.clear();
    publish("s0", "d", "d text");
    chmod(dest_dir_path.c_str(), 0555);
    next.reset_all_streams();
    EXPECT_EQ(grab_files(), 1);
    chmod(dest_dir_path.c_str(), 0755);
    EXPECT_EQ(stg.install_error, 1);
    EXPECT_TRUE(net.calls.empty());
    EXPECT_FALSE(path_exists(dest_dir_path + "d"));
    EXPECT_NE(log().find("Cannot make the download folder in " + dest_dir_path), std::string::npos);
  }
}

// Check Disk Space asks for the installed sizes plus, for each stream, the largest archive still
// to add: a file published unpacked is renamed into place and needs no more than its own size.
TEST_F(DownloadTest, DiskSpaceCountsTheLargestArchivesInFlightOnePerStream) {
  struct File {
    const char* path;
    float zip_kb, raw_kb;
    bool have_it;
  } files[] = {
      {"a", 50, 100, false},
      {"b", 30, 60, false},
      {"c", 20, 40, false},
      {"d", 900, 1000, true},                      // already installed
      {"Global Scenery/T/e.dsf", 500, 500, false},  // published unpacked
  };
  for (const File& f : files) {
    file_version_struct& v = add_version(f.path, f.path, 1);
    v.zip_kb = f.zip_kb;
    v.raw_kb = f.raw_kb;
    v.have_it = f.have_it;
  }
  struct Case {
    int servers;
    float peak;
  } cases[] = {{0, 0}, {1, 50}, {2, 80}, {3, 100}, {5, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servers);
    servers.clear();
    for (int i = 0; i < c.servers; ++i) add_server("s" + std::to_string(i));
    recalc_disk_sizes();
    EXPECT_FLOAT_EQ(stg.disk_kb, 700);
    EXPECT_FLOAT_EQ(download_peak_kb, c.peak);
    EXPECT_FLOAT_EQ(disk_kb_needed(), 700 + c.peak);
  }
}

// What the web update fetches before the install goes where the loop's downloads go once the
// copy exists; a copy that is not made yet uses the temporary folder, and one that cannot take
// the download folder is named before anything is fetched.
TEST_F(DownloadTest, FetchesBeforeTheInstallLandInTheCopyWhenItExists) {
  int e = -1;
  const std::string in_copy = download_fetch_folder(&e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(in_copy, download_folder());
  EXPECT_EQ(in_copy.rfind(dest_dir_path + ".velorn-download-", 0), 0u) << in_copy;

  const std::string existing = dest_dir_path;
  dest_dir_path = dir + "not made yet/";
  EXPECT_EQ(download_fetch_folder(&e), temp_path);
  EXPECT_EQ(e, 0);

  dest_dir_path = existing;
  download_folder_close();
  if (geteuid() != 0) {
    chmod(dest_dir_path.c_str(), 0555);
    EXPECT_EQ(download_fetch_folder(&e), "");
    chmod(dest_dir_path.c_str(), 0755);
    EXPECT_EQ(e, EACCES);
    const std::string text = download_folder_problem(e);
    EXPECT_NE(text.find("cannot write into this copy"), std::string::npos) << text;
    EXPECT_NE(text.find(dest_dir_path), std::string::npos) << text;
  }
  download_folder_close();
}
