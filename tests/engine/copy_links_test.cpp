// A real copy differs from the set's paths: folders the user moved elsewhere behind a symbolic
// link, folders whose letter case differs from the set's. Every way a file reaches the copy (a
// zip, a 7z, a file published unpacked, a deletion) goes through the user's links and into the
// folder that is there; links of the set and of archives are never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/download.h"
#include "engine_fixture.h"
#include "support/file_checks.h"
#include "files/file_errors.h"
#include "files/paths.h"
#include "files/translate.h"
#include "files/zip.h"
#include "platform/sys_alert.h"
#include "runtime/resource.h"

namespace {

std::vector<std::string> g_alerts;
void record_alert(const std::string& message, const std::string& explanation) {
  g_alerts.push_back(message + "\n" + explanation);
}

dev_t device_of(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 ? st.st_dev : (dev_t)-1;
}

class CopyLinksTest : public EngineTest {
 protected:
  int saved_case = g_case_sensitive;
  decltype(PLAT_alert_hook) saved_hook;
  std::string elsewhere, other_fs;

  void SetUp() override {
    EngineTest::SetUp();
    g_case_sensitive = 1;
    saved_hook = PLAT_alert_hook;
    PLAT_alert_hook = record_alert;
    g_alerts.clear();
    elsewhere = dir + "elsewhere/";
    // A second file system: /dev/shm is a tmpfs wherever it exists, and needs no root.
    char shm[] = "/dev/shm/velorn-links-XXXXXX";
    if (mkdtemp(shm) && device_of(shm) != device_of(dir)) other_fs = std::string(shm) + "/";
  }
  void TearDown() override {
    PLAT_alert_hook = saved_hook;
    g_case_sensitive = saved_case;
    if (!other_fs.empty()) run_command("rm -rf '" + other_fs + "'");
    UTL_translate_clear();
    UTL_resource_set_folder("");
    EngineTest::TearDown();
  }

  void mkdirs(const std::string& p) { ASSERT_EQ(run_command("mkdir -p '" + p + "'"), 0); }
  void link_to(const std::string& target, const std::string& at) {
    ASSERT_EQ(symlink(target.c_str(), at.c_str()), 0) << at;
  }

