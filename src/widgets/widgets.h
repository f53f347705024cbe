// The text and widget toolkit: text drawing, the skin, the mouse help, the focus ring, the
// editing engine, the text entry, buttons, check boxes and choice lists,
// sliders, the list with search, the open/save browser with its path pickers, and the number
// and character fields.
#pragma once

#include "widgets/browser.h"
#include "widgets/buttons.h"
#include "widgets/fields.h"
#include "widgets/focus.h"
#include "widgets/font.h"
#include "widgets/list.h"
#include "widgets/mouse_help.h"
#include "widgets/ogle.h"
#include "widgets/skin.h"
#include "widgets/slider.h"
#include "widgets/text_entry.h"
