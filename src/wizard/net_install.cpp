// The last screens of the web update: Install Updates, which runs the engine's download loop in
// slices of about 20 milliseconds per frame, and Finish, which reports the outcome and can start
// the simulator.
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cmath>

#include "engine/choose.h"
#include "engine/download.h"
#include "engine/folders.h"
#include "engine/install_globals.h"
#include "engine/install_set.h"
#include "engine/sizes.h"
#include "engine/stg.h"
#include "engine/stops.h"
#include "files/launch.h"
#include "files/md5.h"
#include "files/translate.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/xtim.h"
#include "wizard/text_format.h"
#include "wizard/wizard.h"

namespace {

// The simulator start: tried once per visit of the finish screen; the failure stays as text.
std::string sim_start_problem;
}  // namespace

// The install's overall progress text for `servers_n` servers, or "" before the first data.
std::string install_summary_text(float elapsed, float downloaded, float download_kb, int servers_n) {
  const float rate = downloaded / std::max(1.0f, elapsed);
  if (!(rate > 0)) {
    // Nothing measured yet: a time left would be infinite.
    return UTL_string_sub(
        UTL_translate_plural(servers_n,
                             "Waiting for the first data of the install from %1:number% download "
                             "stream.",
                             "Waiting for the first data of the install from %1:number% "
                             "simultaneous servers."),
        int_str(servers_n));
  }
  const float remaining = std::max(0.0f, download_kb - downloaded);
  return UTL_string_sub(
      UTL_translate_plural(servers_n,
                           "About %1:time% left in the install, downloading at %2:rate% with "
                           "%3:number% download stream.",
                           "About %1:time% left in the install, downloading at %2:rate% with "
                           "%3:number% simultaneous servers."),
      get_time_str_one_unit(remaining / rate), rate_str(rate), int_str(servers_n));
}

double wall_seconds() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + tv.tv_usec * 1e-6;
}

void wiz_install_progress(float* ratio, wizard_screen& s) {
  const float dt = xtim.frame_time;
  const float share = stg.disk_kb > 0 ? next.kb_installed / stg.disk_kb : 1.0f;
  *ratio = (1 - 5 * dt) * *ratio + 5 * dt * share;
  if (!(*ratio >= 0)) *ratio = 0;  // also NaN
  if (*ratio > 1) *ratio = 1;

  switch (stg.action) {
    case 0:
      s.progress_text = UTL_string_sub(
          tr("Deleting %1:file% because that file is no longer needed!"), crnt_file_name);
      break;
    case 1:
      // A server that sends no length leaves the share of the file unknown (a negative
      // progress): say what is being fetched without a made-up percentage.
      if (stg.file_progress < 0)
        s.progress_text = UTL_string_sub(tr("Downloading and installing %1:file%."), crnt_file_name);
      else
        s.progress_text =
            UTL_string_sub(tr("Downloading and installing %1:file%, currently %2:progress%% done "
                              "with that file."),
                           crnt_file_name, int_str(wiz_saturated_int(stg.file_progress * 100)));
      break;
    case 2:
      s.progress_text = UTL_string_sub(tr("Skipping %1:file% because it is already installed."),
                                       crnt_file_name);
      break;
    default:
      s.progress_text = UTL_string_sub(tr("Skipping %1:file% because you don't need it."),
                                       crnt_file_name);
      break;
  }
}

int net_run_patch(int first, wizard_screen& s) {
  static float totl_inst_rat = 0;
  if (first) {
    if (choose_files() == 0 || make_dirs() != 0) {
      s.next_screen = net_check_disk;
      return 1;
    }
    next.reset_all_streams();
  }
  s.title = tr("Installing");
  const double t0 = wall_seconds();
  for (;;) {
    if (grab_files()) {
      next.reset_all_streams();
      s.back_screen = nullptr;
      s.next_screen = net_done;
      return 1;
    }
    wiz_install_progress(&totl_inst_rat, s);

    std::string text;
    if (totl_inst_rat > 0.01f) {
      const float now = engine_clock ? engine_clock() : xtim.real_time;
      const float elapsed = std::max(1.0f, now - next.reset_time);
      const float downloaded = next.kb_in_flight + next.kb_downloaded;
      text = install_summary_text(elapsed, downloaded, stg.download_kb, (int)servers.size());
      for (size_t i = 0; i < servers.size(); ++i) {
        const bool exists = i < next.streams.size();
        if (exists && next.streams[i].retry_time > now) {
          const int secs = wiz_saturated_int(std::max(0.0f, next.streams[i].retry_time - now));
          text += UTL_string_sub(
              UTL_translate_plural(secs,
                                   "\n\n%1:server%: %2:errormessage%.  Will retry in "
                                   "%3:seconds% second.",
                                   "\n\n%1:server%: %2:errormessage%.  Will retry in "
                                   "%3:seconds% seconds."),
              servers[i].host, next.streams[i].status, int_str(secs));
        } else if (exists && next.streams[i].file != (int)sim_info.size()) {
          text += UTL_string_sub(
              tr("\n\nDownloading at %1:rate% from %2:server%."),
              rate_str((next.streams[i].kb_current + next.streams[i].kb_done) / elapsed),
              servers[i].host);
        } else {
          text += UTL_string_sub(tr("\n\n%1:server% is finished."), servers[i].host);
        }
      }
    }
    s.text = text;
    s.progress = totl_inst_rat;
    s.back_screen = net_check_disk;
    s.next_screen = nullptr;
    s.quit_check = net_run_quit_func;
    if (wall_seconds() - t0 >= 0.02) return 0;
  }
}

