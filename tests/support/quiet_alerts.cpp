// Every test program runs with the registrations the program makes at start-up (the shell's
// alert sink, the drawn questions and the other hooks into the core), made before the first test.
//
// Test programs never block on the system's modal alert: an alert that would show the system's
// box (a fatal one in a death test, say) writes its texts to standard error instead. Tests that
// look at the alert itself install their own hook over this one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/install_globals.h"
#include "platform/sys_alert.h"
#include "shell/app.h"
#include "wizard/questions.h"

namespace {
void alert_to_stderr(const std::string& message, const std::string& explanation) {
  std::fprintf(stderr, "%s\n%s\n", message.c_str(), explanation.c_str());
}

class ProgramSeams : public ::testing::Environment {
 public:
  void SetUp() override {
    PLAT_alert_hook = alert_to_stderr;
    APP_install_seams();
    engine_install_seams();
    wiz_install_seams();
  }
};

const bool installed = (::testing::AddGlobalTestEnvironment(new ProgramSeams), true);
}  // namespace
