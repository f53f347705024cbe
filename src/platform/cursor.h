// The system mouse cursor: shown or hidden, and the standard arrow shape. Main thread; does
// nothing before the video system is up.
#pragma once

void PLAT_show_cursor(bool show);
void PLAT_arrow_cursor();
