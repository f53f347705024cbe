// The text and widget toolkit: text drawing, the skin, the mouse help, the focus ring, the
// editing engine, the text entry, buttons, check boxes and choice lists,
// sliders.
#pragma once

#include "widgets/buttons.h"
#include "widgets/entry.h"
#include "widgets/focus.h"
#include "widgets/font.h"
#include "widgets/mouse_help.h"
#include "widgets/ogle.h"
#include "widgets/skin.h"
#include "widgets/slider.h"
