// Texts and settings of the screens that need no window: the install summary and the proxy port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "files/translate.h"
#include "wizard/wizard.h"

TEST(InstallSummary, TimeLeftRateAndServers) {
  UTL_translate_clear();
  struct {
    float elapsed, done, total;
    int servers;
    const char* want;
  } cases[] = {
      {10, 1000, 7000, 2,
       "About 60 seconds left in the install, downloading at 100 kilobytes/second with 2 "
       "simultaneous servers."},
      {1, 50, 50, 1,
       "About 0 seconds left in the install, downloading at 50 kilobytes/second with 1 download "
       "stream."},
      // Less than a second counts as one.
      {0.2f, 10, 130, 3,
       "About 12 seconds left in the install, downloading at 10 kilobytes/second with 3 "
       "simultaneous servers."},
      // Nothing arrived yet: no time left is made up.
      {30, 0, 5000, 1, "Waiting for the first data of the install from 1 download stream."},
      {30, 0, 5000, 2, "Waiting for the first data of the install from 2 simultaneous servers."},
  };
  for (auto& c : cases)
    EXPECT_EQ(install_summary_text(c.elapsed, c.done, c.total, c.servers), c.want) << c.done;
}

TEST(ProxyPort, EmptyIsDirectANumberIsTakenAnythingElseKeepsTheOld) {
  EXPECT_EQ(prefs_port_from_text("", 8080), 0);
  EXPECT_EQ(prefs_port_from_text("3128", 0), 3128);
  EXPECT_EQ(prefs_port_from_text("31x8", 3128), 3128);
  EXPECT_EQ(prefs_port_from_text("-5", 3128), 3128);
  EXPECT_EQ(prefs_port_from_text("70000", 80), 80);
}

#include "support/scripted_transport.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "files/md5.h"
#include "files/prefs.h"
#include "runtime/mnw.h"
#include "support/maker_master.h"
#include "runtime/resource.h"
#include "support/temp_dir.h"
#include "support/scoped_env.h"
#include "widgets/font.h"
#include "wizard/language_fixture.h"
#include "wizard/server_list.h"

