// The shell's registrations: what the drawn half shows or does on behalf of the headless core.
// The core declares each hook beside the code that calls it; an empty hook means the core's own
// default, which the command-line tools and the headless tests run with.
#include "shell/alert.h"
#include "shell/app.h"

void APP_install_seams() {
  alert_sink = shell_alert_sink;
}
