// The licence screen "End User License Agreement", shared by the disc install and the web demo
// flows: the licence text in a scrolled box, the "I accept" check box, and Go Back / Continue to
// the steps around "License" in the flow's step list (that is how the screen knows its flow).
// Main thread only.
#pragma once

#include <string>

#include "wizard/wizard.h"

// The "I accept" box; the flows' first screens clear it.
extern int accept_eula;

int see_eula(int first, wizard_screen& s);

// The licence text for interface language `lang` (0 English .. 5 Spanish):
// "RESOURCE:license_<Language>.txt" where that file exists, else "RESOURCE:license.txt";
// "" when neither can be read.
std::string eula_license_text(int lang);

// Where Go Back and Continue of the licence screen lead in the step list: the steps before
// and after the first step whose screen is see_eula; null where there is none.
void eula_neighbours(const std::vector<wizard_func>& steps, wizard_func* back, wizard_func* next);
