// The two stops of an update (a newer updater, and files newer than this updater understands),
// and the stop question, asked through its answer source.
#include "engine/stops.h"

#include "engine/stg.h"
#include "files/translate.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/string_sub.h"
#include "runtime/url.h"

std::string engine_download_page = "https://www.velorn.example/downloads/";
std::string engine_site_name = "www.velorn.example";

void new_installer(std::string page) {
  RUVIDI_alert(0, UTL_translate_string("There is a newer version of the Velorn web updater available."),
               UTL_translate_string("I will take you to the web page where you can downoad it."), "", "",
               t_warning, __FILE__, __LINE__);
  go_to_URL(page);  // opens http(s) addresses only
  app_done = 1;
}

void new_format(std::string path) {
  RUVIDI_alert(0,
               UTL_translate_string("OK I am checking the Quorrel servers and I am finding file formats that "
                         "are newer than I can understand!"),
               UTL_translate_string("In other words, you need to get a new installer!"),
               // The site comes from the site settings, so the translation holds a place for
               // it: a sentence built first would only be found for the default site.
               UTL_string_sub(UTL_translate_string("No problem... grab it at the download "
                                                   "section of %1:site name%."),
                              engine_site_name),
               path, t_warning, __FILE__, __LINE__);
  go_to_URL(engine_download_page);
  stg.format_stop = 2;
  app_done = 1;
}

std::function<int(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&)>
    abort_alert_source;

int abort_alert(std::string q, std::string a1, std::string n1, std::string a2, std::string n2) {
  return abort_alert_source ? abort_alert_source(q, a1, n1, a2, n2) : 3;
}
