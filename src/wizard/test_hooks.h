// Hooks for the end-to-end tests, read from the environment once, on the wizard's first frame.
// They are for tests only: no option, menu or preference leads to them, and a user's run,
// which sets none of these variables, is not changed by them.
//
//   VELORN_TEST_FIRST_SCREEN=<name>  the wizard starts at that screen instead of the web
//                                    update's Welcome (the other flows have no way in otherwise).
//   VELORN_TEST_VOLUMES=<file>       the disc finder's mounted volumes are the folders listed in
//                                    that file, one absolute path a line, read again at every
//                                    scan; a volume is named by the folder's last component.
//   VELORN_TEST_EJECT_LOG=<file>     the disc screens append the path they would eject to that
//                                    file instead of ejecting it.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/volumes.h"
#include "wizard/wizard.h"

// The screen a VELORN_TEST_FIRST_SCREEN value names; null for a name the table does not know.
wizard_func wiz_test_screen_named(const std::string& name);

// The volumes a VELORN_TEST_VOLUMES file lists (blank lines and lines not starting with "/"
// are skipped; one final "/" is dropped).
std::vector<PLAT_volume> wiz_test_volumes_from_text(const std::string& text);

// Reads the variables above and applies them; only the first call does anything. A first
// screen that the table does not know is logged and ignored.
void wiz_apply_test_hooks();
