// The world map tile picker; see map.h.
//
// The map image (texture 1024, 512 x 1024 texels) holds three bands of 504 x 252 texels from
// column 0: rows 0..251 the plain world map, 252..503 the look of a tile the set has and the user
// does not want, 504..755 the look of a wanted tile. A tile samples its own 14 x 14 texels of
// the band for its state, so the picture lines up with the map below.
#include "wizard/map.h"

#include <algorithm>

#include "engine/sizes.h"
#include "gl/colr.h"
#include "gl/reno.h"
#include "runtime/mnw.h"
#include "shell/wins.h"
#include "textures/tman.h"
#include "wizard/wizard.h"

world_map_state world_map;

namespace {
enum { TEX_MAP = 1024 };
const float tex_w = 512.0f, tex_h = 1024.0f;
}  // namespace

int world_map_mouse(int want[TILE_LON][TILE_LAT], float mx, float my, int down, int held,
                    world_map_state& st) {
  if (down) {
    st.o_x = mx;
    st.o_y = my;
    // Closed squares, visited west to east and south to north: on a shared line the later
    // tile (to the right, or above) decides.
    for (int lon = 0; lon < TILE_LON; ++lon)
      for (int lat = 0; lat < TILE_LAT; ++lat) {
        const float x = map_x0 + map_cell * lon, y = map_y0 + map_cell * lat;
        if (x <= mx && mx <= x + map_cell && y <= my && my <= y + map_cell)
          st.o_use = want[lon][lat] ? 0 : 1;
      }
  }
  if (!held) return 0;
  const float left = std::min(st.o_x, mx), right = std::max(st.o_x, mx);
  const float bottom = std::min(st.o_y, my), top = std::max(st.o_y, my);
  int changed = 0;
  for (int lon = 0; lon < TILE_LON; ++lon)
    for (int lat = 0; lat < TILE_LAT; ++lat) {
      const float x = map_x0 + map_cell * lon, y = map_y0 + map_cell * lat;
      if (x + map_cell > left && right > x && y + map_cell > bottom && top > y) {
        want[lon][lat] = st.o_use;
        changed = 1;
      }
    }
  return changed;
}

void UTIL_world_map() {
  // The grid is laid out in view units; GL wants window units.
  const float ox = wins.org_x, oy = wins.org_y;
  const int changed =
      world_map_mouse(stg.want, mnw.mouse_x, mnw.mouse_y, mnw.click_now, mnw.button_held, world_map);

  // One batch for the map and every tile of the set: no allocation, one texture.
  OGL_setstate(1, 1, 1, 1, 1, 1);
  tman.bind_ref(TEX_MAP, 0, 0);
  glBegin(GL_QUADS);
  glColor4f(1, 1, 1, 1);
  const float X0 = ox + map_x0, Y0 = oy + map_y0;
  const float W = map_cell * TILE_LON, H = map_cell * TILE_LAT;
  glTexCoord2f(0, 0);
  glVertex2f(X0, Y0);
  glTexCoord2f(0, H / tex_h);
  glVertex2f(X0, Y0 + H);
  glTexCoord2f(W / tex_w, H / tex_h);
  glVertex2f(X0 + W, Y0 + H);
  glTexCoord2f(W / tex_w, 0);
  glVertex2f(X0 + W, Y0);
  colr.gl_slot_color(61, 1.0f);
  for (int lon = 0; lon < TILE_LON; ++lon)
    for (int lat = 0; lat < TILE_LAT; ++lat) {
      if (!stg.have[lon][lat]) continue;  // the plain map shows where the set has nothing
      const float x = X0 + map_cell * lon, y = Y0 + map_cell * lat;
      const float band = stg.want[lon][lat] ? 504.0f : 252.0f;
      const float s0 = map_cell * lon / tex_w, s1 = (map_cell * lon + map_cell) / tex_w;
      const float t0 = (band + map_cell * lat) / tex_h, t1 = (band + map_cell * lat + map_cell) / tex_h;
      glTexCoord2f(s0, t0);
      glVertex2f(x, y);
      glTexCoord2f(s0, t1);
      glVertex2f(x, y + map_cell);
      glTexCoord2f(s1, t1);
      glVertex2f(x + map_cell, y + map_cell);
      glTexCoord2f(s1, t0);
      glVertex2f(x + map_cell, y);
    }
  glEnd();

  if (mnw.button_held) {
    OGL_setstate(1, 0, 1, 1, 1, 1);
    glColor4f(0, 0, 0, 0.5f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(ox + mnw.mouse_x, oy + mnw.mouse_y);
    glVertex2f(ox + world_map.o_x, oy + mnw.mouse_y);
    glVertex2f(ox + world_map.o_x, oy + world_map.o_y);
    glVertex2f(ox + mnw.mouse_x, oy + world_map.o_y);
    glEnd();
  }

  int recalc = changed;
  const world_map_buttons b = world_map_button_cols(mnw.language);
  int w = 0;
  if (interface_rect_cols(770, 122, b.none_u0, b.none_u1, -1, &w, 1, 0, "Select None")) {
    scenery_take_none();
    recalc = 1;
  }
  if (interface_rect_cols(765.0f - w, 122, b.all_u0, b.all_u1, -1, nullptr, 1, 0, "Select All")) {
    scenery_take_all();
    recalc = 1;
  }
  if (recalc) recalc_disk_sizes();
}

world_map_buttons world_map_button_cols(int lang) {
  if (lang < 0 || lang > 5) lang = 0;
  world_map_buttons b{btn_cuts[3][lang], btn_cuts[4][lang], btn_cuts[4][lang], btn_cuts[5][lang]};
  // Each frame is 20 units wider than its label span; the two stand 5 apart, ending at x 770.
  auto frame_left = [](const world_map_buttons& c) {
    return 770 - (c.none_u1 - c.none_u0 + 20) - 5 - (c.all_u1 - c.all_u0) - 10;
  };
  if (frame_left(b) >= world_map_buttons_min_x) return b;
  // The sheet's spans of some languages are far wider than their labels, and the pair would
  // cover the first lines of the disk-space panel at its left: such buttons are cut down to
  // their labels' ink with a margin, centred as the sheet draws them.
  float l = 0, r = 0;
  const float margin = 10;
  if (btn_label_ink(3, lang, &l, &r)) {
    b.all_u0 = std::max(b.all_u0, l - margin);
    b.all_u1 = std::min(b.all_u1, r + margin);
  }
  if (btn_label_ink(4, lang, &l, &r)) {
    b.none_u0 = std::max(b.none_u0, l - margin);
    b.none_u1 = std::min(b.none_u1, r + margin);
  }
  return b;
}
