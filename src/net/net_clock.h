// The client's reading of the program clock (xtim's elapsed real time, in seconds). Tests move
// that clock by hand to reach time-outs without waiting.
#pragma once

float net_clock_now();

// How many times faster than the program clock net_clock_now runs: 1 unless the environment's
// VELORN_TEST_CLOCK_SCALE (1 to 1000) asks for more. Read once. Any thread.
float net_clock_scale();
