// The rendering options: what the driver probe found and the start-up options for drawing.
#pragma once

struct reno_class {
  int tex_res = 0;     // texture resolution step
  int use_vsync1 = 0;  // "_use_vsync1": swap interval 1
  int use_vsync2 = 0;  // "_use_vsync2": swap interval 2 (wins over the first)
  int alias_req = 0;   // "_alias_req": anti-aliasing level asked for
  int alias_got = 0;   // anti-aliasing level obtained
};
extern reno_class reno;
