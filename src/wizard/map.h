// The world map tile picker of the Select Scenery screens: the map with the install set's
// ten-degree scenery tiles over it. A click toggles a tile, a drag paints every tile its
// rectangle touches with the value the click chose, Select All and Select None take every tile
// of the set or none. Whatever changes, the sizes of `stg` follow at once (recalc_disk_sizes).
//
// Sections: the picker's geometry and state - the mouse rules (no GL) - the drawn picker.
// Main thread only, inside the wizard's frame.
#pragma once

#include "engine/stg.h"

// ---------------------------------------------------------------- geometry and state
// The grid's lower-left corner in view units, and the side of one tile. Tile (lon, lat) covers
// x from map_x0 + 14 lon, y from map_y0 + 14 lat (lat 0 the southmost row, y upwards).
enum { map_x0 = 248, map_y0 = 150, map_cell = 14 };

// The picker's memory between frames; one for the whole run, zero at start.
struct world_map_state {
  int o_use = 0;           // what a drag paints into the wanted grid: 1 select, 0 deselect
  float o_x = 0, o_y = 0;  // where the button last went down (the drag's anchor), view units
};
extern world_map_state world_map;

// ---------------------------------------------------------------- the mouse rules
// One frame of the mouse over the grid `want` ([lon][lat]). mx, my: the mouse in view units;
// down: the button went down this frame; held: it is held. On the down frame the anchor moves
// to the mouse and the tile under it chooses the paint value (1 when it was not wanted; on a
// line between tiles the one to the right or above decides; outside the grid the value stays).
// While held, every tile that the rectangle from anchor to mouse overlaps (strictly: touching
// an edge is not enough) gets the paint value, whether or not the set has it.
// Returns 1 when a tile was painted this frame (even with the value it had), else 0.
int world_map_mouse(int want[TILE_LON][TILE_LAT], float mx, float my, int down, int held,
                    world_map_state& st);

// ---------------------------------------------------------------- the drawn picker
// Draws the map, the set's tiles in their wanted or available look, the drag's outline and the
// Select All and Select None buttons, and applies this frame's mouse (mnw) to stg.want.
void UTIL_world_map();

// The sheet columns of the two buttons' labels in language `lang` (0 to 5): the label spans of
// btn_cuts, unless the two buttons would then reach left of world_map_buttons_min_x; then each
// label is cut down to its ink in the sheet (btn_label_ink) plus a margin. English keeps its
// spans.
struct world_map_buttons {
  float all_u0, all_u1;    // Select All
  float none_u0, none_u1;  // Select None
};
world_map_buttons world_map_button_cols(int lang);

// The disk-space panel's lines start at x 220 beside the buttons; its first two lines (disk size
// and free space) keep 200 units, and the buttons' frames stay 10 units right of that.
constexpr float world_map_panel_x = 220, world_map_panel_room = 200;
constexpr float world_map_buttons_min_x = world_map_panel_x + world_map_panel_room + 10;