namespace {

// Search for Updates while the directory downloads: the bar and caption follow the reply.
TEST(SearchForUpdates, ProgressOfTheDirectoryDownload) {
  UTL_translate_clear();
  TempDir tmp("search");
  ScriptedTransport net;
  net.root = tmp / "www";
  net.install();
  temp_path = tmp / "";
  stg = stg_class();
  servers = {{"a.test", "/u/S1/", "A"}};
  dir_fetch_state = dir_fetch_state_t();
  struct {
    bool running;
    int64_t length, received;
    float progress;
    const char* caption;
  } cases[] = {
      {false, -1, 0, 0.0f, "0% done"},      // no connection yet: an empty bar
      {true, -1, 500, -0.01f, "0% done"},   // no length from the server: no bar
      {true, 0, 0, 1.0f, "100% done"},      // an empty reply: nothing to divide
      {true, 200, 50, 0.25f, "25% done"},
  };
  for (auto& c : cases) {
    net.script[1] = {c.running ? ScriptedTransport::running : ScriptedTransport::failed};
    net.length = c.length;
    net.received = c.received;
    dir_fetch_state.retry_at = 0;
    wizard_screen s;
    net_get_updates(0, s);
    EXPECT_FLOAT_EQ(s.progress, c.progress) << c.length;
    EXPECT_NE(s.progress_text.find(c.caption), std::string::npos) << s.progress_text;
    EXPECT_EQ(s.text.find("I am downloading patch info from a.test."), 0u) << s.text;
    EXPECT_EQ(s.next_screen, nullptr);
    EXPECT_EQ(s.back_screen, net_pick_dest);
  }
  net.uninstall();
  servers.clear();
}

// The install caption of a file being fetched: its share when the server gave a length; without
// one (a negative share) only what is being fetched, never "-1%", in English and translated.
TEST(InstallCaption, ShareOfTheFileOnlyWhenItIsKnown) {
  struct {
    int lang;
    float share;
    const char* want;
  } cases[] = {
      {0, 0.5f, "Downloading and installing a.zip, currently 50% done with that file."},
      {0, 0.0f, "Downloading and installing a.zip, currently 0% done with that file."},
      {0, -0.01f, "Downloading and installing a.zip."},
      {1, -0.01f, "Téléchargement et installation de a.zip."},
      {3, -0.01f, "Загружаю и устанавливаю a.zip."},
  };
  UTL_resource_set_folder(std::string(VELORN_SOURCE_DIR) + "/resources/app");
  for (auto& c : cases) {
    if (c.lang)
      UTL_translate_load(c.lang);
    else
      UTL_translate_clear();
    stg = stg_class();
    stg.action = 1;
    stg.file_progress = c.share;
    crnt_file_name = "a.zip";
    float ratio = 0;
    wizard_screen s;
    wiz_install_progress(&ratio, s);
    EXPECT_EQ(s.progress_text, c.want) << c.lang << " " << c.share;
  }
  UTL_translate_clear();
  UTL_resource_set_folder("");
  crnt_file_name.clear();
}

// The preferences window's proxy fields stand at x 85 in a panel whose edge is at x 10; their
// labels end 12 units left of the field. Each translated label keeps at least 5 units from the
// panel's edge ("host del proxy" ran out of the window, "прокси-сервер" over the panel's edge).
TEST(PrefsWindow, ProxyLabelsStayInsideTheirPanel) {
  for (int lang = 0; lang < 6; ++lang) {
    use_language(lang);
    for (const char* label : {"-proxy host", "-proxy port"}) {
      const std::string shown = UTL_translate_string(label).substr(1);
      EXPECT_LE(OGL_measure_string(shown), 85 - 12 - 10 - 5) << lang << ": " << shown;
    }
  }
  use_language(0);
}

// The changed-file question and the stop question draw their answers on buttons of fixed
// widths (160, 280 and 220 units; 100 for the stop question's two). Each answer, in every
// language, must fit its button with 5 units to spare on each side: the French, German,
// Italian and Spanish answers ran over their buttons' edges into the next button.
TEST(QuestionButtons, EveryAnswerFitsItsButtonInEveryLanguage) {
  const struct {
    const char* text;
    float width;
  } answers[] = {
      {"OVERWRITE THE OLD FILE", 160},
      {"DELETE THE OLD FILE", 160},
      {"KEEP THE OLD FILE", 160},
      {"OVERWRITE EVERY OLD FILE IN THIS DIRECTORY", 280},
      {"DELETE EVERY OLD FILE IN THIS DIRECTORY", 280},
      {"KEEP EVERY OLD FILE IN THIS DIRECTORY", 280},
      {"CANCEL THE WHOLE INSTALLATION!", 220},
      {"Stop", 100},
      {"Continue", 100},
      {"Cancel", 100},
  };
  for (int lang = 0; lang < 6; ++lang) {
    use_language(lang);
    for (const auto& a : answers) {
      const std::string shown = UTL_translate_string(a.text);
      EXPECT_LE(OGL_measure_string(shown), a.width - 10) << lang << ": " << shown;
    }
  }
  use_language(0);
}

TEST(Finish, OutcomeTextsAndTheStartChoice) {
  UTL_translate_clear();
  dest_dir_path = "/copies/V10/";
  struct {
    float disk_kb;
    int error;
    const char* text;
    size_t choices;
  } cases[] = {
      {0, 0, "This copy of Velorn (/copies/V10/) is already up to date.", 1},
      {0, 1, "This copy of Velorn (/copies/V10/) is already up to date.", 1},
      {5, 1, "There were problems updating Velorn.  You can try this updater again using a "
             "different server.", 0},
      {5, 0, "I have finished updating /copies/V10/.", 1},
  };
  for (auto& c : cases) {
    stg = stg_class();
    stg.disk_kb = c.disk_kb;
    stg.error = c.error;
    stale_file_count = 0;  // what the size count left, as the sizes above describe the update
    wizard_screen s;
    EXPECT_EQ(net_done(0, s), 0);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.next_screen, wizard_quit);  // Quit in Continue's place
    EXPECT_EQ(s.back_screen, nullptr);
    ASSERT_EQ(s.choice_labels.size(), c.choices);
    if (c.choices) EXPECT_EQ(s.choice_screens[0], dvd_do_run_sim);
  }
  dest_dir_path.clear();
}

}  // namespace

namespace {

TEST(SimulatorStart, OnlyTheListedProgramWithItsPublishedSignature) {
  UTL_translate_clear();
  TempDir tmp("sim");
  dest_dir_path = tmp / "copy/";
  const std::string rel = "Velorn.app/Contents/MacOS/Velorn";
  run_command("mkdir -p '" + dest_dir_path + "Velorn.app/Contents/MacOS'");
  write_text_file(dest_dir_path + rel, "#!/bin/sh\necho sim\n");
  file_version_struct v;
  v.path = rel;
  v.sig_want = "5d1ac5cd8a3b5fe1c39b6f8bd62e2a29";  // not the file's signature
  sim_info = {{v}};
  std::string why;
  EXPECT_FALSE(sim_executable_is_genuine(dest_dir_path + rel, &why));
  EXPECT_NE(why.find("does not match"), std::string::npos) << why;

  std::string out;
  run_command("md5sum '" + dest_dir_path + rel + "' | cut -c1-32", &out);
  sim_info[0][0].sig_want = out.substr(0, 32);
  EXPECT_TRUE(sim_executable_is_genuine(dest_dir_path + rel, &why)) << why;

  sim_info[0][0].path = "Other.app/Contents/MacOS/Other";
  EXPECT_FALSE(sim_executable_is_genuine(dest_dir_path + rel, &why));
  EXPECT_NE(why.find("not listed"), std::string::npos) << why;
  EXPECT_FALSE(sim_executable_is_genuine("/usr/bin/true", &why));
  sim_info.clear();
  dest_dir_path.clear();
}

}  // namespace

