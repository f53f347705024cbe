// The client's reading of the program clock (xtim's elapsed real time, in seconds). Tests move
// that clock by hand to reach time-outs without waiting.
#pragma once

float net_clock_now();