  // The arrived file for `kind`, holding `text`, named for the set's `leaf`.
  std::string arrived(const std::string& kind, const std::string& leaf, const std::string& text) {
    const std::string stage = dir + "stage/";
    run_command("rm -rf '" + stage + "' && mkdir -p '" + stage + "' '" + temp_path + "'");
    write_text_file(stage + leaf, text);
    if (kind == "zip") {
      file_to_zip(stage + leaf, temp_path + "0.zip");
      return temp_path + "0.zip";
    }
    if (kind == "7z") {
      run_command("rm -f '" + temp_path + "0.7z' && cd '" + stage + "' && 7zz a -bd -y '" +
                  temp_path + "0.7z' '" + leaf + "' >/dev/null");
      return temp_path + "0.7z";
    }
    rename((stage + leaf).c_str(), (temp_path + "0").c_str());
    return temp_path + "0";
  }
};

TEST_F(CopyLinksTest, EveryWayInFollowsTheUsersLinksAndTheDiskCaseAndNoOtherLink) {
  // The copy as a user has it.
  mkdirs(elsewhere + "Instructions");
  mkdirs(elsewhere + "Aircraft");
  mkdirs(elsewhere + "Heavy");
  mkdirs(elsewhere + "Output/Sub Folder");
  mkdirs(elsewhere + "lib");
  mkdirs(dest_dir_path + "Resources/Default Data");
  mkdirs(dest_dir_path + "Resources/plugins");
  link_to(elsewhere + "Instructions", dest_dir_path + "Instructions");     // moved elsewhere
  link_to("../elsewhere/Aircraft", dest_dir_path + "Aircraft");            // relative link
  link_to(elsewhere + "Heavy", elsewhere + "Aircraft/Heavy");              // a link in a link
  link_to(elsewhere + "Output", dest_dir_path + "Output");
  // A link an earlier release of the set published: it is the set's, wherever it points.
  link_to(elsewhere + "lib", dest_dir_path + "Resources/plugins/lib");
  sim_info.push_back({file_version_struct()});
  sim_info.back().back().path = "Resources/plugins/lib";
  if (!other_fs.empty()) {
    mkdirs(other_fs + "Custom Scenery");
    link_to(other_fs + "Custom Scenery", dest_dir_path + "Custom Scenery");
  }
  // A link an archive of this run carried (inside the copy, so it was made).
  {
    const std::string stage = dir + "stage-link/";
    mkdirs(stage);
    link_to("../../Instructions", stage + "made");
    mkdirs(temp_path);
    ASSERT_EQ(file_to_zip(stage + "made", temp_path + "link.zip"), 0);
    ASSERT_EQ(extract_and_delete_file(temp_path + "link.zip", dest_dir_path + "Resources/plugins/made"), 0);
  }

  struct Case {
    const char* what;
    std::string folder;   // as the set names it
    std::string lands;    // where the file must be; "" when refused
    std::string refused;  // the link named when refused
  } cases[] = {
      {"user's folder link, same file system", "Instructions/", elsewhere + "Instructions/", ""},
      {"user's folder link, other file system", "Custom Scenery/", other_fs + "Custom Scenery/", ""},
      {"user's link inside a user's link", "Aircraft/Heavy/", elsewhere + "Heavy/", ""},
      {"folder of other case", "Resources/default data/",
       dest_dir_path + "Resources/Default Data/", ""},
      {"both at once", "output/sub folder/", elsewhere + "Output/Sub Folder/", ""},
      {"link the set publishes", "Resources/plugins/lib/", "",
       dest_dir_path + "Resources/plugins/lib"},
      {"link an archive carried", "Resources/plugins/made/", "",
       dest_dir_path + "Resources/plugins/made"},
  };
  for (const Case& c : cases) {
    for (const std::string kind : {"zip", "7z", "unpacked", "deleted"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + kind);
      if (std::string(c.what).find("other file system") != std::string::npos && other_fs.empty())
        continue;  // no second file system here
      const std::string leaf = kind + ".txt";
      const std::string dst = dest_dir_path + c.folder + leaf;
      const std::string text = std::string(c.what) + " by " + kind;
      // What a refused write would have reached, seeded to see that it stays.
      const std::string behind = c.refused.empty() ? std::string() : c.refused + "/" + leaf;
      if (!behind.empty()) write_text_file(behind, "untouched");
      stg.install_error = 0;
      g_alerts.clear();
      int e;
      if (kind == "deleted") {
        if (!c.lands.empty()) write_text_file(c.lands + leaf, "old");
        e = delete_copy_file(dst);
      } else {
        e = extract_and_delete_file(arrived(kind, leaf, text), dst);
      }
      if (c.refused.empty()) {
        EXPECT_EQ(e, 0);
        EXPECT_EQ(stg.install_error, 0);
        if (kind == "deleted")
          EXPECT_FALSE(path_exists(c.lands + leaf));
        else
          EXPECT_EQ(read_text_file(c.lands + leaf), text);
        // The copy keeps the user's own spelling: no second folder or file in the set's case.
        EXPECT_FALSE(path_exists(dest_dir_path + "Resources/default data"));
        EXPECT_FALSE(path_exists(dest_dir_path + "output"));
        continue;
      }
      EXPECT_EQ(e, err_link_refused);
      EXPECT_EQ(read_text_file(behind), "untouched");
      if (kind == "deleted") {
        // The download loop raises the alert of a refused deletion, with this text.
        EXPECT_NE(link_refused_text(dst).find(" through the link " + c.refused + ","),
                  std::string::npos);
        continue;
      }
      EXPECT_EQ(stg.install_error, 1);
      EXPECT_EQ(g_alerts.size(), 1u);
      const std::string said = g_alerts.empty() ? std::string() : g_alerts[0];
      EXPECT_NE(said.find(dst + " leads out of the copy through the link " + c.refused +
                          ", which the update does not write through. The update stopped."),
                std::string::npos)
          << said;
      EXPECT_EQ(said.find("Invalid argument"), std::string::npos) << said;
    }
  }
}

// The refusal reads in the user's language.
TEST_F(CopyLinksTest, RefusalIsTranslated) {
  mkdirs(elsewhere + "lib");
  mkdirs(dest_dir_path + "Resources/plugins");
  link_to(elsewhere + "lib", dest_dir_path + "Resources/plugins/lib");
  sim_info.push_back({file_version_struct()});
  sim_info.back().back().path = "Resources/plugins/lib";
  UTL_resource_set_folder(std::string(VELORN_SOURCE_DIR) + "/resources/app");
  UTL_translate_load(2);  // German
  const std::string dst = dest_dir_path + "Resources/plugins/lib/x.txt";
  EXPECT_EQ(extract_and_delete_file(arrived("zip", "x.txt", "x"), dst), err_link_refused);
  ASSERT_EQ(g_alerts.size(), 1u);
  EXPECT_NE(g_alerts[0].find(dst + " führt über die Verknüpfung " + dest_dir_path +
                             "Resources/plugins/lib aus der Kopie hinaus"),
            std::string::npos)
      << g_alerts[0];
  EXPECT_FALSE(path_exists(elsewhere + "lib/x.txt"));
}

}  // namespace