namespace {

// The copy's simulator program for each platform, by what the copy holds.
TEST(SimulatorStart, TheProgramForEachPlatformIsTheOneTheCopyHolds) {
  TempDir tmp("sim-pick");
  auto copy_with = [&](const std::string& name, const std::vector<std::string>& files) {
    const std::string c = tmp / name + "/";
    run_command("mkdir -p '" + c + "'");
    for (const std::string& f : files) put_file(c + f, "#!/bin/sh\n", 0755);
    return c;
  };
  const std::string mac_exe = "Velorn.app/Contents/MacOS/Velorn";
  const std::string linux_copy = copy_with("linux", {"Velorn-i686"}),
                    mac_copy = copy_with("mac", {mac_exe, "Velorn.app/Contents/Info.plist"}),
                    windows_copy = copy_with("windows", {"Velorn.exe"}),
                    every = copy_with("every", {"Velorn-i686", mac_exe, "Velorn.exe"}),
                    empty = copy_with("empty", {});
  // A Mac bundle without its program and a folder by the Linux program's name hold none.
  const std::string hollow = copy_with("hollow", {"Velorn.app/Contents/Info.plist"});
  run_command("mkdir -p '" + hollow + "Velorn-i686'");
  struct {
    std::string copy;
    int os;
    std::string want;  // relative to the copy; "" none
  } cases[] = {
      {linux_copy, plat_linux, "Velorn-i686"}, {linux_copy, plat_mac, ""},
      {linux_copy, plat_windows, ""},          {mac_copy, plat_linux, ""},
      {mac_copy, plat_mac, mac_exe},           {windows_copy, plat_linux, ""},
      {windows_copy, plat_windows, "Velorn.exe"}, {every, plat_linux, "Velorn-i686"},
      {every, plat_mac, mac_exe},              {every, plat_windows, "Velorn.exe"},
      {every, plat_all, ""},                   {empty, plat_linux, ""},
      {hollow, plat_linux, ""},                {hollow, plat_mac, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sim_program_in_copy(c.copy, c.os), c.want.empty() ? "" : c.copy + c.want)
        << c.copy << " for " << c.os;
}

// "Fly Velorn Now" when nothing may start: a copy without a program for this computer (a Mac's
// copy on a shared disk) or one whose program is not the published one. The updater stays, says
// why in the interface language, and no program runs.
class SimulatorNotStarted : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_dir_path = tmp / "copy/";
    marker = tmp / "started.txt";
    env_.set("VELORN_SIM_MARKER", marker);
  }
  void TearDown() override {
    use_language(0);
    sim_info.clear();
    dest_dir_path.clear();
  }
  // Visits the screen and gives its text; fails when any program was started.
  std::string run_sim_text() {
    wizard_screen s;
    EXPECT_EQ(dvd_do_run_sim(1, s), 0);
    EXPECT_EQ(s.next_screen, wizard_quit);
    // Nothing may start: no state says "never", so a started stand-in gets a while to write.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "a program was started";
    return s.text;
  }
  TempDir tmp{"sim-none"};
  std::string marker;
  ScopedEnv env_;
};

TEST_F(SimulatorNotStarted, ACopyWithoutALinuxProgramSaysSoInEveryLanguage) {
  put_file(dest_dir_path + "Velorn.app/Contents/MacOS/Velorn", sim_stand_in_script(), 0755);
  put_file(dest_dir_path + "Velorn.exe", pe_image(10));
  // Listed with their true signatures: only the platform keeps them from starting.
  for (const char* rel : {"Velorn.app/Contents/MacOS/Velorn", "Velorn.exe"}) {
    file_version_struct v;
    v.path = rel;
    calc_file_md5(dest_dir_path + rel, v.sig_want);
    sim_info.push_back({v});
  }
  const char* const want[6] = {
      "I could not start Velorn: this copy holds no simulator for this computer.",
      "Je n'ai pas pu lancer Velorn\u00a0: cette copie ne contient aucun simulateur pour cet "
      "ordinateur.",
      "Ich konnte Velorn nicht starten: diese Kopie enthält keinen Simulator für diesen Computer.",
      "Не удалось запустить Velorn: в этой копии нет симулятора для этого компьютера.",
      "Non sono riuscito ad avviare Velorn: questa copia non contiene alcun simulatore per questo "
      "computer.",
      "No pude iniciar Velorn: esta copia no contiene ningún simulador para este ordenador.",
  };
  for (int lang = 0; lang < 6; ++lang) {
    use_language(lang);
    EXPECT_EQ(run_sim_text(), want[lang]) << lang;
  }
}

TEST_F(SimulatorNotStarted, ALinuxProgramThatIsNotThePublishedOneIsNotStarted) {
  put_file(dest_dir_path + "Velorn-i686", sim_stand_in_script(), 0755);
  file_version_struct v;
  v.path = "Velorn-i686";
  v.sig_want = "5d1ac5cd8a3b5fe1c39b6f8bd62e2a29";  // another file's
  sim_info = {{v}};
  EXPECT_EQ(run_sim_text(),
            "I could not start Velorn: its program does not match the one published for this "
            "version.");
  sim_info[0][0].path = "Velorn.app/Contents/MacOS/Velorn";  // the Linux program is not listed
  EXPECT_EQ(run_sim_text(),
            "I could not start Velorn: its program is not listed in the update information.");
}

}  // namespace
