// Stops of an update and the abort question.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

// The server list announces a newer updater: warns, opens `page` (an http or https address only)
// and sets `app_done`.
void new_installer(std::string page);

// A file from the servers has a header this updater cannot read: warns (with `path` as the fourth
// line), opens the maker's download page, sets `stg.format_stop` to 2 and `app_done` to 1.
void new_format(std::string path);

// The two-button question of the quit checks. Texts arrive translated. Returns 1 for the first
// answer, 0 for the second, 3 when it cannot be asked (its window cannot open or goes away, or
// no `abort_alert_source` is installed). The program installs its drawn question there.
int abort_alert(std::string question, std::string answer1, std::string note1,
                std::string answer2, std::string note2);

// The answer source of abort_alert, given its five texts: the drawn question (wizard), or a
// test's script.
extern std::function<int(const std::string& question, const std::string& answer1,
                          const std::string& note1, const std::string& answer2,
                          const std::string& note2)>
    abort_alert_source;

// The maker's download page that new_format opens; "_download_page" in the site settings.
extern std::string engine_download_page;
// The site name of new_format's third line; "_site_name" in the site settings.
extern std::string engine_site_name;
