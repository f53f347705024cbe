// The scrolling list with type-ahead search. The list holds no items: the caller hands it
// callbacks for an item's name, an optional second column and an optional icon type, and keeps
// the centre row and the selection itself. Immediate-mode: call once per frame.
// Main thread only.
#pragma once

#include <string>

// One frame of a list box whose left edge is x and whose middle row lies at y (both taken to the
// nearest whole unit), width units wide (io_dx when not above 0) and height high (io_dy when not
// above 0), over the items first..last (both included; last < first is an empty list).
//   It shows height / 20 - 1 rows above and below the middle row, 10 units apart, item *centre
//   in the middle and larger indices lower. A vertical slider (drag state `slider`, 0..3) stands
//   16 units right of the box; with a scrolling range (last > first) x + width must be a whole
//   number for it. The wheel over the box scrolls; a click selects the row under the mouse; the
//   focused list takes Up, Down and printable characters, which search the names for the first
//   that starts with what was typed (ASCII case ignored; a pause of more than a second starts
//   the search anew).
//   field, when not null, is edited in a text field under the box (at most 36 bytes) labelled
//   field_label. second and icon may be null. Icon types 1, 3, 4, 5, 7, 9, 10, 11 draw a 12 x 12
//   skin cell left of the name; other types draw none.
//   *centre and *selection are clamped into [first, last] in every frame of a non-empty list.
// Returns 1 in the frame of a double click in the box, else 0.
int BTN_list_and_search(int slider, float x, float y, float width, float height, int* centre,
                        int* selection, int first, int last, std::string* field,
                        const std::string& field_label, std::string (*name)(int, void*),
                        void* name_context, std::string (*second)(int, void*),
                        void* second_context, int (*icon)(int, void*), void* icon_context);

// Ready-made callbacks: element index of the std::vector<std::string> / std::vector<int> that
// context points to.
std::string BTN_name_from_vector(int index, void* context);
int BTN_type_from_vector(int index, void* context);

// ---- exposed for tests
// The skin columns (s0, s1) of an icon type's cell; false for a type without an icon.
bool BTN_list_icon_cell(int type, float* s0, float* s1);
// The search text typed so far and the list it belongs to.
const std::string& BTN_list_type_ahead();
