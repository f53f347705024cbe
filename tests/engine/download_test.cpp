// The download loop with a scripted transport and an injected clock.
#include <minizip/zip.h>
#include <sys/stat.h>

#include <utility>

#include "engine/download.h"
#include "engine/folders.h"
#include "engine_fixture.h"
#include "files/md5.h"
#include "files/zip.h"
#include "runtime/globals.h"
#include "scripted_transport.h"

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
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
  std::string log_path;

  void SetUp() override {
    EngineTest::SetUp();
    sim_info.reserve(64);
    net.root = dir + "www";
    net.install();
    engine_clock = [this] { return now; };
    run_command("mkdir -p '" + dest_dir_path + "' '" + temp_path + "' '" + net.root + "'");
    servers.clear();
    log_path = dir + "log.txt";
    xer.open(log_path);
    stg.file_action = 3;
  }
  void TearDown() override {
    net.uninstall();
    engine_clock = saved_clock;
    servers.clear();
    next = next_class();
    xer.close();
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
  std::string log() {
    xer.flush();
    return read_text_file(log_path);
  }
};

TEST_F(DownloadTest, NoServersFinishesAtOnce) {
  add_version("a", "a", 1);
  add_version("b", "b", 0).delete_it = 1;
  write_text_file(dest_dir_path + "b", "b");
  next.reset_all_streams();
  EXPECT_EQ(grab_files(), 1);
  EXPECT_TRUE(net.calls.empty());
  EXPECT_TRUE(exists(dest_dir_path + "b"));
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
  EXPECT_FALSE(exists(temp_path + "0.zip"));
  EXPECT_FALSE(exists(temp_path + "1.zip"));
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
  EXPECT_EQ(net.calls[0].local, temp_path + "1");
  EXPECT_EQ(read_text_file(dest_dir_path + "Global Scenery/P/+40-120.dsf"), "tile bytes");
  EXPECT_FALSE(exists(temp_path + "1"));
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
  EXPECT_FALSE(exists(temp_path + "0.zip"));
  EXPECT_FALSE(exists(dest_dir_path + "later"));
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
  EXPECT_FALSE(exists(dest_dir_path + "a"));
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
  write_text_file(temp_path + "0.zip", "partial");
  next.kb_downloaded = 5;
  now = 200;
  EXPECT_TRUE(net.dropped.empty());
  next.reset_all_streams();
  // The transfer in flight goes with its stream: a later request on it starts afresh.
  EXPECT_EQ(net.dropped, std::vector<int>{3});
  EXPECT_FALSE(exists(temp_path + "0.zip"));
  EXPECT_TRUE(exists(dest_dir_path + "f.zip"));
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
      EXPECT_FALSE(exists(victim));
    EXPECT_FALSE(exists(temp_path + "0.zip"));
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
    EXPECT_FALSE(exists(src));
    if (c.folder_in_way) {
      EXPECT_NE(e, 0);
      EXPECT_EQ(stg.install_error, 1);
      EXPECT_TRUE(exists(dst + "/inside"));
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
        EXPECT_FALSE(exists(src));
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
            EXPECT_FALSE(exists(dst));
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
    EXPECT_FALSE(exists(temp_path + "0.zip"));
    EXPECT_FALSE(exists(temp_path + "1.zip"));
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
  write_text_file(temp_path + "0.zip", "what s0's failed reply left");
  // s0 rests with nothing left to take: the loop ends without waiting for it, and without
  // what s0's try left behind.
  EXPECT_EQ(grab_files(), 1);
  EXPECT_EQ(net.calls.size(), 3u);
  EXPECT_EQ(stg.install_error, 0);
  EXPECT_FALSE(exists(temp_path + "0.zip"));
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
