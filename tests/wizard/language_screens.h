// The wizard's screens drawn offscreen as the program shows them, in any language: GL at 800x600
// with the background and map pictures loaded, the preferences and desktop folders in a folder of
// the test's, and a disc that ejects without asking. The base of the fixtures that draw every
// screen in every language (see language_fixture.h for the headless texts).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "disc_fixture.h"
#include "support/gl_rig.h"
#include "support/scoped_env.h"
#include "wizard/disc_switch.h"
#include "wizard/wizard.h"

struct LanguageScreens : DiscFixture {
  ScopedEnv env_;

  // From SetUp, after DiscFixture::SetUp: the folders go under `root`.
  void start_screens(const std::string& root) {
    ASSERT_TRUE(widget_gl_start(800, 600));
    tman.load_texture(tex_fail_alert, 1025, 590401, tex_load_time_2, "RESOURCE:background.png");
    tman.load_texture(tex_fail_alert, 1024, 590402, tex_load_time_2, "RESOURCE:map.png");
    env_.set("XDG_CONFIG_HOME", root + "/config").set("XDG_DESKTOP_DIR", root + "/Desktop");
    run_command("mkdir -p '" + root + "/config' '" + root + "/Desktop'");
    disc_eject_source = [](const std::string&) { return 0; };
  }
  // From TearDown, before DiscFixture::TearDown: English again, and the disc and wizard as a
  // new test finds them. The folders' variables come back when the fixture goes.
  void stop_screens() {
    widget_set_language(0);
    disc_eject_source = nullptr;
    g_wizard = net_start;
  }
};
