// Reading uncompressed 24-bit Windows bitmaps (from a mapped file) into GL_RGB, GL_RGBA or
// GL_ALPHA buffers, rows bottom first like the file. Colours are authored for gamma 1.8 and
// corrected through the palette's table when the display differs; in RGBA form pure magenta is
// the transparent colour. Any thread.
#pragma once

#include <string>

#include "textures/tex_image.h"

class xmap_class;

// Reads the bitmap at the start of map (the "BM" tag is not checked: callers chose this reader by
// it). pad_to_width and pow2 lay the buffer out as the PNG reader does; buffer is filled when
// non-null, else allocated with malloc for the caller. Pixel data cut short reads as far as it
// goes: pixels past the end stay as the buffer held them.
// Returns 0 when the map holds no data, holds less than the 54-byte header, or when the header's
// width or height is 0 or less or above 2048 (refused before any buffer is sized); otherwise 1.
// Fatal alerts: a format other than GL_RGB, GL_RGBA, GL_ALPHA; a depth other than 24 bits; a
// compressed bitmap.
int TEX_load_bmp(const std::string& path, xmap_class& map, unsigned char*& buffer, int format,
                 int pad_to_width, int pow2, TEX_image_desc& desc);