bool net_run_quit_func() {
  return abort_alert(tr("Are you sure you want to stop the update? Velorn 10 will not be usable "
                        "until the update is finished.  You can resume the update later."),
                     tr("Stop"), tr("the update."), tr("Continue"),
                     tr("the update process.")) != 0;
}

int net_done(int first, wizard_screen& s) {
  // Nothing of the update stays in the copy, also when there was nothing to fetch.
  if (first) download_folder_close();
  s.back_screen = nullptr;
  s.next_screen = wizard_quit;
  s.title = tr("Finshed Web Update");
  if (nothing_to_fetch()) {
    s.text = UTL_string_sub(tr("This copy of Velorn (%1:install path%) is already up to date."),
                            dest_dir_path);
    s.choice_labels.push_back(tr("Fly Velorn Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  } else if (stg.error) {
    s.text = tr("There were problems updating Velorn.  You can try this updater again using a "
                "different server.");
  } else {
    s.text = UTL_string_sub(tr("I have finished updating %1:install path%."), dest_dir_path);
    s.choice_labels.push_back(tr("Fly Velorn Now"));
    s.choice_screens.push_back(dvd_do_run_sim);
  }
  if (first) {
    xer << "Finish: " << s.text << "\n";
    xer.flush();
  }
  return 0;
}

// Whether the simulator's program in the copy is the one the install set lists; a reason when
// not.
bool sim_executable_is_genuine(const std::string& exe, std::string* why) {
  if (exe.compare(0, dest_dir_path.size(), dest_dir_path) != 0) {
    *why = tr("its program is not inside the copy");
    return false;
  }
  const std::string rel = exe.substr(dest_dir_path.size());
  for (const file_history_struct& h : sim_info) {
    if (h.empty() || h.back().path != rel) continue;
    std::string sig;
    if (calc_file_md5(exe, sig) != 0) {
      *why = tr("its program cannot be read");
      return false;
    }
    if (sig != h.back().sig_want) {
      *why = tr("its program does not match the one published for this version");
      return false;
    }
    return true;
  }
  *why = tr("its program is not listed in the update information");
  return false;
}

std::string sim_program_in_copy(const std::string& copy, int os) {
  auto regular_file = [](const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  };
  std::string exe;
  switch (os) {
    case plat_mac: {
      const std::string bundle = copy + "Velorn.app";
      exe = resolve_app_executable(bundle);
      if (exe == bundle) exe.clear();  // no program inside (or no bundle at all)
      break;
    }
    case plat_windows:
      exe = copy + "Velorn.exe";
      break;
    case plat_linux:
      exe = copy + "Velorn-i686";
      break;
    default:
      break;
  }
  return !exe.empty() && regular_file(exe) ? exe : std::string();
}

int dvd_do_run_sim(int first, wizard_screen& s) {
  // Tried once per visit; a failure stays on screen as text (Quit still ends the program).
  if (first) {
    // The program for this computer: a copy kept for another platform (a Mac's copy on a shared
    // disk) has none, and the other platforms' programs cannot run here.
    const std::string exe = sim_program_in_copy(dest_dir_path, plat_linux);
    std::string why;
    if (exe.empty()) {
      why = tr("this copy holds no simulator for this computer");
    } else if (sim_executable_is_genuine(exe, &why)) {
      // As from the desktop: in the copy's folder, on its own once the updater has ended.
      int e = launch_app(exe, "", 1, dest_dir_path);  // returns only when the start failed
      why = UTL_string_sub(tr("it could not be started (error %1:number%)"), int_str(e));
    }
    sim_start_problem = UTL_string_sub(tr("I could not start Velorn: %1:reason%."), why);
    xer << "Simulator not started: " << why << "\n";
    xer.flush();
  }
  s.title = tr("Finshed Web Update");
  s.text = sim_start_problem;
  s.next_screen = wizard_quit;
  return 0;
}
