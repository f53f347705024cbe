// PNG reading (from a mapped file, never copied) and writing.
//
// Reading decodes into the OpenGL format the caller asks for, rows bottom first, optionally
// enlarged to power-of-two sizes (zero-filled), gamma-corrected toward the display and with a
// normal-map hint taken from the file's first non-empty comment. Writing takes bottom-first rows
// of RGB, RGBA or grey and writes them through a temporary file that is renamed into place only
// when complete.
//
// Any thread: each call makes its own codec structures; the readers use the palette's display
// gamma and write library warnings to the main log.
#pragma once

#include <string>

#include "textures/tex_image.h"

class xmap_class;

// How the requested format follows the file's alpha (the PNG alpha mode).
enum png_alpha_mode {
  png_alpha_keep = 0,    // the requested format as given
  png_alpha_follow = 1,  // GL_RGB becomes GL_RGBA when the file has alpha, GL_RGBA becomes
                         // GL_RGB when it has none
  png_alpha_auto = 2,    // GL_RGBA with alpha, else GL_RGB (colour) or GL_ALPHA (grey)
};

// What a file says about itself.
enum OGL_normal_mode {
  normal_mode_unknown = 0,          // before any load
  normal_mode_alpha = 1,            // a single-channel GL_ALPHA result
  normal_mode_plain = 2,            // an ordinary image
  normal_mode_separate_alpha = 3,   // comment holds "NORMAL_SEPARATE_ALPHA"
  normal_mode_high_precision = 4,   // comment holds "NORMAL_HIGH_PRECISION"
};

// Decodes the PNG at map's cursor. format: GL_RGB, GL_RGBA, GL_ALPHA or GL_RG (anything else is
// a caller's error: crash alert). pad_to_width: rows padded to this many pixels (0 none);
// pow2: pad width and rows to powers of two (wins over pad_to_width). alpha_mode: a
// png_alpha_mode. gamma: correct from the file gamma (1/1.8 without gAMA) to the display's.
// buffer: filled when non-null (it must be large enough), else allocated with malloc (the
// caller frees it). normal_mode: optional hint output.
// Returns 1 when decoded; 0 for an empty or short (<= 7 bytes) map, a file that is not a PNG,
// and a damaged or truncated one (the codec's message is raised as a warning alert first).
// A buffer allocated here is freed again on failure and buffer is left null.
int TEX_load_png(const std::string& path, xmap_class& map, unsigned char*& buffer, int format,
                 int pad_to_width, int pow2, int alpha_mode, int gamma, TEX_image_desc& desc,
                 OGL_normal_mode* normal_mode);

// Writes GL_RGB, GL_RGBA or GL_ALPHA pixels (bottom-first rows with desc.row_pad) as a PNG with
// gAMA = 1 / display gamma. The path is made full first. The data goes to a temporary file beside
// the target that replaces it only once written and closed; on any failure it is removed and the
// result is false. Another format is a caller's error: crash alert.
bool TEX_save_png(const std::string& path, const TEX_image_desc& desc, const unsigned char* pixels);

// TEX_save_png of the shared scratch image: GL_RGBA when channels is 4, else GL_RGB, no pad.
bool write_png_to_disk(const std::string& path, int width, int height, int channels);
