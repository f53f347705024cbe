// Least body of the focus ring until the widgets exist: nothing holds the focus yet.
#include "widgets/focus.h"

void BTN_unfocus_any() {}
