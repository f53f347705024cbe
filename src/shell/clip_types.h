// The clipboard: several data flavours at once, read back by a small clip-type index. Index 0
// is plain text ("text", flavour 'TEXT'); private types registered by name follow ('PRV0',
// 'PRV1', ...). The first flavour put is public; every later one is sender-only, and a private
// type counts as present only when it carries that mark, so another program's private data with
// the same code is never taken for ours.
//
// Text bytes go through as they are: no change of encoding or line ends (the program's strings
// are UTF-8). The system clipboard is reached through the back end of platform/clip_flavors.h.
//
// Failures answer false (or 0, or an empty list); nothing is logged. Main thread only.
#pragma once

#include <string>
#include <vector>

// Adds the text type to the tables (done on first use by the calls below).
void UTL_InitClipboard();
// 0, the text type's index.
int UTL_GetTextClipType();
// Index of the type with exactly this name ("text" gives 0), registering a new private type
// when there is none. A registered index stays valid for the whole run.
int UTL_RegisterPrivateClipType(const char* name);

// Replaces the clipboard's contents with one flavour per entry (count <= 0 leaves it empty and
// answers true). False on the first failure; entries already put stay.
bool UTL_Clipboard_SetData(int count, const int* types, const int* sizes, const void* const* data);
// True when the clipboard holds the type (a private type only when marked sender-only).
bool UTL_Clipboard_HasClipType(int type);
// Size in bytes of the type's flavour; 0 when absent or on failure.
int UTL_Clipboard_GetSize(int type);
// Copies the flavour into buffer when its size is exactly `size` before and after the copy;
// otherwise false and the buffer untouched.
bool UTL_Clipboard_GetData(int type, int size, void* buffer);
// Emptied, then the indexes of the registered types present, in the clipboard's order.
void UTL_Clipboard_GetTypes(std::vector<int>& out);

// Puts the bytes on the clipboard as text, the only flavour; true on success.
bool UTL_SetTextToClipboard(const std::string& text);
// True and text replaced by the clipboard's text when it holds at least one byte of text
// (zero bytes included); false and text unchanged otherwise.
bool UTL_GetTextFromClipboard(std::string& text);

// The flavour code of a clip-type index (0 for an index not registered); for tests and the
// back end.
unsigned UTL_Clipboard_flavor_of(int type);
