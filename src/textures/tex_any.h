// Loading an image file of either kind (BMP or PNG) into a plain buffer without the texture
// machinery, and turning a loaded texture into an alpha mask.
#pragma once

#include <string>

#include "textures/tex_image.h"

// Reads a BMP or PNG chosen by its first bytes (no power-of-two enlargement). buffer as for the
// readers (null: malloc'd for the caller). Returns the reader's result; 0, silently, for a
// missing, empty, short or unrecognised file. Any thread.
int TEX_load_any(const std::string& path, unsigned char*& buffer, int format, int pad_to_width,
                 int alpha_mode, int gamma, TEX_image_desc& desc);
// Tries path with its three-letter extension replaced by (or, without one, with) ".png", then
// ".bmp". A path over 499 characters: crash alert "String too long!". Any thread.
bool TEX_load_any_ext(const std::string& path, unsigned char*& buffer, int format,
                      int pad_to_width, int alpha_mode, int gamma, TEX_image_desc& desc);

// Rewrites ref's OpenGL texture as black with alpha 255 - red, optionally smoothed 3 x 3. Uses
// the scratch image. Main thread.
void TEX_make_alpha_mask(int ref, int smooth);
